#!/bin/sh
# dpkg_root.sh DEB DIR DEPENDS [ERA_SHELLS]: the package installed by dpkg
# into DIR, an empty root with an admin directory of its own and no package
# in it.
#   DEPENDS none: it must install as it is, with no word about a dependency
#   DEPENDS PKG:  it must be refused for want of PKG, the one it names, and
#                 then install with --force-depends
# Then its files are where README.md says, dpkg knows them, and man finds
# both pages there. Its maintainer scripts run chrooted into DIR, which gets
# a static busybox as /bin/sh and this machine's own update-rc.d with the
# perl it needs: the boot script must be registered in runlevel S without a
# word, kept as a conffile by `dpkg -r` and then do nothing, and
# unregistered and gone after `dpkg -P`.
# Then a table of registrations, each in a fresh root DIR.case: whatever
# update-rc.d does, dpkg -i ends with status 0 and the package installed,
# the boot script is linked in /etc/rcS.d where it can be, postinst says in
# one line why not where not, what that line tells the administrator to do,
# done word for word, works there and is not asked again at the next
# configure, and dpkg -P purges it. Then an upgrade from 1.1.0 with PORT set
# asks nothing. Last, an upgrade from a package with the program in
# /usr/sbin, as 1.0.2 had it, leaves it in /sbin, with /usr merged into /
# (where the two are one directory) or not.
# Given ERA_SHELLS, the era-shells tar.gz, the table of registrations alone
# runs, once with each of its shells as the root's /bin/sh.
set -eu
deb=$1
depends=$3
era_shells=${4:-}
fail=0

if [ "$(id -u)" != 0 ]; then
	echo "quimbel: skipped: not root: dpkg runs the maintainer scripts chrooted into the root"
	exit 77
fi

