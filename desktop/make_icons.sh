#!/usr/bin/env bash
# Draws the application icon's PNG sizes for the desktop's icon theme from
# icons/io.github.morvane.Morvane.svg into icons/NxN.png. The PNGs are
# committed; run this (it needs ImageMagick's convert) only after changing
# the SVG.
set -euo pipefail
cd "$(dirname "$0")/icons"

for size in 16 22 24 32 48 64 128 256; do
  # 8-bit colour and no time stamps, so drawing again changes no file that
  # did not change.
  convert -background none io.github.morvane.Morvane.svg \
    -resize "${size}x${size}" -depth 8 -strip \
    -define png:exclude-chunks=date,time "${size}x${size}.png"
done
