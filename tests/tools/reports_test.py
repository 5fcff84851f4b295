#!/usr/bin/env python3
"""The reports of a grading read back by the parsers their readers use:
JUnit XML by xml.etree, the Gradescope results by json against the fields
that format documents, the CSV summary by csv. Also: a run that ends in
trouble (a bad CASES line, output that cannot be written) leaves no
report, not even one from an earlier run.

    reports_test.py MORVANE_RUN FIXTURES
"""
import csv
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

RUN, FIXTURES = sys.argv[1], sys.argv[2]
failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def run(*args):
    return subprocess.run([RUN, *args], cwd=FIXTURES, capture_output=True)


with tempfile.TemporaryDirectory() as scratch:
    junit = os.path.join(scratch, "report.xml")
    gradescope = os.path.join(scratch, "results.json")
    summary = os.path.join(scratch, "summary.csv")
    reports = ["--junit", junit, "--gradescope", gradescope, "--csv", summary]

    # A comparison with scores, the reports after the files.
    result = run("--against", "identifier.dfa", "--score", "--feedback", "1",
                 "identifier_split.dfa", "identifier_or_digit.dfa",
                 "missing.dfa", *reports)
    check("exit status", result.returncode, 1)

    results = json.load(open(gradescope, encoding="utf-8"))
    check("total score", results["score"], 100 + 98 + 0)
    per_file = [t for t in results["tests"] if ": " not in t["name"]]
    check("tests per file", [t["name"] for t in per_file],
          ["identifier_split.dfa", "identifier_or_digit.dfa", "missing.dfa"])
    for test in results["tests"]:
        check("fields of " + test["name"], sorted(test),
              ["max_score", "name", "output", "score", "status"])
        check("status of " + test["name"], test["status"] in
              ("passed", "failed"), True)
    check("scores", [(t["score"], t["max_score"], t["status"])
                     for t in per_file],
          [(100, 100, "passed"), (98, 100, "failed"), (0, 100, "failed")])
    check("output", per_file[1]["output"].splitlines()[1:],
          ["  accepts \"0\", which identifier.dfa rejects",
           "  one change makes it equivalent: State 1, \"Digit\": Error "
           "instead of State 3",
           "identifier_or_digit.dfa: score 98"])

    rows = list(csv.reader(open(summary, encoding="utf-8", newline="")))
    check("csv", rows, [
        ["file", "verdict", "cases passed", "cases", "score", "states",
         "witness"],
        ["identifier_split.dfa", "passed", "0", "0", "100", "3", ""],
        ["identifier_or_digit.dfa", "failed", "0", "0", "98", "3", "\"0\""],
        ["missing.dfa", "error", "0", "0", "", "", ""],
    ])

    suites = ElementTree.parse(junit).getroot()
    check("junit tests", suites.get("tests"), "3")
    check("junit failures", suites.get("failures"), "1")
    check("junit errors", suites.get("errors"), "1")

    # Cases on bytes without a plain character: the report is UTF-8, 0x80
    # the euro sign the window shows, 0x81 (no character) as \x81.
    result = run("--expect", "cases_high_bytes.txt", "identifier.dfa",
                 *reports)
    check("high bytes exit status", result.returncode, 0)
    head = open(junit, "rb").read().splitlines()[0]
    check("declaration", head, b'<?xml version="1.0" encoding="UTF-8"?>')
    names = [c.get("name") for c in ElementTree.parse(junit).iter("testcase")]
    check("case names", names,
          ["line 2: reject \"\u20ac\"", "line 3: reject \"\\x81\""])
    results = json.load(open(gradescope, encoding="utf-8"))
    check("case tests", [t["name"] for t in results["tests"]],
          ["identifier.dfa", "identifier.dfa: line 2: reject \"\u20ac\"",
           "identifier.dfa: line 3: reject \"\\x81\""])
    rows = list(csv.reader(open(summary, encoding="utf-8", newline="")))
    check("cases in csv", rows[1][:4], ["identifier.dfa", "passed", "2", "2"])

    # A bad CASES line: exit 2, and the reports of the run before are gone.
    bad = os.path.join(scratch, "bad.txt")
    open(bad, "w").write("maybe\tA\n")
    result = run("--expect", bad, "identifier.dfa", *reports)
    check("bad cases exit status", result.returncode, 2)
    for report in (junit, gradescope, summary):
        check("stale " + os.path.basename(report), os.path.exists(report),
              False)

    # Output that cannot be written is trouble too: the reports go.
    run("--expect", "cases_passing.txt", "identifier.dfa", *reports)
    with open("/dev/full", "wb") as full:
        status = subprocess.run([RUN, "--expect", "cases_passing.txt",
                                 "identifier.dfa", *reports], cwd=FIXTURES,
                                stdout=full, stderr=subprocess.PIPE).returncode
    check("unwritable output exit status", status, 2)
    for report in (junit, gradescope, summary):
        check("report after unwritable output " + os.path.basename(report),
              os.path.exists(report), False)

for failure in failures:
    print(failure)
print(f"{1 if not failures else 0} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
