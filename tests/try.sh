#!/bin/sh
# README's first command, scripts/try, on a machine without g++, cmake and
# make, from a copy of the tracked sources, against an apt-get of the
# test's own that says 500 lines a call, as dpkg does:
#   installs   it installs them, shows one line a step and none of apt's,
#              builds and runs the emulated board's six accesses
#   fails      apt-get install fails: one line a step, then all the failed
#              step said, status 1, nothing built
#   no-sudo    not root and no sudo: one line naming what is missing and
#              the command that installs it
#   no-apt     no apt-get either: one line naming what is missing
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
for tool in g++ c++ cmake make; do ln -sf "$TOOLS/$tool" "$(dirname "$0")/$tool"; done
FAKE
chmod +x "$work/apt-get"
# Not root: sudo runs the command as it is. And an id that says so, as
# another user could not reach sources under a directory of mode 0700.
printf '#!/bin/sh\nexec "$@"\n' >"$work/sudo"
printf '#!/bin/sh\necho 1000\n' >"$work/id"
chmod +x "$work/sudo" "$work/id"
# Only the programs themselves: the tests and QUIMBEL.COM are the other
# tests' (configured with the real PATH, as cmake keeps it).
cmake -S "$work/sources" -B "$work/sources/build" -DQUIMBEL_TESTS=OFF -DQUIMBEL_DOS=OFF >"$work/preset.log" 2>&1 ||
	{ cat "$work/preset.log"; exit 1; }

# put PROGRAM: one of the test's own in the PATH, in place of the link
# to the real one (a copy onto the link would overwrite the real one).
put() {
	rm -f "$work/path/$1"
	cp "$work/$1" "$work/path/$1"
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
		if [ "$steps" != 2 ] || [ "$apt" != 0 ] || [ "$accesses" != 6 ]; then
			echo "$case: $steps install steps, $apt lines of apt's, $accesses accesses (want 2, 0 and 6):"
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
no-sudo|yes|no|no|1|quimbel: the build needs g++ cmake make: as root, apt-get install g++ cmake make; then run scripts/try again
no-apt|no|no|no|1|quimbel: the build needs g++ cmake make: install them, then run scripts/try again
installs|yes|yes|no|0|quimbel: build/quimbel-emulated 378, the emulated board logging each access:
CASES
exit $fail
