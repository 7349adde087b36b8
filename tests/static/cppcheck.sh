#!/bin/sh
# cppcheck over everything under src/, with all its checks. The one left out,
# missingIncludeSystem, only says it was not given the C library's headers:
# they are not ours to check. Any finding fails.
set -eu
# cd prints where it went when CDPATH is set, and may go elsewhere.
unset CDPATH
cd "$1"
cppcheck --quiet --enable=all --suppress=missingIncludeSystem --inline-suppr \
	--std=c++17 --language=c++ --error-exitcode=1 -I src src
