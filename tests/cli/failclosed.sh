# orvane-cli scan fails closed: unusable input ends the run with exit 2 and a
# message naming the file and the reason, and -o keeps its old bytes whatever
# happens (bad input, set-up questions nobody answers, interruption).
source "$(dirname "$0")/testlib.bash"
W="$TEST_TMP/work"
mkdir -p "$W/src" "$W/dir.otk" "$W/tmp"
cd "$W"
export TMPDIR="$W/tmp"
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$ORVANE_CLI" filetypes import-defaults || fail "filetypes import-defaults"
"$ORVANE_CLI" tokenset new y2k.otk || fail "tokenset new"
"$ORVANE_CLI" tokenset add y2k.otk --name Year --expr '19^d^d' || fail "tokenset add"
printf 'int y = 1998;\n' > src/a.c
printf 'not a TokenSet\n' > corrupt.otk
cp y2k.otk gone.otk
"$ORVANE_CLI" scanset new gone.ovs --item src --tokenset gone.otk || fail "scanset new"
cp y2k.otk broken.otk
"$ORVANE_CLI" scanset new broken.ovs --item src --tokenset broken.otk || fail "scanset new"
rm gone.otk
cp corrupt.otk broken.otk
printf 'not a ScanSet\n' > corrupt.ovs

# Each case: the arguments (split at blanks), then stderr exactly. Every case
# exits 2, writes nothing to stdout and leaves out.txt as it was.
cases=(
    "scan --tokens dir.otk src -o out.txt"
    "orvane-cli: --tokens dir.otk: Is a directory"

    "scan --tokens corrupt.otk src -o out.txt"
    "orvane-cli: --tokens corrupt.otk: not a TokenSet file (end of data)"

    "scan y2k.otk -o out.txt"
    "orvane-cli: scan y2k.otk: not a ScanSet file (end of data); TokenSets are given with --tokens"

    "scan src/a.c -o out.txt"
    "orvane-cli: scan src/a.c: not a ScanSet file (end of data)"

    "scan corrupt.ovs -o out.txt"
    "orvane-cli: scan corrupt.ovs: not a ScanSet file (end of data)"

    "scan --tokens y2k.otk nowhere -o out.txt"
    "orvane-cli: scan nowhere: No such file or directory"

    "scan gone.ovs -o out.txt"
    "orvane-cli: question: Can't find the TokenSet file '$W/gone.otk'.

No such file or directory - $W/gone.otk

Continue with scan anyway?
orvane-cli: no terminal to answer the question above and no --answer given: the scan does not start (--answer yes continues anyway)"

    "scan gone.ovs -o out.txt --answer no"
    "orvane-cli: question: Can't find the TokenSet file '$W/gone.otk'.

No such file or directory - $W/gone.otk

Continue with scan anyway? -> No
orvane-cli: the scan did not start: the TokenSets could not be read"

    "scan broken.ovs -o out.txt"
    "orvane-cli: question: $W/broken.otk

Failed to open this TokenSet file.

end of data -> OK
orvane-cli: the scan did not start: the TokenSets could not be read"

    "scan --tokens y2k.otk src --report ScanSetResults -o out.txt"
    "orvane-cli: --report requires -O"

    "scan --tokens y2k.otk src --report ScanSetResults -O ./out.txt -o out.txt"
    "orvane-cli: -o and -O name the same file: out.txt"

    "scan --tokens y2k.otk src --report ScanSetResults -O nowhere/r.html -o out.txt"
    "orvane-cli: -O nowhere/r.html: No such file or directory"
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
    printf 'old result\n' > out.txt
    read -ra args <<< "${cases[i]}"
    expect_error 2 "${cases[i + 1]}" -- "${args[@]}" </dev/null
    [[ $(cat out.txt) == 'old result' ]] || fail "${cases[i]}: out.txt became: $(head -c 200 out.txt)"
done
[[ -z $(ls -A "$W/tmp") && -z $(ls -A "$W" | grep -v -x -e src -e dir.otk -e tmp -e '[a-z0-9]*\.o[tv][ks]' -e out.txt) ]] ||
    fail "files left behind: $(ls -A "$W" "$W/tmp")"

# An explicit answer lets the scan go on without the missing TokenSet.
expect 0 'Totals: 0 reported results (0 Critical, 0 Warning, 0 Informational); 0 matches, 0 of them in tagged code; 1 file' -- \
    scan gone.ovs --answer yes

# Interrupted while it writes: the old output stays, no temporary file is left.
head -c 65536 /dev/zero | tr '\0' 'a' > src/long.c
# A token that retries a wildcard at every position: seconds for this line.
"$ORVANE_CLI" tokenset new slow.otk && "$ORVANE_CLI" tokenset add slow.otk --name Slow --expr '^*?x' ||
    fail "tokenset add slow"
for signal in INT TERM; do
    printf 'old result\n' > out.txt
    "$ORVANE_CLI" scan --tokens slow.otk src --format sarif -o out.txt 2>/dev/null &
    pid=$!
    sleep 0.5
    kill -s "$signal" "$pid"
    wait "$pid"
    code=$?
    [[ $code == $((128 + $(kill -l "$signal"))) ]] || fail "SIG$signal: exit $code"
    [[ $(cat out.txt) == 'old result' ]] || fail "SIG$signal: out.txt became: $(head -c 200 out.txt)"
    leftovers=$(ls -A | grep '^\.out\.txt')
    [[ -z $leftovers ]] || fail "SIG$signal left $leftovers"
done
finish
