# Long lines and old encodings: a match far into a minified line shows a
# window around it in every output, a report of thousands of matches on one
# long line stays small, and Latin-1 lines read as Windows-1252 in reports.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/testlib.bash"
W="$TEST_TMP/work"
mkdir -p "$W/src" "$W/tmp"
cd "$W"
export TMPDIR="$W/tmp"
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$ORVANE_CLI" filetypes import-defaults || fail "filetypes import-defaults"
"$ORVANE_CLI" tokenset new y2k.otk && "$ORVANE_CLI" tokenset add y2k.otk --name Year --expr '19^d^d' ||
    fail "tokenset"
# One 215 KB line: 4,000 matches at its start, one lone match 140,000 bytes in.
"$PYTHON3" - <<'PY'
head = "".join("v%d=1998;" % (i % 10) for i in range(4000))
line = head + "z" * (140000 - len(head)) + " when = 1987; " + "z" * 75000
open("src/min.js", "w").write("var a;\n" + line + "\nvar b;\n")
open("src/old.c", "wb").write(b'char *s = "Ann\xe9e 1999";\n')
PY
"$ORVANE_CLI" scanset new p.ovs --item src --tokenset y2k.otk || fail "scanset new"

lone=$("$ORVANE_CLI" scan p.ovs | grep -F '1987')
[[ $lone == *": Critical: …z"*" when = 1987; zz"*"z… [Year]" ]] || fail "text output: ${lone:0:200}"
(( ${#lone} < 600 )) || fail "text output line of ${#lone} bytes"
"$ORVANE_CLI" scan p.ovs --format json | "$PYTHON3" -c '
import json, sys
texts = [r["lineText"] for f in json.load(sys.stdin)["files"] for r in f["results"] if r["lineText"]]
lone = [t for t in texts if "1987" in t]
assert len(lone) == 1 and lone[0].startswith("…") and lone[0].endswith("…") and len(lone[0]) < 400, lone
assert max(len(t) for t in texts) < 400, max(len(t) for t in texts)
assert "char *s = \"Année 1999\";" in texts, texts[-1]
' || fail "JSON line texts"

"$ORVANE_CLI" scan p.ovs --report ScanSetResultsWithCode -O code.html >/dev/null || fail "Results with Code"
size=$(stat -c %s code.html)
# About 1.3 KB per match; the whole 215 KB line per match would be 860 MB.
(( size < 8000000 )) || fail "the Results with Code report has $size bytes"
grep -q '<u><strong>1987</strong></u>; zz' code.html || fail "the lone match is not in its extract"
grep -q 'Année 1999' code.html || fail "the Latin-1 line is not read as Windows-1252 in the report"
grep -q $'\xe9' code.html && fail "a raw Latin-1 byte in the report"
finish
