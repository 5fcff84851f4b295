#!/usr/bin/env bash
# Whole-process timing of verdicts for many strings, side by side with
# hyperfine: morvane-run -q on one thread (--jobs 1) and on every core (the
# default), the same-output C walk over the same table (bench/c_walk.c),
# GNU grep in the C.UTF-8 and C locales and ripgrep with the equivalent
# pattern, and wc -l and cat as the floor of reading the file. Three
# automata: the identifier automaton of the tool tests, a trie of 200
# keywords (built with --from-regex) and a dense random table of 2,000
# states over 40 entries (no pattern is its equivalent, so no grep). Two
# files: 2,000,000 lines of 1 to 30 bytes, and one of short lines of
# MORVANE_BENCH_BIG_MB megabytes (default 1024), raced by the identifier
# automaton. Then traces (no -q) of the first 500,000 lines against the C
# walk's writer of the same trace bytes (c_walk -t). Prints each command's
# median and the ratios the targets name: --jobs 1 at most 1.0x the C
# walk, the default at least 6x faster than --jobs 1 on 8 or more cores
# and within 2x of wc -l on the big file, a trace at most 1.1x the C
# writer.
#
#   bench/batch_verdicts.sh [BUILD_DIR]     (default: build)
#
# The files and the output live in /dev/shm when there is one, so the
# disk's speed is not what is measured; every command writes into a file
# (GNU grep stops at its first match when its output is /dev/null). hyperfine
# runs a few runs of every command per round, over several rounds, so slow
# moments of a shared machine fall on every command alike. Exit statuses are
# not checked: some strings are rejected by design.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/tool_under_test.sh
build=${1:-build}
walk="$PWD/$build/bench/c_walk"
walk_table="$PWD/$build/bench/walk_table"
[[ -x $walk && -x $walk_table ]] || { echo "No $walk: build first." >&2; exit 1; }

big_mb=${MORVANE_BENCH_BIG_MB:-1024}
memory_work

python3 - "$work" "$big_mb" <<'PY'
import random, sys
work, big_mb = sys.argv[1], int(sys.argv[2])
random.seed(20261224)
alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
lines = ["".join(random.choices(alphabet, k=random.randint(1, 30)))
         for _ in range(2_000_000)]
keywords = sorted({"".join(random.choices("abcdefghijklmnopqrstuvwxyz",
                   k=random.randint(2, 10))) for _ in range(200)})
# A fifth of the lines are keywords, so the trie accepts some.
for i in range(0, len(lines), 5):
    lines[i] = random.choice(keywords)
text = "\n".join(lines) + "\n"
with open(f"{work}/lines", "w") as out:
    out.write(text)
with open(f"{work}/big", "w") as out:
    for _ in range(max(1, big_mb * 2**20 // len(text))):
        out.write(text)
with open(f"{work}/keywords.re", "w") as out:
    out.write("|".join(keywords))
entries = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN"
with open(f"{work}/dense.dfa", "w") as out:
    out.write("[Alphabet]\n")
    for i, e in enumerate(entries):
        out.write(f"{i}={e}\n")
    for s in range(1, 2001):
        out.write(f"[State {s}]\n")
        for c in range(1, len(entries) + 1):
            out.write(f"{c}=State {random.randint(1, 2000)}\n")
        out.write(f"{len(entries) + 1}={'Accept' if s % 3 else 'Error'}\n")
PY
"$run" --from-regex "$(cat "$work/keywords.re")" > "$work/keywords.dfa"
cp "$automaton" "$work/identifier.dfa"
for name in identifier keywords dense; do
  "$walk_table" "$work/$name.dfa" "$work/$name.table"
done

# race NAME FILE PATTERN [TRACE]: one table of commands; PATTERN "" races
# no grep; TRACE "t" races traces instead of verdicts.
race() {
  local name=$1 file=$2 pattern=$3 q=-q walk_mode=
  [[ ${4:-} == t ]] && q= walk_mode=-t
  local commands=(
    "'$run' $q --jobs 1 '$work/$name.dfa' < '$file' > '$work/out'"
    "'$run' $q '$work/$name.dfa' < '$file' > '$work/out'"
    "'$walk' $walk_mode '$work/$name.table' < '$file' > '$work/out'"
    "wc -l '$file' > '$work/out'"
    "cat '$file' > '$work/out'"
  )
  local names=("morvane-run --jobs 1" "morvane-run" "C walk" "wc -l" cat)
  if [[ -n $pattern ]]; then
    commands+=(
      "LC_ALL=C.UTF-8 grep -nxvE '$pattern' '$file' > '$work/out'"
      "LC_ALL=C grep -nxvE '$pattern' '$file' > '$work/out'"
      "rg -nxv '$pattern' '$file' > '$work/out'"
    )
    names+=("grep C.UTF-8" "grep C" ripgrep)
  fi
  echo "== $name automaton, $(basename "$file") ($(du -m "$file" | cut -f1) MB)"
  race_rounds "${commands[@]}"
  PYTHONPATH=bench python3 - "$work" "$rounds" "${names[@]}" <<'PY'
import sys
from rounds import report_medians
m = report_medians(sys.argv[1], int(sys.argv[2]), sys.argv[3:])
print(f"  --jobs 1 / C walk      = {m['morvane-run --jobs 1'] / m['C walk']:.2f}x (target at most 1.0x; 1.1x for traces)")
print(f"  --jobs 1 / default     = {m['morvane-run --jobs 1'] / m['morvane-run']:.2f}x (target at least 6x on 8+ cores, big file)")
print(f"  default / wc -l        = {m['morvane-run'] / m['wc -l']:.2f}x (target at most 2x, big file)")
print(f"  default / cat          = {m['morvane-run'] / m['cat']:.2f}x")
for other in ("grep C.UTF-8", "grep C", "ripgrep"):
    if other in m:
        print(f"  default / {other:12} = {m['morvane-run'] / m[other]:.2f}x")
PY
}

race identifier "$work/lines" '[A-Za-z][A-Za-z0-9]*'
race keywords "$work/lines" "$(cat "$work/keywords.re")"
race dense "$work/lines" ""
race identifier "$work/big" '[A-Za-z][A-Za-z0-9]*'
head -n 500000 "$work/lines" > "$work/some"
race identifier "$work/some" "" t
race dense "$work/some" "" t
