#!/usr/bin/env python3
"""Scans the labelled snippets with the Common TokenSets and prints recall per
class and false alarms, for Smart and Strict scans.

Each file of snippets/ is one labelled case; its first line names where it was
paraphrased from, and only findings below that line count. expected.tsv says,
per snippet and scan type, whether the shipped rules find it (bugs) or stay
quiet (clean code); with --check the run fails when any snippet disagrees.

usage: evaluate.py --cli PATH/orvane-cli [--check] [--sets DIR] [--verbose]
"""
import argparse
import collections
import csv
import glob
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
SNIPPETS = os.path.join(HERE, "snippets")
SCAN_TYPES = ("smart", "strict")
REPORTED = {"Critical", "Warning", "Informational"}


def run(cli, args, env):
    done = subprocess.run([cli] + args, env=env, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("orvane-cli %s failed: %s" % (" ".join(args), done.stderr.strip()))
    return done.stdout


def findings(cli, sets_dir, scan_type, work):
    """{snippet file name: [(line, token name)]} of one scan of all snippets."""
    env = dict(os.environ, ORVANE_REGISTRY_DIR=os.path.join(work, "hive"))
    os.makedirs(env["ORVANE_REGISTRY_DIR"], exist_ok=True)
    run(cli, ["filetypes", "import", os.path.join(ROOT, "data", "filetypes.reg")], env)
    token_sets = []
    for source in sorted(glob.glob(os.path.join(sets_dir, "*.json"))):
        target = os.path.join(work, os.path.basename(source)[:-5] + ".otk")
        if not os.path.exists(target):
            run(cli, ["tokenset", "import", source, "-o", target], env)
        token_sets.append(target)
    out = run(cli, ["scan", SNIPPETS, "--type", scan_type, "--format", "json", "--tokens"] + token_sets, env)
    found = collections.defaultdict(list)
    for entry in json.loads(out)["files"]:
        name = os.path.basename(entry["path"])
        if entry["failed"]:
            sys.exit("%s was not scanned: %s" % (name, entry.get("results")))
        for result in entry["results"]:
            if result["token"] and result["alertLevel"] in REPORTED and result["start"]["line"] > 1:
                found[name].append((result["start"]["line"], result["token"]["name"]))
    return found


def load_expected():
    with open(os.path.join(HERE, "expected.tsv"), newline="") as f:
        rows = [r for r in csv.DictReader((line for line in f if not line.startswith("#")), delimiter="\t")]
    allowed = {"bug": {"found", "missed"}, "clean": {"quiet", "alarm"}}
    for r in rows:
        if r["kind"] not in allowed or any(r[t] not in allowed[r["kind"]] for t in SCAN_TYPES):
            sys.exit("expected.tsv: bad row for %s" % r["snippet"])
        if any(r[t] in ("missed", "alarm") for t in SCAN_TYPES) and not r["note"]:
            sys.exit("expected.tsv: %s needs a note saying why" % r["snippet"])
    on_disk = {n for n in os.listdir(SNIPPETS) if not n.startswith(".")}
    listed = {r["snippet"] for r in rows}
    if on_disk != listed:
        sys.exit("expected.tsv and snippets/ differ: unlisted %s, missing %s"
                 % (sorted(on_disk - listed), sorted(listed - on_disk)))
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--check", action="store_true", help="fail when a snippet disagrees with expected.tsv")
    parser.add_argument("--sets", default=os.path.join(ROOT, "data", "tokensets"), help="folder of TokenSet JSON")
    parser.add_argument("--verbose", action="store_true", help="list every finding")
    options = parser.parse_args()

    rows = load_expected()
    with tempfile.TemporaryDirectory() as work:
        actual = {t: findings(options.cli, options.sets, t, work) for t in SCAN_TYPES}

    # class -> scan type -> [bugs, found]; scan type -> [clean, alarms]
    recall = collections.defaultdict(lambda: {t: [0, 0] for t in SCAN_TYPES})
    alarms = {t: [0, 0] for t in SCAN_TYPES}
    mismatches = []
    for row in rows:
        name, kind = row["snippet"], row["kind"]
        for t in SCAN_TYPES:
            hit = bool(actual[t].get(name))
            if kind == "bug":
                recall[row["class"]][t][0] += 1
                recall[row["class"]][t][1] += hit
                want = row[t] == "found"
            else:
                alarms[t][0] += 1
                alarms[t][1] += hit
                want = row[t] == "alarm"
            if hit != want:
                mismatches.append("%s %s: expected %s, got %s %s" % (
                    name, t, row[t], "a finding" if hit else "nothing", actual[t].get(name, "")))
            if options.verbose and hit:
                print("%-28s %-6s %s" % (name, t, actual[t][name]))

    print("| class | bugs | Smart found | Smart recall | Strict found | Strict recall |")
    print("|---|---:|---:|---:|---:|---:|")
    totals = {t: [0, 0] for t in SCAN_TYPES}
    for cls in sorted(recall):
        cells = []
        for t in SCAN_TYPES:
            n, hit = recall[cls][t]
            totals[t][0] += n
            totals[t][1] += hit
            cells += [str(hit), "%.0f %%" % (100.0 * hit / n)]
        print("| %s | %d | %s |" % (cls, recall[cls][SCAN_TYPES[0]][0], " | ".join(cells)))
    cells = []
    for t in SCAN_TYPES:
        n, hit = totals[t]
        cells += [str(hit), "%.0f %%" % (100.0 * hit / n)]
    print("| all | %d | %s |" % (totals[SCAN_TYPES[0]][0], " | ".join(cells)))
    for t in SCAN_TYPES:
        n, hit = alarms[t]
        print("%s: false alarms on %d of %d clean snippets" % (t.capitalize(), hit, n))

    if options.check and mismatches:
        print("\n%d snippets disagree with expected.tsv:" % len(mismatches))
        print("\n".join(mismatches))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
