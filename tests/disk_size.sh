#!/bin/sh
# Fails unless PROGRAM, stripped, takes at most LIMIT bytes on disk.
#   disk_size.sh STRIP PROGRAM LIMIT
set -eu
strip=$1
program=$2
limit=$3
copy=$(mktemp)
trap 'rm -f "$copy"' EXIT
"$strip" -o "$copy" "$program"
size=$(stat -c %s "$copy")
echo "$program: $size bytes stripped (limit $limit)"
if [ "$size" -gt "$limit" ]; then
	exit 1
fi
