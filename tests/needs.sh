#!/bin/sh
# Runs a test when what it needs is on this machine; otherwise says in one
# line what is missing and which Debian package brings it, and exits 77,
# which CTest counts as skipped. With --require (QUIMBEL_REQUIRE_ALL) the
# missing tool fails the test instead.
#   needs.sh [--require] NEED... -- COMMAND...
# NEED is one of
#   tool:NAME:PACKAGE      a program on PATH
#   python:MODULE:PACKAGE  a module Debian's /usr/bin/python3 loads
#   file:PATH:WHAT         a file the build was told of (WHAT says how)
#   kit:PATH:WHAT          a test kit from outside Debian, which a machine
#                          may lack: skipped where missing, --require or not,
#                          as the FreeDOS diskette is (scripts/check names
#                          every skip)
#   mounts:DIRECTORY       a private mount namespace with a tmpfs over
#                          DIRECTORY (tests/mount_namespace.sh): skipped
#                          where the machine has none, --require or not
set -u
require=0
missing=
if [ "${1:-}" = --require ]; then
	require=1
	shift
fi
while [ $# -gt 0 ] && [ "$1" != -- ]; do
	kind=${1%%:*}
	rest=${1#*:}
	name=${rest%%:*}
	from=${rest#*:}
	case $kind in
	tool) command -v "$name" >/dev/null 2>&1 || missing="$name is missing (Debian package $from)" ;;
	python) [ -x /usr/bin/python3 ] && /usr/bin/python3 -c "import $name" 2>/dev/null ||
		missing="the Python module $name is missing (Debian package $from)" ;;
	file) [ -n "$name" ] && [ -e "$name" ] || missing="$from" ;;
	kit) [ -n "$name" ] && [ -e "$name" ] || { echo "quimbel: skipped: $from"; exit 77; } ;;
	mounts) why=$("$(dirname -- "$0")/mount_namespace.sh" "$rest") || { echo "quimbel: skipped: $why"; exit 77; } ;;
	*) echo "needs.sh: unknown need '$1'"; exit 2 ;;
	esac
	[ -z "$missing" ] || break
	shift
done
if [ -n "$missing" ]; then
	if [ $require = 1 ]; then
		echo "quimbel: $missing, and QUIMBEL_REQUIRE_ALL asks for this test"
		exit 1
	fi
	echo "quimbel: skipped: $missing"
	exit 77
fi
while [ $# -gt 0 ] && [ "$1" != -- ]; do shift; done
[ $# -gt 0 ] || { echo "needs.sh: no command after --"; exit 2; }
shift
exec "$@"
