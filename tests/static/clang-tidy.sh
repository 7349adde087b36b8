#!/bin/sh
# clang-tidy over every C++ source under src/, found afresh on each run, with
# the checks of .clang-tidy at the top of the tree. Any finding fails.
set -eu
# cd prints where it went when CDPATH is set, and may go elsewhere.
unset CDPATH
cd "$1"
files=$(find src -name '*.cpp' | sort)
if [ -z "$files" ]; then
	echo "no sources under src/"
	exit 1
fi
# shellcheck disable=SC2086
clang-tidy --quiet $files -- -std=c++17 -Isrc
