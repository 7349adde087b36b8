#!/bin/sh
# man_pages.sh MANDIR SUFFIX: man finds the pages installed under MANDIR (a
# share/man), as a user asks for them: quimbel in section 8, and
# quimbel-emulated, a file of its own in section 1 that leads to quimbel(8).
# SUFFIX is what the installed names end in ("" or .gz).
set -eu
mandir=$1
suffix=$2
fail=0
# Only these pages, read as anyone would, whatever the caller's settings.
man() {
	env -i PATH="$PATH" MANPATH="$mandir" LANG=C.UTF-8 MANWIDTH=200 man "$@"
}

page8=$mandir/man8/quimbel.8$suffix
page1=$mandir/man1/quimbel-emulated.1$suffix
found=$(man -w 8 quimbel 2>&1) || true
if [ "$found" != "$page8" ]; then
	echo "man -w 8 quimbel: '$found' (want $page8)"
	fail=1
fi
if [ ! -f "$page1" ] || [ -L "$page1" ]; then
	echo "$page1 is not a file of its own"
	fail=1
fi
found=$(man -w quimbel-emulated 2>&1) || true
if [ "$found" != "$page8" ]; then
	echo "man -w quimbel-emulated: '$found' (want $page8, where its .so request leads)"
	fail=1
fi
if found=$(man -w 1 quimbel 2>&1); then
	echo "man -w 1 quimbel finds $found: the hardware program's page is in section 8"
	fail=1
fi
for name in "8 quimbel" quimbel-emulated; do
	# shellcheck disable=SC2086 # section and name
	text=$(man -P cat $name 2>&1) || true
	first=$(echo "$text" | head -n 1)
	case $first in
	"QUIMBEL(8)"*"System Manager's Manual"*"QUIMBEL(8)") ;;
	*)
		echo "man $name begins '$first' (want quimbel(8)'s heading)"
		fail=1
		;;
	esac
	if ! echo "$text" | tr -s ' ' | grep -q "quimbel-emulated is the same program against a software model"; then
		echo "man $name does not show the page's text:"
		echo "$text" | head -n 20
		fail=1
	fi
done
exit $fail
