#!/bin/sh
# scripts/check-release against what a finished release must not ship.
# One release from a copy of the tracked sources; then one row per
# tampering, each done to a fresh copy of it (a package rebuilt with
# dpkg-deb -R and -b as a packager would, the diskette's copy of the i386
# package and files updated with mcopy where they must agree): each is
# refused with status 1, one line of printable ASCII on stderr naming the
# file and what is wrong, nothing on stdout, and no SHA256SUMS, within
# LIMIT_SECONDS and LIMIT_KB of memory (the hostile archives below took
# gigabytes and minutes, or a traceback, before the check bounded its
# reading). The release carries its changelog as written. The untampered
# release passes, silently and with the same SHA256SUMS as the release
# wrote, from directories whose names mtools would read through a shell;
# a signal ends the check, and the release, with one line, leaving nothing
# behind.
#   tamper.sh SOURCE WORK [CHECK]
# CHECK, the copy's scripts/check-release by default, is the check to try
# (an older one, to see which rows it let through).
# The tamperings are called by name from the table, and the names of
# directories are shell text on purpose.
# ulimit -v: dash's and bash's.
# shellcheck disable=SC2317,SC2016,SC3045
set -eu
unset CDPATH
source=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
work=$(cd -P -- "$work" && pwd)
version=$(sed -n 's/^project(quimbel VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
copy=$work/sources
check=${3:-$copy/scripts/check-release}
"$(dirname -- "$0")/copy-sources.sh" "$source" "$copy"
# An item holding what a template would fill in, which every download
# must carry as written.
changelog=$copy/packaging/changelog.in
{
	head -n 2 "$changelog"
	printf '  * Thanks to @john@ for @CPACK_PACKAGE_NAME@.\n'
	tail -n +3 "$changelog"
} >"$work/changelog.in"
mv "$work/changelog.in" "$changelog"
GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null git -C "$copy" add packaging/changelog.in
"$(dirname -- "$0")/commit.sh" "$copy" "an item holding @NAME@"
release=$work/release
"$copy/scripts/release" "$release" >"$work/release.log" 2>&1 || {
	cat "$work/release.log"
	exit 1
}
epoch=$(sed -n 's/^set(CPACK_QUIMBEL_RELEASE_TIME "\([0-9]*\)")$/\1/p' "$copy/build-release-i386/CPackConfig.cmake")
MTOOLSRC=/dev/null
MTOOLS_NO_VFAT=1
export MTOOLSRC MTOOLS_NO_VFAT
fail=0

zip=quimbel-$version-dos.zip
tarball=quimbel-$version-linux-i386.tar.gz
diskette=quimbel-$version.img
i386=quimbel_${version}_i386.deb
amd64=quimbel_${version}_amd64.deb
top=quimbel-$version-linux-i386
netbsd_tarball=quimbel-$version-netbsd-i386.tar.gz
netbsd_top=quimbel-$version-netbsd-i386
netbsd_package=quimbel-$version.tgz
source_tarball=quimbel-$version.tar.gz
d=$work/doctored
u=$work/unpacked

# The changelog as written in both packages, and its item in the tarball's
# and the zip's CHANGES: the packages' copy was once configured, and
# '@john@' and '@CPACK_PACKAGE_NAME@' became '' and 'quimbel' there alone.
for arch in i386 amd64; do
	dpkg-deb --fsys-tarfile "$release/quimbel_${version}_$arch.deb" |
		tar -xOf - ./usr/share/doc/quimbel/changelog.gz | gzip -dc >"$work/changelog"
	cmp -s "$work/changelog" "$changelog" || {
		echo "the $arch package's changelog is not packaging/changelog.in as written:"
		diff "$changelog" "$work/changelog" || true
		fail=1
	}
done
for text in "$(tar -xzOf "$release/$tarball" "$top/CHANGES")" "$(unzip -p "$release/$zip" CHANGES.TXT)"; do
	case $text in
	*"Thanks to @john@ for @CPACK_PACKAGE_NAME@."*) ;;
	*)
		echo "a CHANGES of the release lacks 'Thanks to @john@ for @CPACK_PACKAGE_NAME@.'"
		fail=1
		;;
	esac
