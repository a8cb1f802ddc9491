# orvane-cli scan: paths with TokenSets and ScanSets, text/JSON/SARIF/count output, --fail-on, bad input.
source "$(dirname "$0")/testlib.bash"
W="$TEST_TMP/work"
mkdir -p "$W/src/sub" "$W/empty"
cd "$W"

expect_error 2 "orvane-cli: no file types are defined; run 'orvane-cli filetypes import-defaults' first" -- \
    scan --tokens y2k.otk src
"$ORVANE_CLI" filetypes import-defaults || echo "FAIL: filetypes import-defaults"
"$ORVANE_CLI" tokenset new y2k.otk || echo "FAIL: tokenset new"
"$ORVANE_CLI" tokenset add y2k.otk --name Year --expr '19^d^d' --exclude 1900 || echo "FAIL: tokenset add"
"$ORVANE_CLI" tokenset add y2k.otk --name Digits --expr '^n' --level warning || echo "FAIL: tokenset add"
"$ORVANE_CLI" tokenset add y2k.otk --name Dates --expr '19^d^d-^d^d-^d^d' --level ignore || echo "FAIL: tokenset add"

printf 'int y = 1998;\r\n// Orvane:Block:Checked:jo:AAAAAAAF:ok\r\nx = 1999;\r\n// Orvane:End:\r\nd = "1998-12-31";\r\n' > src/a.c
printf 'a = 1900;\nb = 7;\n' > src/sub/b.h
printf 'no type 1998\n' > src/notes.txt
printf '1998\0001999' > src/nul.c

# Obstruction on: the Critical Year match hides the Warning Digits match on the same text.
expect 0 'src/a.c(1): Critical: int y = 1998; [Year]
src/a.c(2): Warning: Tagged code has been modified - will include in scan.
src/a.c(3): Critical: x = 1999; [Year]
src/notes.txt: Informational: Unknown file type.  File not scanned.
src/nul.c(1): Critical: 1998 [Year]
src/sub/b.h(1): Warning: a = 1900; [Digits]
src/sub/b.h(2): Warning: b = 7; [Digits]
Totals: 7 reported results (3 Critical, 3 Warning, 1 Informational); 5 matches, 0 of them in tagged code; 4 files' -- scan --tokens y2k.otk src

# A scan that stopped at a NUL says so beside the output, which keeps its shape.
[[ $(cat "$TEST_TMP/stderr") == 'orvane-cli: note: src/nul.c: the scan stopped at a NUL byte in line 1, column 5; the rest of the file was not scanned' ]] \
    || { echo "FAIL: NUL note: $(cat "$TEST_TMP/stderr")"; failures=$((failures + 1)); }
"$ORVANE_CLI" scan --tokens y2k.otk src/nul.c src/a.c --format json -o nul.json 2>/dev/null
"$ORVANE_CLI" scan --tokens y2k.otk src/nul.c src/a.c --format sarif -o nul.sarif 2>/dev/null
"$PYTHON3" - nul.json nul.sarif "$(dirname "$0")/data/sarif-schema-2.1.0.json" <<'PY' || failures=$((failures + 1))
import json, jsonschema, sys
jsonschema.validate(json.load(open(sys.argv[2])), json.load(open(sys.argv[3])))
files = json.load(open(sys.argv[1]))["files"]
assert files[0]["stoppedAtNul"] == {"line": 1, "column": 5} and "stoppedAtNul" not in files[1], files
notes = json.load(open(sys.argv[2]))["runs"][0]["invocations"][0]["toolExecutionNotifications"]
assert [(n["level"], n["locations"][0]["physicalLocation"]["artifactLocation"]["uri"]) for n in notes] == \
    [("note", "src/nul.c")], notes
assert "stopped at a NUL byte" in notes[0]["message"]["text"], notes
PY

# --leave-out-comments drops the match wholly inside a comment, and says so in JSON.
mkdir -p commented && printf 'x = 1998; // was 1999\n' > commented/c.c
expect 0 'commented/c.c(1): Critical: x = 1998; // was 1999 [Year]
Totals: 1 reported result (1 Critical, 0 Warning, 0 Informational); 1 match, 0 of them in tagged code; 1 file' -- \
    scan --tokens y2k.otk commented --leave-out-comments
[[ $("$ORVANE_CLI" scan --tokens y2k.otk commented --format json | grep -c '"leaveOutComments": false') == 1 ]] \
    || { echo "FAIL: leaveOutComments in JSON options"; failures=$((failures + 1)); }

# Count: the files with reported results and how many of them each has.
expect 0 'src/a.c:3
src/notes.txt:1
src/nul.c:1
src/sub/b.h:2
Totals: 7 reported results (3 Critical, 3 Warning, 1 Informational); 5 matches, 0 of them in tagged code; 4 files' -- scan --tokens y2k.otk src --format count

# Obstruction off: every token's matches stay; unknown types hidden.
expect 0 '' -- scan --tokens y2k.otk src --no-obstruction --hide-unknown --format TEXT -o all.txt
[[ $(tail -1 all.txt) == 'Totals: 13 reported results (4 Critical, 9 Warning, 0 Informational); 12 matches, 0 of them in tagged code; 3 files' ]] \
    || { echo "FAIL: --no-obstruction --hide-unknown: $(tail -1 all.txt)"; failures=$((failures + 1)); }
