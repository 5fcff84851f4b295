#!/usr/bin/env bash
# Builds Morvane and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Morvane is a desktop program and needs a display to show its windows." >&2
  echo "Start it from a graphical session (no DISPLAY or WAYLAND_DISPLAY is set here)." >&2
  exit 1
fi

packages=("${MORVANE_BUILD_PACKAGES[@]}")
# A Wayland session without X needs Qt's Wayland platform plugin.
if [[ -z "${DISPLAY:-}" ]]; then
  packages+=(qt6-wayland)
fi
morvane_ensure_packages "${packages[@]}"
morvane_configure dev build
cmake --build build --target morvane
exec build/ui/morvane
