#!/bin/sh
### BEGIN INIT INFO
# Provides:          quimbel
# Required-Start:    mountkernfs
# Required-Stop:
# X-Start-Before:    kmod module-init-tools modutils udev
# Default-Start:     S
# Default-Stop:
# Short-Description: Move the PS/2 parallel port to the address of /etc/default/quimbel
# Description:       Once /proc is mounted, before the parallel port driver loads.
### END INIT INFO

# The notes on start are at the end, past exit 0, where no run reads.
case ${1:-} in
start | restart | force-reload)
	PATH=/sbin:/bin LC_ALL=C IFS=" 	
" program=/sbin/quimbel settings=/etc/default/quimbel fault=program size=
	set -f
	{ test -d /; } 2>/dev/null || test() {
		/bin/busybox test "$@"
	}
	{ test -x $program || { program=/usr/sbin/quimbel && test -x $program; }; } &&
		fault=type && test -f $settings && fault=size &&
		size=$(LC_ALL=C dd if=$settings of=/dev/null ibs=2 count=145 2>&1) || :
	case $fault:$size in
	size:145+* | size:144+1*) ;;
	size:[0123456789]*+[01]\ records\ in*)
		fault= port=- lines= bytes=0 skip=
		while IFS= read -r line || case $line in "") false ;; *) bytes=$bytes-1 ;; esac; do
			lines=$lines. bytes=$bytes+${#line}
			case $skip$line:$lines in
			*:.......) fault=lines && break ;;
			\#*) ;;
			*)
				case $line in *\#*) line=${line%%\#*}\# ;; esac
				case $line in *[!\	\ -~]*) line=- ;; esac
				set -- $line
				case ${1-} in export) shift ;; PORT) set -- - ;; "" | \#*) set -- PORT ;; esac
				case ${2-} in [!\#]*) set -- - ;; esac
				case ${1-} in
				PORT) value=$port ;;
				PORT=378 | PORT=\"378\" | PORT=\'378\') value=378 ;;
				PORT=278 | PORT=\"278\" | PORT=\'278\') value=278 ;;
				PORT= | PORT=\"\" | PORT=\'\') value= ;;
				*) value=$port fault=line at=${#lines} skip=\# ;;
				esac
				case $port in
				-) port=$value port_line=${#lines} ;;
				$value) ;;
				*) fault=twice at=${#lines} skip=\# ;;
				esac
				;;
			esac
		done <$settings
		case $lines:$(($bytes + ${#lines})) in
		.......:* | *:$((${size%% *} + ${size%%+*}))) ;;
		*) fault=nul ;;
		esac
		case $fault:$port in
		: | :-) exit 0 ;;
		:*) $program $port || : ; exit 0 ;;
		*) set -- start ;;
		esac
		;;
	esac
	;;
esac

case ${1:-} in
start | restart | force-reload)
	case $fault:$size in
	program:*) test ! -f /var/lib/dpkg/info/quimbel.postinst || fault="no /sbin/quimbel nor /usr/sbin/quimbel to run" ;;
	type:*) test ! -e $settings && test ! -h $settings || fault="$settings is not a regular file" ;;
	size:145+* | size:144+1*) fault="$settings is larger than 288 bytes" ;;
	size:*) fault="$settings cannot be read" ;;
	lines:*) fault="$settings has more than 6 lines" ;;
	line:*) fault="line $at of $settings is not PORT=278, PORT=378 or PORT=" ;;
	twice:*) fault="$settings sets PORT=$port on line $port_line and PORT=$value on line $at" ;;
	nul:*) fault="$settings holds a NUL byte" ;;
	esac
	case $fault in *\ *) echo "quimbel: $fault; no port was touched" >&2 ;; esac
	exit 0
	;;
esac
case ${1:-} in
stop) ;;
status)
	# Read back, the board's setting would take its ports.
	echo "quimbel: status unknown: the board's setting cannot be read without touching its ports"
	exit 4
	;;
*)
	echo "Usage: /etc/init.d/quimbel {start|stop|restart|force-reload|status}" >&2
	exit 3
	;;
esac
exit 0

# Notes on start, above. The program gone with the package removed but
# not purged is silent: dpkg keeps the postinst until then. The settings file is read, never run: quimbel
# runs once with 278 or 378, or nothing is done, silently where no port is
# set, or the fault is said after it in the script's own words, never a byte
# of the file; the boot goes on. Short, with its words for faults apart,
# as bash 2 takes longer to read a script than this one runs.
# - PATH as Debian's own boot scripts set it: /bin's dd, whatever PATH
#   the boot hands in. /sbin/quimbel in the i386 package, for a boot
#   before /usr is mounted; /usr/sbin/quimbel in the amd64 one.
# - Bytes whatever the locale, dd's words too; words split as sh does,
#   none taken as a pattern of file names. Before /usr is mounted: no
#   printf, no test in busybox 0.60's ash but busybox's, $name in $(( )).
# - At S15 in Debian 2.0 to 5.0, after checkroot.sh mounts /proc and
#   before /etc/modules loads; by the LSB header later, before udev loads
#   parport_pc: the driver finds the port only where it is then.
# - A FIFO would hold the boot, /dev/zero feed it: a regular file only.
#   dd counts its bytes, which no read of sh stops at, in reads of two, to
#   one past the cap.
# - A line is taken up to its first #, as no word of a setting holds one
#   (a comment may hold any byte, and a long one costs no more than a
#   short one), then is refused if it holds a byte but printable ASCII
#   and tabs (bash 2 drops 01h and 7Fh from words), and split into words:
#   PORT= and 278, 378 or nothing, bare or in one pair of quotes, after
#   export or not, then nothing or a comment; or none, a comment, or
#   export PORT (PORT alone is a command). Set twice to one port, it is
#   that port; to two, none.
# - A NUL, which no sh shows, shows in the count of bytes, so every line
#   is read, those past a wrong one as comments (skip), before one is
#   named. Lines are counted in dots, the seventh seen by its pattern: no
#   $(( )) a line, the dearest thing bash 2 does. port is - until set.
