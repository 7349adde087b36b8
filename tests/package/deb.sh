#!/bin/sh
# deb.sh DEB ARCHITECTURE VERSION NEEDS: the Debian package's contents,
# control fields (Installed-Size as dpkg-gencontrol counts the files) and
# what its programs need, its conffiles, its changelog (packaging/changelog.in
# as it is written, every entry as dpkg-parsechangelog reads it) and every
# time in it (the top entry's), and lintian's verdict.
#   NEEDS none: both programs need no library at all, and the package
#               depends on nothing (the i386 package, for the PS/2's own
#               Debian, dpkg 1.4 on)
#   NEEDS libc: both need the C library alone, and the package depends on
#               a libc6 no older than the newest C library symbol they use
# lintian --pedantic, with the informational tags too, gives nothing but
# what packaging/lintian-overrides overrides with its reason.
set -eu
deb=$1
architecture=$2
version=$3
needs=$4
work=$(dirname "$deb")/check
fail=0
rm -rf "$work"
mkdir -p "$work"

# Each file dist/downloads.list gives this package, with its mode.
dpkg-deb -c "$deb" | awk '{print $1, $6}' >"$work/contents"
awk -v arch="deb-$architecture" '$1 == "deb" || $1 == arch { print $2, $3 }' \
	"$(dirname "$0")/../../dist/downloads.list" >"$work/listed"
while read -r mode path; do
	if ! grep -qxF -e "$mode $path" "$work/contents"; then
		echo "package lacks $path as $mode: $(grep -F " $path" "$work/contents" || echo none)"
		fail=1
	fi
done <"$work/listed"
[ -s "$work/listed" ] || { echo "dist/downloads.list gives the package no file"; fail=1; }

# The boot script and its settings are conffiles.
if [ "$(dpkg-deb -I "$deb" conffiles 2>&1)" != "$(printf '/etc/default/quimbel\n/etc/init.d/quimbel')" ]; then
	echo "conffiles is not /etc/default/quimbel and /etc/init.d/quimbel:"
	dpkg-deb -I "$deb" conffiles
	fail=1
fi

field() {
	dpkg-deb -f "$deb" "$1"
}
for expected in "Package quimbel" "Version $version" "Architecture $architecture" "Section utils" \
	"Priority optional"; do
	# shellcheck disable=SC2086 # a field name and its value
	set -- $expected
	if [ "$(field "$1")" != "$2" ]; then
		echo "$1 is '$(field "$1")' (want '$2')"
		fail=1
	fi
done
if [ -z "$(field Description)" ] || [ -z "$(field Maintainer)" ]; then
	echo "Description or Maintainer is empty"
	fail=1
fi

# Each program where it belongs, and what they need.
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
# The hardware build in /sbin in the i386 package, for the PS/2's boot
# before /usr is mounted; in /usr/sbin in the amd64 one.
where=/usr/sbin/quimbel
[ "$architecture" != i386 ] || where=/sbin/quimbel
program=$work/root$where
emulated=$work/root/usr/bin/quimbel-emulated
if ! grep -q "no access to I/O ports" "$program" || grep -q "quimbel-emulated" "$program"; then
	echo "$where is not the hardware build"
	fail=1
fi
# Run, in case it is the hardware build after all, without the right to ports:
# the emulated board logs its first access.
bounding=
[ "$(id -u)" != 0 ] || bounding=--bounding-set=-sys_rawio
# shellcheck disable=SC2086
first=$(setpriv $bounding --inh-caps=-sys_rawio -- "$emulated" 378 2>&1 >/dev/null | head -n 1 || true)
if [ "$first" != "in 94h FFh" ] || grep -q "no access to I/O ports" "$emulated"; then
	echo "/usr/bin/quimbel-emulated is not the emulated build"
	fail=1
fi
# quimbel-emulated's page is a file that leads to quimbel(8), not a symlink,
# which the oldest dpkg cannot unpack before its target.
page=$work/root/usr/share/man/man1/quimbel-emulated.1.gz
if [ -L "$page" ] || [ "$(gzip -dc "$page" 2>&1)" != ".so man8/quimbel.8" ]; then
	echo "quimbel-emulated.1.gz is not a file holding '.so man8/quimbel.8'"
	fail=1
fi
"$(dirname "$0")/../libc_only.sh" "$program" "$needs" || fail=1
"$(dirname "$0")/../libc_only.sh" "$emulated" "$needs" || fail=1
if [ "$needs" = none ]; then
	if dpkg-deb -I "$deb" control | grep -qi '^[a-z-]*depends:\|^pre-depends:'; then
		echo "the package depends on something:"
		dpkg-deb -I "$deb" control
		fail=1
	fi
