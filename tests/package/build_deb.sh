#!/bin/sh
# build_deb.sh CPACK CONFIG DIR: the Debian package as scripts/release makes
# it (`cpack -G DEB` through cmake/cpack-deb.sh), into DIR, for the tests
# that read it.
set -eu
exec "$(dirname "$0")/../../cmake/cpack-deb.sh" "$@"
