#!/bin/sh
# changelog_date.sh CMAKE CHANGELOG.CMAKE WORK: cmake/changelog.cmake, the
# configure step's reader of the changelog's top entry, on a table of
# changelogs: a date it takes gives the time GNU date gives, and a
# changelog it cannot read, whose top entry is not the project's version,
# or whose date the zip's and the diskette's DOS times cannot hold, stops
# it with a line that says why.
set -eu
cmake=$1
reader=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
fail=0

# entry VERSION DATE [BELOW-VERSION BELOW-DATE [THIRD-VERSION THIRD-DATE]]:
# a changelog whose top entry is VERSION at DATE, with an older one under
# it (0.9 of 1970 unless given), and a third under that where given; its
# item holds what a CMake list reads as its own, and an @NAME@ that is
# text like any other.
entry() {
	printf 'quimbel (%s) unstable; urgency=medium\n\n  * A change [in a; list, for @john@.\n\n' "$1"
	printf ' -- A Maintainer <a@example.org>  %s\n\n' "$2"
	printf 'quimbel (%s) unstable; urgency=medium\n\n  * Before.\n\n' "${3:-0.9}"
	printf ' -- A Maintainer <a@example.org>  %s\n' "${4:-Thu, 01 Jan 1970 00:00:00 +0000}"
	[ -z "${5-}" ] || printf '\nquimbel (%s) unstable; urgency=low\n\n  * Older.\n\n -- A <a@example.org>  %s\n' "$5" "$6"
}
read_time() {
	"$cmake" -DQUIMBEL_CHANGELOG="$work/changelog" -DPROJECT_VERSION="${1:-1.0.1}" -P "$reader" 2>&1
}

# Leap days of each kind, a year's first and last DOS time (even seconds),
# a day without a leading zero, 08 and 09, and the first and last days DOS
# holds.
for date in "Thu, 24 Dec 2026 00:00:00" "Tue, 29 Feb 2028 13:45:06" "Tue, 29 Feb 2000 23:59:58" \
	"Wed, 28 Feb 2001 23:59:58" "Thu, 1 Mar 2001 09:08:08" "Sat, 01 Jan 2000 00:00:00" \
	"Fri, 31 Dec 2100 23:59:58" "Tue, 01 Jan 1980 00:00:00" "Sat, 31 Dec 2107 00:00:00" \
	"Sat, 31 Dec 2107 23:59:58"; do
	entry 1.0.1 "$date +0000" >"$work/changelog"
	want=$(date -u -d "$date UTC" +%s)
	got=$(read_time) || got="failed: $got"
	if [ "$got" != "$want" ]; then
		echo "'$date': '$got' (want $want)"
		fail=1
	fi
done

# Versions compared as numbers, not as text.
entry 1.0.10 "Fri, 25 Dec 2026 00:00:00 +0000" 1.0.9 "Thu, 24 Dec 2026 23:59:58 +0000" >"$work/changelog"
got=$(read_time 1.0.10) || got="failed: $got"
[ "$got" = 1798156800 ] || { echo "1.0.10 above 1.0.9: '$got' (want 1798156800)"; fail=1; }

# What it must refuse, each with the words that say why and the line it
# names (the top entry's heading is line 1, its trailer line 5, the entry
# below's heading line 7 and trailer line 11, a third entry's 13 and 17):
# the order holds all the way down, not for the top two alone.
while IFS='|' read -r version date why below_version below_date third_version third_date; do
	entry "$version" "$date" "$below_version" "$below_date" "$third_version" "$third_date" >"$work/changelog"
	if got=$(read_time); then
		echo "'$version' at '$date' gives '$got' (want a refusal naming '$why')"
		fail=1
	elif ! printf '%s\n' "$got" | tr -s ' \n' '  ' | grep -qF "$why"; then
		echo "'$version' at '$date' is refused, but not for '$why':"
		printf '%s\n' "$got"
		fail=1
	fi
