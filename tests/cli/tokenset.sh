# orvane-cli filetypes and tokenset: defaults, authoring, validation, JSON round trip, damaged files.
source "$(dirname "$0")/testlib.bash"
cd "$TEST_TMP"

expect 0 "" -- filetypes import-defaults
expect 0 "NAME	EXTENSIONS	START COMMENT	END COMMENT	TAB SIZE
C#	cs	//		4
C/C++	c;cpp;h;hpp;rc;cc;cxx;hh;hxx;inl;ipp	//		4
COBOL	cob;cbl;cpy;cobol	*>		4
Delphi/Pascal	pas;inc;dpr;dpk;lpr;pp	{	}	4
Go	go	//		4
HTML Documents	htm;html;xhtml;shtml;asp;jsp		--->	4
Java/Java Script	java;js;mjs;cjs;jsx;ts;tsx	//		4
Kotlin	kt;kts	//		4
Perl	pl;pm	#		4
PHP	php;phtml;php3;php4;php5	//		4
Python	py;pyw;pyi	#		4
Shell Scripts	sh;bash;ksh;zsh	#		4
SQL	sql;ddl;pls;pks;pkb;pck	--		4
Visual Basic/VBScript	frm;bas;cls;ctl;vbs;vb;vba	'	'	4
IgnoreFileTypes: exe;obj;pch;dsw;dsp;ovp;otk;tmp;reg;plg;opt;ncb;clw;aps
TokenFilePath: $ORVANE_SOURCE_DIR/data/Common TokenSets" -- filetypes list
json=$("$ORVANE_CLI" filetypes list --json)
[[ $json == *'"name": "HTML Documents",'*'"endComment": "--->",'*'"ignoreFileTypes": "exe;'* ]] ||
    { echo "FAIL: filetypes list --json: $json"; failures=$((failures + 1)); }
printf 'not a registry file\n' > bad.reg
"$ORVANE_CLI" filetypes import bad.reg 2>/dev/null
[[ $? == 2 ]] || { echo "FAIL: a malformed .reg file is not bad input"; failures=$((failures + 1)); }

# A new TokenSet saved at once: count 0, author, empty comment, DWORD 1, count 0.
expect 0 "" -- tokenset new new.otk --author ab
[[ $(od -An -tx1 new.otk | tr -d ' \n') == 000002616200010000000000 ]] ||
    { echo "FAIL: new.otk bytes: $(od -An -tx1 new.otk)"; failures=$((failures + 1)); }
expect_error 2 "orvane-cli: new.otk: already exists (use --force to replace it)" -- tokenset new new.otk

expect 0 "" -- tokenset new set.otk --author jo --comment "year rules" --file-types "C/C++;Gone"
expect 0 "" -- tokenset add set.otk --name Year --expr '19^d^d' --exclude 1900 --level warning \
    --types strict,fast --case --comment "two digits"
expect 0 "" -- tokenset add set.otk --name Any --expr '^n' --whole-word --prevent-obstruction
expect_error 2 "orvane-cli: You must enter a search expression." -- tokenset add set.otk --name X --expr ''
expect_error 2 "orvane-cli: --level: unknown alert level 'severe' (use critical, warning, informational or ignore)" \
    -- tokenset add set.otk --name X --expr 19 --level severe
stderr=$("$ORVANE_CLI" tokenset add set.otk --name X --expr 19 --exclude '[1|' 2>&1)
[[ $? == 2 && $stderr == "orvane-cli: You have not entered a valid exclude expression.  The following error occured: "* ]] ||
    { echo "FAIL: invalid exclude: $stderr"; failures=$((failures + 1)); }

expect 0 "Author: jo
Comment: year rules
File types: C/C++; Gone (Unknown)
Tokens: 2

Token  Expression  Exclude  Alert Level  Scan Types    Flags                            Comment/Description
Year   19^d^d      1900     Warning      Strict; Fast  Case Sensitive                   two digits
Any    ^n                   Critical     All           Whole Word; Prevent Obstruction" -- tokenset show set.otk

expect 0 '{
  "author": "jo",
  "comment": "year rules",
  "allFileTypes": false,
  "fileTypes": [
    "C/C++",
    "Gone"
  ],
  "tokens": [
    {
      "name": "Year",
      "expression": "19^d^d",
      "excludeExpression": "1900",
      "alertLevel": "Warning",
      "scanTypes": [
        "Strict",
        "Fast"
      ],
      "caseSensitive": true,
      "wholeWord": false,
      "preventObstruction": false,
      "comment": "two digits"
    },
    {
      "name": "Any",
      "expression": "^n",
      "excludeExpression": "",
      "alertLevel": "Critical",
      "scanTypes": [
        "Strict",
        "Smart",
        "Fast"
      ],
      "caseSensitive": false,
      "wholeWord": true,
      "preventObstruction": true,
      "comment": ""
    }
  ]
}' -- tokenset export set.otk

"$ORVANE_CLI" tokenset export set.otk > set.json
expect 0 "" -- tokenset import set.json -o copy.otk
cmp -s set.otk copy.otk || { echo "FAIL: export then import changed the bytes"; failures=$((failures + 1)); }
for source in "$ORVANE_SOURCE_DIR"/data/tokensets/*.json; do
    "$ORVANE_CLI" tokenset import "$source" -o round.otk && "$ORVANE_CLI" tokenset export round.otk > round.json &&
        "$ORVANE_CLI" tokenset import round.json -o again.otk && cmp -s round.otk again.otk ||
        { echo "FAIL: round trip of $source"; failures=$((failures + 1)); }
done
printf '{"tokens":[{"alertLevel":"Severe"}]}' > bad.json
expect_error 2 'orvane-cli: bad.json: tokens[0].alertLevel: expected "Critical", "Warning", "Informational" or "Ignore"' \
    -- tokenset import bad.json -o bad.otk
[[ ! -e bad.otk ]] || { echo "FAIL: a refused import wrote its output"; failures=$((failures + 1)); }
# A number too large for a double once ended the program on an uncaught exception.
printf '{"author":1E400}' > huge.json
expect_error 2 "orvane-cli: huge.json: not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1E400'" \
    -- tokenset import huge.json -o huge.otk

# Damaged files: one clear error naming the file and the failure kind, and the file is left alone.
head -c 20 set.otk > cut.otk
expect_error 2 "orvane-cli: cut.otk: end of data" -- tokenset show cut.otk
printf '\x01\x00\xff\xff\x03\x00\x06\x00CTOKEN' > case.otk
expect_error 2 "orvane-cli: case.otk: bad class" -- tokenset export case.otk
printf '\x01\x00\xff\xff\x09\x00\x06\x00CToken' > schema.otk
expect_error 2 "orvane-cli: schema.otk: bad schema" -- tokenset show schema.otk
printf '\x01\x00\x05\x00' > index.otk
expect_error 2 "orvane-cli: index.otk: bad index" -- tokenset add index.otk --name X --expr 19
[[ $(od -An -tx1 index.otk | tr -d ' \n') == 01000500 ]] || { echo "FAIL: add changed a damaged file"; failures=$((failures + 1)); }
expect_error 2 "orvane-cli: missing.otk: No such file or directory" -- tokenset show missing.otk

finish
