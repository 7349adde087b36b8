#!/bin/sh
### BEGIN INIT INFO
# Provides:          quimbel
# Required-Start:    mountkernfs
# Required-Stop:
# X-Start-Before:    kmod module-init-tools modutils udev
# Default-Start:     S
# Default-Stop:
# Short-Description: Move the PS/2 parallel port to the address of /etc/default/quimbel
# Description:       Runs quimbel with the port that /etc/default/quimbel sets,
#                    once /proc is mounted and before the parallel port driver
#                    loads (from /etc/modules, or by udev's coldplug), which
#                    finds the port only where it is then.
### END INIT INFO

# The board keeps the setting until the next POST, so there is nothing to
# stop. Whatever happens, the boot goes on: start ends with status 0, and
# quimbel's own words, a refusal too, go to the console. The settings file
# is read, never run: whatever it holds or is, quimbel runs once with 278
# or 378, or nothing is done, silently where no port is set (PORT= empty,
# as shipped, or no file), or with one line of this script's own words and
# numbers, never a byte of the file, under every sh from Debian 2.0's on.
#
# Before /usr is mounted: no printf (bash 2.01 has none, /usr/bin's is not
# there yet), and in busybox 0.60's ash no test either (its [ is
# /usr/bin's), so the few tests of files are busybox's own there, and
# every test in the loop is a case; arithmetic takes $name, which the ash
# of Debian's first releases needs. It runs nothing but /bin's dd and echo
# and the program.

# In /sbin in the i386 package, for the PS/2's own Debian: the root file
# system holds it at S15, where a /usr of its own is mounted only at S35.
# In /usr/sbin in the amd64 one, for today's Debian, whose /sbin is a link.
program=/sbin/quimbel
settings=/etc/default/quimbel
# dpkg keeps a package's postinst until the package is removed.
installed=/var/lib/dpkg/info/quimbel.postinst

# Bytes, not characters, whatever the locale, dd's words too; the shell's
# own word splitting; and no word of a line taken as a pattern of file
# names.
LC_ALL=C
export LC_ALL
unset IFS
set -f

say() {
	echo "$1" >&2
}

# busybox 0.60's ash has no test of its own, and /usr/bin/[ is not there
# yet: busybox's, in /bin with the shell.
{ test -d /; } 2>/dev/null || test() {
	/bin/busybox test "$@"
}

