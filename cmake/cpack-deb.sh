#!/bin/sh
# cpack-deb.sh CPACK CONFIG DIR: `cpack -G DEB` with CONFIG, its package
# into DIR (made anew) and what cpack said into DIR/cpack.log.
# cpack reads its staging path as a pattern: its DEB generator gathers the
# files with cmsys::Glob over "STAGING/*", as CPackDeb.cmake's dependency
# search does, so under a path that holds [, ? or * it finds none and makes
# an empty package. cpack stages here in a directory of its own whose path
# holds none of them, removed afterwards; the package is the same bytes
# wherever it was staged.
set -eu
unset CDPATH
cpack=$1
config=$2
dir=$3
base=${TMPDIR:-/tmp}
case $base in
*[][?*]*) base=/tmp ;;
esac
rm -rf "$dir"
mkdir -p "$dir"
staging=$(mktemp -d "$base/quimbel-cpack.XXXXXX")
trap 'rm -rf "$staging"' EXIT
trap 'exit 1' HUP INT TERM
if ! "$cpack" -G DEB --config "$config" -B "$staging" >"$dir/cpack.log" 2>&1; then
	cat "$dir/cpack.log"
	exit 1
fi
mv "$staging"/*.deb "$dir"
