#!/bin/sh
# QUIMBEL.COM must fit in the given number of bytes.
set -eu
size=$(stat -c %s "$1")
echo "QUIMBEL.COM: $size bytes (at most $2)"
[ "$size" -le "$2" ]
