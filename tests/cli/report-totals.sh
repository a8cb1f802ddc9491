# The counts that the summary and list reports show agree with the scan's JSON
# output, on a tree with sub-folders, tag blocks, an unscannable file and a
# file of an unknown type.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/testlib.bash"
W="$TEST_TMP/work"
T="$W/tree"
mkdir -p "$T/app/old" "$T/web" "$W/tmp"
cd "$W"
export TMPDIR="$W/tmp"
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cat > "$T/app/due.c" <<'EOF'
/* "Due 07/99" <for the printer> & the bank */
void due(const struct tm *t) { printf("%02d", t->tm_year % 100); }
int stamp(void) { int now = time(NULL); return now; }
EOF
# An intact tag block and one whose code changed after it was tagged.
cat > "$T/app/old/window.cpp" <<'EOF'
// Orvane:Block:RequiresReview:akhan:CRWA3LFY:window expires in 2050, check with finance
int expand_year(int yy)
{
    return yy < 50 ? 2000 + yy : 1900 + yy;
}
// Orvane:End:
// Orvane:Line:Checked:jmartin:CYL7ZNEY:century added by hand
int fiscal_year(const struct tm *t) { return 2000 + t->tm_year % 100; }
EOF
cat > "$T/web/Renewal.java" <<'EOF'
class Renewal {
    String label(Date d) { return new SimpleDateFormat("MM/dd/yy").format(d) + d.getYear(); }
}
EOF
printf 'closes 31/12/99\n' > "$T/web/notes.xyz"
mkfifo "$T/pipe.c" # a file item that cannot be scanned

"$ORVANE_CLI" filetypes import-defaults || fail "filetypes import-defaults"
common="$ORVANE_SOURCE_DIR/data/Common TokenSets"
"$ORVANE_CLI" scanset new p.ovs --item "$T/app" --item "$T/web" --item "$T/pipe.c" --tokenset "$common/C and C++.otk" \
    --tokenset "$common/Java and JavaScript.otk" --tokenset "$common/Two-Digit Years.otk" || fail "scanset new"
"$ORVANE_CLI" scan p.ovs --format json -o scan.json || fail "scan"
for report in ScanSetResultsSummary ScanSetResultsSummaryByFile ScanSetResults; do
    "$ORVANE_CLI" scan p.ovs --report $report -O $report.html >/dev/null 2>&1
    [[ -s $report.html ]] || fail "$report: no report written"
done

python3 "$HERE/report_counts.py" scan.json ScanSetResultsSummary.html ScanSetResultsSummaryByFile.html \
    ScanSetResults.html "$T/app" "$T/web" "$T/pipe.c" || failures=$((failures + 1))
# The fixture still holds what the comparison is about.
python3 - <<'PY' || failures=$((failures + 1))
import json, sys
files = json.load(open("scan.json"))["files"]
kinds = {"failed file": any(f["failed"] for f in files),
         "unknown type": any(f["fileType"] is None for f in files),
         "tag result": any("Tagged" in r["description"] for f in files for r in f["results"])}
missing = [kind for kind, present in kinds.items() if not present]
if missing:
    print("FAIL: the scan has no", ", ".join(missing))
sys.exit(1 if missing else 0)
PY
finish