# fresh_root DIR UPDATE_RC_D RCS_D [merged]: DIR made an empty root for dpkg with
# what the maintainer scripts and the administrator following their advice
# use, and no more: /bin/sh ($shell: busybox, or an era shell), busybox as
# /bin/busybox for the stand-ins below and as the few programs named below,
# in the Debian system's places (busybox 0.60's ash has no echo or test
# builtin), /dev/null, and
#   UPDATE_RC_D real:   this machine's own update-rc.d, a perl script, with
#                       perl-base's perl, its libraries and its modules
#   UPDATE_RC_D none:   no update-rc.d
#   UPDATE_RC_D other:  the stand-in of that name, made by standin()
#   RCS_D yes or no:    /etc/rcS.d there, or /etc/rc.boot as before Debian 2.0
#   merged:             /bin and /sbin links to usr/bin and usr/sbin
# It becomes the root that the functions below work in.
fresh_root() {
	root=$1
	rm -rf "$root"
	admin=$root/var/lib/dpkg
	mkdir -p "$admin/info" "$admin/updates" "$admin/triggers" "$root/dev" "$root/etc/init.d"
	if [ "${4:-}" = merged ]; then
		mkdir -p "$root/usr/bin" "$root/usr/sbin"
		ln -s usr/bin "$root/bin"
		ln -s usr/sbin "$root/sbin"
	else
		mkdir "$root/bin"
	fi
	: >"$admin/status"
	: >"$admin/available"
	if [ "$3" = yes ]; then
		mkdir "$root/etc/rcS.d"
	else
		mkdir "$root/etc/rc.boot"
	fi
	cp "$shell" "$root/bin/sh"
	cp "$(command -v busybox)" "$root/bin/busybox"
	mkdir -p "$root/usr/bin"
	for tool in /bin/chmod /bin/dd /bin/echo /bin/ln /bin/ls /bin/rm /usr/bin/[; do
		ln -s /bin/busybox "$root$tool"
	done
	# Debian's own run-parts, which runs a file by its #! line alone
	# (busybox's has the C library's execvp run one without it by sh).
	plant_program "$run_parts"
	mknod -m 666 "$root/dev/null" c 1 3
	case $2 in
	real)
		plant /usr/sbin/update-rc.d
		plant_program /usr/bin/perl
		perl_base=$(dirname "$(perl -e 'use strict; print $INC{"strict.pm"}')")
		mkdir -p "$root$(dirname "$perl_base")"
		cp -R "$perl_base" "$root$perl_base"
		;;
	none) ;;
	*)
		mkdir -p "$root/usr/sbin"
		standin "$2" >"$root/usr/sbin/update-rc.d"
		chmod 755 "$root/usr/sbin/update-rc.d"
		;;
	esac
	# No log outside the root, every file unpacked whatever the machine's
	# dpkg.cfg.d leaves out (Docker's images drop /usr/share/man): the last
	# matching filter wins, and the command line comes after the files; and
	# a changed conffile asked about, as every dpkg does by default, whatever
	# it forces (a package may force confold there).
	dpkg="dpkg --no-debsig --root=$root --force-architecture --log=$root/dpkg.log --path-include=*"
	dpkg="$dpkg --refuse-confold --refuse-confdef --refuse-confnew"
}
plant() {
	mkdir -p "$root$(dirname "$1")"
	cp -L "$1" "$root$1"
}
plant_program() {
	plant "$1"
	for library in $(ldd "$1" | sed -n 's|^[^/]*\(/[^ ]*\) (0x.*|\1|p'); do
		plant "$library"
	done
}
# standin NAME: an update-rc.d of the past, or of today where it fails, as
# far as the package meets it: the words and status it gives each call
# (with echo, as bash 2.01 as /bin/sh has no printf).
standin() {
	echo '#!/bin/sh'
	case $1 in
	dpkg-1.4.0)
		# Its shell script, as far as the package meets it: the one
		# function that no bash from 2.0 on nor any ash reads, for the }
		# after exit with no ; before it (dpkg 1.4.0.8 mends it).
		cat <<-'EOF'
			set -e
			cd /etc
			usage () { echo >&2 "update-rc.d: error: $1."; exit 1 }
			[ $# -ge 2 ] || usage "too few arguments"
			busybox ln -s ../init.d/quimbel /etc/rcS.d/S15quimbel
		EOF
		;;
	dpkg-1.6)
		# dpkg 1.4.1 to 1.6's: the numbered call, where /etc/rcS.d is.
		cat <<-'EOF'
			case "$*" in
			"quimbel start 15 S .")
				if [ ! -d /etc/rcS.d ]; then
					echo "update-rc.d: /etc/rcS.d: no such directory" >&2
					exit 1
				fi
				echo " Adding system startup for /etc/init.d/quimbel ..."
				busybox ln -s ../init.d/quimbel /etc/rcS.d/S15quimbel
				;;
			"quimbel remove") busybox rm -f /etc/rc?.d/[SK][0-9][0-9]quimbel ;;
			*)
				{
					echo "usage: update-rc.d [-n] [-f] <basename> remove"
					echo "       update-rc.d [-n] <basename> defaults [NN | sNN kNN]"
					echo "       update-rc.d [-n] <basename> start|stop NN runlvl runlvl .  ..."
				} >&2
				exit 1
				;;
			esac
		EOF
		;;
	silent)
		# One that fails without a word.
		echo 'exit 1'
		;;
	backslash)
		# One whose complaint holds backslashes, which dash's echo reads.
		cat <<-'EOF'
			busybox printf '%s\n' 'update-rc.d: error: header at \c\n read' >&2
			exit 1
		EOF
		;;
	insserv-refuses)
		# Today's, where insserv refuses the boot scripts' order.
		cat <<-'EOF'
			if [ "$1" = --help ]; then
				{
					echo "usage: update-rc.d [-f] <basename> remove"
					echo "       update-rc.d [-f] <basename> defaults"
					echo "       update-rc.d [-f] <basename> defaults-disabled"
					echo "       update-rc.d <basename> disable|enable [S|2|3|4|5]"
				} >&2
				exit 1
			fi
			echo "insserv: exiting now!" >&2
			echo "update-rc.d: error: insserv rejected the script header" >&2
			exit 1
		EOF
		;;
	esac
}
# The boot script's links in runlevel S, as `ls` shows them.
links() {
	(cd "$root/etc/rcS.d" && for link in *quimbel*; do
		if [ -L "$link" ]; then
			echo "$link -> $(readlink "$link")"
		fi
	done)
}
# The boot script, where dpkg left it, run as the boot runs it, without the
# right to reach a port in case the program is there after all.
boot_script() {
	setpriv --bounding-set=-sys_rawio --inh-caps=-sys_rawio -- \
		chroot "$root" /bin/sh /etc/init.d/quimbel start
}
# dpkg_or_stop LOG ARGS...: dpkg with ARGS, its words in LOG; where it
# fails, the test can go no further.
dpkg_or_stop() {
	log=$1
	shift
	if ! $dpkg "$@" >"$log" 2>&1; then
		echo "dpkg $* failed:"
		cat "$log"
		exit 1
	fi
}
# dpkg's status of quimbel, as dpkg-query abbreviates it.
package_status() {
	dpkg-query --admindir="$admin" -W -f='${db:Status-Abbrev}' quimbel 2>/dev/null || true
}
# The maintainer scripts, chrooted, look along the caller's PATH too: the
# root's own directories come after it.
PATH=$PATH:/usr/sbin:/usr/bin:/sbin:/bin
export PATH

