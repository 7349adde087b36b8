#!/bin/sh
# dpkg_root.sh DEB DIR DEPENDS: the package installed by dpkg into DIR, an
# empty root with an admin directory of its own and no package in it.
#   DEPENDS none: it must install as it is, with no word about a dependency
#   DEPENDS PKG:  it must be refused for want of PKG, the one it names, and
#                 then install with --force-depends
# Then its files are where README.md says, dpkg knows them, and man finds
# both pages there. Its maintainer scripts run chrooted into DIR, which gets
# a static busybox as /bin/sh and this machine's own update-rc.d with the
# perl it needs: the boot script must be registered in runlevel S, kept as
# a conffile by `dpkg -r` and then do nothing, and unregistered and gone
# after `dpkg -P`.
set -eu
deb=$1
root=$2
depends=$3
fail=0

if [ "$(id -u)" != 0 ]; then
	echo "quimbel: skipped: not root: dpkg runs the maintainer scripts chrooted into the root"
	exit 77
fi

rm -rf "$root"
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
: >"$admin/status"
: >"$admin/available"
# What the maintainer scripts use, and no more: /bin/sh, /dev/null, and update-rc.d,
# a perl script, with perl-base's perl, its libraries and its modules.
mkdir -p "$root/bin" "$root/dev" "$root/etc/init.d" "$root/etc/rcS.d"
cp "$(command -v busybox)" "$root/bin/sh"
mknod -m 666 "$root/dev/null" c 1 3
plant() {
	mkdir -p "$root$(dirname "$1")"
	cp -L "$1" "$root$1"
}
plant /usr/sbin/update-rc.d
plant /usr/bin/perl
for library in $(ldd /usr/bin/perl | sed -n 's|^[^/]*\(/[^ ]*\) (0x.*|\1|p'); do
	plant "$library"
done
perl_base=$(dirname "$(perl -e 'use strict; print $INC{"strict.pm"}')")
mkdir -p "$root$(dirname "$perl_base")"
cp -R "$perl_base" "$root$perl_base"
# The boot script's links in runlevel S, as `ls` shows them.
links() {
	(cd "$root/etc/rcS.d" && for link in *quimbel*; do
		[ -L "$link" ] && echo "$link -> $(readlink "$link")"
	done)
}
# The boot script, where dpkg left it, run as the boot runs it, without the
# right to reach a port in case /usr/sbin/quimbel is there after all.
boot_script() {
	setpriv --bounding-set=-sys_rawio --inh-caps=-sys_rawio -- \
		chroot "$root" /bin/sh /etc/init.d/quimbel start
}
# No log outside DIR, and every file unpacked whatever the machine's
# dpkg.cfg.d leaves out (Docker's images drop /usr/share/man): the last
# matching filter wins, and the command line comes after the files.
set -- --root="$root" --force-architecture --log="$root/dpkg.log" --path-include='*'
dpkg="dpkg --no-debsig $*"
# dpkg_or_stop LOG ARGS...: dpkg with ARGS, its words in LOG; where it
# fails, the test can go no further.
dpkg_or_stop() {
	log=$1
	shift
	if ! $dpkg "$@" >"$log" 2>&1; then
		echo "dpkg $* failed:"
		cat "$log"
		exit 1
	fi
}
# dpkg's status of quimbel, as dpkg-query abbreviates it.
package_status() {
	dpkg-query --admindir="$admin" -W -f='${db:Status-Abbrev}' quimbel 2>/dev/null || true
}
# The maintainer scripts, chrooted, look along the caller's PATH too: the
# root's own directories come after it.
PATH=$PATH:/usr/sbin:/usr/bin:/sbin:/bin
export PATH

if [ "$depends" = none ]; then
	dpkg_or_stop "$root/install.log" -i "$deb"
	if grep -i "depend" "$root/install.log"; then
		echo "dpkg spoke of a dependency"
		fail=1
	fi
else
	if $dpkg -i "$deb" >"$root/refused.log" 2>&1 || ! grep -q "depends on $depends" "$root/refused.log"; then
		echo "dpkg -i did not refuse the package for want of $depends:"
		cat "$root/refused.log"
		fail=1
	fi
	dpkg_or_stop "$root/install.log" --force-depends -i "$deb"
