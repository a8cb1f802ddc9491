# orvane-cli scan --format sarif: the log passes the SARIF 2.1.0 schema; rule
# ids do not depend on the order of --tokens; fingerprints survive lines
# inserted above; tagged matches are suppressed in source; columns count code
# points; bytes that are not UTF-8 are read as Windows-1252.
source "$(dirname "$0")/testlib.bash"
W="$TEST_TMP/work"
mkdir -p "$W/src"
cd "$W"
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$ORVANE_CLI" filetypes import-defaults || fail "filetypes import-defaults"
for set in alpha beta; do
    "$ORVANE_CLI" tokenset new $set.otk || fail "tokenset new $set"
    "$ORVANE_CLI" tokenset add $set.otk --name Year --expr '19^d^d' --comment "A year with its century in $set" ||
        fail "tokenset add $set"
done
"$ORVANE_CLI" tokenset add alpha.otk --name "tm_year" --expr 'tm_year' --level warning || fail "tokenset add"
# An intact No Issues block holds a tm_year match; the other tm_year matches are open.
cp "$ORVANE_SOURCE_DIR/data/sample/src/payroll.c" src/payroll.c
printf 'char *s = "Ann\xc3\xa9e \xe2\x80\x94 \xe6\x97\xa5\xe6\x9c\xac 1999";\n' > src/utf8.c
printf 'char *s = "Ann\xe9e 1999";\n' > src/latin1.c

sarif() { "$ORVANE_CLI" scan --tokens "$@" src --format sarif; }
sarif alpha.otk beta.otk > ab.sarif || fail "scan alpha beta"
sarif beta.otk alpha.otk > ba.sarif || fail "scan beta alpha"
{ printf '/* one */\n/* two */\n/* three */\n'; cat src/payroll.c; } > moved.c && mv moved.c src/payroll.c
sarif alpha.otk beta.otk > moved.sarif || fail "scan after lines were inserted"

"$PYTHON3" - "$ORVANE_SOURCE_DIR/tests/cli/data/sarif-schema-2.1.0.json" ab.sarif ba.sarif moved.sarif <<'PY' ||
import json, sys
import jsonschema
schema_path, ab_path, ba_path, moved_path = sys.argv[1:]
schema = json.load(open(schema_path))
logs = {p: json.load(open(p, encoding="utf-8")) for p in (ab_path, ba_path, moved_path)}
checker = jsonschema.Draft7Validator(schema, format_checker=jsonschema.Draft7Validator.FORMAT_CHECKER)
for path, log in logs.items():
    errors = [f"{list(e.absolute_path)}: {e.message}" for e in checker.iter_errors(log)]
    assert not errors, (path, errors[:5])
    run = log["runs"][0]
    rules = run["tool"]["driver"]["rules"]
    # What code-scanning services require beyond the schema.
    for rule in rules:
        assert rule["help"]["text"] and rule["shortDescription"]["text"], rule
        assert rule["defaultConfiguration"]["level"] in ("error", "warning", "note"), rule
    assert len({r["id"] for r in rules}) == len(rules), "rule ids repeat"
    for result in run["results"]:
        assert rules[result["ruleIndex"]]["id"] == result["ruleId"], result
        assert "suppressions" in result and result["partialFingerprints"]["orvane/v1"], result
        uri = result["locations"][0]["physicalLocation"]["artifactLocation"]
        assert uri["uriBaseId"] == "SRCROOT" and uri["uri"].startswith("src/"), uri
    assert run["originalUriBaseIds"]["SRCROOT"]["uri"].endswith("/work/"), run["originalUriBaseIds"]
    assert run["invocations"] == [{"executionSuccessful": True, "exitCode": 0}], run["invocations"]

def findings(log):
    return sorted((r["ruleId"], r["locations"][0]["physicalLocation"]["artifactLocation"]["uri"],
                   r["locations"][0]["physicalLocation"]["region"]["startLine"],
                   r["locations"][0]["physicalLocation"]["region"]["startColumn"]) for r in log["runs"][0]["results"])

ab, ba, moved = logs[ab_path], logs[ba_path], logs[moved_path]
assert ab["runs"][0]["tool"] == ba["runs"][0]["tool"], "the rules depend on the order of --tokens"
assert findings(ab) == findings(ba), "the results depend on the order of --tokens"
ids = {r["id"] for r in ab["runs"][0]["tool"]["driver"]["rules"]}
assert {"alpha/Year", "beta/Year", "alpha/tm_year", "orvane/tag-content-changed"} <= ids, ids

# Three lines inserted above: the same fingerprints, three lines further down.
def by_print(log):
    return {r["partialFingerprints"]["orvane/v1"]: (r["ruleId"], r["locations"][0]["physicalLocation"]["region"])
            for r in log["runs"][0]["results"]
            if r["locations"][0]["physicalLocation"]["artifactLocation"]["uri"] == "src/payroll.c"}
before, after = by_print(ab), by_print(moved)
assert before.keys() == after.keys() and len(before) > 3, (sorted(before.values()), sorted(after.values()))
for key, (rule, region) in before.items():
    assert after[key][1]["startLine"] == region["startLine"] + 3, (rule, region, after[key])

# The tm_year match inside the intact block is suppressed in source; the others are not.
tm = [r for r in ab["runs"][0]["results"] if r["ruleId"] == "alpha/tm_year"]
suppressed = [r["locations"][0]["physicalLocation"]["region"]["startLine"] for r in tm if r["suppressions"]]
assert suppressed == [39, 44], suppressed
assert all(s == [{"kind": "inSource", "status": "accepted"}] for r in tm if (s := r["suppressions"])), tm
assert len(tm) > len(suppressed), tm

# Columns in code points; a Latin-1 line decoded as Windows-1252.
def region_of(uri):
    [r] = [r for r in ab["runs"][0]["results"] if r["ruleId"] == "alpha/Year" and
           r["locations"][0]["physicalLocation"]["artifactLocation"]["uri"] == uri]
    return r["locations"][0]["physicalLocation"]["region"]
utf8, latin1 = region_of("src/utf8.c"), region_of("src/latin1.c")
assert (utf8["startColumn"], utf8["endColumn"]) == (23, 27), utf8
assert utf8["snippet"]["text"] == 'char *s = "Année — 日本 1999";', utf8
assert (latin1["startColumn"], latin1["endColumn"]) == (18, 22), latin1
assert latin1["snippet"]["text"] == 'char *s = "Année 1999";', latin1
PY
    fail "the SARIF checks above"

# The totals line counts the tagged matches apart: they are matches, not reported results.
[[ $("$ORVANE_CLI" scan --tokens alpha.otk src/payroll.c | tail -1) == \
    'Totals: 6 reported results (2 Critical, 4 Warning, 0 Informational); 8 matches, 3 of them in tagged code; 1 file' ]] ||
    fail "totals: $("$ORVANE_CLI" scan --tokens alpha.otk src/payroll.c | tail -1)"

# JSON reads a Latin-1 line as Windows-1252 too; text output escapes the byte.
"$ORVANE_CLI" scan --tokens alpha.otk src/latin1.c --format json | grep -q '"lineText": "char \*s = \\"Année 1999\\";"' ||
    fail "JSON lineText of a Latin-1 line"
[[ $("$ORVANE_CLI" scan --tokens alpha.otk src/latin1.c | head -1) == 'src/latin1.c(1): Critical: char *s = "Ann\xE9e 1999"; [Year]' ]] ||
    fail "text output of a Latin-1 line: $("$ORVANE_CLI" scan --tokens alpha.otk src/latin1.c | head -1)"
finish