# dpkg_i DEB: dpkg -i DEB, with no terminal to ask at, as the table's step:
# whatever postinst says, it must end with status 0 and the package
# installed. Its quimbel: lines in $said.
dpkg_i() {
	$dpkg --force-depends -i "$1" </dev/null >"$root/install.log" 2>&1 && code=0 || code=$?
	said=$(grep '^quimbel: ' "$root/install.log" || true)
	status=$(package_status)
	if [ "$code" != 0 ] || [ "$status" != "ii " ]; then
		echo "$case: dpkg -i ${1##*/} ended with status $code and quimbel '$status' (want 0 and 'ii '):"
		cat "$root/install.log"
		fail=1
	fi
}
# in_root COMMAND: COMMAND as the administrator types it, run by the root's
# /bin/sh, without the right to reach a port.
in_root() {
	setpriv --bounding-set=-sys_rawio --inh-caps=-sys_rawio -- chroot "$root" /bin/sh -c "$1"
}
# follow: each of postinst's lines in $said done as it says, its command
# word for word where it gives one. A command that fails is the case's
# failure: what it advised was done already, or does not work. A script
# brought back is followed by dpkg -i again, and its words in turn.
follow() {
	while [ -n "$said" ]; do
		again=no
		while IFS= read -r line; do
			command=
			case $line in
			*"to run it at boot: "*) command=${line##*to run it at boot: } ;;
			*"run it from /etc/rc.boot: "*) command=${line##*run it from /etc/rc.boot: } ;;
			*"replace that line with: "*)
				sed -i "s|^/etc/init.d/quimbel start\$|${line##*replace that line with: }|" "$root/etc/rc.boot/quimbel"
				;;
			*"comes back by cd / && "*)
				(cd "$root" && dpkg-deb --fsys-tarfile "$deb" | tar -xf - ./etc/init.d/quimbel)
				again=yes
				;;
			*)
				echo "$case: no way to follow postinst's '$line'"
				fail=1
				;;
			esac
			if [ -n "$command" ] && ! done_said=$(in_root "$command" 2>&1); then
				echo "$case: postinst's $command failed: $done_said"
				fail=1
			fi
		done <<EOF
$said
EOF
		[ $again = yes ] || return 0
		dpkg_i "$deb"
	done
}
# rc_boot WHEN: /etc/rc.boot run by run-parts, as Debian's boot runs it
# (run-parts runs a file by its #! line), must say nothing.
rc_boot() {
	said=$(setpriv --bounding-set=-sys_rawio --inh-caps=-sys_rawio -- \
		chroot "$root" "$run_parts" /etc/rc.boot 2>&1) && code=0 || code=$?
	if [ "$code" != 0 ] || [ -n "$said" ]; then
		echo "$case: run-parts /etc/rc.boot, $1: status $code, output '$said' (want 0 and none)"
		fail=1
	fi
}

# 1.0.2's package, as far as these tests meet it: this one with its version,
# and in the i386 package with the program in /usr/sbin.
old=$2.old
rm -rf "$old"
dpkg-deb -R "$deb" "$old"
if [ -f "$old/sbin/quimbel" ]; then
	mkdir -p "$old/usr/sbin"
	mv "$old/sbin/quimbel" "$old/usr/sbin/quimbel"
	rmdir "$old/sbin"
	sed -i 's| sbin/quimbel$| usr/sbin/quimbel|' "$old/DEBIAN/md5sums"
fi
sed -i 's|^Version: .*|Version: 1.0.2|' "$old/DEBIAN/control"
dpkg-deb -b "$old" "$old.deb" >/dev/null

