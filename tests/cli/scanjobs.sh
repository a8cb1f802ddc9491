# orvane-cli scan --jobs: a tree the project does not contain, scanned with the
# Common TokenSets, gives the same bytes in every format with one job and with
# several (workers finish files out of order; the output must not show it).
source "$(dirname "$0")/testlib.bash"
W="$TEST_TMP/work"
mkdir -p "$W"
cd "$W"
"$ORVANE_CLI" filetypes import-defaults || echo "FAIL: filetypes import-defaults"

# A generated tree: date-handling lines of several languages in varying files,
# one file far larger than the rest, one with CRLF line ends, one of no known type.
awk -v root="$W/tree" 'BEGIN {
    srand(12);
    split("c h cpp java js pas bas sql html txt", ext, " ");
    split("int y = 19%d; | if (year < 2000) year += 1900; | strftime(buf, 80, \"%%y\", tm); | t->tm_year + 1900 | Dim d As Date = #1/1/%d# | SELECT * WHERE dt > \"01/02/%d\" | var d = new Date(); d.getYear(); | time_t when = mktime(&tm); /* %d */ | yy = %d mod 100; | // nothing to see %d", line, "|");
    for (f = 0; f < 60; f++) {
        dir = root "/d" (f % 4) (f % 3 ? "/sub" (f % 2) : "");
        system("mkdir -p \"" dir "\"");
        path = dir "/f" f "." ext[1 + f % 10];
        n = (f == 7) ? 40000 : 1 + int(rand() * 300);
        for (i = 0; i < n; i++)
            printf(line[1 + int(rand() * 10)] "\n", 50 + int(rand() * 60)) > path;
        close(path);
    }
}'
printf 'int y = 1998;\r\nshort yr = 99;\r\n' > tree/d0/crlf.c

tokens=()
for t in "$ORVANE_SOURCE_DIR/data/Common TokenSets/"*.otk; do tokens+=(--tokens "$t"); done
for format in json text sarif count; do
    for jobs in 1 2 5; do
        "$ORVANE_CLI" scan "${tokens[@]}" tree --format "$format" --jobs "$jobs" -o "$format.$jobs" ||
            { echo "FAIL: scan --format $format --jobs $jobs"; failures=$((failures + 1)); }
    done
    for jobs in 2 5; do
        cmp -s "$format.1" "$format.$jobs" ||
            { echo "FAIL: $format output with --jobs $jobs differs from --jobs 1"; failures=$((failures + 1)); }
    done
done
# The comparison means something only when the scan found plenty.
grep -q '"matches": [0-9]\{4,\}' json.1 || { echo "FAIL: too few matches: $(grep -m1 '"matches"' json.1)"; failures=$((failures + 1)); }

finish
