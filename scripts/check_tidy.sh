#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the sources of the
# layers below the windows (core, storage, analysis, exchange, tools) that a
# configured build folder compiles, with that folder's compile commands.
# Fails on any finding.
#
#   bash scripts/check_tidy.sh [BUILD]     (default: build)
set -euo pipefail
cd "$(git rev-parse --show-toplevel)"
build=${1:-build}
if [[ ! -f $build/compile_commands.json ]]; then
  echo "No $build/compile_commands.json: configure $build first (./test.sh)." >&2
  exit 1
fi
# Only what this platform builds: the Windows save is not compiled here.
mapfile -t sources < <(git ls-files 'core/*.cpp' 'storage/*.cpp' \
    'analysis/*.cpp' 'exchange/*.cpp' 'tools/*.cpp' |
  while read -r source; do
    grep -q "\"file\": \"$PWD/$source\"" "$build/compile_commands.json" &&
      printf '%s\n' "$source"
  done)
printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet
