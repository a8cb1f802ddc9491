#!/bin/sh
# Times orvane-cli scan with the 33 benchmark rules, with one job and with the
# default (one per core), writing every result as text and writing counts per
# file as rg -c and grep -c do, and the shipped Common TokenSets (Smart, count
# output, one job and the default) as a new user runs them, against rg -j1, rg
# and GNU grep on the benchmark corpus,
# alternating the tools run by run in a new random order each round; prints
# medians, MB/s, ratios to rg -j1 and rg, the Common TokenSets' time against the
# benchmark rules', and peak RSS beside the largest file.
# Usage: bench/compare.sh [RUNS]   (env: BUILD=build dir, CORPUS=dir, OUT=dir,
# PART=a folder inside the corpus to time instead of all of it)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
runs=${1:-3}
build=${BUILD:-$root/build-perf}
corpus=${CORPUS:-/tmp/orvane-corpus}
out=${OUT:-/tmp/orvane-compare}
corpus_all=$corpus
mkdir -p "$out"
for tool in rg /usr/bin/time; do
    command -v "$tool" > /dev/null || { echo "$tool is missing: apt-get install -y ripgrep time" >&2; exit 1; }
done

sh "$here/make-corpus.sh" "$corpus_all" > "$out/corpus.log" 2>&1 || { cat "$out/corpus.log"; exit 1; }
digest=$(awk '$1 == "content" {print "content digest " $2}' "$corpus_all.manifest" 2>/dev/null || true)
[ -n "$digest" ] || digest=$(grep -o '[0-9a-f]\{64\}' "$out/corpus.log" | tail -1)
corpus=$corpus${PART:+/$PART}
bytes=$(find "$corpus" -type f -printf '%s\n' | awk '{s+=$1} END {print s}')
files=$(find "$corpus" -type f | wc -l)
largest=$(find "$corpus" -type f -printf '%s\n' | sort -n | tail -1)

cmake --build "$build" --target orvane-cli -j2 > "$out/build.log" 2>&1 || { tail -20 "$out/build.log"; exit 1; }
cli=$build/cli/orvane-cli
# A private hive with the default file types, so the user's settings play no part.
export ORVANE_REGISTRY_DIR="$out/hive"
mkdir -p "$ORVANE_REGISTRY_DIR"
"$cli" filetypes import-defaults > /dev/null
"$cli" tokenset import "$here/y2k-tokens.json" -o "$out/y2k.otk" > /dev/null
# The Common TokenSets from their reviewed sources, under names without blanks.
rm -rf "$out/common" && mkdir -p "$out/common"
for source in "$root"/data/tokensets/*.json; do
    name=$(basename "$source" .json | tr -c 'A-Za-z0-9\n' '_')
    "$cli" tokenset import "$source" -o "$out/common/$name.otk" > /dev/null
done

# name|command; every command writes its output to a file (grep stops early on /dev/null).
cases="orvane-j1|$cli scan --jobs 1 --tokens $out/y2k.otk $corpus -o $out/orvane-j1.txt
orvane|$cli scan --tokens $out/y2k.otk $corpus -o $out/orvane.txt
orvane-count-j1|$cli scan --jobs 1 --format count --tokens $out/y2k.otk $corpus -o $out/orvane-count-j1.txt
orvane-count|$cli scan --format count --tokens $out/y2k.otk $corpus -o $out/orvane-count.txt
common-count-j1|$cli scan --jobs 1 --format count --tokens $out/common/*.otk $corpus -o $out/common-count-j1.txt
common-count|$cli scan --format count --tokens $out/common/*.otk $corpus -o $out/common-count.txt
rg-j1|rg -j1 -c -f $here/y2k-regexes-ascii-rg.txt $corpus > $out/rg-j1.txt
rg|rg -c -f $here/y2k-regexes-ascii-rg.txt $corpus > $out/rg.txt
grep|LC_ALL=C grep -E -r -c -f $here/y2k-regexes.txt $corpus > $out/grep.txt"

echo "corpus: $corpus, $files files, $bytes bytes, largest file $largest bytes, $digest"
echo "cores: $(nproc)"
echo "load before: $(uptime)"
rm -f "$out"/*.times
# One warm-up, then RUNS rounds, each running every case once.
for round in $(seq 0 "$runs"); do
    # A new order each round: a case run right after a heavy one (the text
    # output's) runs slower, and a fixed order would always slow the same one.
    echo "$cases" | shuf | while IFS='|' read -r name command; do
        # The text cases leave most of a gigabyte to write back: not during the next case.
        sync
        /usr/bin/time -f '%e %U %S %M' -o "$out/$name.last" sh -c "$command" || true
        [ "$round" -eq 0 ] || cat "$out/$name.last" >> "$out/$name.times"
    done
done
echo "load after: $(uptime)"

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
base=$(cut -d' ' -f1 "$out/rg-j1.times" | median)
base_mt=$(cut -d' ' -f1 "$out/rg.times" | median)
printf '| case | median wall s | min-max wall s | MB/s | x rg -j1 speed | x rg speed | median user+sys s | max RSS KB |\n'
printf '|---|---:|---:|---:|---:|---:|---:|---:|\n'
echo "$cases" | while IFS='|' read -r name command; do
    t=$out/$name.times
    wall=$(cut -d' ' -f1 "$t" | median)
    range=$(cut -d' ' -f1 "$t" | sort -n | awk 'NR==1{lo=$1} {hi=$1} END {print lo "-" hi}')
    cpu=$(awk '{print $2+$3}' "$t" | median)
    rss=$(cut -d' ' -f4 "$t" | sort -n | tail -1)
    awk -v n="$name" -v w="$wall" -v r="$range" -v c="$cpu" -v m="$rss" -v b="$bytes" -v base="$base" \
        -v mt="$base_mt" \
        'BEGIN {printf "| %s | %.2f | %s | %.0f | %.2f | %.2f | %.2f | %s |\n", n, w, r, b/1e6/w, base/w, mt/w, c, m}'
done
# The shipped rules against the benchmark rules, count output both, median wall times.
for jobs in -j1 ""; do
    common=$(cut -d' ' -f1 "$out/common-count$jobs.times" | median)
    bench=$(cut -d' ' -f1 "$out/orvane-count$jobs.times" | median)
    awk -v j="${jobs:-default jobs}" -v c="$common" -v b="$bench" \
        'BEGIN {printf "Common TokenSets count scan (%s): %.2f s, %.2f x the benchmark rules (%.2f s)\n", j, c, c/b, b}'
done
# The memory target: peak RSS of a scan at most the largest file plus 64 MB.
for name in orvane-j1 orvane orvane-count-j1 orvane-count common-count-j1 common-count; do
    cut -d' ' -f4 "$out/$name.times" | sort -n | tail -1 |
        awk -v n="$name" -v l="$largest" '{limit = int(l / 1024) + 65536;
            printf "%s peak RSS %d KB, limit %d KB (largest file + 64 MB): %s\n", n, $1, limit,
                   ($1 <= limit) ? "met" : "NOT met"}'
done
for format in "" -count; do
    cmp -s "$out/orvane$format-j1.txt" "$out/orvane$format.txt" &&
        echo "orvane${format:- text} output: the same with --jobs 1 and the default" ||
        echo "orvane${format:- text} output DIFFERS between --jobs 1 and the default"
done
