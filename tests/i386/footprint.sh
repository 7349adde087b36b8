#!/bin/sh
# No heap allocation by the i386 programs on either path. The heap is watched
# by the preloaded no_heap library, which first has to catch the allocation
# of the allocates program.
set -eu
emulated=$1
no_heap=$2
allocates=$3
fail=0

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
