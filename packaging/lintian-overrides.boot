# No systemd unit, on purpose: the boot script is for the PS/2's own Debian,
# whose kernel (2.0 to 3.4, with Micro Channel support) is older than any
# Debian that made systemd its init (8, with Linux 3.16): Micro Channel left
# Linux in 3.5, so no machine that runs systemd has a board to set.
quimbel: missing-systemd-service-for-init.d-rcS-script quimbel [etc/init.d/quimbel]
# /lib/lsb/init-functions is not on every Debian the script is for (Debian
# 2.0 has none), and what it would add is the hand-over to systemd, which no
# Micro Channel machine runs.
quimbel: init.d-script-does-not-source-init-functions [etc/init.d/quimbel]
# The boot script tells a package removed but not purged, whose program is
# gone on purpose, from a program missing otherwise by the postinst that
# dpkg keeps until the package is removed: no dpkg-query is there before
# /usr is mounted.
quimbel: uses-dpkg-database-directly [etc/init.d/quimbel]
# It runs before the file systems other than root are mounted, on purpose:
# it sets the port before the modules load. A /var of its own is not there
# yet, and then the script cannot tell a missing program from a removed
# package, and says nothing.
quimbel: init.d-script-missing-dependency-on-local_fs required-start [etc/init.d/quimbel]
# The boot script runs the program from /sbin, where the i386 package puts
# it for the PS/2's boot before /usr is mounted, or else from /usr/sbin,
# where the amd64 package, for today's Debian, puts it: it names both.
quimbel: bin-sbin-mismatch * [etc/init.d/quimbel]
