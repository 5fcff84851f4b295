#!/usr/bin/env bash
# Whole-process timing of morvane-run --from-regex:
#   - a 200-keyword alternation and 1,000-character expressions of
#     character classes, one with runs of starred classes (some 29,000
#     states before minimization, 4,358 after) and one a fixed layout of
#     classes with bounded counts: target under 100 ms each;
#   - the family (a|b)*a(a|b){n}, whose subset construction needs 2^(n+1)
#     states: time and peak memory as n grows to the table bound
#     (16,777,216 cells: n = 21 is the last within it), and the refusal
#     past it: target under 5 s.
# Prints each command's median (or single time, for the family) and peak
# resident memory.
#
#   bench/regex.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/tool_under_test.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import random, sys
work = sys.argv[1]
random.seed(20261226)
words = set()
while len(words) < 200:
    words.add("".join(random.choices("abcdefghijklmnopqrstuvwxyz_",
                                     k=random.randint(2, 10))))
with open(f"{work}/keywords.re", "w") as f:
    f.write("|".join(sorted(words)))
# Classes, each with an optional repetition, up to 1,000 characters.
pieces = ["[[:alpha:]_]", "[0-9]", "[a-f]", "[^[:space:]]", "[[:upper:]]",
          "[.,;:]", "[[:xdigit:]]", "[^a-z]", "[[:punct:]]", "[x-z]"]
text = ""
while True:
    piece = random.choice(pieces) + random.choice(["", "?", "+", "*", "{1,3}"])
    if len(text) + len(piece) > 1000:
        break
    text += piece
text += "x" * (1000 - len(text))
with open(f"{work}/classes.re", "w") as f:
    f.write(text)
# The same classes in a fixed layout, as a record format states it: each
# class once or a bounded number of times, no starred runs.
text = ""
while True:
    piece = random.choice(pieces) + random.choice(["", "?", "{2}", "{1,3}"])
    if len(text) + len(piece) > 1000:
        break
    text += piece
text += "x" * (1000 - len(text))
with open(f"{work}/layout.re", "w") as f:
    f.write(text)
PY

cd "$work"
printf '%s characters in the keyword alternation, %s in the class expression\n' \
  "$(wc -c < keywords.re)" "$(wc -c < classes.re)"
commands=(
  "'$run' --from-regex \"\$(cat keywords.re)\" > keywords.dfa"
  "'$run' --from-regex \"\$(cat classes.re)\" > classes.dfa"
  "'$run' --from-regex \"\$(cat layout.re)\" > layout.dfa"
)
names=("200-keyword alternation" "1,000 characters of classes"
  "1,000 characters, a layout")
hyperfine --style basic --warmup 3 --runs 20 \
  --export-json times.json "${commands[@]}" >/dev/null 2>&1
for i in "${!commands[@]}"; do
  median=$(python3 -c "import json,statistics; r=json.load(open('times.json'))['results'][$i]; print(f'{1000*statistics.median(r[\"times\"]):.1f}')")
  peak=$( { /usr/bin/time -f '%M' bash -c "${commands[$i]}"; } 2>&1 | tail -1)
  states=$("$run" --table "${commands[$i]##*> }" | tail -n +2 | wc -l)
  printf '%-30s median %6s ms, peak %7s KB, %s states\n' "${names[$i]}" \
    "$median" "$peak" "$states"
done

echo "(a|b)*a(a|b){n}:"
for n in 4 8 12 14 16 17 18 19 20 21 22 30; do
  /usr/bin/time -o family.time -f '%e %M' \
    "$run" --from-regex "(a|b)*a(a|b){$n}" > family.dfa 2> family.err || true
  read -r seconds peak < <(tail -1 family.time)
  if grep -q 'too large' family.err; then
    outcome="refused: $(sed 's/^morvane-run: //' family.err | head -1)"
  else
    outcome="$(grep -c '^\[State' family.dfa) states"
  fi
  printf '  n=%-3s %6s s, peak %8s KB, %s\n' "$n" "$seconds" "$peak" "$outcome"
done
