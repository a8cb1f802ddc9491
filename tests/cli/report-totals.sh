# The counts that the summary and list reports show agree with the scan's JSON
# output, on a tree with sub-folders, tag blocks, an unscannable file and a
# file of an unknown type.
source "$(dirname "$0")/testlib.bash"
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

T="$T" python3 - <<'PY' || failures=$((failures + 1))
import html, json, os, re, sys

scan = json.load(open("scan.json"))
levels = ["Critical", "Warning", "Informational"]
DEFAULT_FILTER = 0xFFFF  # rescodeDefaultFilter: the results that reports and totals count

def rows(name):
    text = open(name + ".html", encoding="utf-8").read()
    return [[html.unescape(re.sub(r"<[^>]+>", "", c)) for c in re.findall(r"<t[dh][^>]*>(.*?)</t[dh]>", r, re.S)]
            for r in re.findall(r"<tr>(.*?)</tr>", text, re.S)]

def counts(results):
    passing = [r for r in results if r["code"] & DEFAULT_FILTER]
    row = [sum(r["alertLevel"] == level for r in passing) for level in levels]
    return row + [sum(row)]

totals = [scan["totals"][level] for level in levels]
totals.append(sum(totals))
problems = []
def check(what, actual, expected):
    if actual != expected:
        problems.append(f"{what}: report {actual}, scan {expected}")

kinds = {"failed": any(f["failed"] for f in scan["files"]),
         "unknown type": any(f["fileType"] is None for f in scan["files"]),
         "tag result": any(r["tagged"] or "Tagged" in r["description"] for f in scan["files"] for r in f["results"])}
for kind, present in kinds.items():
    if not present:
        problems.append(f"the scan has no {kind}: the fixture no longer covers it")

summary = rows("ScanSetResultsSummary")
item_rows = {r[0]: [int(n) for n in r[1:]] for r in summary if len(r) == 5 and r[0] not in ("Item", "Total")}
for item in ("app/", "web/", "pipe.c"):
    inside = [f for f in scan["files"] if f["path"].startswith(os.path.join(os.environ["T"], item))]
    check(f"summary row {item}", item_rows.get(item.rstrip("/")),
          [sum(c) for c in zip(*(counts(f["results"]) for f in inside))])
check("summary total", [int(n) for n in summary[-1][1:]], totals)

by_file = rows("ScanSetResultsSummaryByFile")
file_rows = {}
for r in by_file:
    if len(r) == 5 and r[0] not in ("Item", "Total"):
        file_rows.setdefault(r[0], []).append([int(n) for n in r[1:]])
for f in scan["files"]:
    name = os.path.basename(f["path"])
    check(f"by-file row {name}", file_rows.pop(name, [None]), [counts(f["results"])])
check("by-file rows of no scanned file", file_rows, {})
check("by-file grand total", [int(n) for n in by_file[-1][1:]], totals)

listing = rows("ScanSetResults")
listed = [r for r in listing if len(r) == 5 and r[0] != "Location"]
check("listed results", len(listed), sum(1 for f in scan["files"] for r in f["results"] if r["code"] & DEFAULT_FILTER))
properties = {r[0]: int(r[1]) for r in listing if len(r) == 2}
check("listing totals", [properties.get(level) for level in levels + ["Total"]], totals)

for p in problems:
    print("FAIL:", p)
sys.exit(1 if problems else 0)
PY
finish