done

# unpack ARCH: the package, as dpkg-deb -R gives it, in $u.
unpack() {
	rm -rf "$u"
	dpkg-deb -R "$d/quimbel_${version}_$1.deb" "$u"
}
# repack ARCH [OPTION...]: $u as that package again, with md5sums made
# anew unless $stale_sums is set, dated the release as cpack dates it; the
# i386 one on the diskette too.
repack() {
	arch=$1
	shift
	if [ -z "${stale_sums-}" ]; then
		(cd "$u" && find . -path ./DEBIAN -prune -o -type f -print | sed 's|^\./||' | LC_ALL=C sort |
			while IFS= read -r f; do md5sum -- "$f"; done) >"$work/md5sums"
		mv "$work/md5sums" "$u/DEBIAN/md5sums"
	fi
	SOURCE_DATE_EPOCH=$epoch dpkg-deb --root-owner-group -Zgzip "$@" -b "$u" "$d/quimbel_${version}_$arch.deb" \
		>/dev/null
	[ "$arch" != i386 ] || on_diskette "$d/$i386" LINUX/QUIMBEL.DEB
}
# on_diskette FILE NAME: FILE as the diskette's NAME, the image reached
# from its own directory by a plain name.
on_diskette() {
	(cd "$d" && mcopy -o -i "./$diskette" "$1" "::/$2")
}
# rezip: the zip made anew from $work/zip as the build makes it.
rezip() {
	rm -f "$d/$zip"
	(cd "$work/zip" && touch -h -d "@$epoch" QUIMBEL.COM README.TXT CHANGES.TXT LICENSE.TXT &&
		TZ=UTC zip -q -X -0 -D -y "$d/$zip" QUIMBEL.COM README.TXT CHANGES.TXT LICENSE.TXT)
}
unzip_release() {
	rm -rf "$work/zip"
	mkdir "$work/zip"
	(cd "$work/zip" && unzip -q "$d/$zip")
}
program() {
	printf '#!/bin/sh\necho quimbel\n' >"$1"
	chmod 755 "$1"
}

