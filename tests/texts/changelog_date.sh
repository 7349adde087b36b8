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

# entry VERSION DATE: a changelog whose top entry is VERSION at DATE, with
# an older one under it; its item holds what a CMake list reads as its own.
entry() {
	printf 'quimbel (%s) unstable; urgency=medium\n\n  * A change [in a; list.\n\n -- A Maintainer <a@example.org>  %s\n\n' \
		"$1" "$2"
	printf 'quimbel (0.9) unstable; urgency=medium\n\n  * Before.\n\n'
	printf ' -- A Maintainer <a@example.org>  Thu, 01 Jan 1970 00:00:00 +0000\n'
}
read_time() {
	"$cmake" -DQUIMBEL_CHANGELOG="$work/changelog" -DPROJECT_VERSION=1.0.1 -P "$reader" 2>&1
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

# What it must refuse, each with the words that say why.
while IFS='|' read -r version date why; do
	entry "$version" "$date" >"$work/changelog"
	if got=$(read_time); then
		echo "'$version' at '$date' gives '$got' (want a refusal naming '$why')"
		fail=1
	elif ! printf '%s\n' "$got" | tr -s ' \n' '  ' | grep -qF "$why"; then
		echo "'$version' at '$date' is refused, but not for '$why':"
		printf '%s\n' "$got"
		fail=1
	fi
done <<'TABLE'
1.0.0|Thu, 24 Dec 2026 00:00:00 +0000|the top entry is for 1.0.0, the project is 1.0.1
1.0.1|Fri, 24 Dec 2026 00:00:00 +0000|a Thu, not a Fri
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
TABLE
printf 'A change with no heading.\n' >"$work/changelog"
if got=$(read_time) || ! printf '%s\n' "$got" | grep -qF "not 'quimbel (VERSION)"; then
	echo "a changelog with no heading: '$got'"
	fail=1
fi
exit $fail
