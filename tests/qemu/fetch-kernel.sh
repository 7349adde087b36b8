#!/bin/sh
# fetch-kernel.sh ARCH DIR
# Puts one of Debian's own kernels in DIR, taken from the package without
# installing it, and prints the path of its vmlinuz:
#   amd64  linux-image-*-cloud-amd64, the 64-bit guest's (it has no
#          parallel port driver)
#   i386   linux-image-*-686, the 32-bit guest's, as a PS/2 runs one, with
#          its parallel port modules parport and parport_pc
# and, for the guest's boot script, the static busybox of that architecture
# as DIR/bin/busybox. For i386, adds that architecture to apt first if it is
# missing (as root, or through sudo; with neither, says in one line how).
# What is already in DIR is used as it is.
set -eu
# cd prints where it went when CDPATH is set, and may go elsewhere.
unset CDPATH
arch=$1
dir=$2
case $arch in
amd64) flavour=cloud-amd64 modules= ;;
i386) flavour=686 modules="parport parport_pc" ;;
*) echo "fetch-kernel: no guest kernel for '$arch' (amd64 or i386)" >&2; exit 2 ;;
esac
mkdir -p "$dir"

found=$(find "$dir/boot" -name "vmlinuz-*-$flavour" 2>/dev/null | sort | tail -n 1)
complete() {
	[ -n "$found" ] && [ -x "$dir/bin/busybox" ] || return 1
	for module in $modules; do
		[ -f "$dir/lib/modules/${found##*/vmlinuz-}/kernel/drivers/parport/$module.ko" ] || return 1
	done
}
if complete; then
	echo "$found"
	exit 0
fi

as_root() {
	if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

if [ "$arch" = i386 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
	if [ "$(id -u)" != 0 ] && ! command -v sudo >/dev/null 2>&1; then
		echo "fetch-kernel: the i386 kernel comes from Debian's i386 packages, which apt does not know here: as root, dpkg --add-architecture i386 && apt-get update; then run this again" >&2
		exit 1
	fi
	as_root dpkg --add-architecture i386
	as_root apt-get update -qq
fi
# The metapackage names the current kernel package.
package=$(apt-cache depends "linux-image-$flavour:$arch" |
	sed -n "s/^ *Depends: \(linux-image-[0-9].*-$flavour\)\(:$arch\)\{0,1\}\$/\1/p" | head -n 1)
if [ -z "$package" ]; then
	echo "fetch-kernel: no kernel package behind linux-image-$flavour:$arch" >&2
	exit 1
fi
# Into a folder of our own, which apt's own user may not reach.
(cd "$dir" && apt-get download -q=2 -o APT::Sandbox::User=root "$package:$arch") >&2
deb=$(find "$dir" -maxdepth 1 -name "${package}_*_$arch.deb" | head -n 1)
# The kernel, and of its modules the parallel port driver alone.
set -- './boot/vmlinuz-*'
for module in $modules; do
	set -- "$@" "./lib/modules/*/kernel/drivers/parport/$module.ko"
done
dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$dir" --wildcards "$@"
rm -f "$deb"
(cd "$dir" && apt-get download -q=2 -o APT::Sandbox::User=root "busybox-static:$arch") >&2
deb=$(find "$dir" -maxdepth 1 -name "busybox-static_*_$arch.deb" | head -n 1)
dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$dir" ./bin/busybox
rm -f "$deb"
find "$dir/boot" -name "vmlinuz-*-$flavour" | sort | tail -n 1
