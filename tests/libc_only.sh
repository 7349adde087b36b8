#!/bin/sh
# The shipped program needs the C library alone when it runs.
set -eu
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
if [ "$needed" != "libc.so.6 " ]; then
	echo "quimbel needs: $needed(want libc.so.6 alone)"
	exit 1
fi
