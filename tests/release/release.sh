#!/bin/sh
# Two copies of the tracked sources as they stand in the working tree, each
# committed in a git repository of its own, at different paths, each
# released by scripts/release: the first, staged on
# a tmpfs (as root), from a path
# with a blank, a letter beyond ASCII and a [1] in it, which cpack and
# file(GLOB) read as a pattern, and a $x and a `touch PWNED`, which a shell
# reads (mtools hands the image's name to one, make its recipes), through
# a symlink to the script, into the DIR -out given from a directory
# d$HOME; the second from a path with a?b beside an axb whose build holds
# an image, into a DIR o?t
# beside an oxt holding one, by another user with another umask, later,
# with a home whose ~/.mtoolsrc mtools refuses, CDPATH=., the release's
# marker for its second pass set to the pid it runs as, and the variables
# that changed the downloads or broke the build when the release still
# passed them on. Each leaves nothing in its TMPDIR and runs nothing: no
# PWNED anywhere. Every download the same bytes;
# nothing that reads as an error or warning in what either release printed
# or logged; SHA256SUMS that sha256sum -c accepts; the zip's members stored
# with no extra fields, as zipinfo reads them; and the licence and the list
# of changes in each. A job count make or CMake cannot take, a TMPDIR
# that is no directory, too long for its tools or inside the sources, a DIR
# inside them (a bind mount of theirs too), a DIR not empty or not to be
# made, sources the user cannot reach, on a path too long, or whose release is running, and
# a git clone holding what is not committed are refused at once, in one
# line, and so are a TMPDIR or sources without room. The source tarball
# unpacked anywhere releases the same bytes, and unpacked and touched is
# refused; a clone whose edits git is told to overlook or cannot see, and
# mtools settings of the machine's, change no byte, but such an edit of
# scripts/release itself, and a line mtools refuses, are one line. And
# scripts/check-release refuses, with one line and no SHA256SUMS, a
# package that lacks a file, one that depends on something, one whose
# Installed-Size its files do not make, and a diskette whose package is
# another; and a changelog fault is one line naming its line, as is a
# version CMake cannot take.
#   release.sh SOURCE WORK
set -eu
unset CDPATH
source=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
fail=0
version=$(sed -n 's/^project(quimbel VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")

here=$(cd -P -- "$(dirname -- "$0")" && pwd)
copy() {
	"$here/copy-sources.sh" "$source" "$1"
}
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null 2>&1; then
	as_other="setpriv --reuid=65534 --regid=65534 --clear-groups --"
else
	as_other=
fi
# The second release's user must reach its sources: where that user may
# not search a directory above WORK (a clone in /root, mode 0700), they lie
# in a directory of the test's own in /tmp, removed at the end.
elsewhere=$work/elsewhere
# shellcheck disable=SC2086 # as_other is a command or nothing
if [ -n "$as_other" ] && ! $as_other test -x "$work"; then
	elsewhere=$(mktemp -d /tmp/quimbel-release-test.XXXXXX)
	trap 'rm -rf "$elsewhere"' EXIT
	trap 'exit 1' HUP INT TERM
	chmod 755 "$elsewhere"
fi
mkdir -p "$elsewhere"
first="$work/with a blank [1]/\$x/\`touch PWNED\`/quimbel-ü"
second="$elsewhere/a?b/quimbel-$version"
copy "$first"
copy "$second"

# The first release stages on a tmpfs of its own, in a mount namespace of
# its own, the second on WORK's file system: cpack counted the staged
# directories as each sizes them (4 KiB on ext4, a few bytes on tmpfs),
# and the packages differed.
mkdir "$work/tmp-a" "$elsewhere/tmp-b" "$work/bin" "$work/d\$HOME"
ln -s "$first/scripts/release" "$work/bin/qrel"
if why=$("$(dirname -- "$0")/../mount_namespace.sh" "$work/tmp-a"); then
	tmpfs="unshare -m --"
else
	tmpfs=
	echo "quimbel: skipped in part: a release staged on a tmpfs, as both stage on the work directory's file system ($why)"
fi
# shellcheck disable=SC2016,SC2086 # the script's own arguments; tmpfs is a command or nothing
(cd "$work/d\$HOME" && $tmpfs sh -c 'if [ -n "$1" ]; then
		mount -t tmpfs quimbel-release-test "$2" && [ "$(stat -f -c %T "$2")" = tmpfs ] || exit 1
	fi
	TMPDIR=$2 "$3" -out && status=0 || status=$?
	ls -A "$2" >"$4"
	exit $status' sh "$tmpfs" "$work/tmp-a" "$work/bin/qrel" "$work/left-a") >"$work/release-a.log" 2>&1 || {
	cat "$work/release-a.log"
	exit 1
}
a=$work/d\$HOME/-out
b="$elsewhere/o?t"
# Were the second release's image names read by a shell, a?b and o?t would
# name these too.
mkdir -p "$elsewhere/axb/quimbel-$version/build-release-i386" "$elsewhere/oxt"
for name in "axb/quimbel-$version/build-release-i386/quimbel-$version.img" \
	"axb/quimbel-$version/build-release-i386/quimbel-$version.img.new" "oxt/quimbel-$version.img"; do
	cp "$a/quimbel-$version.img" "$elsewhere/$name"
done
[ -z "$as_other" ] || chown -R 65534:65534 "$elsewhere"
# Had the release read this home, mtools would stop at this line.
printf 'this is no mtools setting\n' >"$elsewhere/.mtoolsrc"
# LDFLAGS changes the programs linked with the C library (the amd64
# package), ZIPOPT=-l made the zip's texts CR CR LF,
# GZIP and TAR_OPTIONS changed the tarball; MAKEFLAGS=-e lets CXX_FLAGS
# replace the flags CMake wrote, and CC, CXX and the toolchain file ask for
# another compiler: each is a fault wherever it reaches a build.
# shellcheck disable=SC2086 # as_other is a command or nothing
(umask 027 && cd "$second" && env LDFLAGS=-Wl,--hash-style=sysv ZIPOPT=-l GZIP=--rsyncable TAR_OPTIONS=--numeric-owner \
	CFLAGS=-O0 CXXFLAGS=-O0 MAKEFLAGS=-e CXX_FLAGS=-O0 CC=clang CXX=clang++ \
	CMAKE_TOOLCHAIN_FILE="$work/no-such-toolchain.cmake" CMAKE_BUILD_TYPE=Debug SOURCE_DATE_EPOCH=1 \
	DEB_HOST_ARCH=armhf LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 \
	TZ=Pacific/Kiritimati HOME="$elsewhere" CMAKE_BUILD_PARALLEL_LEVEL=3 CDPATH=. \
	TMPDIR="$elsewhere/tmp-b" sh -c 'QUIMBEL_RELEASE_AGAIN=$$; export QUIMBEL_RELEASE_AGAIN; exec "$@"' sh \
	$as_other scripts/release "$b") >"$work/release-b.log" 2>&1 || {
	cat "$work/release-b.log"
	exit 1
}
ls -A "$elsewhere/tmp-b" >"$work/left-b"
for left in "$work/left-a" "$work/left-b"; do
	if [ -s "$left" ]; then
		echo "a release left in its TMPDIR:"
		cat "$left"
		fail=1
	fi
done

# A release that worked says nothing that reads as a failure, on the
# terminal or in the logs of its builds.
for log in "$work/release-a.log" "$work/release-b.log" "$first"/build-release-*/release.log \
	"$second"/build-release-*/release.log; do
	if grep -E '\*\*\*|[Ee]rror|[Ww]arning' "$log"; then
		echo "the lines above, in $log, read as a failure"
		fail=1
	fi
done

if [ -n "$(find "$work" -name PWNED)" ] || [ -e PWNED ]; then
	echo "a release ran what its paths held:"
	find "$work" . -name PWNED
	fail=1
fi
if [ "$(ls "$a")" != "$(ls "$b")" ]; then
	echo "the two releases hold different files:"
	ls "$a" "$b"
	fail=1
fi
for file in "$a"/*; do
	name=${file##*/}
	cmp "$file" "$b/$name" || fail=1
