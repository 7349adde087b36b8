#!/bin/sh
# What the shipped program needs at run time: the C library alone, and no
# heap allocation on either path.
set -eu
quimbel=$1
emulated=$2
fail=0

needed=$(readelf -d "$quimbel" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
if [ "$needed" != "libc.so.6 " ]; then
	echo "quimbel needs: $needed(want libc.so.6 alone)"
	fail=1
fi

allocations() {
	valgrind --trace-children=no "$@" 2>&1 >/dev/null |
		sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p'
}
if command -v valgrind >/dev/null; then
	for run in "$emulated 378" "$emulated 0x378"; do
		# shellcheck disable=SC2086
		count=$(allocations $run)
		if [ "$count" != 0 ]; then
			echo "$run: heap allocations: '${count}' (want 0)"
			fail=1
		fi
	done
else
	echo "valgrind is missing"
	fail=1
fi
exit $fail