# The tamperings, one a function.
t_amd64_i386_program() {
	unpack i386
	cp "$u/usr/bin/quimbel-emulated" "$work/emulated-i386"
	unpack amd64
	cp "$work/emulated-i386" "$u/usr/bin/quimbel-emulated"
	repack amd64
}
t_i386_amd64_static() {
	unpack i386
	cp "$(command -v busybox)" "$u/usr/bin/quimbel-emulated"
	repack i386
}
t_i386_dynamic() {
	unpack i386
	strip -o "$u/usr/bin/quimbel-emulated" "$copy/build-release-i386/quimbel-without-ports"
	repack i386
}
t_repacked() {
	unpack i386
	repack i386
}
t_i386_empty_program() {
	unpack i386
	: >"$u/usr/bin/quimbel-emulated"
	repack i386
}
t_amd64_script() {
	unpack amd64
	program "$u/usr/bin/quimbel-emulated"
	repack amd64
}
field() { # field ARCH SED-SCRIPT
	unpack "$1"
	sed -i "$2" "$u/DEBIAN/control"
	repack "$1"
}
t_recommends() { field amd64 '/^Depends:/a Recommends: mtools'; }
t_pre_depends() { field amd64 '/^Depends:/a Pre-Depends: dpkg'; }
t_depends_continued() { field amd64 's/^Depends: .*/&\n , libevil1/'; }
t_conflicts() { field i386 '/^Architecture:/a Conflicts: dpkg'; }
t_breaks() { field i386 '/^Architecture:/a Breaks: libc6'; }
t_essential() { field i386 '/^Architecture:/a Essential: yes'; }
t_xz() {
	unpack i386
	repack i386 -Zxz
}
t_stale_sums() {
	unpack i386
	stale_sums=1
	sed -i '1s/^./0/; 1s/^00/11/' "$u/DEBIAN/md5sums"
	repack i386
	unset stale_sums
}
t_postinst() {
	unpack i386
	printf 'rm -f /etc/default/quimbel\n' >>"$u/DEBIAN/postinst"
	repack i386
}
t_empty_conffiles() {
	unpack amd64
	: >"$u/DEBIAN/conffiles"
	repack amd64
}
t_empty_boot_script() {
	unpack amd64
	: >"$u/etc/init.d/quimbel"
	repack amd64
}
t_man_page_title_alone() {
	unpack amd64
	gzip -dc "$u/usr/share/man/man8/quimbel.8.gz" | sed -n '/^\.TH /p' | gzip -9n >"$work/page.gz"
	mv "$work/page.gz" "$u/usr/share/man/man8/quimbel.8.gz"
	repack amd64
}
t_empty_com() {
	unzip_release
	: >"$work/zip/QUIMBEL.COM"
	rezip
	on_diskette "$work/zip/QUIMBEL.COM" QUIMBEL.COM
}
t_image_cut() { truncate -s 64K "$d/$diskette"; }
t_image_grown() { head -c 102400 /dev/zero >>"$d/$diskette"; }
t_after_zip() { printf 'PK\005\006 and more' >>"$d/$zip"; }
t_zip_cut() { truncate -s 4000 "$d/$zip"; }
t_second_gzip() { printf 'more\n' | gzip -9n >>"$d/$tarball"; }
t_tar_extra() {
	rm -rf "$work/tar"
	mkdir "$work/tar"
	tar -C "$work/tar" -xzf "$d/$tarball"
	cp "$work/tar/$top/README" "$work/tar/$top/README x"
	(cd "$work/tar" && tar --sort=name --owner=root:0 --group=root:0 --mode=u=rwX,go=rX --mtime="@$epoch" \
		--format=gnu -cf - "$top") | gzip -9n >"$d/$tarball"
}
t_ar_member() {
	# An ar member's header: name, date, owner, group, mode, size, "`\n".
	printf '%-16s%-12s%-6s%-6s%-8s%-10s`\n' extra "$epoch" 0 0 100644 2 >>"$d/$i386"
	printf 'x\n' >>"$d/$i386"
	on_diskette "$d/$i386" LINUX/QUIMBEL.DEB
}
t_blank_name() {
	unpack amd64
	cp "$u/usr/sbin/quimbel" "$u/usr/sbin/quimbel evil"
	repack amd64
}
t_zip_symlink() {
	unzip_release
	mkdir -p "$work/elsewhere"
	mv "$work/zip/README.TXT" "$work/elsewhere/README.TXT"
	ln -s "$work/elsewhere/README.TXT" "$work/zip/README.TXT"
	rezip
}
t_zip_dos_attributes() {
	# README.TXT's central directory entry marked hidden (DOS attribute 02h).
	python3 - "$d/$zip" <<'EOF'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
end = data.rfind(b"PK\x05\x06")
entry = struct.unpack_from("<I", data, end + 16)[0]
while data[entry:entry + 4] == b"PK\x01\x02":
    name_length, extra_length, comment_length = struct.unpack_from("<HHH", data, entry + 28)
    if data[entry + 46:entry + 46 + name_length] == b"README.TXT":
        data[entry + 38] |= 0x02
    entry += 46 + name_length + extra_length + comment_length
open(sys.argv[1], "wb").write(data)
EOF
}
t_diskette_hidden() {
	printf 'nothing to see\r\n' >"$work/HIDDEN.TXT"
	on_diskette "$work/HIDDEN.TXT" HIDDEN.TXT
	(cd "$d" && mattrib -i "./$diskette" +h ::/HIDDEN.TXT)
}
t_diskette_system() {
	printf 'nothing to see\r\n' >"$work/IBMBIO.COM"
	on_diskette "$work/IBMBIO.COM" IBMBIO.COM
	(cd "$d" && mattrib -i "./$diskette" +s ::/IBMBIO.COM)
}
t_diskette_listed_hidden() { (cd "$d" && mattrib -i "./$diskette" +h ::/README.TXT); }
t_stray_file() { cp "$d/$zip" "$d/quimbel-1.0.0-dos.zip"; }
# The hostile: archives that claim or unpack to far more than they hold,
# and texts and owners that are not what they seem.
t_ar_negative_size() {
	# The size of the first ar member's header, bytes 56 to 65.
	printf '%-10s' -60 | dd of="$d/$i386" bs=1 seek=56 conv=notrunc status=none
	on_diskette "$d/$i386" LINUX/QUIMBEL.DEB
}
t_gzip_bomb() {
	# 1 GiB of zeros in 1 MB of gzip.
	python3 -c 'import sys, zlib
packer = zlib.compressobj(9, zlib.DEFLATED, 31)
block = bytes(1 << 20)
with open(sys.argv[1], "wb") as out:
    for _ in range(1024):
        out.write(packer.compress(block))
    out.write(packer.flush())' "$d/$tarball"
}
t_installed_size_ff() { field i386 's/^\(Installed-Size: \).*/\1\xff/'; }
# data_member ARCH CODE: the package's data.tar.gz made anew by CODE,
# Python that turns body into a new body, such as retar gives: its members
# again, each changed by change, then the (info, bytes) of added.
data_member() {
	python3 - "$d/quimbel_${version}_$1.deb" "$2" <<'EOF'
import io, sys, tarfile
path = sys.argv[1]
data = open(path, "rb").read()
position, members = 8, []
while position < len(data):
    header = data[position:position + 60]
    size = int(header[48:58])
    members.append((header, data[position + 60:position + 60 + size]))
    position += 60 + size + size % 2
header, body = members[-1]


def retar(change=lambda info: None, added=()):
    out = io.BytesIO()
    with tarfile.open(fileobj=io.BytesIO(body), mode="r:gz") as old, \
            tarfile.open(fileobj=out, mode="w:gz", format=tarfile.GNU_FORMAT) as new:
        for info in old.getmembers():
            change(info)
            new.addfile(info, old.extractfile(info) if info.isfile() else None)
        for info, data in added:
            new.addfile(info, io.BytesIO(data))
    return out.getvalue()


def member(name):
    info = tarfile.TarInfo(name)
    info.uname = info.gname = "root"
    return info, b""


exec(sys.argv[2])
members[-1] = (header[:48] + b"%-10d" % len(body) + header[58:], body)
with open(path, "wb") as file:
    file.write(b"!<arch>\n" + b"".join(h + b + b"\n" * (len(b) % 2) for h, b in members))
EOF
}
t_uid_root() {
	# ./usr/sbin/quimbel's uid 1000, its owner's name still root.
	data_member amd64 'body = retar(lambda info: setattr(info, "uid", 1000) if info.name == "./usr/sbin/quimbel" else None)'
}
# Names that would print what is not the check's: a line of its own, an
# escape sequence that sets the terminal's title, a megabyte.
t_newline_name() { data_member amd64 'body = retar(added=[member("./usr/sbin/x\nscripts/check-release: fine")])'; }
t_escape_name() {
	unpack i386
	printf 'x\n' >"$u/DEBIAN/$(printf '\033]0;PWNED\007')"
	repack i386
}
t_long_name() { data_member amd64 'body = retar(added=[member("./usr/sbin/" + "x" * (1 << 20))])'; }
# A gzip name field of 15 MiB in the package, which on the diskette's copy
# would not fit: the package is named, not the diskette.
t_gzip_name() { data_member i386 'body = body[:3] + bytes([body[3] | 8]) + body[4:10] + b"x" * (15 << 20) + b"\0" + body[10:]'; }
# A Description of 400,000 lines, where reading a control took minutes.
t_long_control() {
	unpack i386
	yes ' .' | head -n 400000 >"$work/dots"
	sed -i '/^Description:/r '"$work/dots" "$u/DEBIAN/control"
	repack i386
}
# The NetBSD tarball with the Linux program in it, which NetBSD does not
# run; and the diskette's NetBSD folder with a doctored rc.d script.
t_netbsd_linux_program() {
	rm -rf "$work/tar"
	mkdir "$work/tar"
	tar -C "$work/tar" -xzf "$d/$tarball" "$top/quimbel"
	tar -C "$work/tar" -xzf "$d/$netbsd_tarball"
	cp "$work/tar/$top/quimbel" "$work/tar/$netbsd_top/quimbel"
	(cd "$work/tar" && tar --sort=name --owner=root:0 --group=root:0 --mode=u=rwX,go=rX --mtime="@$epoch" \
		--format=gnu -cf - "$netbsd_top") | gzip -9n >"$d/$netbsd_tarball"
	on_diskette "$work/tar/$top/quimbel" NETBSD/QUIMBEL
}
t_diskette_netbsd_rc() {
	printf '#!/bin/sh\n/usr/local/sbin/quimbel 378\n' >"$work/QUIMBEL.RC"
	on_diskette "$work/QUIMBEL.RC" NETBSD/QUIMBEL.RC
}
# The NetBSD binary package remade from $work/pkg as the build makes it,
# with the members given in their order, and on the diskette too: one with
# +BUILD_INFO before +INSTALL (pkg_add: "misordered package"), one without
# a file (pkg_add stops there, yet reports success), one whose man page
# +CONTENTS no longer vouches for.
unpack_netbsd_package() {
	rm -rf "$work/pkg"
	mkdir "$work/pkg"
	tar -C "$work/pkg" -xzf "$d/$netbsd_package"
}
repack_netbsd_package() {
	(cd "$work/pkg" && tar --owner=root:0 --group=wheel:0 --mtime="@$epoch" --format=ustar --no-recursion \
		-cf - "$@") | gzip -9n >"$d/$netbsd_package"
	on_diskette "$d/$netbsd_package" NETBSD/QUIMBEL.TGZ
}
t_netbsd_package_misordered() {
	unpack_netbsd_package
	repack_netbsd_package +CONTENTS +COMMENT +DESC +BUILD_INFO +INSTALL +DEINSTALL +DISPLAY sbin/quimbel \
		man/man8/quimbel.8 share/doc/quimbel/CHANGES share/doc/quimbel/LICENSE share/examples/rc.d/quimbel
}
t_netbsd_package_file_missing() {
	unpack_netbsd_package
	repack_netbsd_package +CONTENTS +COMMENT +DESC +INSTALL +DEINSTALL +DISPLAY +BUILD_INFO sbin/quimbel \
		man/man8/quimbel.8 share/doc/quimbel/CHANGES share/doc/quimbel/LICENSE
}
t_netbsd_package_md5() {
	unpack_netbsd_package
	printf '.\\" changed\n' >>"$work/pkg/man/man8/quimbel.8"
	repack_netbsd_package +CONTENTS +COMMENT +DESC +INSTALL +DEINSTALL +DISPLAY +BUILD_INFO sbin/quimbel \
		man/man8/quimbel.8 share/doc/quimbel/CHANGES share/doc/quimbel/LICENSE share/examples/rc.d/quimbel
}
t_diskette_netbsd_package() { on_diskette "$d/$netbsd_tarball" NETBSD/QUIMBEL.TGZ; }

