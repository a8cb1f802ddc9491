#!/usr/bin/env bash
# Builds every libFuzzer target with clang and runs each against its seed corpus.
#   scripts/fuzz.sh [SECONDS] [TARGET...]   SECONDS per target (default 60); all targets when none named
# Environment: FUZZ_DIR (build dir, default build-fuzz-rel), JOBS (build jobs, default 2),
# FUZZ_WORK (scratch corpora and logs, default /tmp/orvane-fuzz).
# The committed corpus tests/fuzz/corpus/<name>/ (target fuzz_<name>) holds only seeds and crash
# regressions; inputs the fuzzer finds go to FUZZ_WORK/<name>/ so the repository stays small.
# A crash leaves crash-*/timeout-*/oom-* in FUZZ_WORK/<name>/artifacts/ and makes the script fail;
# copy it into the committed corpus once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
dir=${FUZZ_DIR:-build-fuzz-rel}
jobs=${JOBS:-2}
work=${FUZZ_WORK:-/tmp/orvane-fuzz}
# The targets are built with recoverable UBSan checks; make a report end the run as a crash.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

mapfile -t all < <(sed -n 's/^orvane_fuzz_target(\(fuzz_[a-z_]*\).*/\1/p' tests/fuzz/CMakeLists.txt)
targets=()
if [ $# -gt 0 ]; then
    for t in "$@"; do targets+=("fuzz_${t#fuzz_}"); done
else
    targets=("${all[@]}")
fi

CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_FUZZ=ON \
    -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF >/dev/null
cmake --build "$dir" -j"$jobs" --target "${targets[@]}"

summary=()
status=0
for target in "${targets[@]}"; do
    name=${target#fuzz_}
    seeds=tests/fuzz/corpus/$name
    scratch=$work/$name
    mkdir -p "$scratch/corpus" "$scratch/artifacts"
    log=$scratch/last.log
    dirs=("$scratch/corpus")
    [ -d "$seeds" ] && dirs+=("$seeds")
    echo "== $target: ${seconds}s, corpus ${dirs[*]}"
    started=$SECONDS
    set +e
    "$dir/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$scratch/artifacts/" "${dirs[@]}" >"$log" 2>&1
    rc=$?
    set -e
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    took=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\2/p' "$log" | tail -1)
    # A crash ends the run without libFuzzer's "Done" line: count the wall time instead.
    line="$target: rc=$rc runs=${runs:-?} seconds=${took:-$((SECONDS - started))}"
    echo "$line" | tee -a "$work/history.log"
    summary+=("$line")
    if [ $rc -ne 0 ]; then
        status=1
        tail -40 "$log"
    fi
done
printf '%s\n' "${summary[@]}"
exit $status
