#!/usr/bin/env bash
# Whole-process timing of verdicts for many strings: morvane-run -q against
# GNU grep with the equivalent pattern and against a three-line Python loop,
# over a file of 2,000,000 identifier-like lines of 1 to 30 bytes and the
# identifier automaton of the tool tests. Prints each command's median and
# the ratios; the target is morvane-run at most 1.0x grep.
#
#   bench/batch_verdicts.sh [BUILD_DIR]     (default: build)
#
# hyperfine runs each command several times in a row; the script asks it for
# a few runs of all three commands per round, over several rounds, so slow
# moments of a shared machine fall on every command alike. Every command
# writes into a file: GNU grep stops at its first match when its output is
# /dev/null, which would not be a fair race. morvane-run exits 1 here by
# design (some strings are rejected), so exit statuses are not checked.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/tool_under_test.sh

rounds=${MORVANE_BENCH_ROUNDS:-5}
runs_per_round=${MORVANE_BENCH_RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/lines" <<'PY'
import random, sys
random.seed(20261224)
alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
with open(sys.argv[1], "w") as out:
    for _ in range(2_000_000):
        out.write("".join(random.choices(alphabet, k=random.randint(1, 30))) + "\n")
PY
cat > "$work/loop.py" <<'PY'
import re, sys
identifier = re.compile(rb"[A-Za-z][A-Za-z0-9]*")
for line in sys.stdin.buffer: sys.stdout.write("String ACCEPTED!\n" if identifier.fullmatch(line.rstrip(b"\n")) else "REJECTED\n")
PY

commands=(
  "'$run' -q '$automaton' < '$work/lines' > '$work/out.morvane'"
  "grep -nxvE '[A-Za-z][A-Za-z0-9]*' '$work/lines' > '$work/out.grep'"
  "python3 '$work/loop.py' < '$work/lines' > '$work/out.python'"
)
names=(morvane-run grep python)
for ((round = 1; round <= rounds; round++)); do
  echo "Round $round of $rounds"
  hyperfine --style basic --ignore-failure --warmup 1 --runs "$runs_per_round" \
    --export-json "$work/round$round.json" "${commands[@]}" >/dev/null
done

python3 - "$work" "$rounds" "${names[@]}" <<'PY'
import json, statistics, sys
work, rounds, names = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
times = [[] for _ in names]
for r in range(1, rounds + 1):
    with open(f"{work}/round{r}.json") as f:
        for i, result in enumerate(json.load(f)["results"]):
            times[i].extend(result["times"])
medians = [statistics.median(t) for t in times]
for name, median, t in zip(names, medians, times):
    print(f"{name:12} median {median:8.3f} s over {len(t)} runs")
print(f"morvane-run / grep   = {medians[0] / medians[1]:.2f}x (target at most 1.0x)")
print(f"python / morvane-run = {medians[2] / medians[0]:.1f}x")
PY
