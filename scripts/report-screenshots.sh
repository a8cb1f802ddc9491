#!/usr/bin/env bash
# report-screenshots.sh [OUTDIR] -- runs every catalogue report on a freshly
# built tree and takes a headless browser screenshot of each, once with the
# shipped stylesheet and once without, so that a person can look at them.
#
# The tree is made here, not taken from the repository: generated C, Java and
# Basic files (date bugs, tag blocks that are intact, to review and edited after
# tagging, whose tag lines come with their checksums from the sample project, a
# file of an unknown type, a FIFO that cannot be scanned) plus, when the
# benchmark corpus exists (ORVANE_CORPUS, default /tmp/orvane-corpus), a folder
# tree of it.
# Needs a built orvane-cli (ORVANE_CLI, default build/cli/orvane-cli) and
# installs chromium when it is missing (root). Not part of ./test.sh.
# Reports of a TokenSet run on the shipped "Two-Digit Years" TokenSet.
#
# OUTDIR (default /tmp/orvane-report-shots) receives scan.json, the reports
# (css/NAME.html, plain/NAME.html) and their screenshots (NAME.png beside them).
# The counts of the summary and list reports are then checked against scan.json.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-/tmp/orvane-report-shots}
CLI=${ORVANE_CLI:-$ROOT/build/cli/orvane-cli}
CORPUS=${ORVANE_CORPUS:-/tmp/orvane-corpus}
CORPUS_PART=usr/include/boost/date_time

[[ -x $CLI ]] || { echo "no orvane-cli at $CLI: build first or set ORVANE_CLI" >&2; exit 2; }
browser=$(command -v chromium || command -v chromium-browser || true)
if [[ -z $browser ]]; then
    [[ $(id -u) == 0 ]] || { echo "chromium is missing: apt-get install -y chromium" >&2; exit 2; }
    DEBIAN_FRONTEND=noninteractive apt-get install -y chromium >/dev/null ||
        { apt-get update >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y chromium >/dev/null; }
    browser=$(command -v chromium)
fi

rm -rf "$OUT"
mkdir -p "$OUT/tree" "$OUT/css" "$OUT/plain" "$OUT/registry"
export ORVANE_REGISTRY_DIR="$OUT/registry"
TREE="$OUT/tree"

# ---- the tree ---------------------------------------------------------------
mkdir -p "$TREE/billing/legacy" "$TREE/web" "$TREE/notes"
cat > "$TREE/billing/invoice.c" <<'EOF'
#include <stdio.h>
#include <time.h>

/* Prints "Due 07/99" <for the old printers> & the bank. */
void print_due(FILE *out, const struct tm *t)
{
    fprintf(out, "Due %02d/%02d\n", t->tm_mon + 1, t->tm_year % 100);
}

int stamp(void)
{
    int now = time(NULL);
    return now;
}

// Orvane:Block:RequiresReview:akhan:CRWA3LFY:window expires in 2050, check with finance
int expand_year(int yy)
{
    return yy < 50 ? 2000 + yy : 1900 + yy;
}
// Orvane:End:

// Orvane:Line:Checked:jmartin:CYL7ZNEY:century added by hand
int fiscal_year(const struct tm *t) { return 2000 + t->tm_year % 100; }

EOF
# An intact No Issues block, copied with its checksum.
sed -n '/Orvane:Block:NoIssues/,/Orvane:End:/p' "$ROOT/data/sample/src/payroll.c" >> "$TREE/billing/invoice.c"
cat > "$TREE/billing/legacy/Batch.bas" <<'EOF'
' Nightly batch: names the export after the period.
Function ExportName(d As Date) As String
    ExportName = "BATCH" & Format(d, "yymm") & ".TXT"
End Function

Function Century(d As Date) As String
    Century = "19" & (Year(d) Mod 100)
End Function
EOF
cat > "$TREE/web/Renewal.java" <<'EOF'
import java.text.SimpleDateFormat;
import java.util.Date;

