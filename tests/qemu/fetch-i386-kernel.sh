#!/bin/sh
# fetch-i386-kernel.sh DIR
# Puts Debian's own 32-bit kernel (linux-image-*-686, i386) in DIR, taken
# from the package without installing it, and prints the path of its
# vmlinuz. Adds the i386 architecture to apt first if it is missing (as
# root, or through sudo). A kernel already in DIR is used as it is.
set -eu
dir=$1
mkdir -p "$dir"

found=$(find "$dir/boot" -name 'vmlinuz-*-686' 2>/dev/null | sort | tail -n 1)
if [ -n "$found" ]; then
	echo "$found"
	exit 0
fi

as_root() {
	if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
	as_root dpkg --add-architecture i386
	as_root apt-get update -qq
fi
# The metapackage names the current kernel package.
package=$(apt-cache depends linux-image-686:i386 | sed -n 's/^ *Depends: \(linux-image-[0-9].*-686\)\(:i386\)\{0,1\}$/\1/p' | head -n 1)
if [ -z "$package" ]; then
	echo "fetch-i386-kernel: no kernel package behind linux-image-686:i386" >&2
	exit 1
fi
# Into a folder of our own, which apt's own user may not reach.
(cd "$dir" && apt-get download -q=2 -o APT::Sandbox::User=root "$package:i386") >&2
deb=$(find "$dir" -maxdepth 1 -name "${package}_*_i386.deb" | head -n 1)
# The kernel alone: the modules are of no use to the guest.
dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$dir" --wildcards './boot/vmlinuz-*'
rm -f "$deb"
find "$dir/boot" -name 'vmlinuz-*-686' | sort | tail -n 1