done <<'TABLE'
1.0.0|Thu, 24 Dec 2026 00:00:00 +0000|changelog:1: the top entry is for 1.0.0, the project is 1.0.1
1.0.1|Fri, 24 Dec 2026 00:00:00 +0000|changelog:5: the top entry's date is a Thu, not a Fri
1.0.1|Sun, 29 Feb 2027 00:00:00 +0000|no day of the calendar
1.0.1|Mon, 29 Feb 2100 00:00:00 +0000|no day of the calendar
1.0.1|Thu, 24 Dec 2026 24:00:00 +0000|no day of the calendar
1.0.1|Thu, 24 Dec 2026 00:00:00 +0100|a time in UTC
1.0.1|Thu, 24 December 2026 00:00:00 +0000|a time in UTC
1.0.1|24 Dec 2026|a time in UTC
1.0.1|Thu, 01 Jan 1970 00:00:00 +0000|no DOS time
1.0.1|Mon, 31 Dec 1979 23:59:58 +0000|no DOS time
1.0.1|Sat, 31 Dec 2107 23:59:59 +0000|no DOS time
1.0.1|Sun, 01 Jan 2108 00:00:00 +0000|no DOS time
1.0.1|Tue, 29 Feb 2028 13:45:07 +0000|no DOS time
1.0.1|Thu, 24 Dec 2026 00:00:00 +0000|changelog:5: the top entry's date is not later than the entry below's (line 11)|1.0.0|Thu, 24 Dec 2026 00:00:00 +0000
1.0.1|Wed, 23 Dec 2026 00:00:00 +0000|changelog:5: the top entry's date is not later|1.0.0|Thu, 24 Dec 2026 00:00:00 +0000
1.0.1|Thu, 24 Dec 2026 00:00:00 +0000|changelog:1: the top entry's version 1.0.1 is not greater than 1.0.1|1.0.1|Tue, 22 Dec 2026 00:00:00 +0000
1.0.1|Thu, 24 Dec 2026 00:00:00 +0000|is not greater than 1.0.1.0|1.0.1.0|Tue, 22 Dec 2026 00:00:00 +0000
1.0.1|Thu, 24 Dec 2026 00:00:00 +0000|changelog:11: entry 2's date is a Tue, not a Wed|1.0.0|Wed, 22 Dec 2026 00:00:00 +0000
1.0.1|Thu, 24 Dec 2026 00:00:00 +0000|changelog:7: entry 2's version 1.0.0.2 is not greater than 1.0.0.3, the entry below's (line 13)|1.0.0.2|Wed, 23 Dec 2026 00:00:00 +0000|1.0.0.3|Tue, 22 Dec 2026 00:00:00 +0000
1.0.1|Sat, 02 Jan 2027 00:00:00 +0000|changelog:11: entry 2's date is not later than the entry below's (line 17)|1.0.0.2|Fri, 01 Jan 2027 00:00:00 +0000|1.0.0.1|Tue, 01 Jan 2030 00:00:00 +0000
1.0.1|Thu, 24 Dec 2026 00:00:00 +0000|changelog:17: entry 3's date is a Tue, not a Mon|1.0.0.2|Wed, 23 Dec 2026 00:00:00 +0000|1.0.0.1|Mon, 22 Dec 2026 00:00:00 +0000
TABLE
# Changelogs of no entry one could date: no heading, and a top entry whose
# trailer is missing, where the entry below's would be taken for its own.
heading='quimbel (1.0.1) unstable; urgency=medium\n\n  * A change.\n\n'
while IFS='|' read -r text why; do
	# shellcheck disable=SC2059 # the table's texts are formats
	printf "$text" >"$work/changelog"
	if got=$(read_time) || ! printf '%s\n' "$got" | grep -qF "$why"; then
		echo "'$text': '$got' (want a refusal naming '$why')"
		fail=1
	fi
done <<TABLE
A change with no heading.\n|changelog:1: the first line is 'A change with no heading.', not 'quimbel (VERSION)
${heading}quimbel (1.0.0) unstable; urgency=low\n\n  * b\n\n -- A <a@example.org>  Thu, 24 Dec 2026 00:00:00 +0000\n|changelog:1: the entry for 1.0.1 has no ' -- ' line
$heading|changelog:1: the top entry has no last line
${heading} -- @CPACK_DEBIAN_PACKAGE_MAINTAINER@  Thu, 24 Dec 2026 00:00:00 +0000\n|changelog:5: the top entry's last line names @CPACK_DEBIAN_PACKAGE_MAINTAINER@, which no build fills in
TABLE
exit $fail
