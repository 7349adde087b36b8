#!/bin/sh
# The build README's first command runs, and the tests, on a machine without the
# optional tools: nasm, GoogleTest, valgrind, QEMU, clang-tidy, cppcheck and
# lintian hidden, the configure step says in one line each what it skips and
# which package brings it, the Linux programs are built, ctest ends with no
# failure, and each test it skips says why in one line.
#   plain_machine.sh SOURCE_DIR WORK_DIR
set -eu
source=$1
work=$2
rm -rf "$work"

# A PATH of links to every program on this one but the hidden ones.
"$(dirname -- "$0")/path_without.sh" '^(nasm|valgrind|qemu-.*|clang-tidy.*|cppcheck|lintian)$' "$work/bin"
PATH=$work/bin
export PATH

build=$work/build
if ! cmake -S "$source" -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_NASM=ON \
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
cat "$work/skipped"
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >"$work/build.log" 2>&1 || {
	tail -n 30 "$work/build.log"
	echo "build failed"
	exit 1
}
for program in quimbel quimbel-emulated; do
	[ -x "$build/$program" ] || { echo "no $program built"; exit 1; }
done
[ ! -e "$build/QUIMBEL.COM" ] || { echo "QUIMBEL.COM built without nasm"; exit 1; }
status=0
# Not this test again inside itself.
ctest --test-dir "$build" -j "$(nproc 2>/dev/null || echo 2)" -E '^plain_machine$' \
	>"$work/ctest.log" 2>&1 || status=$?
grep -E 'Test +#' "$work/ctest.log" | grep -v ' Passed ' || true
if [ "$status" != 0 ]; then
	tail -n 20 "$work/ctest.log"
	echo "ctest failed on the plain machine"
	exit 1
fi

# Each skipped test's own output names what it missed.
fail=0
skipped=$(sed -n 's/.*Test *#[0-9]*: \([^ ]*\) .*Skipped.*/\1/p' "$work/ctest.log" | sort)
log=$build/Testing/Temporary/LastTest.log
for test in $skipped; do
	reason=$(awk -v t="$test" '$0 ~ "^[0-9]+/[0-9]+ Test: " t "$" {on=1} on && /^quimbel: skipped: / {print; exit}' "$log")
	if [ -z "$reason" ]; then
		echo "$test: skipped without saying why"
		fail=1
	else
		echo "$test: ${reason#quimbel: skipped: }"
	fi
done
# What the hidden tools serve must be among the skips.
for test in footprint clang_tidy cppcheck deb_package qemu_guest_unassigned; do
	echo "$skipped" | grep -qx "$test" || { echo "$test was not skipped with its tool hidden"; fail=1; }
done
exit $fail
