# Every catalogue report of the sample project is HTML that a strict parser
# reads without a single error, and names itself and its maker.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/testlib.bash"
W="$TEST_TMP/work"
mkdir -p "$W/tmp"
cd "$W"
export TMPDIR="$W/tmp"
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$ORVANE_CLI" filetypes import-defaults || fail "filetypes import-defaults"
SAMPLE="$ORVANE_SOURCE_DIR/data/sample/sample.ovs"
# The library's functions, and one per object type that hands each its object.
{
    cat "$ORVANE_SOURCE_DIR/reports/library.js"
    cat <<'JS'
function RunOnItem(scanSet, name) { this[name](scanSet.Items.Item(1)); }
function RunOnTokens(tokenSet, name) { this[name](tokenSet.Tokens); }
function RunOnResults(scanSet, name) {
    var item = scanSet.Items.Item(1);
    while (item.SubItems.Count > 0 && !item.IsFile)
        item = item.SubItems.Item(1);
    this[name](item.Results);
}
JS
} > catalogue.js
while IFS=$'\t' read -r number title type function; do
    case $type in
    ScanSetDocument | '*') "$ORVANE_CLI" scan "$SAMPLE" --report "$function" -O "$number.html" >/dev/null ;;
    TokenSetDocument | Tokens)
        [[ $type == Tokens ]] &&
            printf 'function Run%s(d) { RunOnTokens(d, "%s"); }\n' "$number" "$function" >> catalogue.js
        "$ORVANE_CLI" run-script catalogue.js --function "$([[ $type == Tokens ]] && echo "Run$number" || echo "$function")" \
            --tokenset "$ORVANE_SOURCE_DIR/data/Common TokenSets/C and C++.otk" -O "$number.html" ;;
    *) printf 'function Run%s(scanSet) { Run%s(scanSet, "%s"); }\n' "$number" \
        "$([[ $type == Results ]] && echo OnResults || echo OnItem)" "$function" >> catalogue.js
       "$ORVANE_CLI" run-script catalogue.js --function "Run$number" --scan "$SAMPLE" -O "$number.html" ;;
    esac || fail "report $number ($title, $type)"
    [[ -s $number.html ]] || fail "report $number ($title, $type) was not written"
done < <("$ORVANE_CLI" report --list)

"$PYTHON3" - "$W"/*.html <<'PY' || fail "the HTML checks above"
import re, sys
import html5lib
bad = 0
for path in sys.argv[1:]:
    text = open(path, encoding="utf-8").read()
    parser = html5lib.HTMLParser(strict=False)
    parser.parse(text)
    errors = [f"{line}:{col} {code} {data}" for (line, col), code, data in parser.errors]
    if errors:
        print(path, errors[:5])
        bad += 1
    if not re.search(r"<P class=\"generated\">Made by Orvane [^<]* on \d{4}-\d\d-\d\d at \d\d:\d\d</P>", text):
        print(path, "does not say what made it and when")
        bad += 1
    if "<link rel" in text or "<style>\n/*" not in text:
        print(path, "does not hold the shipped stylesheet")
        bad += 1
sys.exit(bad != 0)
PY
# The six ScanSet result reports have six titles.
titles=$(grep -ho '<title>[^<]*</title>' 302[4-9].html | sort -u | wc -l)
[[ $titles == 6 ]] || fail "the result reports share titles: $(grep -ho '<title>[^<]*</title>' 302[4-9].html)"
# Headings join paths with "/".
grep -q '<h4>src/' 3025.html || grep -q '<h4>src</h4>' 3025.html || fail "no heading for the src folder"
grep -q '<h[3-6]>[^<]*\\' 302*.html && fail "a backslash in a report heading"
finish
