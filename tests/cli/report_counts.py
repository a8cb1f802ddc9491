"""Compares the counts that the ScanSet summary and list reports show with the
scan's JSON output of the same ScanSet.

usage: report_counts.py SCAN.json SUMMARY.html BY-FILE.html LIST.html ITEM-PATH...

The HTML files are the ScanSetResultsSummary, ScanSetResultsSummaryByFile and
ScanSetResults reports; ITEM-PATH are the ScanSet's items in order. Prints each
disagreement and exits 1 when there is one.
"""
import html
import json
import os
import re
import sys

LEVELS = ["Critical", "Warning", "Informational"]
DEFAULT_FILTER = 0xFFFF  # rescodeDefaultFilter: the results that reports and totals count


def rows(path):
    text = open(path, encoding="utf-8").read()
    return [[html.unescape(re.sub(r"<[^>]+>", "", c)) for c in re.findall(r"<t[dh][^>]*>(.*?)</t[dh]>", r, re.S)]
            for r in re.findall(r"<tr>(.*?)</tr>", text, re.S)]


def counts(results):
    passing = [r for r in results if r["code"] & DEFAULT_FILTER]
    row = [sum(r["alertLevel"] == level for r in passing) for level in LEVELS]
    return row + [sum(row)]


def summed(files):
    return [sum(column) for column in zip(*(counts(f["results"]) for f in files))] or [0] * 4


def totals_rows(table_rows):
    """Rows of the totals tables: item label and four counts."""
    return [(r[0], [int(n) for n in r[1:]]) for r in table_rows if len(r) == 5 and r[0] != "Item"]


def main(scan_path, summary_path, by_file_path, list_path, *items):
    scan = json.load(open(scan_path, encoding="utf-8"))
    files = scan["files"]
    totals = [scan["totals"][level] for level in LEVELS]
    totals.append(sum(totals))
    problems = []

    def check(what, actual, expected):
        if actual != expected:
            problems.append(f"{what}: report {actual}, scan {expected}")

    summary = totals_rows(rows(summary_path))
    check("summary items", [label for label, _ in summary[:-1]], [os.path.basename(i.rstrip("/")) for i in items])
    for (label, row), item in zip(summary, items):
        inside = [f for f in files if f["path"] == item or f["path"].startswith(item.rstrip("/") + "/")]
        check(f"summary row {label}", row, summed(inside))
    check("summary total", summary[-1], ("Total", totals) if summary else None)

    # Each file has one row under its folder; the same name may occur in several folders.
    by_file = totals_rows(rows(by_file_path))
    file_rows = sorted((label, row) for label, row in by_file if label != "Total")
    check("by-file rows", file_rows, sorted((os.path.basename(f["path"]), counts(f["results"])) for f in files))
    check("by-file grand total", by_file[-1], ("Total", totals) if by_file else None)

    listing = rows(list_path)
    listed = [r for r in listing if len(r) == 5 and r[0] != "Location"]
    check("listed results", len(listed), sum(1 for f in files for r in f["results"] if r["code"] & DEFAULT_FILTER))
    properties = {r[0]: int(r[1]) for r in listing if len(r) == 2 and r[1].isdigit()}
    check("list totals", [properties.get(level) for level in LEVELS + ["Total"]], totals)

    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
