#!/bin/sh
# Whether a test may have a private mount namespace here with a tmpfs of
# its own over DIRECTORY: prints nothing and exits 0 where it may, else
# one line saying why not, and exits 1. Not as a user, nor in a chroot
# whose / is no mount point, where unshare cannot make the mounts private,
# nor in a container that forbids it. Every test that needs one asks this
# (tests/needs.sh's mounts:DIRECTORY, process_test, release_reproducible),
# so that each skips with the same reason.
#   mount_namespace.sh DIRECTORY
set -u
if [ "$(id -u)" != 0 ]; then
	echo "not root: no private mount namespace"
	exit 1
fi
if [ ! -x /usr/bin/unshare ]; then
	echo "/usr/bin/unshare is missing (Debian package util-linux): no private mount namespace"
	exit 1
fi
# shellcheck disable=SC2016 # the directory is the inner shell's $1
if ! said=$(/usr/bin/unshare --mount -- /bin/sh -c 'mount -t tmpfs quimbel-probe "$1"' sh "$1" 2>&1); then
	echo "no private mount namespace with a tmpfs here: $(printf '%s\n' "$said" | head -n 1 | cut -c 1-200)"
	exit 1
fi