else
	depends=$(field Depends)
	newest=$(objdump -T "$program" "$emulated" 2>/dev/null | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' |
		sort -uV | tail -n 1)
	wanted=$(echo "$depends" | sed -n 's/.*libc6 (>= \([0-9.]*\)).*/\1/p')
	if [ -z "$newest" ] || [ -z "$wanted" ] || ! dpkg --compare-versions "$wanted" ge "$newest"; then
		echo "Depends '$depends' does not cover GLIBC_$newest"
		fail=1
	fi
fi
# The changelog, as dpkg reads it: every entry of the source's, newest
# first, the top one this version; and the source's bytes as they are.
gzip -dc "$work/root/usr/share/doc/quimbel/changelog.gz" >"$work/changelog"
entries=$(dpkg-parsechangelog -l "$work/changelog" --all --format rfc822 -S Version | grep .) || entries=
changelog=$(dirname "$0")/../../packaging/changelog.in
source_entries=$(sed -n 's/^quimbel (\([^)]*\)).*/\1/p' "$changelog")
if [ "$entries" != "$source_entries" ] || [ "$(echo "$entries" | head -n 1)" != "$version" ] ||
	[ "$(echo "$entries" | wc -l)" -lt 2 ] || ! cmp -s "$changelog" "$work/changelog"; then
	echo "dpkg-parsechangelog reads the entries '$(echo $entries)' (want '$(echo $source_entries)'," \
		"newest $version), or the changelog is not packaging/changelog.in as written:"
	diff "$changelog" "$work/changelog" || true
	fail=1
fi
# Every time in the package, the ar members' and both tar archives', is the
# top entry's.
released=$(dpkg-parsechangelog -l "$work/changelog" -S Timestamp) || released=
if [ -z "$released" ]; then
	echo "the changelog's top entry has no time dpkg-parsechangelog reads"
	fail=1
else
	tar_time=$(date -u -d "@$released" '+%Y-%m-%d %H:%M:%S')
	ar_time=$(TZ=UTC date -d "@$released" '+%b %-d %H:%M %Y')
	for part in fsys ctrl; do
		dpkg-deb --$part-tarfile "$deb" | TZ=UTC tar -tv --full-time --utc | awk -v want="$tar_time" -v part=$part \
			'$4 " " $5 != want { print part ": " $0 " (want " want ")"; bad = 1 } END { exit bad }' || fail=1
	done
	TZ=UTC ar tv "$deb" | awk -v want="$ar_time" \
		'$4 " " $5 " " $6 " " $7 != want { print "ar: " $0 " (want " want ")"; bad = 1 } END { exit bad }' || fail=1
fi
# Installed-Size as dpkg-gencontrol counts the package's files: the same
# whatever file system cpack staged them on.
mkdir -p "$work/gencontrol/debian"
printf 'Source: quimbel\n\nPackage: quimbel\nArchitecture: any\nDescription: d\n d\n' \
	>"$work/gencontrol/debian/control"
cp "$work/changelog" "$work/gencontrol/debian/changelog"
counted=$(cd "$work/gencontrol" && dpkg-gencontrol -O -P"$work/root" -fdebian/files 2>/dev/null |
	sed -n 's/^Installed-Size: //p') || counted=
if [ -z "$counted" ] || [ "$(field Installed-Size)" != "$counted" ]; then
	echo "Installed-Size is '$(field Installed-Size)', dpkg-gencontrol counts '$counted' of its files"
	fail=1
fi
copyright=$work/root/usr/share/doc/quimbel/copyright
if ! grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$copyright" ||
	! grep -qx "License: Expat" "$copyright"; then
	echo "the copyright file is not machine-readable with License: Expat"
	fail=1
fi

# lintian's own tags go to standard output, and its words for root to
# standard error. Overridden tags show as O:, each after its reason (N:).
# Its own TMPDIR, removed afterwards: each run leaves an mldbm-elf-* there.
mkdir "$work/tmp"
TMPDIR=$work/tmp lintian --pedantic --display-info --display-experimental --show-overrides --fail-on none \
	"$deb" >"$work/lintian.log" 2>"$work/lintian.err" || {
	echo "lintian failed:"
	cat "$work/lintian.log" "$work/lintian.err"
	fail=1
}
rm -rf "$work/tmp"
if grep -qv '^[ON]: ' "$work/lintian.log" ||
	! awk '/^N: / { noted = 1 } /^O: / { if (!noted) bare = 1; noted = 0 } END { exit bare }' \
		"$work/lintian.log"; then
	echo "lintian --pedantic gives more than overrides with their reasons:"
	cat "$work/lintian.log"
	fail=1
fi
exit $fail