# value_of WORD: sets value to what sh makes of WORD when it is 278, 378 or
# nothing, quoted or not (378, "378", '378', 3"78", ""); otherwise returns 1.
# A word longer than 32 bytes is refused unread: one that sh makes 278 of
# is mostly empty quotes.
value_of() {
	case $1 in
	*[!0123456789\"\']* | ?????????????????????????????????*) return 1 ;;
	esac
	rest=$1
	value=
	while :; do
		case $rest in
		"") break ;;
		\"*)
			rest=${rest#?}
			case $rest in *\"*) ;; *) return 1 ;; esac
			value=$value${rest%%\"*}
			rest=${rest#*\"}
			;;
		\'*)
			rest=${rest#?}
			case $rest in *\'*) ;; *) return 1 ;; esac
			value=$value${rest%%\'*}
			rest=${rest#*\'}
			;;
		*)
			part=${rest%%[\"\']*}
			value=$value$part
			rest=${rest#"$part"}
			;;
		esac
	done
	case $value in
	"" | 278 | 378) return 0 ;;
	esac
	return 1
}

# judge LINE: good is yes where LINE, of printable ASCII and tabs, sets
# PORT to a port or to nothing (value), named where it exports PORT alone,
# skip where it is blank or a comment, no where it holds words sh would
# take for more than a setting.
judge() {
	good=no
	# shellcheck disable=SC2086 # split into words, with globbing off
	set -- $1
	case $# in 0) good=skip && return ;; esac
	case $1 in \#*) good=skip && return ;; esac
	exported=no
	case $1 in
	export)
		case $# in 1) return ;; esac
		exported=yes
		shift
		;;
	esac
	case $# in
	1) ;;
	*) case $2 in \#*) ;; *) return ;; esac ;;
	esac
	case $1 in
	PORT=*) value_of "${1#PORT=}" && good=yes ;;
	PORT) case $exported in yes) good=named ;; esac ;;
	esac
}

start() {
	# The package removed but not purged: its settings stay, and do
	# nothing. Missing while dpkg has the package installed, it is said.
	test -x "$program" || program=/usr/sbin/quimbel
	if test ! -x "$program"; then
		test ! -f "$installed" ||
			say "quimbel: no /sbin/quimbel nor /usr/sbin/quimbel to run; no port was touched"
		return 0
	fi
	# Tested before it is opened: a FIFO would hold the boot on open, and
	# a device such as /dev/zero would feed read for ever.
	if test ! -f "$settings"; then
		if test -e "$settings" || test -h "$settings"; then
			say "quimbel: $settings is not a regular file; no port was touched"
		fi
		return 0
	fi
	# Its size, up to one byte more than a settings file may hold, by
	# /bin/dd: a read of sh takes a line whole, a byte a system call under
	# dash, and no sh of these has a read that stops at a count. dd says
	# too where the file cannot be opened, which says more than test -r
	# (busybox's tells root yes always).
	size=$(dd if="$settings" of=/dev/null bs=1 count=4097 2>&1)
	case $size in
	"4097+0 records in"*)
		say "quimbel: $settings is larger than 4096 bytes; no port was touched"
		return 0
		;;
	[0123456789]*"+0 records in"*) size=${size%%+*} ;;
	*)
		say "quimbel: $settings cannot be read; no port was touched"
		return 0
		;;
	esac
	# Each line as sh reads it: blank, a comment, or PORT=WORD, after
	# export or not, then blanks and a comment or nothing. PORT set twice
	# to one port is that port; to two, none. The first line found wrong
	# is named, once the whole file is read: a NUL, which no sh shows, is
	# found only by the count of what read gave, and cuts a line under
	# bash 2 where dash drops it alone.
	port=
	port_line=
	number=0
	seen=0
	refusal=
	# shellcheck disable=SC2004 # $name, as the ash of Debian 2.x needs
	while :; do
		if IFS= read -r line; then
			seen=$(($seen + ${#line} + 1))
		else
			case $line in "") break ;; esac
			seen=$(($seen + ${#line}))
		fi
		number=$(($number + 1))
		case $number in
		101)
			refusal="quimbel: $settings has more than 100 lines; no port was touched"
			break
			;;
		esac
		case $refusal in ?*) continue ;; esac
		# Any byte but printable ASCII and tab is refused: a CR, an
		# escape, UTF-8. Seen here, in the line as read, as bash 2 loses
		# 01h and 7Fh from it in a function's argument and in words.
		case $line in
		*[!\	\ -~]*) good=no ;;
		# Most lines are comments, which judge would take twice as long
		# over under bash 2.
		"" | \#*) continue ;;
		*) judge "$line" ;;
		esac
		case $good in
		no) refusal="quimbel: line $number of $settings is not PORT=278, PORT=378 or PORT=; no port was touched" ;;
		yes)
			case $port_line:$value in
			:*)
				port=$value
				port_line=$number
				;;
			*:"$port") ;;
			*) refusal="quimbel: $settings sets PORT=$port on line $port_line and PORT=$value on line $number; no port was touched" ;;
			esac
			;;
		esac
	done <"$settings"
	case $number:$seen in
	101:* | *:"$size") ;;
	*) refusal="quimbel: $settings holds a NUL byte; no port was touched" ;;
	esac
	case $refusal:$port in
	:) ;;
	:*) "$program" "$port" ;;
	*) say "$refusal" ;;
	esac
	return 0
}

case "${1:-}" in
start | restart | force-reload)
	start
	;;
stop)
	;;
status)
	# Read back, the board's setting would take its ports.
	echo "quimbel: status unknown: the board's setting cannot be read without touching its ports"
	exit 4
	;;
*)
	say "Usage: /etc/init.d/quimbel {start|stop|restart|force-reload|status}"
	exit 3
	;;
esac
exit 0