class Renewal {
    String label(Date d) {
        return new SimpleDateFormat("MM/dd/yy").format(d) + " (" + (d.getYear()) + ")";
    }
    int seconds() {
        return (int) (System.currentTimeMillis() / 1000);
    }
}
EOF
printf 'Renewals close on 31/12/99.\n' > "$TREE/notes/readme.xyz"
mkfifo "$TREE/pipe.c" # scanned as a file item, it becomes an error result
if [[ -d $CORPUS/$CORPUS_PART ]]; then
    cp -r "$CORPUS/$CORPUS_PART" "$TREE/corpus"
fi

# ---- scan and reports ------------------------------------------------------
"$CLI" filetypes import-defaults
common="$ROOT/data/Common TokenSets"
paths=("$TREE/billing" "$TREE/web" "$TREE/notes" "$TREE/pipe.c")
[[ -d $TREE/corpus ]] && paths+=("$TREE/corpus")
items=()
for p in "${paths[@]}"; do items+=(--item "$p"); done
tokensets=()
for t in "$common"/*.otk; do tokensets+=(--tokenset "$t"); done
"$CLI" scanset new "$OUT/tree.ovs" --author "screenshots <bot>" --comment "Generated tree & corpus part" \
    "${items[@]}" "${tokensets[@]}"
"$CLI" scan "$OUT/tree.ovs" --format json -o "$OUT/scan.json" || [[ $? == 1 ]]

# Reports on objects other than the ScanSet run through run-script with the
# library and a driver that picks the object.
cat "$ROOT/reports/library.js" - > "$OUT/driver.js" <<'EOF'

function FirstFileItem(items) {
    for (var i = 1; i <= items.Count; i++) {
        var item = items.Item(i);
        if (item.IsFile && item.Results.Count > 0)
            return item;
        var inner = FirstFileItem(item.SubItems);
        if (inner)
            return inner;
    }
    return null;
}
function OnScanItem(doc) { eval(ReportFunction)(doc.Items.Item(1)); }
function OnResults(doc) { eval(ReportFunction)(FirstFileItem(doc.Items).Results); }
function OnTokens(doc) { eval(ReportFunction)(doc.Items.Item(1).SearchCriteria.Tokens); }
EOF

failed=()
while IFS=$'\t' read -r number title type function; do
    for style in css plain; do
        if [[ $style == css ]]; then export ORVANE_REPORT_STYLESHEET="$ROOT/data/report.css"
        else export ORVANE_REPORT_STYLESHEET=""; fi
        html="$OUT/$style/$number-$function.html"
        case $type in
        '*' | ScanSetDocument)
            "$CLI" scan "$OUT/tree.ovs" --report "$function" -O "$html" >/dev/null ;;
        TokenSetDocument)
            "$CLI" run-script "$ROOT/reports/library.js" --function "$function" \
                --tokenset "$common/Two-Digit Years.otk" -O "$html" ;;
        ScanItem | Results | Tokens)
            sed "1i var ReportFunction = \"$function\";" "$OUT/driver.js" > "$OUT/driver-$function.js"
            "$CLI" run-script "$OUT/driver-$function.js" --function "On$type" --scan "$OUT/tree.ovs" -O "$html" ;;
        *)
            echo "skipped $number $title: no object of type $type" >&2
            continue ;;
        esac || { failed+=("$style/$number-$function"); continue; }
        "$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
            --disable-background-networking --disable-component-update --disable-sync \
            --user-data-dir="$OUT/browser" --screenshot="${html%.html}.png" --window-size=1280,2000 \
            "file://$html" >/dev/null 2>&1
    done
done < <("$CLI" report --list)
echo "reports and screenshots in $OUT/css and $OUT/plain; the scan's JSON is $OUT/scan.json"
python3 "$ROOT/tests/cli/report_counts.py" "$OUT/scan.json" "$OUT/css/3022-ScanSetResultsSummary.html" \
    "$OUT/css/3023-ScanSetResultsSummaryByFile.html" "$OUT/css/3024-ScanSetResults.html" "${paths[@]}" &&
    echo "the summary and list reports agree with the scan's JSON" || failed+=("counts")
((${#failed[@]} == 0)) || { echo "failed: ${failed[*]}" >&2; exit 1; }
