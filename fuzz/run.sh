#!/usr/bin/env bash
# Builds the .dfa fuzzer from the fuzz preset (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, into build-fuzz/) and runs it for about a
# minute from the seed corpus, then the fuzzer of other tools' formats for
# a third of that from its own, on a scratch copy so the corpus in the
# repository stays small. Exits non-zero on any crash, sanitizer report,
# hang or failed round trip.
#
#   bash fuzz/run.sh
#
# MORVANE_FUZZ_SECONDS changes the running time.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/packages.sh
build="$root/build-fuzz"
seconds="${MORVANE_FUZZ_SECONDS:-60}"

morvane_ensure_packages "${MORVANE_BUILD_PACKAGES[@]}"
morvane_ensure_clang
morvane_configure fuzz "$build"
cmake --build --preset fuzz

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/corpus" "$scratch/artifacts"
cp "$root"/fuzz/corpus/* "$scratch/corpus/"

status=0
"$build/fuzz/fuzz_dfa_file" "$scratch/corpus" \
  -dict="$root/fuzz/dfa.dict" \
  -max_total_time="$seconds" -max_len=65536 -timeout=30 -rss_limit_mb=4096 \
  -artifact_prefix="$scratch/artifacts/" -print_final_stats=1 || status=$?

mkdir "$scratch/exchange_corpus"
cp "$root"/fuzz/exchange_corpus/* "$scratch/exchange_corpus/"
if [ "$status" -eq 0 ]; then
  "$build/fuzz/fuzz_exchange" "$scratch/exchange_corpus" \
    -max_total_time="$(((seconds + 2) / 3))" -max_len=65536 -timeout=30 \
    -rss_limit_mb=4096 -artifact_prefix="$scratch/artifacts/" \
    -print_final_stats=1 || status=$?
fi

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$scratch/artifacts")" ]; then
  mkdir -p "$build/artifacts"
  cp "$scratch"/artifacts/* "$build/artifacts/" 2>/dev/null || true
  echo "fuzz run failed (status $status); inputs kept in $build/artifacts" >&2
  exit 1
fi
echo "fuzz run clean"
