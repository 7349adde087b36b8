#!/bin/sh
# clang-tidy over every C++ source under src/, found afresh on each run, with
# the checks of .clang-tidy at the top of the tree. Any finding fails.
set -eu
cd "$1"
files=$(find src -name '*.cpp' | sort)
if [ -z "$files" ]; then
	echo "no sources under src/"
	exit 1
fi
# shellcheck disable=SC2086
clang-tidy --quiet $files -- -std=c++17 -Isrc
