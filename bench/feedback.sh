#!/usr/bin/env bash
# Whole-process timing of a grading with feedback and scores:
#   - morvane-run --against REF --feedback 5 --score over 1,000 submissions
#     of 50 states and 10 entries, each the reference with one to three
#     cells changed (as students' near misses are), a tenth of them
#     unrelated random tables: target under 5 s;
#   - the one-change hint alone on one 50 x 10 submission two changes away
#     from the reference, so every candidate cell is searched and none
#     found: target under 1 s.
# Prints each command's median and peak resident memory.
#
#   bench/feedback.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/tool_under_test.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONPATH=bench python3 - "$work" <<'PY'
import os, random, sys
from dfa_files import write_dfa
work = sys.argv[1]
random.seed(20261226)
alphabet = list("0123456789")
n = 50

def write(path, rows):
    write_dfa(path, alphabet, rows)

def random_table():
    return [[f"State {random.randint(1, n)}" for _ in alphabet] +
            [random.choice(["Accept", "Error"])] for _ in range(n)]

def changed(rows, count):
    rows = [row[:] for row in rows]
    for _ in range(count):
        r = random.randrange(n)
        c = random.randrange(len(alphabet) + 1)
        if c == len(alphabet):
            rows[r][c] = "Error" if rows[r][c] == "Accept" else "Accept"
        else:
            rows[r][c] = random.choice(["Error", f"State {random.randint(1, n)}"])
    return rows

reference = random_table()
write(f"{work}/reference.dfa", reference)
os.mkdir(f"{work}/class")
for k in range(1000):
    rows = random_table() if k % 10 == 9 else changed(reference, 1 + k % 3)
    write(f"{work}/class/student{k:04}.dfa", rows)
write(f"{work}/two_away.dfa", changed(reference, 2))
PY

cd "$work"
commands=(
  "'$run' --against reference.dfa --feedback 5 --score class/*.dfa > out.class"
  "'$run' --against reference.dfa --feedback 0 two_away.dfa > out.hint"
)
names=("--feedback 5 --score, 1000 files" "hint, one 50 x 10 file")
hyperfine --style basic --ignore-failure --warmup 1 --runs 5 \
  --export-json times.json "${commands[@]}" >/dev/null 2>&1
echo "Answers: $(grep -c ': score' out.class) scored, $(grep -c 'one change makes' out.class) hints found, $(grep -c 'no single change' out.class) without one"
echo "         $(tail -1 out.hint)"
for i in "${!commands[@]}"; do
  median=$(median_seconds "$i")
  peak=$(peak_kb "${commands[$i]}")
  printf '%-36s median %s s, peak %s KB\n' "${names[$i]}" "$median" "$peak"
done
