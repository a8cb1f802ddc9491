#!/usr/bin/env bash
# Every check beyond ./test.sh, one after the other, then a table of what each gave:
#   scripts/check-all.sh [MINUTES]   MINUTES (default 1, may be a fraction) per fuzz target
# Runs scripts/sanitize.sh asan (the whole suite), scripts/sanitize.sh tsan (the tests that start
# threads) and scripts/fuzz.sh for every fuzz target. Environment: JOBS, TARGETS (as sanitize.sh),
# CTEST_ARGS (passed to both sanitizer runs, e.g. "-R ^FolderWalk" for a short run), FUZZ_TARGETS
# (space-separated names, default all), CHECK_WORK (logs, default /tmp/orvane-check).
# Exit status 0 when every step passed.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2

minutes=${1:-1}
seconds=$(awk -v m="$minutes" 'BEGIN { s = int(m * 60 + 0.5); print (s < 1 ? 1 : s) }')
work=${CHECK_WORK:-/tmp/orvane-check}
mkdir -p "$work"
read -r -a ctest_args <<<"${CTEST_ARGS:-}"
read -r -a fuzz_targets <<<"${FUZZ_TARGETS:-}"

rows=()
status=0
# step NAME COMMAND...: runs it with its output in CHECK_WORK/NAME.log and keeps a row for the table.
step() {
    local name=$1
    shift
    local started=$SECONDS
    echo "== $name: $*"
    "$@" >"$work/$name.log" 2>&1
    local rc=$?
    local detail
    detail=$(grep -E '^[0-9]+% tests passed' "$work/$name.log" | tail -1)
    [[ $rc -ne 0 ]] && status=1
    rows+=("| $name | $([[ $rc -eq 0 ]] && echo passed || echo "FAILED (rc $rc)") | $((SECONDS - started)) s | ${detail:-see $work/$name.log} |")
}

step asan scripts/sanitize.sh asan "${ctest_args[@]}"
step tsan scripts/sanitize.sh tsan "${ctest_args[@]}"
step fuzz scripts/fuzz.sh "$seconds" "${fuzz_targets[@]}"
# One row per fuzz target, from fuzz.sh's summary lines ("fuzz_x: rc=0 runs=N seconds=S").
while read -r target rc runs took; do
    rows+=("| ${target%:} | $([[ ${rc#rc=} == 0 ]] && echo passed || echo "FAILED (${rc})") | ${took#seconds=} s | ${runs#runs=} inputs |")
done < <(grep -E '^fuzz_[a-z_]+: rc=' "$work/fuzz.log" | awk '!seen[$0]++') # fuzz.sh prints each twice

echo
echo "| check | result | time | detail |"
echo "|---|---|---|---|"
printf '%s\n' "${rows[@]}"
exit $status