# The source tarball unpacked into $work/source, changed by the command
# given, and packed again as scripts/source-tarball packs it (gzip -n,
# or the option given: -N keeps the name).
t_source() {
	rm -rf "$work/source"
	mkdir "$work/source"
	tar -C "$work/source" -xzf "$d/$source_tarball"
	(cd "$work/source/quimbel-$version" && eval "$1")
	(cd "$work/source" && tar --sort=name --owner=root:0 --group=root:0 --mode=u=rwX,go=rX --mtime="@$epoch" \
		--format=gnu -cf source.tar "quimbel-$version" && gzip -9 "${2:--n}" source.tar)
	mv "$work/source/source.tar.gz" "$d/$source_tarball"
}
t_source_extra() { t_source 'printf "int stray;\n" >src/stray.cpp'; }
t_source_named() { t_source : -N; }
# An edit that its MANIFEST vouches for: only the commit tells.
t_source_edited() {
	t_source 'printf "An edit.\n" >>README.md && sum=$(sha256sum README.md | cut -c1-64) &&
		sed -i "s/^644 [0-9a-f]* README.md\$/644 $sum README.md/" MANIFEST'
}

let_through=0
# A row's check takes under a second, at a load average of 40 too.
LIMIT_SECONDS=30
LIMIT_KB=307200
row() { # row TAMPERING FILE WHAT: FILE named in the refusal, with WHAT
	rm -rf "$d"
	cp -R "$release" "$d"
	"$1"
	status=0
	(ulimit -v "$LIMIT_KB" && exec timeout "$LIMIT_SECONDS" "$check" "$d" "$version") \
		>"$work/check.out" 2>"$work/check.err" || status=$?
	[ "$status" != 0 ] || let_through=$((let_through + 1))
	# One line of printable ASCII, of a sane length, whatever the names.
	if [ "$status" != 1 ] || [ -s "$work/check.out" ] || [ "$(wc -l <"$work/check.err")" != 1 ] ||
		! grep -qF -- "$2" "$work/check.err" || ! grep -qF -- "$3" "$work/check.err" ||
		LC_ALL=C grep -q '[^ -~]' "$work/check.err" || [ "$(wc -c <"$work/check.err")" -gt 600 ] ||
		[ -e "$d/SHA256SUMS" ]; then
		echo "check-release after $1 gave status $status (want 1, one line of printable ASCII naming $2 with '$3'," \
			"no SHA256SUMS; 124 is over $LIMIT_SECONDS s):"
		cut -c 1-1000 "$work/check.out" "$work/check.err" | head -n 5 | cat -v
		ls "$d"
		fail=1
	fi
}
row t_amd64_i386_program "$amd64's ./usr/bin/quimbel-emulated" "is an ELF program for i386, not amd64"
row t_i386_amd64_static "$i386's ./usr/bin/quimbel-emulated" "is an ELF program for amd64, not i386"
row t_i386_dynamic "$i386's ./usr/bin/quimbel-emulated" "needs a shared library (a PT_INTERP segment)"
row t_repacked "$i386" "is not the build-release-i386/release-deb/$i386 the build made"
row t_i386_empty_program "$i386's ./usr/bin/quimbel-emulated" "is empty"
row t_amd64_script "$amd64's ./usr/bin/quimbel-emulated" "is a script"
row t_recommends "$amd64" "Recommends: mtools"
row t_pre_depends "$amd64" "Pre-Depends: dpkg"
row t_depends_continued "$amd64" "Depends goes on over a second line: ' , libevil1'"
row t_conflicts "$i386" "Conflicts: dpkg"
row t_breaks "$i386" "Breaks: libc6"
row t_essential "$i386" "Essential: yes"
row t_xz "$i386" "control.tar.xz, which old dpkg cannot read"
row t_stale_sums "$i386's md5sums" "another sum"
row t_postinst "$i386's postinst" "is not packaging/postinst as built"
row t_empty_conffiles "$amd64's conffiles" "is not packaging/conffiles as built"
row t_empty_boot_script "$amd64's ./etc/init.d/quimbel" "is not packaging/init.d as built"
row t_man_page_title_alone "$amd64's ./usr/share/man/man8/quimbel.8.gz" "is not build-release-amd64/man/quimbel.8 as built"
row t_empty_com "$zip's QUIMBEL.COM" "is not build-release-i386/QUIMBEL.COM as built (0 bytes"
row t_image_cut "$diskette" "is 65536 bytes, not a 1.44 MB diskette's 1474560"
row t_image_grown "$diskette" "is 1576960 bytes"
row t_after_zip "$zip" "holds 13 bytes after its end-of-central-directory record"
row t_zip_cut "$zip" "has no end-of-central-directory record"
row t_second_gzip "$tarball" "after its gzip member (a second gzip member)"
row t_tar_extra "$tarball" "holds $top/README x, which is not in dist/downloads.list"
row t_ar_member "$i386" "holds the ar member extra after"
row t_blank_name "$amd64" "holds ./usr/sbin/quimbel evil, which is not in dist/downloads.list"
row t_zip_symlink "$zip's README.TXT" "is a symlink"
row t_zip_dos_attributes "$zip's README.TXT" "carries DOS attributes 0x02"
row t_diskette_hidden "$diskette" "holds HIDDEN.TXT, which is not in dist/downloads.list"
row t_diskette_system "$diskette" "holds IBMBIO.COM, which is not in dist/downloads.list"
row t_diskette_listed_hidden "$diskette's README.TXT" "is hidden"
row t_stray_file "quimbel-1.0.0-dos.zip" "is no file of release $version"
row t_ar_negative_size "$i386's ar member debian-binary" "has the size '-60', no number"
row t_gzip_bomb "$tarball" "unpacks to more than"
row t_installed_size_ff "$i386's control" "is not UTF-8 text: byte FFh"
row t_uid_root "$amd64" "holds ./usr/sbin/quimbel owned by uid 1000 (root), gid 0 (root)"
row t_newline_name "$amd64 holds ./usr/sbin/x\\nscripts/check-release: fine," "which is not in dist/downloads.list"
row t_escape_name "$i386's control archive holds ./\\x1b]0;PWNED\\x07," "which is not in dist/downloads.list"
row t_long_name "$amd64 holds ./usr/sbin/xxxx" "xxxx, which is not in dist/downloads.list"
row t_gzip_name "$i386's data.tar.gz" "has a name in its gzip header, which the build writes none of"
row t_long_control "$i386's Description" "is not the build's"
row t_netbsd_linux_program "$netbsd_tarball's quimbel" "has no NetBSD ident note, so NetBSD does not run it"
row t_diskette_netbsd_rc "$diskette's NETBSD\\QUIMBEL.RC" "is not the NetBSD tarball's quimbel.rc"
row t_netbsd_package_misordered "$netbsd_package" "holds +BUILD_INFO where dist/downloads.list gives +INSTALL"
row t_netbsd_package_file_missing "$netbsd_package" "lacks share/examples/rc.d/quimbel"
row t_netbsd_package_md5 "$netbsd_package's +CONTENTS" "gives man/man8/quimbel.8 another MD5 than its bytes have"
row t_diskette_netbsd_package "$diskette's NETBSD\\QUIMBEL.TGZ" "is not $netbsd_package"
row t_source_extra "$source_tarball" "holds quimbel-$version/src/stray.cpp, which its MANIFEST does not list"
row t_source_named "$source_tarball" "gzip header is not gzip -9n's"
row t_source_edited "$source_tarball" "is not the source tarball the sources give"
echo "$let_through of the tamperings passed $check"