fi

status=$(package_status)
if [ "$status" != "ii " ]; then
	echo "dpkg-query shows quimbel as '$status' (want 'ii ': installed)"
	fail=1
fi
# Every file dist/downloads.list gives the package, executable where its
# mode says so.
architecture=$(dpkg-deb -f "$deb" Architecture)
awk -v arch="deb-$architecture" '$1 == "deb" || $1 == arch { print $2, $3 }' \
	"$(dirname "$0")/../../dist/downloads.list" >"$root/listed"
[ -s "$root/listed" ] || { echo "dist/downloads.list gives the package no file"; fail=1; }
while read -r mode path; do
	path=${path#.}
	if [ ! -f "$root$path" ]; then
		echo "no $path in the root"
		fail=1
	fi
	if ! dpkg-query --admindir="$admin" -S "$path" >/dev/null 2>&1; then
		echo "dpkg does not know $path as quimbel's"
		fail=1
	fi
	case $mode in
	-rwx*)
		if [ ! -x "$root$path" ]; then
			echo "$path is not executable"
			fail=1
		fi
		;;
	esac
done <"$root/listed"
"$(dirname "$0")/man_pages.sh" "$root/usr/share/man" .gz || fail=1

# Registered by update-rc.d in runlevel S, with both conffiles known as such.
registered=$(links)
case $registered in
S[0-9][0-9]quimbel" -> ../init.d/quimbel") ;;
*)
	echo "the boot script is not registered in runlevel S alone: /etc/rcS.d holds '$registered'"
	ls -l "$root"/etc/rc?.d
	fail=1
	;;
esac
conffiles=$(dpkg-query --admindir="$admin" -W -f='${Conffiles}' quimbel | awk '{print $1}' | sort | tr '\n' ' ')
if [ "$conffiles" != "/etc/default/quimbel /etc/init.d/quimbel " ]; then
	echo "dpkg knows the conffiles '$conffiles' (want /etc/default/quimbel and /etc/init.d/quimbel)"
	fail=1
fi
if [ ! -x "$root/etc/init.d/quimbel" ] || ! grep -qx 'PORT=' "$root/etc/default/quimbel"; then
	echo "/etc/init.d/quimbel is not executable, or /etc/default/quimbel does not hold PORT= as shipped"
	fail=1
fi

# Removed, not purged: the conffiles and the registration stay, and the
# boot script does nothing, even with a port set, since the program is gone.
dpkg_or_stop "$root/remove.log" -r quimbel
status=$(package_status)
if [ "$status" != "rc " ] || [ -e "$root/usr/sbin/quimbel" ]; then
	echo "after dpkg -r, quimbel is '$status' (want 'rc ': its conffiles left), or /usr/sbin/quimbel is still there"
	fail=1
fi
for path in /etc/default/quimbel /etc/init.d/quimbel; do
	[ -f "$root$path" ] || { echo "dpkg -r removed the conffile $path"; fail=1; }
done
[ "$(links)" = "$registered" ] || { echo "dpkg -r changed the registration: '$(links)'"; fail=1; }
echo PORT=378 >"$root/etc/default/quimbel"
said=$(boot_script 2>&1) && code=0 || code=$?
if [ $code != 0 ] || [ -n "$said" ]; then
	echo "the boot script left by dpkg -r, with PORT=378: status $code, output '$said' (want 0 and none)"
	fail=1
fi

# Purged: the conffiles go, and so does the registration.
dpkg_or_stop "$root/purge.log" -P quimbel
status=$(package_status)
if [ -n "$status" ] && [ "$status" != "un " ]; then
	echo "after dpkg -P, quimbel is '$status' (want it unknown to dpkg)"
	fail=1
fi
for path in /etc/default/quimbel /etc/init.d/quimbel; do
	[ ! -e "$root$path" ] || { echo "dpkg -P left $path"; fail=1; }
done
[ -z "$(links)" ] || { echo "dpkg -P left the registration: $(links)"; fail=1; }
exit $fail
