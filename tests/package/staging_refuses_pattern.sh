#!/bin/sh
# staging_refuses_pattern.sh CMAKE DEB-STAGING STRIP PROGRAM DIR:
# cmake/deb-staging.cmake, run as cpack runs it, on a whole staged tree
# under DIR/x[1], a path cpack reads as a pattern and so finds no file in:
# a plain `cpack` there made an empty package with status 0. The staging
# must stop, say why, and leave the programs as they were.
set -eu
cmake=$1
staging=$2
strip=$3
program=$4
dir="$5/x[1]/_CPack_Packages/Linux/DEB/quimbel"
rm -rf "$5"
mkdir -p "$dir/usr/sbin" "$dir/usr/bin" "$dir/usr/share/man/man8" "$dir/usr/share/man/man1"
cp "$program" "$dir/usr/sbin/quimbel"
cp "$program" "$dir/usr/bin/quimbel-emulated"
: >"$dir/usr/share/man/man8/quimbel.8"
: >"$dir/usr/share/man/man1/quimbel-emulated.1"
if "$cmake" -DCPACK_TEMPORARY_DIRECTORY="$dir" -DCPACK_QUIMBEL_STRIP="$strip" -P "$staging" >"$5/staging.log" 2>&1; then
	echo "the staging went on under a path cpack reads as a pattern"
	exit 1
fi
if ! tr -s ' \n' '  ' <"$5/staging.log" | grep -q "cpack reads the staging path .*x\[1\].* as a pattern"; then
	echo "the staging failed, but not for the path:"
	cat "$5/staging.log"
	exit 1
fi
if [ -e "$dir/usr/share/man/man8/quimbel.8.gz" ] || ! cmp -s "$program" "$dir/usr/sbin/quimbel"; then
	echo "the staging changed the tree before it stopped"
	exit 1
fi
