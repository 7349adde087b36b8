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
# as shipped, or no file), or with one line naming the file.

program=/usr/sbin/quimbel
settings=/etc/default/quimbel

# Bytes, not characters, whatever the locale; the shell's own word
# splitting; and no word of a line taken as a pattern of file names.
LC_ALL=C
unset IFS
set -f
# show's table, made when it is first needed.
bytes=

# printf, not echo, which reads backslashes in the line under some shells:
# a builtin of dash and busybox, and where it is not one, /usr/bin's, which
# is there whenever quimbel is.
say() {
	printf '%s\n' "$1" >&2
}

# value_of WORD: sets value to what sh makes of WORD when it is 278, 378 or
# nothing, quoted or not (378, "378", '378', 3"78", ""); otherwise returns 1.
# A word longer than 32 bytes is refused unread: one that sh makes 278 of
# is mostly empty quotes.
value_of() {
	case $1 in
	*[!0123456789\"\']*) return 1 ;;
	esac
	[ ${#1} -le 32 ] || return 1
	rest=$1
	value=
	while [ -n "$rest" ]; do
		case $rest in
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

# show LINE: sets shown to LINE as a console shows it safely: each byte but
# printable ASCII as a backslash and its three octal digits (a CR as \015,
# ESC as \033, a tab as \011), and, where that takes more than 62 columns,
# its first 59 or fewer and "...", so that the refusal takes two lines of
# an 80-column console at most.
show() {
	rest=$1
	# A long line is cut to its first 63 bytes in one step, as a byte at a
	# time over a megabyte takes long; %% tries the longest suffix first,
	# the one that matches, where % would try a megabyte of shorter ones.
	if [ ${#rest} -gt 63 ]; then
		part=${rest#???????????????????????????????????????????????????????????????}
		rest=${rest%%"$part"}
	fi
	if [ -z "$bytes" ]; then
		# Every byte from 1 to 255 but the line end, in order.
		format=
		code=1
		while [ $code -le 255 ]; do
			[ $code = 10 ] || format=$format\\$((code / 64))$((code / 8 % 8))$((code % 8))
			code=$((code + 1))
		done
		# shellcheck disable=SC2059 # the format is the table's own digits
		bytes=$(printf "$format")
	fi
	shown=
	within=
	while [ -n "$rest" ]; do
		part=${rest#?}
		byte=${rest%"$part"}
		rest=$part
		before=${bytes%%"$byte"*}
		code=$((${#before} + 1))
		[ $code -lt 10 ] || code=$((code + 1))
		if [ $code -ge 32 ] && [ $code -le 126 ]; then
			shown=$shown$byte
		elif [ $code -le 255 ]; then
			shown=$shown\\$((code / 64))$((code / 8 % 8))$((code % 8))
		else
			shown="$shown?"
		fi
		[ ${#shown} -gt 59 ] || within=$shown
		if [ ${#shown} -gt 62 ]; then
			shown=$within...
			return 0
		fi
	done
}

start() {
	# The package removed but not purged: its settings stay, and do nothing.
	[ -x "$program" ] || return 0
	# Tested before it is opened: a FIFO would hold the boot on open, and
	# a device such as /dev/zero would feed read for ever.
	if [ ! -f "$settings" ]; then
		if [ -e "$settings" ] || [ -h "$settings" ]; then
			say "quimbel: $settings is not a regular file; no port was touched"
		fi
		return 0
	fi
	# Opened once to see that it opens, which says more than test -r
	# (busybox's tells root yes always), and quietly, for the one line.
	if ! true 2>/dev/null <"$settings"; then
		say "quimbel: $settings cannot be read; no port was touched"
		return 0
	fi
	# Each line as sh reads it: blank, a comment, or PORT=WORD, after
	# export or not, then blanks and a comment or nothing. PORT set twice
	# to one port is that port; to two, none.
	port=
	port_line=
	number=0
	refusal=
	while read -r line || [ -n "$line" ]; do
		number=$((number + 1))
		# shellcheck disable=SC2086 # split into words, with globbing off
		set -- $line
		[ $# -gt 0 ] || continue
		case $1 in \#*) continue ;; esac
		exported=no
		if [ "$1" = export ] && [ $# -gt 1 ]; then
			exported=yes
			shift
		fi
		case $1 in
		PORT=*) value_of "${1#PORT=}" && good=yes || good=no ;;
		PORT) [ $exported = no ] && good=no || good=named ;;
		*) good=no ;;
		esac
		[ $# = 1 ] || case $2 in \#*) ;; *) good=no ;; esac
		if [ "$good" = no ]; then
			show "$line"
			refusal="quimbel: $settings holds \"$shown\", where PORT= must be 278, 378 or empty; no port was touched"
			break
		fi
		[ "$good" = yes ] || continue # export PORT alone
		if [ -z "$port_line" ]; then
			port=$value
			port_line=$number
		elif [ "$value" != "$port" ]; then
			refusal="quimbel: $settings sets PORT=$port on line $port_line and PORT=$value on line $number; no port was touched"
			break
		fi
	done <"$settings"
	if [ -n "$refusal" ]; then
		say "$refusal"
	elif [ -n "$port" ]; then
		"$program" "$port"
	fi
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
	printf '%s\n' "quimbel: status unknown: the board's setting cannot be read without touching its ports"
	exit 4
	;;
*)
	say "Usage: /etc/init.d/quimbel {start|stop|restart|force-reload|status}"
	exit 3
	;;
esac
exit 0