# The untampered release passes, saying nothing, with the release's own
# SHA256SUMS, from directories whose names mtools would read through a
# shell: no command in them runs, and no other directory that a pattern
# in them matches is read; and no mtools setting from the environment
# counts (names in lower case: no QUIMBEL.COM).
mkdir "$work/names"
cp -R "$release" "$work/names/axb"
# Beside a?b, a diskette that the check would refuse.
(cd "$work/names/axb" && mcopy -o -i "./$diskette" "./$amd64" ::/LINUX/QUIMBEL.DEB)
for name in 'o$(touch PWNED)' 'a?b' 'b`touch PWNED`' 'o;touch PWNED' '*'; do
	rm -rf "$work/names/$name"
	cp -R "$release" "$work/names/$name"
	rm "$work/names/$name/SHA256SUMS"
	status=0
	(cd "$work/names" && MTOOLS_LOWER_CASE=1 "$check" "$name" "$version") >"$work/check.out" 2>&1 || status=$?
	if [ "$status" != 0 ] || [ -s "$work/check.out" ] || [ -e "$work/names/PWNED" ] ||
		! cmp -s "$release/SHA256SUMS" "$work/names/$name/SHA256SUMS"; then
		echo "check-release in '$name' gave status $status (want 0, no output, the release's SHA256SUMS):"
		cat "$work/check.out"
		ls "$work/names"
		fail=1
	fi
	rm -f "$work/names/PWNED"
	rm -rf "$work/names/$name"
