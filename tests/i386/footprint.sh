#!/bin/sh
# No heap allocation by the i386 programs of the C library on either path.
# The heap is watched by the preloaded no_heap library, which first has to
# catch the allocation of the allocates program. (The library-free programs
# have no heap to allocate from: system_calls.sh.)
#   footprint.sh NO_HEAP ALLOCATES [PROGRAM ARGUMENT STATUS]...
set -eu
no_heap=$1
allocates=$2
shift 2
fail=0

status=0
LD_PRELOAD=$no_heap "$allocates" 2>/dev/null || status=$?
if [ "$status" != 99 ]; then
	echo "no_heap did not catch an allocation (status $status, want 99)"
	fail=1
fi

while [ $# -ge 3 ]; do
	status=0
	LD_PRELOAD=$no_heap "$1" "$2" >/dev/null 2>&1 || status=$?
	if [ "$status" != "$3" ]; then
		echo "$1 $2 under no_heap: status $status (want $3; 99 is an allocation)"
		fail=1
	fi
	shift 3
done
exit $fail
