#!/usr/bin/env bash
# Fails when a C++ source of the tree is not as .clang-format formats it,
# naming each such file. Run from anywhere in the repository; CI runs it.
#
#   bash scripts/check_format.sh          # check
#   bash scripts/check_format.sh --fix    # format the files in place
set -euo pipefail
cd "$(git rev-parse --show-toplevel)"
mapfile -t sources < <(git ls-files --cached --others --exclude-standard \
  '*.cpp' '*.h' '*.h.in')
if [[ ${1:-} == --fix ]]; then
  clang-format -i "${sources[@]}"
else
  clang-format --dry-run -Werror "${sources[@]}"
fi
