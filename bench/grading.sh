#!/usr/bin/env bash
# Whole-process timing of the grading commands on generated automata:
#   - morvane-run --against on two automata of 2,000 states and 40 entries,
#     once equivalent (the second a renumbered copy with its columns in
#     another order) and once differing only in the last state's end cell,
#     which a search reaches last: target under 1 s each;
#   - the same command on two automata of 2,000 and 1,999 states that count
#     different bytes and accept everything: 4,000,000 pairs of states for
#     a search over the files as they are, one pair once both are
#     minimized, as --against does first;
#   - morvane-run --expect of 1,000 cases over 200 files of 50 states:
#     target under 2 s for the whole process.
# Prints each command's median and peak resident memory.
#
#   bench/grading.sh [BUILD_DIR]     (default: build)
#
# Both commands exit 1 on some inputs on purpose (a difference, failed
# cases), so exit statuses are not checked.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/tool_under_test.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONPATH=bench python3 - "$work" <<'PY'
import os, random, sys
from dfa_files import write_dfa as write
work = sys.argv[1]
random.seed(20261224)

# Reference: state i moves a few states on along most entries and jumps
# back on a few, so a breadth-first search goes some hundred levels deep
# and meets the last states last.
symbols = list("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd")
n = 2000
targets = []
for i in range(1, n + 1):
    row = []
    for c in range(len(symbols)):
        if c < 36:
            row.append(min(n, i + 1 + random.randrange(3)))
        else:
            row.append(random.randint(1, i))
    targets.append(row)
accepts = [random.random() < 0.5 for _ in range(n)]

def table(order, renumber, accepting):
    rows = [None] * n
    for i in range(1, n + 1):
        cells = [f"State {renumber[targets[i - 1][c]]}" for c in order]
        cells.append("Accept" if accepting[i - 1] else "Error")
        rows[renumber[i] - 1] = cells
    return rows

identity = {i: i for i in range(1, n + 1)}
write(f"{work}/reference.dfa", symbols, table(range(len(symbols)), identity, accepts))
rest = list(range(2, n + 1))
random.shuffle(rest)
renumber = {1: 1, **{old: new for old, new in zip(range(2, n + 1), rest)}}
order = list(range(len(symbols)))
random.shuffle(order)
shuffled = [symbols[c] for c in order]
write(f"{work}/equal.dfa", shuffled, table(order, renumber, accepts))
flipped = accepts[:-1] + [not accepts[-1]]
write(f"{work}/deep.dfa", shuffled, table(order, renumber, flipped))

# Two counters, of "a" modulo 2000 and of "b" modulo 1999, accepting
# everything: equivalent, and one state each when minimized.
write(f"{work}/count_a.dfa", ["a", "b"],
      [[f"State {i % 2000 + 1}", f"State {i}", "Accept"] for i in range(1, 2001)])
write(f"{work}/count_b.dfa", ["a", "b"],
      [[f"State {i}", f"State {i % 1999 + 1}", "Accept"] for i in range(1, 2000)])

# Grading: 200 students' automata of 50 states over identifier-like bytes.
os.mkdir(f"{work}/class")
alphabet = ["Uppercase", "Lowercase", "Digit", "_"] + list("$.-")
for k in range(200):
    rows = []
    for i in range(50):
        rows.append([random.choice(["Error", f"State {random.randint(1, 50)}"])
                     for _ in alphabet] + [random.choice(["Accept", "Error"])])
    write(f"{work}/class/student{k:03}.dfa", alphabet, rows)
chars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$.-"
with open(f"{work}/cases.txt", "w") as f:
    for _ in range(1000):
        verdict = random.choice(["accept", "reject"])
        text = "".join(random.choices(chars, k=random.randint(0, 30)))
        f.write(f"{verdict}\t{text}\n")
PY

cd "$work"
commands=(
  "'$run' --against reference.dfa equal.dfa > out.equal"
  "'$run' --against reference.dfa deep.dfa > out.deep"
  "'$run' --against count_a.dfa count_b.dfa > out.product"
  "'$run' --expect cases.txt class/*.dfa > out.expect"
)
names=("--against, equivalent" "--against, differing deep"
  "--against, two counters" "--expect, 1000 cases x 200 files")
hyperfine --style basic --ignore-failure --warmup 2 --runs 10 \
  --export-json times.json "${commands[@]}" >/dev/null 2>&1
echo "Answers: $(cat out.equal)"
echo "         $(cut -c1-60 out.deep)... ($(wc -c < out.deep) bytes)"
echo "         $(cat out.product)"
echo "         $(grep -c passed out.expect) files graded"
for i in "${!commands[@]}"; do
  median=$(median_seconds "$i")
  peak=$(peak_kb "${commands[$i]}")
  printf '%-36s median %s s, peak %s KB\n' "${names[$i]}" "$median" "$peak"
done
