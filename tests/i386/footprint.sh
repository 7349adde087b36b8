#!/bin/sh
# What the i386 programs need at run time: the C library alone, and no heap
# allocation on either path. The heap is watched by the preloaded no_heap
# library, which first has to catch the allocation of the allocates program.
set -eu
quimbel=$1
emulated=$2
no_heap=$3
allocates=$4
fail=0

needed=$(readelf -d "$quimbel" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
if [ "$needed" != "libc.so.6 " ]; then
	echo "quimbel needs: $needed(want libc.so.6 alone)"
	fail=1
fi

status=0
LD_PRELOAD=$no_heap "$allocates" 2>/dev/null || status=$?
if [ "$status" != 99 ]; then
	echo "no_heap did not catch an allocation (status $status, want 99)"
	fail=1
fi

for run in "378 0" "0x378 255"; do
	set -- $run
	status=0
	LD_PRELOAD=$no_heap "$emulated" "$1" >/dev/null 2>&1 || status=$?
	if [ "$status" != "$2" ]; then
		echo "quimbel-emulated $1 under no_heap: status $status (want $2; 99 is an allocation)"
		fail=1
	fi
done
exit $fail
