#!/usr/bin/env bash
# Whole-process timing of --expect on a CASES file of 2,000,000 short cases
# (strings of 1 to 30 letters and digits, one case in a thousand expecting
# the wrong verdict) against the identifier automaton of the tool tests,
# side by side with hyperfine: --jobs 1, which reads the file whole on one
# thread, and the default, which grades it in blocks on every core; then
# the same with a JUnit report of every case. Prints each command's median
# and how many times faster the default is.
#
#   bench/expect_cases.sh [BUILD_DIR]     (default: build)
#
# The files and the output live in /dev/shm when there is one, so the
# disk's speed is not what is measured. hyperfine runs a few runs of every
# command per round, over several rounds, so slow moments of a shared
# machine fall on every command alike. The exit status is 1 by design (some
# cases fail), so it is not checked.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/tool_under_test.sh

memory_work

python3 - "$work/cases.txt" <<'PY'
import random, re, sys
random.seed(20261226)
alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
identifier = re.compile(r"[A-Za-z][A-Za-z0-9]*\Z")
with open(sys.argv[1], "w") as out:
    for i in range(2_000_000):
        text = "".join(random.choices(alphabet, k=random.randint(1, 30)))
        accepted = bool(identifier.match(text)) != (i % 1000 == 0)
        out.write(("accept" if accepted else "reject") + "\t" + text + "\n")
PY
cp "$automaton" "$work/identifier.dfa"

# race TITLE [OPTION...]: --jobs 1 against the default, with the options.
race() {
  local title=$1
  shift
  local extra=""
  for option in "$@"; do extra+=" '$option'"; done
  local commands=(
    "'$run' --jobs 1 --expect '$work/cases.txt'$extra '$work/identifier.dfa' > '$work/out'"
    "'$run' --expect '$work/cases.txt'$extra '$work/identifier.dfa' > '$work/out'"
  )
  echo "== $title"
  race_rounds "${commands[@]}"
  PYTHONPATH=bench python3 - "$work" "$rounds" <<'PY'
import sys
from rounds import report_medians
m = report_medians(sys.argv[1], int(sys.argv[2]), ["morvane-run --jobs 1", "morvane-run"])
print(f"  --jobs 1 / default     = {m['morvane-run --jobs 1'] / m['morvane-run']:.2f}x")
PY
}

race "--expect, 2,000,000 cases"
race "--expect --junit, 2,000,000 cases" --junit "$work/report.xml"
