#!/bin/sh
# install_man.sh CMAKE BUILD DIR: `cmake --install BUILD --prefix DIR` puts
# both programs and both man pages in place, and man finds the pages there.
set -eu
cmake=$1
build=$2
dir=$3
fail=0
rm -rf "$dir"
"$cmake" --install "$build" --prefix "$dir" >"$dir.log" 2>&1 || {
	cat "$dir.log"
	exit 1
}
for path in sbin/quimbel bin/quimbel-emulated share/man/man8/quimbel.8 share/man/man1/quimbel-emulated.1; do
	if [ ! -f "$dir/$path" ]; then
		echo "cmake --install put no $path"
		fail=1
	fi
done
"$(dirname "$0")/man_pages.sh" "$dir/share/man" "" || fail=1
exit $fail
