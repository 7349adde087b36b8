#!/bin/sh
# make-image.sh IMAGE EPOCH QUIMBEL.COM README.TXT CHANGES.TXT LICENSE.TXT QUIMBEL QUIMBEL.8 QUIMBEL.DEB
# Writes the 1.44 MB FAT12 diskette: the DOS files at its root, the Linux
# program, its man page and its Debian package in LINUX. mtools dates every
# entry it makes with the time it takes as now, which SOURCE_DATE_EPOCH
# fixes (read in UTC), and the serial number is that day, YYYY-MMDD: the
# same files give the same bytes.
set -eu
[ $# = 9 ] || { echo "usage: make-image.sh IMAGE EPOCH QUIMBEL.COM README.TXT CHANGES.TXT LICENSE.TXT QUIMBEL QUIMBEL.8 QUIMBEL.DEB" >&2; exit 2; }
image=$1
SOURCE_DATE_EPOCH=$2
TZ=UTC
# Short names alone, as DOS and Linux's msdos file system read them.
MTOOLS_NO_VFAT=1
# No user's ~/.mtoolsrc.
MTOOLSRC=/dev/null
export SOURCE_DATE_EPOCH TZ MTOOLS_NO_VFAT MTOOLSRC

work=$image.new
rm -f "$work"
serial=$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y%m%d)
mformat -C -i "$work" -f 1440 -v QUIMBEL -N "$serial" ::
mcopy -i "$work" "$3" ::/QUIMBEL.COM
mcopy -i "$work" "$4" ::/README.TXT
mcopy -i "$work" "$5" ::/CHANGES.TXT
mcopy -i "$work" "$6" ::/LICENSE.TXT
mmd -i "$work" ::/LINUX
mcopy -i "$work" "$7" ::/LINUX/QUIMBEL
mcopy -i "$work" "$8" ::/LINUX/QUIMBEL.8
mcopy -i "$work" "$9" ::/LINUX/QUIMBEL.DEB
mv "$work" "$image"