done

# A signal at any point, sent to the check's process group as a terminal
# sends it, ends it within seconds with one line and the signal's status,
# no SHA256SUMS, nothing in its TMPDIR and none of its tools left running
# (found by the TMPDIR the check gives them); or, once it has ended, finds
# it done. The old check left a dpkg-deb.XXXXXX in TMPDIR, hung with a
# zombie mcopy, gave tracebacks, or wrote SHA256SUMS after a signal. Held
# back until it starts, in a session of its own, with INT heeded, which
# sh ignores for a command it starts with &: the first delay is always
# within the check.
mkdir "$work/tmp"
cp -R "$release" "$work/interrupted"
rm "$work/interrupted/SHA256SUMS"
for pair in HUP:129 INT:130 TERM:143; do
	signal=${pair%:*}
	number=${pair#*:}
	for delay in 0.01 0.05 0.1 0.15 0.2 0.25 0.3 0.4; do
		TMPDIR=$work/tmp env --default-signal=INT --block-signal=HUP,INT,TERM setsid "$check" \
			"$work/interrupted" "$version" >"$work/check.out" 2>"$work/check.err" &
		pid=$!
		sleep "$delay"
		sent=0
		! kill -s "$signal" -- "-$pid" 2>/dev/null || sent=1
		rm -f "$work/hung"
		(sleep 10 && kill -s KILL -- "-$pid" 2>/dev/null && : >"$work/hung") &
		watchdog=$!
		status=0
		wait "$pid" || status=$?
		kill "$watchdog" 2>/dev/null || true
		left=$(grep -lsaF "TMPDIR=$work/tmp/" /proc/[0-9]*/environ || true)
		what="check-release, sent $signal after $delay s"
		if [ -e "$work/hung" ]; then
			echo "$what, still ran 10 s later"
			fail=1
		elif [ "$status" = 0 ] && { [ "$sent" = 0 ] || [ "$delay" != 0.01 ]; } && [ ! -s "$work/check.err" ] &&
			[ -e "$work/interrupted/SHA256SUMS" ]; then
			: # done before the signal came, or none was sent
		elif [ "$status" != "$number" ] || [ "$(wc -l <"$work/check.err")" != 1 ] ||
			[ "$(cat "$work/check.err")" != "scripts/check-release: stopped by SIG$signal: no SHA256SUMS written" ] ||
			[ -e "$work/interrupted/SHA256SUMS" ] || [ -e "$work/interrupted/SHA256SUMS.new" ]; then
			echo "$what, gave status $status (want $number, one line 'stopped by SIG$signal'," \
				"and no SHA256SUMS):"
			head -n 5 "$work/check.err"
			ls "$work/interrupted"
			fail=1
		fi
		if [ -n "$(ls -A "$work/tmp")" ] || [ -n "$left" ]; then
			echo "$what, left in its TMPDIR: $(ls -A "$work/tmp"); tools running: $left"
			rm -rf "${work:?}/tmp/"*
			fail=1
		fi
		rm -f "$work/interrupted/SHA256SUMS"
	done
done

# The release itself, sent INT in its builds, its source tarball's making
# and its check: one line of its own, never a traceback nor a line its
# trap wrote into a build's log, and no SHA256SUMS; or done, whole. Last,
# once the check has made its directory in the release's TMPDIR: the
# check's line alone, where the release's trap added its own.
mkdir "$work/stop-tmp"
for delay in 0.05 0.6 2 check; do
	rm -rf "$work/stopped"
	TMPDIR=$work/stop-tmp env --default-signal=INT setsid "$copy/scripts/release" "$work/stopped" \
		>"$work/stopped.out" 2>&1 &
	pid=$!
	if [ "$delay" = check ]; then
		want="scripts/check-release: stopped by SIGINT: no SHA256SUMS written"
		tries=0
		while [ -z "$(find "$work/stop-tmp" -maxdepth 1 -name 'quimbel-check-release.*')" ] &&
			kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 1200 ]; do
			sleep 0.05
			tries=$((tries + 1))
		done
	else
		want="scripts/release: stopped by a signal: no SHA256SUMS written"
		sleep "$delay"
	fi
	kill -s INT -- "-$pid" 2>/dev/null || true
	status=0
	wait "$pid" || status=$?
	if [ "$status" = 0 ] && [ -e "$work/stopped/SHA256SUMS" ] && [ "$delay" != check ]; then
		: # done before the signal came
	elif [ "$status" = 0 ] || [ "$(cat "$work/stopped.out")" != "$want" ] || [ -e "$work/stopped/SHA256SUMS" ]; then
		echo "scripts/release, sent INT at $delay, gave status $status (want 1, one line '$want', no SHA256SUMS):"
		head -n 5 "$work/stopped.out"
		fail=1
	fi
done
exit $fail
