#!/bin/sh
# make-image.sh IMAGE EPOCH QUIMBEL.COM README.TXT CHANGES.TXT LICENSE.TXT QUIMBEL QUIMBEL.8 QUIMBEL.DEB
#               NETBSD-QUIMBEL QUIMBEL.RC NETBSD-README NETBSD-PACKAGE
# Writes the 1.44 MB FAT12 diskette: the DOS files at its root, the Linux
# program, its man page and its Debian package in LINUX, and the NetBSD
# program, the same man page, the rc.d script, the NetBSD README and the
# binary package in NETBSD. mtools dates every entry it makes with the
# time it takes as now, which SOURCE_DATE_EPOCH fixes (read in UTC), and
# the serial number is that day, YYYY-MMDD: the same files give the same
# bytes. mtools reads the image's name through a
# shell (`$`, backticks, `?`, `*`, `[`, `\` and repeated blanks come out
# changed, and commands in it run), though not the names of the files it
# copies: so it is given the image already open, as /dev/fd/3.
set -eu
[ $# = 13 ] || { echo "usage: make-image.sh IMAGE EPOCH QUIMBEL.COM README.TXT CHANGES.TXT LICENSE.TXT QUIMBEL QUIMBEL.8 QUIMBEL.DEB NETBSD-QUIMBEL QUIMBEL.RC NETBSD-README NETBSD-PACKAGE" >&2; exit 2; }
image=$1
SOURCE_DATE_EPOCH=$2
TZ=UTC
# Short names alone, as DOS and Linux's msdos file system read them.
MTOOLS_NO_VFAT=1
# No user's ~/.mtoolsrc.
MTOOLSRC=/dev/null
export SOURCE_DATE_EPOCH TZ MTOOLS_NO_VFAT MTOOLSRC

work=$image.new
rm -f -- "$work"
serial=$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y%m%d)
exec 3<>"$work"
mformat -C -i /dev/fd/3 -f 1440 -v QUIMBEL -N "$serial" ::
mcopy -i /dev/fd/3 "$3" ::/QUIMBEL.COM
mcopy -i /dev/fd/3 "$4" ::/README.TXT
mcopy -i /dev/fd/3 "$5" ::/CHANGES.TXT
mcopy -i /dev/fd/3 "$6" ::/LICENSE.TXT
mmd -i /dev/fd/3 ::/LINUX
mcopy -i /dev/fd/3 "$7" ::/LINUX/QUIMBEL
mcopy -i /dev/fd/3 "$8" ::/LINUX/QUIMBEL.8
mcopy -i /dev/fd/3 "$9" ::/LINUX/QUIMBEL.DEB
mmd -i /dev/fd/3 ::/NETBSD
mcopy -i /dev/fd/3 "${10}" ::/NETBSD/QUIMBEL
mcopy -i /dev/fd/3 "$8" ::/NETBSD/QUIMBEL.8
mcopy -i /dev/fd/3 "${11}" ::/NETBSD/QUIMBEL.RC
mcopy -i /dev/fd/3 "${12}" ::/NETBSD/README
mcopy -i /dev/fd/3 "${13}" ::/NETBSD/QUIMBEL.TGZ
exec 3>&-
mv -- "$work" "$image"
