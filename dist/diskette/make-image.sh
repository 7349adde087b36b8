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
# mtools' settings its own (short names alone, as DOS and Linux's msdos
# file system read them): the file beside this script, read after the
# machine's and the user's, and none from the environment, which would
# come after it.
MTOOLSRC=$(dirname -- "$0")/mtoolsrc
unset MTOOLS_LOWER_CASE MTOOLS_NO_VFAT MTOOLS_FAT_COMPATIBILITY MTOOLS_SKIP_CHECK MTOOLS_DOTTED_DIR \
	MTOOLS_NAME_NUMERIC_TAIL MTOOLS_TWENTY_FOUR_HOUR_CLOCK MTOOLS_DATE_STRING MTOOLS_RATE_0 MTOOLS_RATE_ANY \
	MTOOLS_LOCK_TIMEOUT DEFAULT_CODEPAGE COUNTRY
export SOURCE_DATE_EPOCH TZ MTOOLSRC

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
