#!/bin/sh
# dpkg_root.sh DEB DIR DEPENDS: the package installed by dpkg into DIR, an
# empty root with an admin directory of its own and no package in it.
#   DEPENDS none: it must install as it is, with no word about a dependency
#   DEPENDS PKG:  it must be refused for want of PKG, the one it names, and
#                 then install with --force-depends
# Then its files are where README.md says, dpkg knows them, and man finds
# both pages there.
set -eu
deb=$1
root=$2
depends=$3
fail=0

rm -rf "$root"
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
: >"$admin/status"
: >"$admin/available"
# No log outside DIR, and every file unpacked whatever the machine's
# dpkg.cfg.d leaves out (Docker's images drop /usr/share/man): the last
# matching filter wins, and the command line comes after the files.
set -- --root="$root" --force-architecture --log="$root/dpkg.log" --path-include='*'
[ "$(id -u)" = 0 ] || set -- "$@" --force-not-root
dpkg="dpkg --no-debsig $*"

if [ "$depends" = none ]; then
	if ! $dpkg -i "$deb" >"$root/install.log" 2>&1; then
		echo "dpkg -i failed:"
		cat "$root/install.log"
		exit 1
	fi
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
	if ! $dpkg --force-depends -i "$deb" >"$root/install.log" 2>&1; then
		echo "dpkg --force-depends -i failed:"
		cat "$root/install.log"
		exit 1
	fi
fi

status=$(dpkg-query --admindir="$admin" -W -f='${db:Status-Abbrev}' quimbel 2>&1 || true)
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
exit $fail
