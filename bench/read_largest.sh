#!/usr/bin/env bash
# Whole-process timing of morvane-run on the largest table a file may bring:
# 100,000 states x 160 columns (16,100,161 cells of 16,777,216), random
# targets, in the writer's layout, and the same table after a section of
# notes, which the general reader reads instead of the streaming one:
#   - -q with one string: the file read and compiled, one line run;
#   - --table, the whole table printed (to /dev/null);
#   - --check, the table checks;
#   - --against two such tables that differ.
# Prints each command's median and peak resident memory.
#
#   bench/read_largest.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/tool_under_test.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONPATH=bench python3 - "$work" <<'PY'
import random, sys
from dfa_files import write_dfa
work = sys.argv[1]
leaves = [chr(b) for b in range(33, 256) if chr(b) not in "=[];"][:159]
n = 100000
def rows():
    for r in range(1, n + 1):
        yield ([f"State {random.randint(1, n)}" for _ in leaves] +
               ["Accept" if r % 2 else "Error"])
for name, seed in (("large.dfa", 1), ("other.dfa", 2)):
    random.seed(seed)
    write_dfa(f"{work}/{name}", leaves, rows())
PY
{ printf '[Notes]\r\n0=read by the general reader\r\n'; cat "$work/large.dfa"; } > "$work/general.dfa"
echo abc > "$work/one.txt"

cd "$work"
commands=(
  "'$run' -q large.dfa < one.txt > /dev/null"
  "'$run' -q general.dfa < one.txt > /dev/null"
  "'$run' --table large.dfa > /dev/null"
  "'$run' --check large.dfa > /dev/null"
  "'$run' --against large.dfa other.dfa > /dev/null"
)
names=("-q, one string" "-q, one string, general reader" "--table"
  "--check" "--against, two that differ")
hyperfine --style basic --ignore-failure --warmup 1 --runs 10 \
  --export-json times.json "${commands[@]}" >/dev/null 2>&1
for i in "${!commands[@]}"; do
  median=$(median_seconds "$i")
  peak=$(peak_kb "${commands[$i]}")
  printf '%-34s median %s s, peak %s KB\n' "${names[$i]}" "$median" "$peak"
done
