#!/bin/sh
# README's two commands in their order, scripts/try then scripts/check, on
# a machine without g++, cmake, make and g++-multilib, from a copy of
# the tracked sources, against an apt-get of the test's own that says 500
# lines a call, as dpkg does, and installs what it is asked for of those:
#   installs   it installs g++, cmake and make, shows one line a step and
#              none of apt's, builds without g++ -m32 and runs the emulated
#              board's six accesses
#   fails      apt-get install fails: one line a step, then all the failed
#              step said, status 1, nothing built
#   no-sudo    not root and no sudo: one line naming what is missing and
#              the command that installs it
#   no-apt     no apt-get either: one line naming what is missing
# then, where installs left the machine, scripts/check
#   as a user without sudo: one line naming the test packages not installed
#              and the command that installs them; with them all there, one
#              line saying how to add Debian's i386 packages, from which the
#              i386 guest's kernel comes
#   as root or through sudo: it installs the rest, and its configure of
#              scripts/try's build/, QUIMBEL_REQUIRE_ALL on, finds g++ -m32
#              (the test's cmake stops scripts/check there)
#   try.sh SOURCE WORK
set -eu
unset CDPATH
source=$1
work=$2
rm -rf "$work"
"$(dirname -- "$0")/release/copy-sources.sh" "$source" "$work/sources"

# A PATH of links to every program on this one but the build's tools,
# sudo and apt-get; the tools kept aside for the fake apt-get to install.
"$(dirname -- "$0")/path_without.sh" '^(g\+\+|c\+\+|cmake|make|sudo|apt-get)$' "$work/bin" "$work/tools"
cat >"$work/apt-get" <<'FAKE'
#!/bin/sh
i=0
while [ $i -lt 500 ]; do echo "Unpacking package-$i ($1) ..."; i=$((i + 1)); done
[ "$1" = update ] && exit 0
[ "$APT_FAILS" = no ] || { echo "E: Sub-process /usr/bin/dpkg returned an error code (1)" >&2; exit 100; }
for package; do
	case $package in
	g++) tools="g++ c++" ;;
	cmake | make) tools=$package ;;
	g++-multilib) : >"$TOOLS/multilib" && continue ;;
	*) continue ;;
	esac
	for tool in $tools; do ln -sf "$TOOLS/$tool" "$(dirname "$0")/$tool"; done
done
FAKE
# g++ before g++-multilib is installed: -m32 finds no 32-bit library.
cat >"$work/compiler" <<'FAKE'
#!/bin/sh
for argument; do
	if [ "$argument" = -m32 ] && [ ! -e "$TOOLS/multilib" ]; then
		echo "/usr/bin/ld: cannot find -lstdc++: No such file or directory" >&2
		exit 1
	fi
done
exec "$TOOLS/real-${0##*/}" "$@"
FAKE
# cmake, which ends scripts/check once its configure has passed: the tests
# it would go on to build and run are the other tests' own.
cat >"$work/cmake" <<'FAKE'
#!/bin/sh
status=0
"$TOOLS/real-cmake" "$@" || status=$?
case " $* " in
*" -DQUIMBEL_REQUIRE_ALL=ON "*) [ "$status" != 0 ] || { echo "try.sh: scripts/check configured"; exit 3; } ;;
esac
exit "$status"
FAKE
chmod +x "$work/apt-get" "$work/compiler" "$work/cmake"
for tool in g++ c++ cmake; do
	mv "$work/tools/$tool" "$work/tools/real-$tool"
done
cp "$work/compiler" "$work/tools/g++"
cp "$work/compiler" "$work/tools/c++"
cp "$work/cmake" "$work/tools/cmake"
# Not root: sudo runs the command as it is. And an id that says so, as
# another user could not reach sources under a directory of mode 0700.
printf '#!/bin/sh\nexec "$@"\n' >"$work/sudo"
printf '#!/bin/sh\necho 1000\n' >"$work/id"
# dpkg's word on what scripts/try has installed, and no more; or on every
# package asked for (DPKG_INSTALLED=all). And a dpkg with no foreign
# architecture.
cat >"$work/dpkg-query" <<'FAKE'
#!/bin/sh
shift 3
for package; do
	case $DPKG_INSTALLED/$package in
	all/* | */g++ | */cmake | */make) echo "ii $package" ;;
	*) echo "un $package" ;;
	esac
done
FAKE
# shellcheck disable=SC2016 # the fake's own $1
printf '#!/bin/sh\n[ "$1" = --print-foreign-architectures ]\n' >"$work/dpkg"
chmod +x "$work/sudo" "$work/id" "$work/dpkg-query" "$work/dpkg"

# put PROGRAM [DIR]: one of the test's own in the PATH DIR ($work/path),
# in place of the link to the real one (a copy onto the link would
# overwrite the real one).
put() {
	rm -f "${2:-$work/path}/$1"
	cp "$work/$1" "${2:-$work/path}/$1"
}
fail=0
while IFS='|' read -r case apt sudo fails status want; do
	rm -rf "$work/path"
	cp -R "$work/bin" "$work/path"
	[ "$apt" = no ] || put apt-get
	if [ "$sudo" = no ]; then
		put id
	elif [ "$(id -u)" != 0 ]; then
		put sudo
	fi
	got=0
	PATH=$work/path TOOLS=$work/tools APT_FAILS=$fails "$work/sources/scripts/try" >"$work/out" 2>&1 || got=$?
	if [ "$got" != "$status" ] || ! grep -qF -- "$want" "$work/out"; then
		echo "$case: status $got (want $status and a line with '$want'):"
		tail -n 20 "$work/out"
		fail=1
	fi
	case $case in
	installs)
		steps=$(grep -c '^quimbel: \(apt-get update\|installing 3 packages\) (all apt says in build/install.log)$' \
			"$work/out" || true)
		apt=$(grep -c Unpacking "$work/out" || true)
		accesses=$(grep -c '^\(in\|out\) \(94\|102\)h ..h$' "$work/out" || true)
		skips=$(grep -c '^quimbel: g++ -m32 is missing' "$work/out" || true)
		if [ "$steps" != 2 ] || [ "$apt" != 0 ] || [ "$accesses" != 6 ] || [ "$skips" != 1 ]; then
			echo "$case: $steps install steps, $apt lines of apt's, $accesses accesses, $skips skips (want 2, 0, 6, 1):"
			cat "$work/out"
			fail=1
		fi
		;;
	fails)
		if [ "$(grep -c '(update)' "$work/out")" != 0 ] || [ "$(grep -c '(install)' "$work/out")" != 500 ] ||
			[ -e "$work/sources/build/quimbel-emulated" ]; then
			echo "$case: apt-get update's lines shown, or not all of install's, or a program built:"
			cat "$work/out"
			fail=1
		fi
		;;
	*)
		if [ "$(wc -l <"$work/out")" != 1 ]; then
			echo "$case: more than one line:"
			cat "$work/out"
			fail=1
		fi
		;;
	esac
	rm -f "$work/sources/build/quimbel-emulated" "$work/sources/build/install.log"
done <<'CASES'
fails|yes|yes|yes|1|quimbel: installing 3 packages failed with status 100, as above
no-sudo|yes|no|no|1|quimbel: the build needs g++ cmake make: as root, apt-get update && apt-get install g++ cmake make; then run scripts/try again
no-apt|no|no|no|1|quimbel: the build needs g++ cmake make: install them, then run scripts/try again
installs|yes|yes|no|0|quimbel: build/quimbel-emulated 378, the emulated board logging each access:
CASES

# scripts/check where installs left the machine, its guest kernels and
# Debian's boot scripts fetched already: the i386 kernel once the user
# without sudo has been told how to add the architecture it comes from.
sources=$work/sources
# fetched FILE...: in the sources as the fetchers leave it, empty; a
# program where it must run.
fetched() {
	for file; do
		mkdir -p "$sources/${file%/*}"
		: >"$sources/$file"
		case $file in */bin/* | */sbin/*) chmod +x "$sources/$file" ;; esac
	done
}
fetched build/guest-kernel/boot/vmlinuz-6.1.0-1-cloud-amd64 build/guest-kernel/bin/busybox \
	build/init-scripts/sbin/insserv build/init-scripts/etc/init.d/mountkernfs.sh build/init-scripts/etc/init.d/kmod \
	build/init-scripts/etc/init.d/udev
rm -rf "$work/user-path"
cp -R "$work/path" "$work/user-path"
rm -f "$work/user-path/sudo"
put id "$work/user-path"
put dpkg-query "$work/user-path"
put dpkg "$work/user-path"
missing=$(grep -v '^#' "$sources/scripts/test-packages" | grep -vx 'g++\|cmake\|make' | tr '\n' ' ')
while IFS='|' read -r case installed want; do
	got=0
	PATH=$work/user-path TOOLS=$work/tools DPKG_INSTALLED=$installed "$sources/scripts/check" >"$work/out" 2>&1 ||
		got=$?
	if [ "$got" != 1 ] || [ "$(cat "$work/out")" != "$want" ]; then
		echo "$case: status $got (want 1 and the one line '$want'):"
		cat "$work/out"
		fail=1
	fi
done <<CASES
check-no-sudo|try|quimbel: the tests need ${missing% }: as root, apt-get update && apt-get install ${missing% }; then run scripts/check again
check-no-i386|all|fetch-kernel: the i386 kernel comes from Debian's i386 packages, which apt does not know here: as root, dpkg --add-architecture i386 && apt-get update; then run this again
CASES
modules=build-i386/guest-kernel/lib/modules/6.1.0-1-686/kernel/drivers/parport
fetched build-i386/guest-kernel/boot/vmlinuz-6.1.0-1-686 build-i386/guest-kernel/bin/busybox \
	"$modules/parport.ko" "$modules/parport_pc.ko"
got=0
PATH=$work/path TOOLS=$work/tools APT_FAILS=no "$sources/scripts/check" >"$work/out" 2>&1 || got=$?
if [ "$got" != 3 ] || [ "$(tail -n 1 "$work/out")" != "try.sh: scripts/check configured" ] ||
	! grep -q '^-- Performing Test QUIMBEL_CXX_M32 - Success$' "$work/out"; then
	echo "check-configures: status $got (want 3, g++ -m32 found, and the test's cmake stopping it):"
	tail -n 20 "$work/out"
	fail=1
fi
exit $fail
