#!/bin/sh
# What the shipped program needs when it runs.
#   libc_only.sh PROGRAM libc    the C library alone
#   libc_only.sh PROGRAM none    no library and no dynamic loader: only what
#                                Linux 2.0's ELF loader gives, so nothing
#                                newer than that can be missing
set -eu
program=$1
needs=$2
fail=0

needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
headers=$(readelf -lW "$program")
segment() {
	echo "$headers" | awk -v type="$1" '$1 == type'
}

if [ "$needs" = libc ]; then
	if [ "$needed" != "libc.so.6 " ]; then
		echo "$program needs: $needed(want libc.so.6 alone)"
		fail=1
	fi
	exit $fail
fi

if [ -n "$needed" ]; then
	echo "$program needs: $needed(want no library)"
	fail=1
fi
if ! readelf -h "$program" | grep -q 'Type: *EXEC'; then
	echo "$program is not an ET_EXEC"
	fail=1
fi
for type in INTERP DYNAMIC TLS; do
	if [ -n "$(segment "$type")" ]; then
		echo "$program has a PT_$type segment"
		fail=1
	fi
done
# The old loaders map each segment from its file offset rounded down to a
# page, so offset and address must agree within the page.
loads=$(segment LOAD)
if [ -z "$loads" ]; then
	echo "$program has no PT_LOAD segment"
	fail=1
fi
echo "$loads" | while read -r _ offset address _; do
	if [ $((offset % 4096)) != $((address % 4096)) ]; then
		echo "$program: PT_LOAD at offset $offset is not page-congruent with address $address"
		exit 1
	fi
done || fail=1
# They also zero the rest of the page after the last byte loaded from the
# file, without asking whether that page may be written.
last=$(echo "$loads" | while read -r _ _ address _ size _ flags; do
	echo "$((address + size)) $flags"
done | sort -n | tail -n 1)
case "${last#* }" in
*W*) ;;
*)
	if [ $((${last%% *} % 4096)) != 0 ]; then
		echo "$program: the page after the last byte loaded from the file is not writable (flags ${last#* })"
		fail=1
	fi
	;;
esac
exit $fail
