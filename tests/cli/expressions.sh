# orvane-cli expand and match: texts, offsets and exit codes.
source "$(dirname "$0")/testlib.bash"
T=$'\t'

expect 0 "'19' then <Digit> then <Digit>" -- expand '19^d^d'
expect 0 "OneOrMore(Either(('ab') or (<Digit>))) then 'x'" -- expand '^+[ab|^d]x'
expect 0 "" -- expand ''
expect 1 "Error: Unexpected close of character specification '>'" -- expand 'a>'

expect 0 "3${T}7" -- match '19^d^d' --text 'in 1965'
expect 0 "0${T}3"$'\n'"1${T}3"$'\n'"2${T}5"$'\n'"3${T}5" -- match '*x' --text 'abxcx'
expect 0 "0${T}3" -- match '*x' --text 'abxcx' --at 0
expect 1 "no match" -- match '*x' --text 'abxcx' --at 4
expect 0 "0${T}0" -- match '^?x' --text 'y' --at 0
expect 0 "3${T}4" -- match '^<b' --text 'a\r\nb'
expect 1 "" -- match '^<b' --text 'a\nb'
expect 0 "3${T}4" -- match '^<b' --text 'a\r\nb' --at 2
expect 0 "1${T}2" -- match $'<\x80-\xff>' --text 'a\xe9b'
expect 0 "0${T}2" -- match $'\xe9t' --text '\xe9t\xe9'
expect 1 "" -- match 'abc' --text 'ABC' --case
expect 0 "0${T}3" -- match 'abc' --text 'ABC'
expect 0 "6${T}10" -- match '19^d^d' --whole-word --text 'x1998 1999'
expect 1 "" -- match '^*^<' --text 'abc'

printf 'year = 99;\r\nif (yy < 50)\r\n' > "$TEST_TMP/source.c"
expect 0 "16${T}18" -- match '^[<xy>^x^]' --file "$TEST_TMP/source.c"
: > "$TEST_TMP/empty"
expect 1 "" -- match 'a' --file "$TEST_TMP/empty"

expect_error 2 "orvane-cli: Expected bar '|'" -- match '[a|b' --text x
expect_error 2 "orvane-cli: Unknown escape character" -- match '^q' --text x
expect_error 2 "orvane-cli: $TEST_TMP/missing: cannot open the file: No such file or directory" -- match a --file "$TEST_TMP/missing"
expect_error 2 "orvane-cli: match: give --text STRING or --file PATH" -- match a
expect_error 2 "orvane-cli: --at 9 lies beyond the end of the text (2 bytes)" -- match a --text ab --at 9
finish
