# orvane-cli scan --report: the report file, its permissions, its stylesheet,
# and no leftovers when it cannot be written.
source "$(dirname "$0")/testlib.bash"
W="$TEST_TMP/work"
mkdir -p "$W/src" "$W/tmp"
cd "$W"
export TMPDIR="$W/tmp"
unset ORVANE_REPORT_STYLESHEET
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$ORVANE_CLI" filetypes import-defaults || fail "filetypes import-defaults"
"$ORVANE_CLI" tokenset new y2k.otk || fail "tokenset new"
"$ORVANE_CLI" tokenset add y2k.otk --name Year --expr '19^d^d' || fail "tokenset add"
printf 'int y = 1998; /* <b> & */\n' > src/a.c
"$ORVANE_CLI" scanset new p.ovs --item src --tokenset y2k.otk || fail "scanset new"

umask 022
"$ORVANE_CLI" scan p.ovs --report "Results Detailed" -O out.html >/dev/null || fail "scan --report"
[[ $(stat -c %a out.html 2>/dev/null) == 644 ]] ||
    fail "report mode $(stat -c %a out.html 2>/dev/null), expected 644 under umask 022"
grep -q '&lt;b&gt; &amp;' out.html || fail "the line text is not escaped in the report"
# A fresh hive: the shipped stylesheet, written into the report.
grep -qF "$(sed -n 2p "$ORVANE_SOURCE_DIR/data/report.css")" out.html || fail "the shipped stylesheet is not embedded"
grep -q 'rel="stylesheet"' out.html && fail "a stylesheet is linked instead of embedded"

# The stylesheet is the user's setting; the environment variable replaces it for a run.
hive="$ORVANE_REGISTRY_DIR/HKEY_CURRENT_USER.reg"
[[ -f $hive ]] || echo REGEDIT4 > "$hive"
cat >> "$hive" <<END

[HKEY_CURRENT_USER\\Software\\Vennick Software\\Orvane\\Settings]
"SelectedStyleSheet"="$W/my style.css"
END
printf 'h3 { color: teal; } /* </style><script> */\n' > "$W/my style.css"
style() { "$ORVANE_CLI" scan p.ovs --report ScanSetList -O style.html >/dev/null &&
    grep -o -e '<link rel="stylesheet"[^>]*>' -e 'h3 { color: teal; }.*' style.html; }
[[ $(style) == 'h3 { color: teal; } /* <\/style><script> */' ]] || fail "setting: $(style)"
# A stylesheet that cannot be read is linked, as the last resort.
[[ $(ORVANE_REPORT_STYLESHEET=/x/other.css style) == '<link rel="stylesheet" href="file:///x/other.css">' ]] ||
    fail "override: $(ORVANE_REPORT_STYLESHEET=/x/other.css style)"
[[ -z $(ORVANE_REPORT_STYLESHEET='' style) ]] || fail "an empty override still gives a stylesheet"

# run-script passes an opened TokenSet to the function.
"$ORVANE_CLI" run-script "$ORVANE_SOURCE_DIR/reports/library.js" --function TokenSetList --tokenset y2k.otk \
    -O tokens.html || fail "run-script --tokenset"
grep -q '<h3>TokenSet Report for y2k.otk</h3>' tokens.html && grep -q '<td>Year</td>' tokens.html ||
    fail "the TokenSet report does not show the TokenSet"

"$ORVANE_CLI" scan p.ovs --report "Results Detailed" -O /nonexistent/out.html >/dev/null 2>&1
code=$?
[[ $code == 2 && -z $(ls "$W/tmp") ]] ||
    fail "unwritable -O: exit $code, left in the temp folder: $(ls "$W/tmp")"
finish
