#!/usr/bin/env bash
# Draws the PNG sizes of the desktop's icon theme: the application icon
# from icons/io.github.morvane.Morvane.svg into icons/NxN.png, and the .dfa
# file type's from icons/mimetypes/application-x-morvane-dfa.svg into
# icons/mimetypes/NxN.png. The PNGs are committed; run this (it needs
# ImageMagick's convert) only after changing an SVG.
set -euo pipefail
cd "$(dirname "$0")/icons"

for size in 16 22 24 32 48 64 128 256; do
  # 8-bit colour and no time stamps, so drawing again changes no file that
  # did not change.
  for svg in io.github.morvane.Morvane.svg \
    mimetypes/application-x-morvane-dfa.svg; do
    convert -background none "$svg" \
      -resize "${size}x${size}" -depth 8 -strip \
      -define png:exclude-chunks=date,time \
      "$(dirname "$svg")/${size}x${size}.png"
  done
done
