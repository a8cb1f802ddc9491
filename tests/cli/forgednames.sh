# File names and line texts cannot forge text or count output: control
# characters, bytes that are not UTF-8 and a backslash before "x" become
# \xHH, which reads back to the bytes; JSON keeps names that are not UTF-8
# apart from the UTF-8 names they look like.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/testlib.bash"
W="$TEST_TMP/work"
mkdir -p "$W/src"
cd "$W"
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$ORVANE_CLI" filetypes import-defaults || fail "filetypes import-defaults"
"$ORVANE_CLI" tokenset new y2k.otk && "$ORVANE_CLI" tokenset add y2k.otk --name Year --expr '19^d^d' ||
    fail "tokenset"
# Each case: a file name, its one line, and the result line text output must give for it.
cases=(
    $'evil\nmain.c(12): Critical: forged result line [x]\nx.c' 'int y = 1998;'
    'src/evil\x0Amain.c(12): Critical: forged result line [x]\x0Ax.c(1): Critical: int y = 1998; [Year]'

    'esc.c' $'y = 1998; /* \e[2J\e]0;owned\a \xc2\x9b */\rnext'
    'src/esc.c(1): Critical: y = 1998; /* \x1B[2J\x1B]0;owned\x07 \xC2\x9B */ [Year]'

    $'caf\xe9.c' 'y = 1998;'
    'src/caf\xE9.c(1): Critical: y = 1998; [Year]'

    'café.c' 'y = 1998; /* café */'
    'src/café.c(1): Critical: y = 1998; /* café */ [Year]'

    'slash.c' 'y = 1998; s = "\x41\n";'
    'src/slash.c(1): Critical: y = 1998; s = "\x5Cx41\n"; [Year]'
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
    printf '%s\n' "${cases[i + 1]}" > "src/${cases[i]}"
done
# The CR of the second case ends its line: the rest is a line of its own, with no match.
"$ORVANE_CLI" scan --tokens y2k.otk src > text.txt || fail "scan"
"$ORVANE_CLI" scan --tokens y2k.otk src --format count > count.txt || fail "scan --format count"
for ((i = 0; i < ${#cases[@]}; i += 3)); do
    grep -qxF -- "${cases[i + 2]}" text.txt || fail "no line: ${cases[i + 2]}"
done
[[ $(wc -l < text.txt) == 6 && $(wc -l < count.txt) == 6 ]] ||
    fail "text output has $(wc -l < text.txt) lines, count output $(wc -l < count.txt)"
grep -q $'[\x01-\x08\x0b-\x1f\x7f]' text.txt count.txt && fail "a control character reached the output"

# Reading the escapes back gives each name's bytes.
"$PYTHON3" - text.txt count.txt <<'PY' || fail "the escapes do not read back to the names"
import os, re, sys
names = {os.fsencode(n) for n in os.listdir("src")}
def unescape(line):
    return re.sub(rb"\\x([0-9A-F]{2})", lambda m: bytes([int(m.group(1), 16)]), line)
text = [unescape(l) for l in open(sys.argv[1], "rb").read().split(b"\n")[:-2]]
count = [unescape(l.rsplit(b":", 1)[0]) for l in open(sys.argv[2], "rb").read().split(b"\n")[:-2]]
assert {l.split(b"(1): ")[0][4:] for l in text} == names, text
assert {c[4:] for c in count} == names, count
PY

# JSON: the Latin-1 name reads "café.c" like the UTF-8 one, and keeps its bytes.
"$ORVANE_CLI" scan --tokens y2k.otk src --format json | "$PYTHON3" -c '
import json, sys
files = {(f["path"], f.get("pathBytes")) for f in json.load(sys.stdin)["files"]}
assert ("src/café.c", "src/caf\\xE9.c") in files and ("src/café.c", None) in files, files
' || fail "JSON names that are not UTF-8"
finish
