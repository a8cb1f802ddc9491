# Helpers for orvane-cli integration scripts: source it, call expect/expect_error, then finish.
set -u
ORVANE_CLI=${1:?usage: $0 PATH-TO-orvane-cli}
TEST_TMP=$(mktemp -d)
export ORVANE_REGISTRY_DIR="$TEST_TMP/registry"
mkdir -p "$ORVANE_REGISTRY_DIR"
trap 'rm -rf "$TEST_TMP"' EXIT
failures=0
# Debian's interpreter, which has the python3-* packages scripts/deps.sh installs.
PYTHON3=$([[ -x /usr/bin/python3 ]] && echo /usr/bin/python3 || echo python3)

# expect STATUS STDOUT -- ARGS...: runs orvane-cli ARGS, compares exit status and stdout exactly.
expect() {
    local status=$1 expected=$2
    shift 3
    local actual code
    actual=$("$ORVANE_CLI" "$@" 2>"$TEST_TMP/stderr")
    code=$?
    if [[ $code != "$status" || "$actual" != "$expected" ]]; then
        printf 'FAIL: orvane-cli'; printf ' %q' "$@"; echo
        printf '  exit %s (expected %s)\n  stdout: %q\n  expected: %q\n  stderr: %s\n' \
            "$code" "$status" "$actual" "$expected" "$(cat "$TEST_TMP/stderr")"
        failures=$((failures + 1))
    fi
}

# expect_error STATUS STDERR -- ARGS...: as expect, but compares stderr and wants empty stdout.
expect_error() {
    local status=$1 expected=$2
    shift 3
    local actual code
    actual=$("$ORVANE_CLI" "$@" 2>&1 >"$TEST_TMP/stdout")
    code=$?
    if [[ $code != "$status" || "$actual" != "$expected" || -s "$TEST_TMP/stdout" ]]; then
        printf 'FAIL: orvane-cli'; printf ' %q' "$@"; echo
        printf '  exit %s (expected %s)\n  stderr: %q\n  expected: %q\n' "$code" "$status" "$actual" "$expected"
        failures=$((failures + 1))
    fi
}

finish() {
    if ((failures > 0)); then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "all checks passed"
}
