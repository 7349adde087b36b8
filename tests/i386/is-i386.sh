#!/bin/sh
# Fails unless every file given is a 32-bit ELF executable for the 80386.
set -eu
fail=0
for file in "$@"; do
	header=$(readelf -h "$file")
	if ! echo "$header" | grep -q 'Class: *ELF32' || ! echo "$header" | grep -q 'Machine: *Intel 80386'; then
		echo "$file is not an i386 executable:"
		echo "$header" | grep -E 'Class|Machine'
		fail=1
	fi
done
exit $fail
