# orvane-cli scanset new and show: items, TokenSet references, moving, damaged files.
source "$(dirname "$0")/testlib.bash"
W="$TEST_TMP/work"
mkdir -p "$W/src/lib" "$W/proj" "$W/rules" "$TEST_TMP/common"
echo 'int yy;' > "$W/src/a.c"
echo '' > "$W/src/lib/u.h"
"$ORVANE_CLI" tokenset new "$W/rules/y2k.otk" --comment "year rules" || echo "FAIL: tokenset new"
"$ORVANE_CLI" tokenset new "$TEST_TMP/common/std.otk" || echo "FAIL: tokenset new"
printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Vennick Software\\Orvane]\n"TokenFilePath"="%s"\n' \
    "$TEST_TMP/common" > "$TEST_TMP/path.reg"
"$ORVANE_CLI" filetypes import "$TEST_TMP/path.reg" || echo "FAIL: filetypes import"

cd "$W/proj"
expect 0 "" -- scanset new p.ovs --author jo --comment "the project" --item ../src/a.c --item ../src/lib \
    --tokenset ../rules/y2k.otk --tokenset std.otk
expect_error 2 "orvane-cli: p.ovs: already exists (use --force to replace it)" -- scanset new p.ovs
expect 0 "Author:  jo
Comment: the project
Items (2):
  file    a.c  $W/src/a.c
  folder  lib  $W/src/lib
TokenSets (2):
  $W/rules/y2k.otk
  std.otk  [common]" -- scanset show p.ovs

# Moved with its sources, the ScanSet finds them in their new place.
cd "$TEST_TMP"
mv "$W" "$TEST_TMP/moved"
M="$TEST_TMP/moved"
expect 0 '{
  "author": "jo",
  "comment": "the project",
  "items": [
    {
      "displayName": "a.c",
      "path": "'"$M"'/src/a.c",
      "isFile": true,
      "flags": 1
    },
    {
      "displayName": "lib",
      "path": "'"$M"'/src/lib",
      "isFile": false,
      "flags": 1
    }
  ],
  "tokenSets": [
    {
      "name": "'"$M"'/rules/y2k.otk",
      "displayName": "'"$M"'/rules/y2k.otk",
      "isCommon": false,
      "resolvedPath": "'"$M"'/rules/y2k.otk"
    },
    {
      "name": "std.otk",
      "displayName": "std.otk",
      "isCommon": true,
      "resolvedPath": "'"$TEST_TMP"'/common/std.otk"
    }
  ]
}' -- scanset show "$M/proj/p.ovs" --json

# Missing files stay listed (under their last known path) and are reported.
rm "$M/src/a.c" "$TEST_TMP/common/std.otk"
expect 0 "Author:  jo
Comment: the project
Items (2):
  file    a.c  $W/src/a.c  (missing)
  folder  lib  $M/src/lib
TokenSets (2):
  $M/rules/y2k.otk
  std.otk (MISSING)  [common]" -- scanset show "$M/proj/p.ovs"
"$ORVANE_CLI" scanset show "$M/proj/p.ovs" --json 2>"$TEST_TMP/stderr" >/dev/null
if [[ "$(cat "$TEST_TMP/stderr")" != "orvane-cli: $M/proj/p.ovs: item $W/src/a.c does not exist" ]]; then
    echo "FAIL: missing item not reported: $(cat "$TEST_TMP/stderr")"
    failures=$((failures + 1))
fi

expect_error 2 "orvane-cli: --item $TEST_TMP/none: No such file or directory" -- scanset new x.ovs --item "$TEST_TMP/none"
expect_error 2 "orvane-cli: --tokenset gone.otk: No such file or directory (neither a file nor a TokenSet in the TokenSet search folders)" -- scanset new x.ovs --tokenset gone.otk
printf 'jo\0' > bad.ovs
expect_error 2 "orvane-cli: bad.ovs: not a readable ScanSet file: end of data" -- scanset show bad.ovs
expect_error 2 "orvane-cli: none.ovs: No such file or directory" -- scanset show none.ovs
finish
