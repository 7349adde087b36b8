#!/bin/sh
# Runs the fuzz target for a bounded time, starting from the seed corpus, and
# fails on any finding. New inputs it finds are kept in the work directory.
# Usage: run.sh fuzzer source-dir work-dir seconds [extra libFuzzer options]
set -eu
fuzzer=$1
source=$2
work=$3
seconds=$4
shift 4

mkdir -p "$work/corpus" "$work/findings"
status=0
"$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
	-dict="$source/quimbel.dict" -artifact_prefix="$work/findings/" "$@" \
	"$work/corpus" "$source/seeds" >"$work/log" 2>&1 || status=$?

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
if [ -z "$runs" ]; then
	# -fork=N gives no final statistics, only its progress lines "#RUNS: ...".
	runs=$(sed -n 's/^#\([0-9]*\): .*/\1/p' "$work/log" | tail -n 1)
fi
echo "fuzz_front: ${runs:-no} executions in $seconds s, exit status $status" | tee "$work/summary"
if [ "$status" != 0 ] || [ -z "$runs" ]; then
	tail -n 40 "$work/log"
	ls "$work/findings"
	exit 1
fi
