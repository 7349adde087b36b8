#!/bin/sh
# No heap allocation on either path, rejected or accepted.
set -eu
emulated=$1
fail=0

allocations() {
	valgrind --trace-children=no "$@" 2>&1 >/dev/null |
		sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p'
}
for run in "$emulated 378" "$emulated 0x378"; do
	# shellcheck disable=SC2086
	count=$(allocations $run)
	if [ "$count" != 0 ]; then
		echo "$run: heap allocations: '${count}' (want 0)"
		fail=1
	fi
done
exit $fail
