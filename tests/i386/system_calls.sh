#!/bin/sh
# What the library-free programs ask of the kernel, with strace as the
# witness: nothing but the calls of src/linux/i386/syscall.h, so no heap
# (brk, mmap), no file opened and no library loaded, on every path. First
# the check must refuse ALLOCATES, a C-library program, which does all that.
#   system_calls.sh ALLOCATES EMULATED HARDWARE
set -eu
allocates=$1
emulated=$2
hardware=$3
allowed='exit|write|access|geteuid|sigaction|ioperm'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# check WHAT STATUS PREFIX PROGRAM ARG...: runs PROGRAM under strace, itself
# run by PREFIX (words, or ""), and fails unless the program ended with
# STATUS through exit having made none but the allowed calls.
check() {
	what=$1 want=$2 prefix=$3
	shift 3
	status=0
	# shellcheck disable=SC2086
	$prefix strace -qq -e signal=none -o "$work/trace" "$@" >/dev/null 2>&1 || status=$?
	# The first call is the execve that starts the program.
	sed 1d "$work/trace" >"$work/calls"
	others=$(grep -Ev "^($allowed)\(" "$work/calls" || true)
	if [ "$status" != "$want" ] || [ -n "$others" ] || ! grep -q '^exit(' "$work/calls"; then
		echo "$what: status $status (want $want), calls beyond $allowed or no exit:"
		cat "$work/trace"
		return 1
	fi
	echo "$what: $(sed 's/(.*//' "$work/calls" | sort | uniq -c | awk '{printf "%s %s, ", $2, $1}')status $status"
}

if check allocates 0 "" "$allocates" >"$work/refused"; then
	cat "$work/refused"
	echo "the check did not refuse allocates"
	fail=1
else
	echo "allocates: refused, with $(($(wc -l <"$work/refused") - 1)) calls"
fi

check "quimbel-emulated 378" 0 "" "$emulated" 378 || fail=1
check "quimbel-emulated 0x378" 255 "" "$emulated" 0x378 || fail=1
check "quimbel-emulated 378, QUIMBEL_EMULATED_94=7" 1 "env QUIMBEL_EMULATED_94=7" "$emulated" 378 || fail=1

# The hardware build without the right to reach ports, strace inside the setpriv.
no_ports="setpriv --inh-caps=-sys_rawio"
[ "$(id -u)" != 0 ] || no_ports="$no_ports --bounding-set=-sys_rawio"
check "quimbel 0x378" 255 "$no_ports --" "$hardware" 0x378 || fail=1
check "quimbel 378 (no Micro Channel bus here)" 1 "$no_ports --" "$hardware" 378 || fail=1
exit $fail
