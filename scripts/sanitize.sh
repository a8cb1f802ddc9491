#!/usr/bin/env bash
# Sanitizer builds with clang that run the tests.
#   scripts/sanitize.sh [asan] [CTEST ARGS...]  AddressSanitizer + UBSan into build-asan, the whole test suite
#   scripts/sanitize.sh tsan [CTEST ARGS...]    ThreadSanitizer into build-tsan: every test program is built,
#                                               and the tests that run a second thread (UI dispatch, scan
#                                               engine workers, folder walks, file change watcher, the scan
#                                               fault tests) are selected by name
# Both build every test program (the GUI tests, label gui, included; they run offscreen).
# Environment: JOBS (default 2) limits build and test parallelism; TARGETS (space-separated) builds only
# those targets, for a partial run together with a ctest -R selection.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=asan
if [ $# -gt 0 ] && { [ "$1" = asan ] || [ "$1" = tsan ]; }; then
    mode=$1
    shift
fi
jobs=${JOBS:-2}

case $mode in
asan)
    dir=build-asan
    flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    targets=${TARGETS:-}
    ;;
tsan)
    dir=build-tsan
    flags="-fsanitize=thread -fno-omit-frame-pointer"
    export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
    targets=${TARGETS:-}
    ;;
esac

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_BENCH=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$flags" -DCMAKE_MODULE_LINKER_FLAGS="$flags" >/dev/null
if [ -n "$targets" ]; then
    # shellcheck disable=SC2086
    cmake --build "$dir" -j"$jobs" --target $targets
else
    cmake --build "$dir" -j"$jobs"
fi

if [ "$mode" = asan ]; then
    ctest --test-dir "$dir" -j"$jobs" --output-on-failure --no-tests=error "$@"
else
    # Tests that start threads: UiDispatch, every suite or test with Thread in its name (the scan engine,
    # its worker pool, the folder walk of scan items, the scan fault tests, per-thread error info),
    # FileChangeWatcher*, and the application test that pauses and resumes the watcher.
    ctest --test-dir "$dir" -j"$jobs" --output-on-failure --no-tests=error \
        -R '^UiDispatch\.|Thread|FileChangeWatcher|Watcher$' "$@"
fi
