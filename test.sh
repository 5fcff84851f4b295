#!/usr/bin/env bash
# Builds Morvane with every test suite and runs them all. Exits non-zero when
# anything fails.
#
#   ./test.sh [PRESET]     (default: dev, built into build/; the ci preset
#                           builds into build-ci/ with warnings as errors)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

preset=${1:-dev}
build=build
[[ $preset == dev ]] || build=build-$preset

morvane_ensure_packages "${MORVANE_BUILD_PACKAGES[@]}" "${MORVANE_TEST_PACKAGES[@]}"
morvane_configure "$preset" "$build"
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
