#!/bin/sh
# Builds the Debian package and checks it: the hardware build at
# /usr/bin/quimbel with its man page, the control fields, what it depends on
# (NEEDS libc: libc6, no older than the newest C library symbol the program
# uses; NEEDS none: nothing, and the program needs no library), and no error
# or warning from lintian.
set -eu
cpack=$1
config=$2
work=$3
architecture=$4
version=$5
needs=$6
fail=0

rm -rf "$work"
mkdir -p "$work"
"$cpack" -G DEB --config "$config" -B "$work" >"$work/cpack.log" 2>&1 || {
	cat "$work/cpack.log"
	exit 1
}
deb=$work/quimbel_${version}_$architecture.deb
if [ ! -f "$deb" ]; then
	echo "no $deb; cpack made:"
	ls "$work"
	exit 1
fi

dpkg-deb -c "$deb" | awk '{print $6}' | sort >"$work/contents"
for path in ./usr/bin/quimbel ./usr/share/man/man1/quimbel.1.gz ./usr/share/doc/quimbel/copyright \
	./usr/share/doc/quimbel/changelog.gz; do
	if ! grep -qx "$path" "$work/contents"; then
		echo "package lacks $path"
		fail=1
	fi
done

field() {
	dpkg-deb -f "$deb" "$1"
}
for expected in "Package quimbel" "Version $version" "Architecture $architecture" "Section utils" \
	"Priority optional"; do
	set -- $expected
	if [ "$(field "$1")" != "$2" ]; then
		echo "$1 is '$(field "$1")' (want '$2')"
		fail=1
	fi
done
if [ -z "$(field Description)" ] || [ -z "$(field Maintainer)" ]; then
	echo "Description or Maintainer is empty"
	fail=1
fi

# The hardware build, not the emulated one, and what it needs.
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/quimbel
if ! grep -q "no access to I/O ports" "$program" || grep -q "quimbel-emulated" "$program"; then
	echo "/usr/bin/quimbel is not the hardware build"
	fail=1
fi
depends=$(field Depends)
if [ "$needs" = none ]; then
	"$(dirname "$0")/../libc_only.sh" "$program" none || fail=1
	if [ -n "$depends" ]; then
		echo "the package depends on '$depends' (want nothing)"
		fail=1
	fi
else
	newest=$(objdump -T "$program" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -uV | tail -n 1)
	wanted=$(echo "$depends" | sed -n 's/.*libc6 (>= \([0-9.]*\)).*/\1/p')
	if [ -z "$wanted" ] || ! dpkg --compare-versions "$wanted" ge "$newest"; then
		echo "Depends '$depends' does not cover GLIBC_$newest"
		fail=1
	fi
fi

lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || {
	echo "lintian:"
	cat "$work/lintian.log"
	fail=1
}
exit $fail
