# orvane-cli scan --report: the report file, its permissions, and no leftovers when it cannot be written.
source "$(dirname "$0")/testlib.bash"
W="$TEST_TMP/work"
mkdir -p "$W/src" "$W/tmp"
cd "$W"
export TMPDIR="$W/tmp"

"$ORVANE_CLI" filetypes import-defaults || echo "FAIL: filetypes import-defaults"
"$ORVANE_CLI" tokenset new y2k.otk || echo "FAIL: tokenset new"
"$ORVANE_CLI" tokenset add y2k.otk --name Year --expr '19^d^d' || echo "FAIL: tokenset add"
printf 'int y = 1998; /* <b> & */\n' > src/a.c
"$ORVANE_CLI" scanset new p.ovs --item src --tokenset y2k.otk || echo "FAIL: scanset new"

umask 022
"$ORVANE_CLI" scan p.ovs --report "Results Detailed" -O out.html >/dev/null || echo "FAIL: scan --report"
if [[ $(stat -c %a out.html 2>/dev/null) != 644 ]]; then
    echo "FAIL: report mode $(stat -c %a out.html 2>/dev/null), expected 644 under umask 022"
    failures=$((failures + 1))
fi
if ! grep -q '&lt;b&gt; &amp;' out.html; then
    echo "FAIL: the line text is not escaped in the report"
    failures=$((failures + 1))
fi

"$ORVANE_CLI" scan p.ovs --report "Results Detailed" -O /nonexistent/out.html >/dev/null 2>&1
code=$?
if [[ $code != 2 || -n $(ls "$W/tmp") ]]; then
    echo "FAIL: unwritable -O: exit $code, left in the temp folder: $(ls "$W/tmp")"
    failures=$((failures + 1))
fi
finish
