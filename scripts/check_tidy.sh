#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the sources of the
# layers below the windows (core, storage, analysis, tools), using the
# compile commands of a configured build folder. Fails on any finding.
#
#   bash scripts/check_tidy.sh [BUILD]     (default: build)
set -euo pipefail
cd "$(git rev-parse --show-toplevel)"
build=${1:-build}
if [[ ! -f $build/compile_commands.json ]]; then
  echo "No $build/compile_commands.json: configure $build first (./test.sh)." >&2
  exit 1
fi
git ls-files 'core/*.cpp' 'storage/*.cpp' 'analysis/*.cpp' 'tools/*.cpp' |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet
