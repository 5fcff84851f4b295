#!/usr/bin/env bash
# Peak resident memory of morvane-run -q on one line of 1 GiB, made on the
# fly and piped in, so the tool never sees a file it could map. The target
# is under 32 MB: a verdict keeps nothing of the line.
#
#   bench/long_line_memory.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/tool_under_test.sh

report=$(mktemp)
trap 'rm -f "$report"' EXIT
verdict=$(head -c 1073741824 /dev/zero | tr '\0' 'a' |
  /usr/bin/time -v -o "$report" "$run" -q "$automaton" || true)
echo "Verdict: $verdict"
kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$report")
echo "Peak resident memory: $kib KiB ($((kib / 1024)) MiB; target under 32 MB)"
