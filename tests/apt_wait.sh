#!/bin/sh
# apt_wait.sh SOURCE WORK: scripts/apt-wait against an apt-get of the
# test's own that finds the lock held for its first N calls, as another
# package manager holds it: each case's status, how often apt-get ran, and
# the one line that says it waits.
#   N   limit  status  calls  waits  (apt-get's status once the lock is free)
set -eu
source=$1
work=$2
rm -rf "$work"
mkdir -p "$work/bin"
cat >"$work/bin/apt-get" <<'FAKE'
#!/bin/sh
calls=$(cat "$APT_CALLS")
echo $((calls + 1)) >"$APT_CALLS"
if [ "$calls" -lt "$APT_LOCKED" ]; then
	echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
	echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
	exit 100
fi
echo "E: $APT_LAST" >&2
exit "$APT_STATUS"
FAKE
chmod +x "$work/bin/apt-get"
fail=0
while read -r locked limit free status calls waits; do
	echo 0 >"$work/calls"
	got=0
	APT_CALLS=$work/calls APT_LOCKED=$locked APT_STATUS=$free APT_LAST="status $free" QUIMBEL_APT_WAIT=$limit \
		PATH="$work/bin:$PATH" timeout 30 "$source/scripts/apt-wait" apt-get install -y quimbel \
		>"$work/out" 2>"$work/err" || got=$?
	said=$(grep -c '^scripts/check: waiting up to [0-9]* s for the package manager.s lock: /var/lib/dpkg/lock-frontend' \
		"$work/err" || true)
	if [ "$got" != "$status" ] || [ "$(cat "$work/calls")" != "$calls" ] || [ "$said" != "$waits" ]; then
		echo "lock held for $locked calls, limit $limit s: status $got, $(cat "$work/calls") calls, $said waiting lines" \
			"(want $status, $calls, $waits):"
		cat "$work/err"
		fail=1
	fi
done <<'CASES'
0 300 0   0   1 0
2 300 0   0   3 1
2 300 100 100 3 1
0 300 100 100 1 0
0 300 1   1   1 0
99 2  0   100 3 1
CASES
# Given up, apt-get's own words are shown.
grep -q '^E: Could not get lock' "$work/err" || { echo "apt-get's words are not shown when it gives up"; fail=1; }
exit $fail
