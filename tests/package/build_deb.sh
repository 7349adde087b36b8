#!/bin/sh
# build_deb.sh CPACK CONFIG DIR: the Debian package as scripts/release makes
# it (`cpack -G DEB`), into DIR, for the tests that read it.
set -eu
cpack=$1
config=$2
dir=$3
rm -rf "$dir"
mkdir -p "$dir"
"$cpack" -G DEB --config "$config" -B "$dir" >"$dir/cpack.log" 2>&1 || {
	cat "$dir/cpack.log"
	exit 1
}