# The registrations, each in a fresh root: update-rc.d (as fresh_root takes
# it), /etc/rcS.d there or not, the steps before the install of this
# package, the steps after it, the links wanted in /etc/rcS.d after it, and
# postinst's lines at it, a pattern. Each step's advice is followed as
# postinst says, and after a step after, postinst must say nothing more.
# Steps before: deleted: installed, then the administrator deleted
# /etc/init.d/quimbel, which dpkg keeps deleted on the reinstall or
# upgrade; 1.0.2: the package as 1.0.2 (above) installed first, its advice
# followed; kernfs-NN:
# insserv has numbered mountkernfs.sh NN; rc-boot-1.0.2: the
# /etc/rc.boot/quimbel 1.0.2 advised, unguarded (with the #! line run-parts
# needs). Steps after: reinstall; restored: /etc/init.d/quimbel deleted,
# the package installed again, the script brought back as postinst says;
# lost: update-rc.d is gone before the purge. Then the boot runs the
# script, by one link in /etc/rcS.d or by /etc/rc.boot quietly, and the
# purge leaves nothing behind but where update-rc.d is lost, missing or
# failing: there the link stays, postrm names it, and its rm is done.
registrations() {
	link_instead="to run it at boot: ln -s ../init.d/quimbel /etc/rcS.d/S15quimbel"
	no_rcs_d="quimbel: no /etc/rcS.d, so the boot script is not registered; before Debian 2.0, have the boot run it from /etc/rc.boot: echo '#!/bin/sh' >/etc/rc.boot/quimbel \&\& echo 'if \[ -x /etc/init.d/quimbel \]; then /etc/init.d/quimbel start; fi' >>/etc/rc.boot/quimbel \&\& chmod 755 /etc/rc.boot/quimbel"
	unguarded="quimbel: /etc/rc.boot/quimbel runs /etc/init.d/quimbel start even where it is gone, so every boot after a purge complains; replace that line with: if \[ -x /etc/init.d/quimbel \]; then /etc/init.d/quimbel start; fi"
	while IFS='|' read -r update_rc_d rcs_d before after want_links want_said; do
		case="${shell##*/} $update_rc_d/$rcs_d/$before/$after"
		fresh_root "$work.case" "$update_rc_d" "$rcs_d"
		for step in $before; do
			case $step in
			deleted)
				dpkg_i "$deb"
				follow
				rm "$root/etc/init.d/quimbel"
				;;
			1.0.2)
				dpkg_i "$old.deb"
				follow
				;;
			kernfs-*)
				: >"$root/etc/init.d/mountkernfs.sh"
				ln -s ../init.d/mountkernfs.sh "$root/etc/rcS.d/S${step#kernfs-}mountkernfs.sh"
				;;
			rc-boot-1.0.2)
				mkdir -p "$root/etc/rc.boot"
				printf '#!/bin/sh\n/etc/init.d/quimbel start\n' >"$root/etc/rc.boot/quimbel"
				chmod 755 "$root/etc/rc.boot/quimbel"
				;;
			esac
		done
		dpkg_i "$deb"
		# shellcheck disable=SC2254 # the table's line is a pattern
		case $said in
		$want_said) ;;
		*)
			printf '%s\n' "$case: postinst said:" "$said" "where it should say:" "$want_said" "dpkg's words:"
			cat "$root/install.log"
			fail=1
			;;
		esac
		links=
		[ ! -d "$root/etc/rcS.d" ] || links=$(links)
		if [ "$links" != "$want_links" ]; then
			echo "$case: /etc/rcS.d holds '$links' (want '$want_links')"
			fail=1
		fi
		follow
		for step in $after; do
			case $step in
			-) continue ;;
			reinstall) dpkg_i "$deb" ;;
			restored)
				rm "$root/etc/init.d/quimbel"
				dpkg_i "$deb"
				;;
			esac
			follow
			if [ -n "$said" ]; then
				echo "$case: once its advice was followed, $step: postinst still said: $said"
				fail=1
			fi
		done
		if [ -d "$root/etc/rcS.d" ]; then
			case $(links) in
			S[0-9][0-9]quimbel" -> ../init.d/quimbel") ;;
			*)
				echo "$case: once postinst's advice was followed, /etc/rcS.d holds '$(links)' (want one link)"
				fail=1
				;;
			esac
		fi
		[ ! -f "$root/etc/rc.boot/quimbel" ] || rc_boot installed
		# The purge: the link update-rc.d cannot remove (lost, missing or
		# failing) stays, and postrm names it.
		case " $after " in
		*" lost "*) rm "$root/usr/sbin/update-rc.d" ;;
		esac
		want_left=
		case $update_rc_d/$after in
		real/* | dpkg-1.6/reinstall | dpkg-1.6/-) ;;
		*) [ ! -d "$root/etc/rcS.d" ] || want_left=$(links) ;;
		esac
		want_said=
		[ -z "$want_left" ] ||
			want_said="quimbel: the boot script's links are still there, so remove them by hand: /etc/rcS.d/${want_left%% *}"
		$dpkg -P quimbel >"$root/purge.log" 2>&1 && code=0 || code=$?
		status=$(package_status)
		said=$(grep '^quimbel: ' "$root/purge.log" || true)
		links=
		[ ! -d "$root/etc/rcS.d" ] || links=$(links | grep -v mountkernfs || true)
		if [ "$code" != 0 ] || { [ -n "$status" ] && [ "$status" != "un " ]; } || [ "$links" != "$want_left" ] ||
			[ "$said" != "$want_said" ]; then
			echo "$case: dpkg -P ended with status $code, quimbel '$status', /etc/rcS.d holding '$links'"
			echo "(want 0, unknown, '$want_left'), postrm saying '$said' (want '$want_said'):"
			cat "$root/purge.log"
			fail=1
		fi
		if [ -n "$want_left" ] && ! done_said=$(in_root "rm ${said#*by hand: }" 2>&1); then
			echo "$case: postrm's rm ${said#*by hand: } failed: $done_said"
			fail=1
		fi
		[ ! -f "$root/etc/rc.boot/quimbel" ] || rc_boot purged
	done <<EOF
real|no|-|reinstall||$no_rcs_d
real|yes|deleted|-|S01quimbel -> ../init.d/quimbel|quimbel: /etc/init.d/quimbel is missing or not executable, so the boot script is not registered; a deleted one comes back by cd / \&\& dpkg-deb --fsys-tarfile FILE | tar -xf - ./etc/init.d/quimbel, then dpkg -i FILE again, FILE being this package's .deb
none|yes|-|reinstall||quimbel: no update-rc.d, so the boot script is not registered; $link_instead
dpkg-1.4.0|yes|-|reinstall||quimbel: update-rc.d quimbel start 15 S . failed (status 2: *[Ss]yntax error*), so the boot script is not registered; $link_instead
dpkg-1.4.0|yes|1.0.2|restored|S15quimbel -> ../init.d/quimbel|
dpkg-1.6|yes|-|reinstall|S15quimbel -> ../init.d/quimbel|
dpkg-1.6|yes|-|lost|S15quimbel -> ../init.d/quimbel|
dpkg-1.6|yes|rc-boot-1.0.2|-|S15quimbel -> ../init.d/quimbel|$unguarded
dpkg-1.6|no|-|reinstall||$no_rcs_d
dpkg-1.6|no|1.0.2 rc-boot-1.0.2|reinstall||$unguarded
silent|yes|-|reinstall||quimbel: update-rc.d quimbel start 15 S . failed (status 1), so the boot script is not registered; $link_instead
backslash|yes|-|-||quimbel: update-rc.d quimbel start 15 S . failed (status 1: update-rc.d: error: header at ), so the boot script is not registered; $link_instead
insserv-refuses|yes|-|reinstall||quimbel: update-rc.d quimbel defaults failed (status 1: update-rc.d: error: insserv rejected the script header), so the boot script is not registered; to run it at boot: ln -s ../init.d/quimbel /etc/rcS.d/S01quimbel
insserv-refuses|yes|kernfs-03|reinstall||quimbel: update-rc.d quimbel defaults failed (status 1: update-rc.d: error: insserv rejected the script header), so the boot script is not registered; to run it at boot: ln -s ../init.d/quimbel /etc/rcS.d/S03quimbel
EOF
}

work=$2
shell=$(command -v busybox)
run_parts=$(command -v run-parts)
if [ -n "$era_shells" ]; then
	mkdir -p "$work.era-shells"
	tar -xzf "$era_shells" -C "$work.era-shells"
	for shell in "$work.era-shells"/*; do
		registrations
	done
	exit $fail
fi

fresh_root "$2" real yes
if [ "$depends" = none ]; then
	dpkg_or_stop "$root/install.log" -i "$deb"
	if grep -i "depend" "$root/install.log"; then
		echo "dpkg spoke of a dependency"
		fail=1
	fi
else
	if $dpkg -i "$deb" >"$root/refused.log" 2>&1 || ! grep -q "depends on $depends" "$root/refused.log"; then
		echo "dpkg -i did not refuse the package for want of $depends:"
		cat "$root/refused.log"
		fail=1
	fi
	dpkg_or_stop "$root/install.log" --force-depends -i "$deb"
fi

status=$(package_status)
if [ "$status" != "ii " ]; then
	echo "dpkg-query shows quimbel as '$status' (want 'ii ': installed)"
	fail=1
fi
if grep -E '^(quimbel|update-rc.d|insserv): ' "$root/install.log"; then
	echo "postinst, update-rc.d or insserv spoke where the boot script was registered"
	fail=1
fi
# Every file dist/downloads.list gives the package, executable where its
# mode says so.
architecture=$(dpkg-deb -f "$deb" Architecture)
awk -v arch="deb-$architecture" '$1 == "deb" || $1 == arch { print $2, $3 }' \
	"$(dirname "$0")/../../dist/downloads.list" >"$root/listed"
[ -s "$root/listed" ] || { echo "dist/downloads.list gives the package no file"; fail=1; }
# The program: /sbin/quimbel in the i386 package, /usr/sbin/quimbel in the
# amd64 one.
program=$(awk '$2 ~ /sbin\/quimbel$/ { print substr($2, 2) }' "$root/listed")
while read -r mode path; do
	path=${path#.}
	if [ ! -f "$root$path" ]; then
		echo "no $path in the root"
		fail=1
	fi
	if ! dpkg-query --admindir="$admin" -S "$path" >/dev/null 2>&1; then
		echo "dpkg does not know $path as quimbel's"
		fail=1
	fi
	case $mode in
	-rwx*)
		if [ ! -x "$root$path" ]; then
			echo "$path is not executable"
			fail=1
		fi
		;;
	esac
done <"$root/listed"
"$(dirname "$0")/man_pages.sh" "$root/usr/share/man" .gz || fail=1

# Registered by update-rc.d in runlevel S, with both conffiles known as such.
registered=$(links)
case $registered in
S[0-9][0-9]quimbel" -> ../init.d/quimbel") ;;
*)
	echo "the boot script is not registered in runlevel S alone: /etc/rcS.d holds '$registered'"
	ls -l "$root"/etc/rc?.d
	fail=1
	;;
esac
conffiles=$(dpkg-query --admindir="$admin" -W -f='${Conffiles}' quimbel | awk '{print $1}' | sort | tr '\n' ' ')
if [ "$conffiles" != "/etc/default/quimbel /etc/init.d/quimbel " ]; then
	echo "dpkg knows the conffiles '$conffiles' (want /etc/default/quimbel and /etc/init.d/quimbel)"
	fail=1
fi
if [ ! -x "$root/etc/init.d/quimbel" ] || ! grep -qx 'PORT=' "$root/etc/default/quimbel"; then
	echo "/etc/init.d/quimbel is not executable, or /etc/default/quimbel does not hold PORT= as shipped"
	fail=1
fi

# The program gone while dpkg has the package installed: the boot script
# says so, in one line.
mv "$root$program" "$root/quimbel.away"
said=$(boot_script 2>&1) && code=0 || code=$?
want="quimbel: no /sbin/quimbel nor /usr/sbin/quimbel to run; no port was touched"
if [ "$code" != 0 ] || [ "$said" != "$want" ]; then
	echo "the boot script with the package installed and $program gone: status $code, output '$said'"
	echo "(want 0 and '$want')"
	fail=1
fi
mv "$root/quimbel.away" "$root$program"

# Removed, not purged: the conffiles and the registration stay, and the
# boot script does nothing, even with a port set, since the program is gone.
dpkg_or_stop "$root/remove.log" -r quimbel
status=$(package_status)
if [ "$status" != "rc " ] || [ -e "$root$program" ]; then
	echo "after dpkg -r, quimbel is '$status' (want 'rc ': its conffiles left), or $program is still there"
	fail=1
fi
for path in /etc/default/quimbel /etc/init.d/quimbel; do
	[ -f "$root$path" ] || { echo "dpkg -r removed the conffile $path"; fail=1; }
done
[ "$(links)" = "$registered" ] || { echo "dpkg -r changed the registration: '$(links)'"; fail=1; }
echo PORT=378 >"$root/etc/default/quimbel"
said=$(boot_script 2>&1) && code=0 || code=$?
if [ "$code" != 0 ] || [ -n "$said" ]; then
	echo "the boot script left by dpkg -r, with PORT=378: status $code, output '$said' (want 0 and none)"
	fail=1
fi

# Purged: the conffiles go, and so does the registration.
dpkg_or_stop "$root/purge.log" -P quimbel
status=$(package_status)
if [ -n "$status" ] && [ "$status" != "un " ]; then
	echo "after dpkg -P, quimbel is '$status' (want it unknown to dpkg)"
	fail=1
fi
for path in /etc/default/quimbel /etc/init.d/quimbel; do
	[ ! -e "$root$path" ] || { echo "dpkg -P left $path"; fail=1; }
done
[ -z "$(links)" ] || { echo "dpkg -P left the registration: $(links)"; fail=1; }
registrations

# An upgrade from 1.1.0 with PORT set, with no terminal: dpkg asks whether
# to keep a conffile the administrator changed where the package brings
# other bytes than those it replaces, and dpkg 1.4.1 then stops at "EOF on
# stdin at conffile prompt", leaving the package unpacked. So
# /etc/default/quimbel stays as 1.1.0 shipped it, changed only where a
# setting needs it, with a changelog line saying users will be asked.
case=1.1.0
v110=$work.1.1.0
rm -rf "$v110"
dpkg-deb -R "$deb" "$v110"
cat >"$v110/etc/default/quimbel" <<'EOF'
# The port /etc/init.d/quimbel sets at boot, with /sbin/quimbel, before
# the kernel modules of /etc/modules load: 278 or 378; empty, nothing is done.
# The parallel port driver finds the port only where it is when it loads.
PORT=
EOF
sed -i 's|^Version: .*|Version: 1.1.0|' "$v110/DEBIAN/control"
sed -i "s|^[0-9a-f]*  etc/default/quimbel\$|$(md5sum <"$v110/etc/default/quimbel" | cut -d' ' -f1)  etc/default/quimbel|" \
	"$v110/DEBIAN/md5sums"
dpkg-deb -b "$v110" "$v110.deb" >/dev/null
fresh_root "$v110.root" real yes
dpkg_i "$v110.deb"
echo PORT=378 >"$root/etc/default/quimbel"
dpkg_i "$deb"
if grep -i conffile "$root/install.log" || [ "$(cat "$root/etc/default/quimbel")" != PORT=378 ]; then
	echo "the upgrade from 1.1.0 with PORT=378 set asked about /etc/default/quimbel, or changed it: packaging/default is not 1.1.0's"
	echo "(so every administrator who set PORT is asked; change it only where a setting needs it, with a changelog line saying so)"
	fail=1
fi

# The i386 package: an upgrade from the program in /usr/sbin (1.0.2's
# package, the program moved back there) to this package, with /usr merged
# into / or not: the program is in /sbin after, and where /sbin is
# /usr/sbin, dpkg does not take the file it unpacked for the old one it
# removes.
[ "$program" = /sbin/quimbel ] || exit $fail
for layout in merged split; do
	fresh_root "$2.$layout" real yes "$layout"
	dpkg_or_stop "$root/old.log" --force-depends -i "$old.deb"
	dpkg_or_stop "$root/upgrade.log" --force-depends -i "$deb"
	if [ ! -x "$root/sbin/quimbel" ] || ! cmp -s "$root/sbin/quimbel" "$old/usr/sbin/quimbel" ||
		! dpkg-query --admindir="$admin" -S /sbin/quimbel 2>/dev/null | grep -qx 'quimbel\(:i386\)\?: /sbin/quimbel'; then
		echo "$layout /usr: after the upgrade from the program in /usr/sbin, /sbin/quimbel is not the package's:"
		ls -l "$root/sbin/" "$root/usr/sbin/"
		fail=1
	fi
	if [ $layout = split ] && [ -e "$root/usr/sbin/quimbel" ]; then
		echo "split /usr: the upgrade left /usr/sbin/quimbel"
		fail=1
	fi
done
exit $fail
