#!/bin/sh
# scripts/list-skipped on what CTest itself writes: a fixture project whose
# tests pass, skip through tests/needs.sh, skip as GoogleTest does, skip
# with nothing said, and pass having run a part only. Each skip must be
# named once with its reason, the part left out with what it was; the
# passing test not at all.
#   skipped_list.sh SOURCE WORK
set -eu
source=$1
work=$2
rm -rf "$work"
mkdir -p "$work/project"
cat >"$work/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(fixture NONE)
enable_testing()
add_test(NAME passes COMMAND true)
add_test(NAME needs_a_tool COMMAND $source/tests/needs.sh tool:no-such-tool-here:some-package -- true)
add_test(NAME gtest_style COMMAND printf "%s\\\\n" "[ RUN      ] x.y" "x.cpp:9: Skipped" "not root here" "[  SKIPPED ] x.y (0 ms)")
add_test(NAME says_nothing COMMAND sh -c "exit 77")
add_test(NAME partly COMMAND printf "%s\\n" "the first half ran" "quimbel: skipped in part: the second half (nothing here for it)")
set_tests_properties(needs_a_tool says_nothing PROPERTIES SKIP_RETURN_CODE 77)
set_tests_properties(gtest_style PROPERTIES SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]")
CMAKE
cmake -S "$work/project" -B "$work/build" >"$work/cmake.log" 2>&1 || { cat "$work/cmake.log"; exit 1; }
ctest --test-dir "$work/build" --output-junit "$work/junit.xml" >"$work/ctest.log" 2>&1 || { cat "$work/ctest.log"; exit 1; }
"$source/scripts/list-skipped" "fixture=$work/junit.xml" >"$work/listed"
cat >"$work/wanted" <<LIST
quimbel: skipped in fixture: needs_a_tool: no-such-tool-here is missing (Debian package some-package)
quimbel: skipped in fixture: gtest_style: not root here
quimbel: skipped in fixture: says_nothing: no reason given (SKIP_RETURN_CODE=77)
quimbel: skipped in part in fixture: partly: the second half (nothing here for it)
LIST
if ! diff -u "$work/wanted" "$work/listed"; then
	echo "scripts/list-skipped listed the fixture's skips wrongly (CTest's own log: $work/ctest.log)"
	exit 1
fi
