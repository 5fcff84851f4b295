#!/usr/bin/env bash
# Builds Morvane with every test suite and runs them all. Exits non-zero when
# anything fails.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

morvane_ensure_packages "${MORVANE_BUILD_PACKAGES[@]}" "${MORVANE_TEST_PACKAGES[@]}"
morvane_configure dev build
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
