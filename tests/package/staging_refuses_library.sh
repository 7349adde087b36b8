#!/bin/sh
# staging_refuses_library.sh CMAKE DEB-STAGING STRIP READELF PROGRAM WITH-LIBC DIR:
# cmake/deb-staging.cmake, run as cpack runs it on a package that depends on
# nothing, given a staged tree whose quimbel-emulated is WITH-LIBC, a
# program that needs the C library, next to the library-free PROGRAM: the
# staging must stop and name it.
set -eu
cmake=$1
staging=$2
strip=$3
readelf=$4
program=$5
with_libc=$6
dir=$7
rm -rf "$dir"
mkdir -p "$dir/usr/sbin" "$dir/usr/bin" "$dir/usr/share/man/man8" "$dir/usr/share/man/man1"
: >"$dir/usr/share/man/man8/quimbel.8"
: >"$dir/usr/share/man/man1/quimbel-emulated.1"
cp "$program" "$dir/usr/sbin/quimbel"
cp "$with_libc" "$dir/usr/bin/quimbel-emulated"
if "$cmake" -DCPACK_TEMPORARY_DIRECTORY="$dir" -DCPACK_QUIMBEL_LIBRARY_FREE=ON \
	-DCPACK_QUIMBEL_STRIP="$strip" -DCPACK_QUIMBEL_READELF="$readelf" -P "$staging" >"$dir.log" 2>&1; then
	echo "the staging took a program that needs the C library into a package that depends on nothing"
	exit 1
fi
if ! grep -q "usr/bin/quimbel-emulated needs a shared library" "$dir.log"; then
	echo "the staging failed, but not for the program that needs the C library:"
	cat "$dir.log"
	exit 1
fi
if grep -q "usr/sbin/quimbel needs" "$dir.log"; then
	echo "the staging refused the library-free program too:"
	cat "$dir.log"
	exit 1
fi
