#!/bin/sh
# bump.sh CMAKE SOURCE WORK: a release is named by two edits, the version
# in CMakeLists.txt and an entry on top of packaging/changelog.in. In a
# copy of the sources so bumped, configure makes quimbel(8)'s heading and
# CHANGES name the new version and day; the same copy with one text still
# naming the old version (a README's title written by hand) stops
# configure with one line naming the file and that version. Then
# cmake/texts.cmake's check on a table of texts of its own: each version
# or day other than the release's gives its line, and what names the
# release, or no release, passes.
set -eu
unset CDPATH
cmake=$1
source=$2
work=$3
rm -rf "$work"
mkdir -p "$work/copy"
fail=0

old=$(sed -n 's/^project(quimbel VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
new=$old.1
# Now, in the changelog's form: no later than the machine's clock, and
# after every entry already there; an even second, as DOS times are.
now=$(date -u +%s)
now=$((now - now % 2))
stamp=$(LC_ALL=C date -u -d "@$now" '+%a, %d %b %Y %H:%M:%S +0000')
day=$(date -u -d "@$now" +%Y-%m-%d)
heading="$new, $(LC_ALL=C date -u -d "@$now" '+%-d %B %Y')"

# The sources as they are, without build directories.
tar -C "$source" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$work/copy" -xf -
copy=$work/copy
sed -i "s/^project(quimbel VERSION $old /project(quimbel VERSION $new /" "$copy/CMakeLists.txt"
{
	printf 'quimbel (%s) unstable; urgency=medium\n\n  * A change.\n\n' "$new"
	printf ' -- A Maintainer <a@example.org>  %s\n\n' "$stamp"
	cat "$source/packaging/changelog.in"
} >"$copy/packaging/changelog.in"
configure() {
	"$cmake" -S "$copy" -B "$work/build" -DQUIMBEL_TESTS=OFF -DQUIMBEL_DOS=OFF >"$work/configure.log" 2>&1
}
if ! configure; then
	echo "configure of the sources bumped to $new failed:"
	cat "$work/configure.log"
	exit 1
fi
th=$(head -n 1 "$work/build/man/quimbel.8" 2>/dev/null || true)
case $th in
".TH QUIMBEL 8 $day \"quimbel $new\" "*) ;;
*)
	echo "quimbel(8) of $new begins '$th' (want '.TH QUIMBEL 8 $day \"quimbel $new\" ...')"
	fail=1
	;;
esac
first=$(sed -n 4p "$work/build/CHANGES" 2>/dev/null || true)
if [ "$first" != "$heading" ]; then
	echo "CHANGES of $new names '$first' first (want '$heading')"
	fail=1
fi

# The README's title written by hand, as it read before the bump.
sed -i "1s/.*/quimbel $old for Linux on the IBM PS\/2 (i386)/" "$copy/dist/linux/README"
rm -rf "$work/build"
status=0
configure || status=$?
lines=$(grep -c '^quimbel: ' "$work/configure.log" || true)
want="quimbel: dist/linux/README:1: 'quimbel $old' names $old, the project is $new"
if [ "$status" = 0 ] || [ "$lines" != 1 ] || ! grep -qF "$want" "$work/configure.log"; then
	echo "configure with a README naming $old gave status $status and $lines lines of quimbel's (want a failure and one line, '$want'):"
	cat "$work/configure.log"
	fail=1
fi

# The check alone, on one text at a time: TEXT|WHAT ITS LINE SAYS (nothing
# where it passes). The release is 1.0.1 of 2026-12-24.
mkdir "$work/texts"
while IFS='|' read -r text why; do
	printf 'A line; with [ a bracket.\nAnd ] another.\n%s\n' "$text" >"$work/texts/TEXT"
	status=0
	"$cmake" -DSOURCE="$work/texts" -DTEXTS=TEXT -DVERSION=1.0.1 -DDATE=2026-12-24 -P "$source/cmake/texts.cmake" \
		>"$work/check.log" 2>&1 || status=$?
	said=$(grep '^quimbel: ' "$work/check.log" || true)
	if [ -z "$why" ]; then
		if [ "$status" != 0 ] || [ -s "$work/check.log" ]; then
			echo "'$text' is refused (want it to pass):"
			cat "$work/check.log"
			fail=1
		fi
	elif [ "$status" = 0 ] || [ "$(printf '%s\n' "$said" | wc -l)" != 1 ] ||
		! printf '%s\n' "$said" | grep -qF "quimbel: TEXT:3: $why"; then
		echo "'$text' gave status $status (want a failure and one line, 'quimbel: TEXT:3: $why...'):"
		cat "$work/check.log"
		fail=1
	fi
done <<'TABLE'
dd if=quimbel-1.0.0.img of=/dev/fd0|'quimbel-1.0.0' names 1.0.0, the project is 1.0.1
`quimbel_0.9_i386.deb`|'quimbel_0.9' names 0.9
QUIMBEL 2.0 - PS/2 system board parallel port|'QUIMBEL 2.0' names 2.0
.TH QUIMBEL 8 2026-12-24 "quimbel 1.0.0" "System Manager's Manual"|'quimbel 1.0.0' names 1.0.0
.TH QUIMBEL 8 2026-12-22 "quimbel 1.0.1" "System Manager's Manual"|'2026-12-22' names the day 2026-12-22, the release's is 2026-12-24
1.0.0, 22 December 2026|'22 December 2026' names the day 2026-12-22
released on 1 Jan 2027.|'1 Jan 2027' names the day 2027-01-01
quimbel-1.0.1-dos.zip, quimbel_1.0.1_i386.deb, QUIMBEL 1.0.1, 24 December 2026, 2026-12-24|
.TH QUIMBEL 8 @QUIMBEL_RELEASE_DATE@ "quimbel @PROJECT_VERSION@" "System Manager's Manual"|
quimbel-VERSION-dos.zip, QUIMBEL @VERSION@, quimbel 378, quimbel-emulated 278|
xquimbel-2.0, Linux 2.2 to 3.4, dpkg 1.4 (1996), 10-12-2026|
TABLE
exit $fail
