#!/usr/bin/env bash
# Whole-process timing of the commands that minimize, on generated files:
#   - morvane-run --against on two cycles of 2,048 and 2,049 states that
#     accept everything: their 4,196,352 pairs of states exceed the
#     comparison's bound, their minimal forms are one state each;
#   - morvane-run --accepted 10 on a chain of 8,192 states on "a" that
#     accepts in its last state, which loops: the first string has 8,191
#     bytes;
#   - morvane-run --minimize of a random table of 100,000 states and 160
#     entries, near the largest a file may bring (16,777,216 cells), read,
#     minimized and written.
# Prints each command's answer, median and peak resident memory.
#
#   bench/minimize.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/tool_under_test.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONPATH=bench python3 - "$work" <<'PY'
import random, sys
from dfa_files import write_dfa as write
work = sys.argv[1]
random.seed(20261226)

for n in (2048, 2049):
    write(f"{work}/cycle{n}.dfa", ["ASCII Character"],
          ([f"State {s % n + 1}", "Accept"] for s in range(1, n + 1)))
write(f"{work}/chain.dfa", ["a"],
      ([f"State {min(s + 1, 8192)}", "Accept" if s == 8192 else "Error"]
       for s in range(1, 8193)))

# The first 160 single characters of the template, in its order.
leaves = ([chr(c) for c in range(65, 91)] + [chr(c) for c in range(97, 123)]
          + [chr(c) for c in range(48, 58)] + [chr(c) for c in range(33, 48)]
          + [chr(c) for c in range(123, 256)])[:160]
n = 100000
def rows():
    for _ in range(n):
        row = ["Error" if random.random() < 0.05 else f"State {random.randint(1, n)}"
               for _ in leaves]
        row.append("Accept" if random.random() < 0.5 else "Error")
        yield row
write(f"{work}/large.dfa", leaves, rows())
PY

cd "$work"
commands=(
  "'$run' --against cycle2048.dfa cycle2049.dfa > out.against"
  "'$run' --accepted 10 chain.dfa > out.accepted"
  "'$run' --minimize large.dfa > out.minimized 2> err.minimized"
)
names=("--against, cycles of 2,048 and 2,049" "--accepted 10, 8,192-state chain"
  "--minimize, 100,000 x 160")
hyperfine --style basic --ignore-failure --warmup 1 --runs 5 \
  --export-json times.json "${commands[@]}" >/dev/null 2>&1
echo "Answers: $(cat out.against)"
echo "         $(wc -l < out.accepted) strings, the first of $(($(head -1 out.accepted | wc -c) - 1)) bytes"
echo "         $(cat err.minimized)"
for i in "${!commands[@]}"; do
  median=$(median_seconds "$i")
  peak=$(peak_kb "${commands[$i]}")
  printf '%-40s median %s s, peak %s KB\n' "${names[$i]}" "$median" "$peak"
done
