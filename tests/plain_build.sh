#!/bin/sh
# The main job on a machine with only g++, cmake and make: nasm and
# GoogleTest hidden, the build must still make the Linux programs, and say in
# one line each what it skipped and which package brings it.
#   plain_build.sh SOURCE_DIR WORK_DIR
set -eu
source=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

if ! cmake -S "$source" -B "$work" -DCMAKE_DISABLE_FIND_PACKAGE_NASM=ON \
	-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$work/configure.log" 2>&1; then
	cat "$work/configure.log"
	echo "configure failed"
	exit 1
fi
grep '^quimbel:' "$work/configure.log" >"$work/skipped" || true
cat >"$work/expected" <<'END'
quimbel: nasm is missing (Debian package nasm): skipping QUIMBEL.COM and the DOS archive
quimbel: GoogleTest is missing (Debian package libgtest-dev): skipping the unit and process tests
END
if ! diff -u "$work/expected" "$work/skipped"; then
	echo "the configure step did not say what it skipped as it should"
	exit 1
fi

if ! cmake --build "$work" -j "$(nproc 2>/dev/null || echo 2)" >"$work/build.log" 2>&1; then
	tail -n 30 "$work/build.log"
	echo "build failed"
	exit 1
fi
for program in quimbel quimbel-emulated; do
	[ -x "$work/$program" ] || { echo "no $program built"; exit 1; }
done
[ ! -e "$work/QUIMBEL.COM" ] || { echo "QUIMBEL.COM built without nasm"; exit 1; }
echo "plain build: the Linux programs, nasm and GoogleTest skipped"