expect 0 '' -- scan --tokens y2k.otk src/nul.c -o out.txt
[[ $(cat out.txt) == $'src/nul.c(1): Critical: 1998 [Year]\nTotals: 1 reported result (1 Critical, 0 Warning, 0 Informational); 1 match, 0 of them in tagged code; 1 file' ]] \
    || { echo "FAIL: -o out.txt: $(cat out.txt)"; failures=$((failures + 1)); }

# JSON: every result, 1-based positions, end exclusive.
expect 0 '{
  "scanType": "Strict",
  "options": {
    "obstruction": true,
    "hideUnknown": false,
    "showTagged": true,
    "leaveOutComments": false
  },
  "matches": 2,
  "taggedMatches": 0,
  "files": [
    {
      "path": "src/sub/b.h",
      "fileType": "C/C++",
      "failed": false,
      "results": [
        {
          "code": 8192,
          "alertLevel": "Warning",
          "description": "Digits",
          "lineText": "a = 1900;",
          "start": {
            "line": 1,
            "column": 5
          },
          "end": {
            "line": 1,
            "column": 9
          },
          "tagged": false,
          "token": {
            "name": "Digits",
            "expression": "^n",
            "tokenSet": "'"$W"'/y2k.otk"
          }
        },
        {
          "code": 8192,
          "alertLevel": "Warning",
          "description": "Digits",
          "lineText": "b = 7;",
          "start": {
            "line": 2,
            "column": 5
          },
          "end": {
            "line": 2,
            "column": 6
          },
          "tagged": false,
          "token": {
            "name": "Digits",
            "expression": "^n",
            "tokenSet": "'"$W"'/y2k.otk"
          }
        }
      ]
    }
  ],
  "totals": {
    "Critical": 0,
    "Warning": 2,
    "Informational": 0,
    "reported": 2
  }
}' -- scan --tokens y2k.otk src/sub/b.h --type strict --show-tagged --format json

# A ScanSet with its own items and TokenSet.
"$ORVANE_CLI" scanset new p.ovs --item src/a.c --item src/sub --tokenset y2k.otk || echo "FAIL: scanset new"
expect 1 "$W/src/a.c(1): Critical: int y = 1998; [Year]
$W/src/a.c(2): Warning: Tagged code has been modified - will include in scan.
$W/src/a.c(3): Critical: x = 1999; [Year]
$W/src/sub/b.h(1): Warning: a = 1900; [Digits]
$W/src/sub/b.h(2): Warning: b = 7; [Digits]
Totals: 5 reported results (2 Critical, 3 Warning, 0 Informational); 4 matches, 0 of them in tagged code; 2 files" -- scan p.ovs --fail-on critical
expect 0 "" -- scan --tokens y2k.otk src/sub --fail-on critical -o /dev/null
expect 1 "" -- scan p.ovs --fail-on critical --format sarif -o p.sarif
python3 - "$W/p.sarif" <<'PY' || failures=$((failures + 1))
import json, sys
log = json.load(open(sys.argv[1]))
run = log["runs"][0]
assert log["version"] == "2.1.0", log["version"]
rules = {r["id"] for r in run["tool"]["driver"]["rules"]}
assert {"y2k/Year", "y2k/Digits", "y2k/Dates"} <= rules, rules
levels = sorted(r["level"] for r in run["results"])
assert levels == ["error", "error", "warning", "warning", "warning"], levels
for r in run["results"]:
    assert r["ruleId"] in rules and r["message"]["text"], r
    assert r["locations"][0]["physicalLocation"]["artifactLocation"]["uri"].startswith("file:///"), r
PY

# A sub-folder that cannot be listed (here: its path is over the system's limit)
# gets an error result of its own; the scan goes on and exits 0.
mkdir -p deep && (cd deep && echo 'y = 1999;' > a.c && for _ in $(seq 70); do mkdir "$(printf 'd%.0s' {1..63})" && cd d*; done)
"$ORVANE_CLI" scan --tokens y2k.otk deep --format json -o deep.json || echo "FAIL: scan of a tree deeper than PATH_MAX"
python3 - "$W/deep.json" <<'PY' || failures=$((failures + 1))
import json, sys
files = json.load(open(sys.argv[1]))["files"]
failed = [f for f in files if f["failed"]]
assert [len(f["path"]) >= 4096 for f in failed] == [True], failed
assert failed[0]["fileType"] is None and failed[0]["results"][0]["description"] == \
    "The folder could not be listed: File name too long.", failed[0]
assert files[0]["path"] == "deep/a.c" and files[0]["results"][0]["code"] == 4096, files[0]
PY

# Bad input: clear errors, exit 2.
expect_error 2 "orvane-cli: --tokens missing.otk: No such file or directory" -- scan --tokens missing.otk src
expect_error 2 "orvane-cli: scan nowhere: No such file or directory" -- scan --tokens y2k.otk nowhere
expect_error 2 "orvane-cli: scan: give one ScanSet file, or --tokens FILE.otk with files and folders" -- \
    scan p.ovs src
expect_error 2 "orvane-cli: --format: xml not in {text,json,sarif,count}" -- scan --tokens y2k.otk src --format xml
expect_error 2 "orvane-cli: -o /nonexistent/out.txt: No such file or directory" -- \
    scan --tokens y2k.otk src -o /nonexistent/out.txt
finish
