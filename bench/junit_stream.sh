#!/usr/bin/env bash
# Peak memory and time of morvane-run --expect --junit over 1,000,000 cases
# (half of them failing), whose report is some 200 MB: the report's cases
# go to a spool as they come and the report is written from it, so the
# peak is the cases and the failed lines the run prints, not the report.
#
#   bench/junit_stream.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/tool_under_test.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/cases.txt" <<'PY'
import random, sys
random.seed(20261226)
with open(sys.argv[1], "w") as f:
    for i in range(1000000):
        text = "".join(random.choices("abcXYZ019", k=random.randint(0, 12)))
        f.write(("accept" if i % 2 else "reject") + "\t" + text + "\n")
PY
cd "$work"
{ /usr/bin/time -f '%e s, peak %M KB' "$run" --expect cases.txt \
    --junit report.xml "$automaton" > out.txt || true; } 2> time.txt
echo "Answer: $(head -1 out.txt); report $(wc -c < report.xml) bytes"
echo "--expect --junit, 1,000,000 cases: $(tail -1 time.txt)"