done

for dir in "$a" "$b"; do
	(cd "$dir" && sha256sum --quiet -c SHA256SUMS) || fail=1
	listed=$(awk '{print $2}' "$dir/SHA256SUMS")
	present=$(for f in "$dir"/*; do [ "${f##*/}" = SHA256SUMS ] || echo "${f##*/}"; done | LC_ALL=C sort)
	if [ "$listed" != "$present" ]; then
		echo "SHA256SUMS in $dir names '$listed' (want '$present', sorted)"
		fail=1
	fi
done

zip=$a/quimbel-$version-dos.zip
tarball=$a/quimbel-$version-linux-i386.tar.gz
diskette=$a/quimbel-$version.img
for file in "$zip" "$tarball" "$a/quimbel_${version}_i386.deb" "$a/quimbel_${version}_amd64.deb"; do
	[ -f "$file" ] || { echo "the release lacks ${file##*/}"; fail=1; }
done
[ $fail = 0 ] || exit 1

members=$(zipinfo -1 "$zip" | wc -l)
stored=$(zipinfo -v "$zip" | grep -c '^  compression method: *none (stored)$' || true)
bare=$(zipinfo -v "$zip" | grep -c '^  length of extra field: *0 bytes$' || true)
if [ "$members" -eq 0 ] || [ "$stored" != "$members" ] || [ "$bare" != "$members" ]; then
	echo "of the zip's $members members, $stored are stored and $bare have no extra field"
	zipinfo -v "$zip"
	fail=1
fi

# The licence, as each download carries it.
licence=$source/LICENSE
sed 's/$/\r/' "$licence" >"$work/LICENSE.TXT"
unzip -p "$zip" LICENSE.TXT >"$work/zip-licence"
cmp "$work/LICENSE.TXT" "$work/zip-licence" || { echo "the zip's LICENSE.TXT is not LICENSE"; fail=1; }
tar -xzOf "$tarball" "quimbel-$version-linux-i386/LICENSE" >"$work/tar-licence"
cmp "$licence" "$work/tar-licence" || { echo "the tarball's LICENSE is not LICENSE"; fail=1; }
netbsd=$a/quimbel-$version-netbsd-i386.tar.gz
tar -xzOf "$netbsd" "quimbel-$version-netbsd-i386/LICENSE" >"$work/netbsd-licence"
cmp "$licence" "$work/netbsd-licence" || { echo "the NetBSD tarball's LICENSE is not LICENSE"; fail=1; }
# The copyright file's Expat text is LICENSE's permission and disclaimer,
# each line indented by one space and each blank line a dot.
sed -n '/^Permission/,$p' "$licence" >"$work/expat"
holder=$(sed -n 's/^Copyright (c) //p' "$licence")
for arch in i386 amd64; do
	dpkg-deb --fsys-tarfile "$a/quimbel_${version}_$arch.deb" | tar -xOf - ./usr/share/doc/quimbel/copyright \
		>"$work/copyright-$arch"
	awk '/^License: Expat$/ && seen++ { body = 1; next } body && /^ / { print } body && !/^ / { exit }' \
		"$work/copyright-$arch" | sed 's/^ //; s/^\.$//' >"$work/copyright-expat-$arch"
	if ! cmp -s "$work/expat" "$work/copyright-expat-$arch" ||
		! grep -qx "Copyright: $holder" "$work/copyright-$arch"; then
		echo "the $arch package's copyright file does not hold LICENSE as Expat, by $holder:"
		cat "$work/copyright-$arch"
		fail=1
	fi
done
# The list of changes, as the release's build made it from the changelog:
# CHANGES in the tarball and CHANGES.TXT with CR LF for DOS.
changes=$first/build-release-i386/CHANGES
sed 's/$/\r/' "$changes" >"$work/CHANGES.TXT"
unzip -p "$zip" CHANGES.TXT >"$work/zip-changes"
cmp "$work/CHANGES.TXT" "$work/zip-changes" || { echo "the zip's CHANGES.TXT is not CHANGES"; fail=1; }
tar -xzOf "$tarball" "quimbel-$version-linux-i386/CHANGES" >"$work/tar-changes"
cmp "$changes" "$work/tar-changes" || { echo "the tarball's CHANGES is not CHANGES"; fail=1; }
tar -xzOf "$netbsd" "quimbel-$version-netbsd-i386/CHANGES" >"$work/netbsd-changes"
cmp "$changes" "$work/netbsd-changes" || { echo "the NetBSD tarball's CHANGES is not CHANGES"; fail=1; }
# mtools reads the image's name through a shell: it gets the image open.
if [ -f "$diskette" ]; then
	mcopy -n -i /dev/fd/3 ::LICENSE.TXT "$work/diskette-licence" 3<"$diskette"
	cmp "$work/LICENSE.TXT" "$work/diskette-licence" || { echo "the diskette's LICENSE.TXT is not LICENSE"; fail=1; }
	mcopy -n -i /dev/fd/3 ::CHANGES.TXT "$work/diskette-changes" 3<"$diskette"
	cmp "$work/CHANGES.TXT" "$work/diskette-changes" || { echo "the diskette's CHANGES.TXT is not CHANGES"; fail=1; }
else
	echo "no diskette in this release: its licence is not checked"
fi
# The fixed point: the source tarball, unpacked where no git is, releases
# the same bytes, itself included.
mkdir "$work/fixed [2]"
tar -C "$work/fixed [2]" -xzf "$a/quimbel-$version.tar.gz"
fixed="$work/fixed [2]/quimbel-$version"
"$fixed/scripts/release" "$work/out-fixed" >"$work/fixed.log" 2>&1 || { cat "$work/fixed.log"; fail=1; }
cmp "$a/SHA256SUMS" "$work/out-fixed/SHA256SUMS" || { echo "the unpacked source tarball released other bytes"; fail=1; }
# Unpacked and then touched: one line and status 1, no DIR, and undone.
while IFS='|' read -r touch undo why; do
	(cd "$fixed" && eval "$touch")
	status=0
	"$fixed/scripts/release" "$work/out-touched" >"$work/touched.log" 2>&1 || status=$?
	(cd "$fixed" && eval "$undo")
	if [ "$status" != 1 ] || [ "$(wc -l <"$work/touched.log")" != 1 ] || ! grep -qF "$why" "$work/touched.log" ||
		[ -e "$work/out-touched" ]; then
		echo "the unpacked source tarball after '$touch' gave status $status (want 1, one line with '$why', no DIR):"
		head -n 5 "$work/touched.log"
		fail=1
	fi
done <<'TABLE'
echo >>README.md|sed -i '$d' README.md|README.md is edited
chmod -x scripts/try|chmod +x scripts/try|scripts/try's mode is not 755
mkdir build|rmdir build|build is in no MANIFEST line
touch cmake/GNUInstallDirs.cmake|rm cmake/GNUInstallDirs.cmake|cmake/GNUInstallDirs.cmake is in no MANIFEST line
mv MANIFEST M|mv M MANIFEST|neither a git work tree nor an unpacked source tarball
TABLE
# Untouched again, beside the builds of its releases: the same bytes.
"$fixed/scripts/release" "$work/out-again" >"$work/again.log" 2>&1 || { cat "$work/again.log"; fail=1; }
cmp "$a/SHA256SUMS" "$work/out-again/SHA256SUMS" ||
	{ echo "the unpacked source tarball released other bytes again"; fail=1; }

# What git does not show, or shows otherwise, in a clone: an edit it is
# told to overlook (assume-unchanged, skip-worktree), an untracked file
# CMake would read hidden by info/exclude, a smudge filter from
# info/attributes, a replace ref, core.worktree and core.fsmonitor. The
# release is HEAD's bytes.
hidden=$work/hidden
git -c safe.directory='*' clone -q "$first" "$hidden"
printf 'An edit.\n' >>"$hidden/README.md"
printf 'An edit.\n' >>"$hidden/dist/dos/README.TXT"
git -C "$hidden" update-index --assume-unchanged README.md
git -C "$hidden" update-index --skip-worktree dist/dos/README.TXT
printf 'message(FATAL_ERROR "the work tree was read")\n' >"$hidden/cmake/GNUInstallDirs.cmake"
printf 'cmake/GNUInstallDirs.cmake\n' >>"$hidden/.git/info/exclude"
printf 'LICENSE filter=more\n' >"$hidden/.git/info/attributes"
git -C "$hidden" config filter.more.smudge "sed '\$a more'"
rm "$hidden/LICENSE"
git -C "$hidden" checkout -- LICENSE
git -C "$hidden" update-index --assume-unchanged LICENSE
git -C "$hidden" replace "$(git -C "$hidden" rev-parse HEAD:packaging/default)" \
	"$(printf 'QUIMBEL_PORT=278\n' | git -C "$hidden" hash-object -w --stdin)"
mkdir "$work/elsewhere-tree"
git -C "$hidden" config core.worktree "$work/elsewhere-tree"
git -C "$hidden" config core.fsmonitor "$work/no-such-hook"
if ! grep -q more "$hidden/LICENSE"; then
	echo "the smudge filter did not reach the clone's LICENSE"
	fail=1
fi
"$hidden/scripts/release" "$work/out-hidden" >"$work/hidden.log" 2>&1 || { cat "$work/hidden.log"; fail=1; }
cmp "$a/SHA256SUMS" "$work/out-hidden/SHA256SUMS" || { echo "what git does not show changed the release"; fail=1; }
# The one file of the work tree that runs, so hidden: one line.
printf '# An edit.\n' >>"$hidden/scripts/release"
git -C "$hidden" update-index --assume-unchanged scripts/release
status=0
"$hidden/scripts/release" "$work/out-hidden-release" >"$work/hidden.log" 2>&1 || status=$?
if [ "$status" != 1 ] || [ "$(cat "$work/hidden.log")" != \
	"scripts/release: this scripts/release is not the one its commit holds: commit it, or release the commit's" ]; then
	echo "a hidden edit of scripts/release gave status $status (want 1 and the line that it is not the commit's):"
	head -n 5 "$work/hidden.log"
	fail=1
fi

# The machine's mtools settings, in a mount namespace of its own: names in
# lower case and long names, and the release is the same bytes; a line
# mtools refuses, and the release is its one line.
if [ -n "$tmpfs" ] && [ -f /etc/mtools.conf ]; then
	while IFS='|' read -r settings want; do
		printf '%b' "$settings" >"$work/mtools.conf"
		rm -rf "$work/out-mtools"
		status=0
		# shellcheck disable=SC2016 # the script's own arguments
		unshare -m -- sh -c 'mount --bind "$1" /etc/mtools.conf && exec "$2" "$3"' sh "$work/mtools.conf" \
			"$first/scripts/release" "$work/out-mtools" >"$work/mtools.log" 2>&1 || status=$?
		if [ -z "$want" ]; then
			if [ "$status" != 0 ] || ! cmp "$a/SHA256SUMS" "$work/out-mtools/SHA256SUMS"; then
				echo "/etc/mtools.conf of '$settings' changed the release:"
				cat "$work/mtools.log"
				fail=1
			fi
		elif [ "$status" != 1 ] || [ "$(wc -l <"$work/mtools.log")" != 1 ] || ! grep -qF "$want" "$work/mtools.log"; then
			echo "/etc/mtools.conf of '$settings' gave status $status (want 1 and one line with '$want'):"
			head -n 5 "$work/mtools.log"
			fail=1
		fi
	done <<'TABLE'
MTOOLS_LOWER_CASE=1\nMTOOLS_NO_VFAT=0\nMTOOLS_NAME_NUMERIC_TAIL=0\n|
no setting\n|mtools refuses its settings: Syntax error at line 1
TABLE
else
	echo "quimbel: skipped in part: the machine's mtools settings," \
		"for want of a private mount namespace or of /etc/mtools.conf"
fi

# A job count beyond what make and CMake take: one line and status 2, at
# once, where 65535 hung make and 2^32 gave CMake's usage text.
for jobs in 65535 4294967296 1025 0; do
	status=0
	CMAKE_BUILD_PARALLEL_LEVEL=$jobs timeout 20 "$first/scripts/release" "$work/out-jobs" >"$work/jobs.log" 2>&1 ||
		status=$?
	if [ "$status" != 2 ] || [ "$(wc -l <"$work/jobs.log")" != 1 ] || ! grep -q "'$jobs'" "$work/jobs.log"; then
		echo "CMAKE_BUILD_PARALLEL_LEVEL=$jobs gave status $status (want 2 and one line naming it):"
		head -n 5 "$work/jobs.log"
		fail=1
	fi
done
# A TMPDIR the tools cannot use: one line and status 2, at once, not a
# build's log. cpack's gzip failed under one of 916 bytes.
printf 'a file\n' >"$work/tmp-file"
long=$work/tmp-long
while [ ${#long} -lt 1000 ]; do long=$long/$(printf '%0100d' 0); done
mkdir -p "$long" "$first/tmp"
while IFS='|' read -r tmpdir why; do
	status=0
	TMPDIR=$tmpdir timeout 20 "$first/scripts/release" "$work/out-tmpdir" >"$work/tmpdir.log" 2>&1 || status=$?
	if [ "$status" != 2 ] || [ "$(wc -l <"$work/tmpdir.log")" != 1 ] || ! grep -qF "$why" "$work/tmpdir.log"; then
		echo "TMPDIR=$tmpdir gave status $status (want 2 and one line with '$why'):"
		head -n 5 "$work/tmpdir.log"
		fail=1
	fi
done <<TABLE
$work/tmp-file|TMPDIR is not a directory the release can write in
$work/no-such-tmp|TMPDIR is not a directory the release can write in
$long|TMPDIR is ${#long} bytes long
$first/tmp|lies inside the sources
TABLE
rmdir "$first/tmp"

# A DIR inside the sources, by any path, a build directory of the release
# among them, one that holds a file, is a file, or lies where no directory
# can be made: one line and status 2, before anything is made or copied.
ln -s "$first" "$work/to-first"
mkdir "$work/not-empty"
printf 'an older release\n' >"$work/not-empty/SHA256SUMS"
find "$first" "$work/not-empty" | LC_ALL=C sort >"$work/before"
while IFS='|' read -r dir why; do
	status=0
	timeout 20 "$first/scripts/release" "$dir" >"$work/dir.log" 2>&1 || status=$?
	if [ "$status" != 2 ] || [ "$(wc -l <"$work/dir.log")" != 1 ] || ! grep -qF "$why" "$work/dir.log"; then
		echo "DIR $dir gave status $status (want 2 and one line with '$why'):"
		head -n 5 "$work/dir.log"
		fail=1
	fi
done <<TABLE
$first|lies inside the sources
$first/build-release-i386|lies inside the sources
$first/new/out|lies inside the sources
$work/to-first/out|lies inside the sources
$work/no-such/../to-first/out|lies inside the sources
$work/not-empty|is not empty
$work/not-empty/SHA256SUMS|cannot be made or written in
$work/not-empty/SHA256SUMS/out|cannot be made or written in
/proc/quimbel-release-test|cannot be made or written in
TABLE
# A DIR whose name would print a line that reads as the release's own, or
# set the terminal's title: the refusal is still one line, with no control
# character in it.
for dir in "$first/new
scripts/release: fine" "$first/$(printf '\033]0;released\007')"; do
	status=0
	timeout 20 "$first/scripts/release" "$dir" >"$work/dir.log" 2>&1 || status=$?
	if [ "$status" != 2 ] || [ "$(wc -l <"$work/dir.log")" != 1 ] || ! grep -qF 'lies inside the sources' "$work/dir.log" ||
		LC_ALL=C grep -q '[[:cntrl:]]' "$work/dir.log"; then
		echo "a DIR holding a control character gave status $status (want 2 and one line of printable characters):"
		head -n 5 "$work/dir.log" | cat -v
		fail=1
	fi
done
# Inside them through a bind mount, which only the directories' device
# and inode tell; and a TMPDIR without room, one line before any build.
if [ -n "$tmpfs" ]; then
	mkdir "$work/bound" "$work/small"
	# shellcheck disable=SC2016 # the script's own arguments
	while IFS='|' read -r mount sources dir tmp why; do
		status=0
		unshare -m -- sh -c 'eval "$1" && TMPDIR=$4 exec "$2/scripts/release" "$3"' sh "$mount" "$sources" "$dir" "$tmp" \
			>"$work/dir.log" 2>&1 || status=$?
		if [ "$status" = 0 ] || [ "$(wc -l <"$work/dir.log")" != 1 ] || ! grep -qF "$why" "$work/dir.log"; then
			echo "after '$mount', DIR $dir gave status $status (want a failure and one line with '$why'):"
			head -n 5 "$work/dir.log"
			fail=1
		fi
	done <<TABLE
mount --bind '$first/dist' '$work/bound'|$first|$work/bound/out|$work/tmp-a|DIR $work/bound/out lies inside the sources
mount --bind '$first' '$work/bound'|$first|$work/bound|$work/tmp-a|lies inside the sources
mount -t tmpfs -o size=1m quimbel-release-test '$work/small'|$first|$work/out-small|$work/small|of TMPDIR ($work/small) has
mount -t tmpfs -o size=8m quimbel-release-test '$work/small' && git clone -q '$first' '$work/small/q'|$work/small/q|$work/out-small|$work/tmp-a|of the sources ($work/small/q) has
TABLE
else
	echo "quimbel: skipped in part: a DIR inside the sources through a bind mount, and a TMPDIR and sources without room," \
		"for want of a private mount namespace"
fi
find "$first" "$work/not-empty" | LC_ALL=C sort | diff "$work/before" - ||
	{ echo "a refused DIR changed the sources or itself"; fail=1; }

# Refused in one line, and no DIR made: as a user who may not search a
# directory above the sources, though the current directory is theirs; and
# a clone made with core.autocrlf=true (which .gitattributes keeps LF)
# that holds an edit and a file not committed, and nothing else.
git -c safe.directory='*' clone -q -c core.autocrlf=true "$first" "$work/clone"
deep=$work/deep
while [ ${#deep} -lt 2001 ]; do deep=$deep/$(printf '%0100d' 0); done
git -c safe.directory='*' clone -q "$first" "$deep"
printf 'An edit.\n' >>"$work/clone/dist/dos/README.TXT"
printf 'int stray;\n' >"$work/clone/src/stray.cpp"
while IFS='|' read -r user dir want why; do
	[ -n "$as_other" ] || [ "$user" = self ] || continue
	[ "$user" = self ] && user= || user=$as_other
	[ -z "$user" ] || chmod 700 "$work/with a blank [1]"
	status=0
	# shellcheck disable=SC2086 # user is a command or nothing
	(cd "$dir" && timeout 20 $user scripts/release "$work/out-refused") >"$work/refused.log" 2>&1 || status=$?
	chmod 755 "$work/with a blank [1]"
	if [ "$status" != "$want" ] || [ "$(wc -l <"$work/refused.log")" != 1 ] || ! grep -qF "$why" "$work/refused.log" ||
		[ -e "$work/out-refused" ]; then
		echo "scripts/release in $dir gave status $status (want $want, one line with '$why' and no DIR):"
		head -n 5 "$work/refused.log"
		fail=1
	fi
done <<TABLE
other|$first|2|cannot read its own sources
self|$work/clone|1|not their commit: ' M dist/dos/README.TXT' and 1 more (git status)
self|$deep|2|bytes long, more than the 2000 their builds leave room for
TABLE

# Two releases at once in one tree: the second is one line, the first
# goes on to the same bytes.
"$first/scripts/release" "$work/out-first" >"$work/first.log" 2>&1 &
sleep 0.5
status=0
"$first/scripts/release" "$work/out-second" >"$work/second.log" 2>&1 || status=$?
first_status=0
wait $! || first_status=$?
if [ "$status" != 1 ] || [ "$(wc -l <"$work/second.log")" != 1 ] ||
	! grep -qF "another release is running" "$work/second.log" ||
	[ "$first_status" != 0 ] || ! cmp -s "$a/SHA256SUMS" "$work/out-first/SHA256SUMS"; then
	echo "two releases at once gave status $first_status and $status (want 0, then 1 and one line that another runs):"
	head -n 5 "$work/first.log" "$work/second.log"
	fail=1
fi

# scripts/check-release on doctored copies of the release, each with the
# release's SHA256SUMS beside it: one line naming the file, status 1, and
# no SHA256SUMS left.
i386_deb=quimbel_${version}_i386.deb
doctor() {
	rm -rf "$work/doctored"
	cp -R "$a" "$work/doctored"
	rm -rf "$work/unpacked"
	dpkg-deb -R "$work/doctored/$i386_deb" "$work/unpacked"
}
repack() {
	dpkg-deb --root-owner-group -Zgzip -b "$work/unpacked" "$work/doctored/$i386_deb" >/dev/null
}
refused() {
	status=0
	"$first/scripts/check-release" "$work/doctored" "$version" >"$work/check.log" 2>&1 || status=$?
	if [ "$status" != 1 ] || [ "$(wc -l <"$work/check.log")" != 1 ] || ! grep -qF "$2" "$work/check.log" ||
		[ -e "$work/doctored/SHA256SUMS" ]; then
		echo "check-release on $1 gave status $status (want 1, one line with '$2' and no SHA256SUMS):"
		cat "$work/check.log"
		ls "$work/doctored"
		fail=1
	fi
}
doctor
rm "$work/unpacked/sbin/quimbel"
repack
refused "a package without /sbin/quimbel" "$i386_deb lacks ./sbin/quimbel"
doctor
sed -i 's/^Architecture: i386$/&\nDepends: libc6/' "$work/unpacked/DEBIAN/control"
repack
refused "an i386 package that depends on libc6" "$i386_deb depends on something: Depends: libc6"
# What cpack gave a package staged on ext4: 4 KiB for each directory.
doctor
counted=$(dpkg-deb -f "$a/$i386_deb" Installed-Size)
sed -i "s/^Installed-Size: .*/Installed-Size: $((counted + 55))/" "$work/unpacked/DEBIAN/control"
repack
refused "an Installed-Size of the staged directories" "$i386_deb has Installed-Size '$((counted + 55))', where its files make $counted"
doctor
MTOOLSRC=/dev/null mcopy -o -i /dev/fd/3 "$work/doctored/quimbel_${version}_amd64.deb" ::/LINUX/QUIMBEL.DEB \
	3<>"$work/doctored/quimbel-$version.img"
refused "a diskette with the amd64 package" "quimbel-$version.img's LINUX\\QUIMBEL.DEB is not $i386_deb"

# The release itself, where a package lacks a file the list gives it: the
# check's line alone, status 1, and no SHA256SUMS.
printf 'deb -rwxr-xr-x ./usr/sbin/quimbel-gone\n' >>"$first/dist/downloads.list"
"$here/commit.sh" "$first" "A file the packages lack"
status=0
"$first/scripts/release" "$work/out-short" >"$work/release-short.log" 2>&1 || status=$?
want="scripts/check-release: quimbel_${version}_i386.deb lacks ./usr/sbin/quimbel-gone"
if [ "$status" != 1 ] || [ "$(cat "$work/release-short.log")" != "$want" ] || [ -e "$work/out-short/SHA256SUMS" ]; then
	echo "a release whose package lacks a file gave status $status (want 1, '$want' alone and no SHA256SUMS):"
	cat "$work/release-short.log"
	ls "$work/out-short"
	fail=1
fi

# A changelog the reader or the CHANGES writer refuses: status 1 and one
# line naming packaging/changelog.in and its line, not the configure log,
# with the entry below's trailer copied into the top entry among them.
changelog=$first/packaging/changelog.in
cp "$changelog" "$work/changelog.in"
top=$(grep -n '^ -- ' "$changelog" | sed -n '1s/:.*//p')
below=$(grep -n '^ -- ' "$changelog" | sed -n '2s/:.*//p')
below_date=$(sed -n "${below}s/.*  //p" "$changelog")
last=$(wc -l <"$changelog")
cp "$first/CMakeLists.txt" "$work/CMakeLists.txt"
while IFS='|' read -r file edit want; do
	sed "$edit" "$work/${file##*/}" >"$first/$file"
	"$here/commit.sh" "$first" "An edit of $file"
	status=0
	"$first/scripts/release" "$work/out-changelog" >"$work/changelog.log" 2>&1 || status=$?
	cp "$work/${file##*/}" "$first/$file"
	if [ "$status" != 1 ] || [ "$(wc -l <"$work/changelog.log")" != 1 ] || ! grep -qF "$want" "$work/changelog.log" ||
		[ -e "$work/out-changelog" ]; then
		echo "$file edited by '$edit' gave status $status (want 1, one line '$want' and no DIR):"
		head -n 5 "$work/changelog.log"
		fail=1
	fi
done <<TABLE
packaging/changelog.in|${top}s/  .*/  $below_date/|quimbel: packaging/changelog.in:$top: the top entry's date is not later than the entry below's (line $below)
packaging/changelog.in|${top}s/+0000\$/+0100/|quimbel: packaging/changelog.in:$top: the top entry's last line is
packaging/changelog.in|${top}s/:[0-9][0-9] +0000\$/:01 +0000/|quimbel: packaging/changelog.in:$top: the top entry's date is no DOS time
packaging/changelog.in|1s/([^)]*)/(0.0.1)/|quimbel: packaging/changelog.in:1: the top entry is for 0.0.1, the project is $version
packaging/changelog.in|\$a stray line|quimbel: packaging/changelog.in:$((last + 1)): 'stray line' is no part of an entry
CMakeLists.txt|s/^project(quimbel VERSION [0-9.]*/&~rc1/|CMakeLists.txt gives the version '$version~rc1'
TABLE
exit $fail
