#!/bin/sh
# boot_order.sh DEB INIT_SCRIPTS WORK: the package's boot script among the
# boot scripts of Debian's initscripts, kmod and udev (INIT_SCRIPTS, from
# fetch-init-scripts.sh), ordered by Debian's own insserv from their LSB
# headers, as Debian 6 and later order runlevel S: it must come after
# mountkernfs.sh, which mounts /proc, and before kmod, which loads
# /etc/modules, and udev, whose coldplug loads the drivers of the devices
# the firmware lists, the parallel port's among them where it is listed;
# and nowhere but in S. Without it, as where insserv refused it, the link
# postinst advises, named with mountkernfs.sh's number, must sort between
# those as insserv numbers them. insserv only says the order here
# (--dry-run); it writes no link.
set -eu
deb=$1
scripts=$2
work=$3
rm -rf "$work"
# insserv looks for the runlevels' directories beside the scripts'.
mkdir -p "$work/package" "$work/init.d" "$work/overrides" "$work/rc0.d" "$work/rc1.d" "$work/rc2.d" \
	"$work/rc3.d" "$work/rc4.d" "$work/rc5.d" "$work/rc6.d" "$work/rcS.d"
dpkg-deb -x "$deb" "$work/package"
cp "$scripts"/etc/init.d/* "$work/init.d/"
cp "$work/package/etc/init.d/quimbel" "$work/init.d/quimbel"
if ! "$scripts/sbin/insserv" --dry-run --show-all --path "$work/init.d" --config "$scripts/etc/insserv.conf" \
	--override "$work/overrides" >"$work/order" 2>"$work/insserv.err"; then
	echo "insserv refused the boot scripts:"
	cat "$work/insserv.err"
	exit 1
fi
if grep -v '^insserv: dryrun, not creating' "$work/insserv.err"; then
	echo "insserv warned:"
	exit 1
fi
# Lines START-OR-KILL:NUMBER:RUNLEVELS:NAME; the start number in S of NAME.
number() {
	awk -F: -v name="$1" '$1 == "S" && $3 == "S" && $4 == name { print $2 + 0 }' "$work/order"
}
mountkernfs=$(number mountkernfs.sh)
quimbel=$(number quimbel)
kmod=$(number kmod)
udev=$(number udev)
echo "runlevel S: mountkernfs.sh $mountkernfs, quimbel $quimbel, udev $udev, kmod $kmod"
if [ -z "$mountkernfs" ] || [ -z "$quimbel" ] || [ -z "$kmod" ] || [ -z "$udev" ] ||
	[ "$mountkernfs" -ge "$quimbel" ] || [ "$quimbel" -ge "$kmod" ] || [ "$quimbel" -ge "$udev" ]; then
	echo "want mountkernfs.sh before quimbel, and quimbel before udev and kmod, in runlevel S:"
	sort -t: -k2n "$work/order"
	exit 1
fi
if grep ':quimbel$' "$work/order" | grep -v '^S:[0-9]*:S:'; then
	echo "quimbel is started or stopped outside runlevel S"
	exit 1
fi
# Where insserv does not take the script: the others numbered without it.
rm "$work/init.d/quimbel"
"$scripts/sbin/insserv" --dry-run --show-all --path "$work/init.d" --config "$scripts/etc/insserv.conf" \
	--override "$work/overrides" >"$work/order" 2>"$work/insserv.err"
mountkernfs=$(number mountkernfs.sh)
udev=$(number udev)
kmod=$(number kmod)
first=$(printf 'S%02dmountkernfs.sh' "$mountkernfs")
link=$(printf 'S%02dquimbel' "$mountkernfs")
echo "runlevel S without it: mountkernfs.sh $mountkernfs, udev $udev, kmod $kmod: postinst advises $link"
sorted=$(printf '%s\n' "$first" "$link" "$(printf 'S%02dudev' "$udev")" "$(printf 'S%02dkmod' "$kmod")" |
	LC_ALL=C sort | tr '\n' ' ')
case $sorted in
"$first $link "*) ;;
*)
	echo "the advised link $link does not sort between mountkernfs.sh and udev and kmod: $sorted"
	exit 1
	;;
esac
