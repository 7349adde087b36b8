#!/bin/sh
### BEGIN INIT INFO
# Provides:          quimbel
# Required-Start:    mountkernfs
# Required-Stop:
# X-Start-Before:    kmod module-init-tools modutils
# Default-Start:     S
# Default-Stop:
# Short-Description: Move the PS/2 parallel port to the address of /etc/default/quimbel
# Description:       Runs quimbel with the port that /etc/default/quimbel sets,
#                    once /proc is mounted and before the parallel port driver
#                    loads, which finds the port only where it is then.
### END INIT INFO

# The board keeps the setting until the next POST, so there is nothing to
# stop. Whatever happens, the boot goes on: start ends with status 0, and
# quimbel's own words, a refusal too, go to the console.

program=/usr/sbin/quimbel
settings=/etc/default/quimbel

# The package removed but not purged: its settings stay, and do nothing.
[ -x "$program" ] || exit 0

start() {
	[ -r "$settings" ] || return 0
	port=
	while read -r line || [ -n "$line" ]; do
		case $line in
		"" | \#*) continue ;;
		PORT=*) port=${line#PORT=} ;;
		*) port=bad ;;
		esac
		case $port in
		\"*\" | \'*\')
			port=${port#?}
			port=${port%?}
			;;
		esac
		case $port in
		"" | 278 | 378) ;;
		*)
			echo "quimbel: $settings holds \"$line\", where PORT= must be 278, 378 or empty; no port was touched" >&2
			return 0
			;;
		esac
	done <"$settings"
	[ -z "$port" ] || "$program" "$port"
	return 0
}

case "$1" in
start | restart | force-reload)
	start
	;;
stop)
	;;
*)
	echo "Usage: /etc/init.d/quimbel {start|stop|restart|force-reload}" >&2
	exit 3
	;;
esac
exit 0
