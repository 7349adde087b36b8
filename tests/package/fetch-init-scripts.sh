#!/bin/sh
# fetch-init-scripts.sh DIR
# Puts Debian's own insserv and the boot scripts of initscripts, kmod and
# udev in DIR, taken from their packages without installing them (insserv
# on this machine would order its boot), and prints DIR. What is already in
# DIR is used as it is.
set -eu
dir=$1
mkdir -p "$dir"
if [ ! -x "$dir/sbin/insserv" ] || [ ! -f "$dir/etc/init.d/mountkernfs.sh" ] || [ ! -f "$dir/etc/init.d/kmod" ] ||
	[ ! -f "$dir/etc/init.d/udev" ]; then
	for package in insserv initscripts kmod udev; do
		# Into a folder of our own, which apt's own user may not reach.
		(cd "$dir" && apt-get download -q=2 -o APT::Sandbox::User=root "$package") >&2
		deb=$(find "$dir" -maxdepth 1 -name "${package}_*.deb" | head -n 1)
		dpkg-deb -x "$deb" "$dir"
		rm -f "$deb"
	done
fi
echo "$dir"
