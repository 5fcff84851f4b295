#!/usr/bin/env bash
# Draws the six 16 x 16 icons of the shared icon set into icons/. The PNGs
# are committed; run this (it needs ImageMagick's convert) only to change them.
set -euo pipefail
cd "$(dirname "$0")/icons"

canvas=(-size 16x16 xc:none)
bold_font=DejaVu-Sans-Bold

# 0: a question mark on a blue disc (About).
convert "${canvas[@]}" -fill '#2b62c9' -stroke '#173e8a' \
  -draw 'circle 7.5,7.5 7.5,0.5' -stroke none -fill white \
  -font "$bold_font" -pointsize 12 -gravity center -annotate +0+0 '?' \
  about.png

# 1: a blank page with a folded corner (New).
convert "${canvas[@]}" -fill white -stroke '#505050' \
  -draw 'polygon 2.5,0.5 10.5,0.5 13.5,3.5 13.5,15.5 2.5,15.5' \
  -fill '#d8d8d8' -draw 'polygon 10.5,0.5 10.5,3.5 13.5,3.5' \
  new.png

# 2: a diskette (Save).
convert "${canvas[@]}" -fill '#2f4f8f' -stroke '#1a2d55' \
  -draw 'polygon 0.5,0.5 13.5,0.5 15.5,2.5 15.5,15.5 0.5,15.5' \
  -stroke none -fill white -draw 'rectangle 3,1 12,6' \
  -fill '#b8b8b8' -draw 'rectangle 4,10 11,15' \
  -fill '#2f4f8f' -draw 'rectangle 9,11 10,14' \
  save.png

# 3: an open folder (Open).
convert "${canvas[@]}" -fill '#d9a520' -stroke '#8a6510' \
  -draw 'polygon 0.5,2.5 5.5,2.5 7.5,4.5 13.5,4.5 13.5,14.5 0.5,14.5' \
  -fill '#f6d36b' -draw 'polygon 3.5,7.5 15.5,7.5 13.5,14.5 0.5,14.5' \
  open.png

# 4: a character tile, the glyph of an alphabet entry.
convert "${canvas[@]}" -fill '#3c9a4a' -stroke '#1f5e2a' \
  -draw 'roundrectangle 1.5,1.5 14.5,14.5 3,3' -stroke none -fill white \
  -font "$bold_font" -pointsize 11 -gravity center -annotate +0+0 'a' \
  entry.png

# 5: a list of characters, the glyph of the alphabet list's header.
convert "${canvas[@]}" -fill white -stroke '#505050' \
  -draw 'rectangle 0.5,0.5 15.5,15.5' -stroke none \
  -fill '#3c9a4a' -draw 'rectangle 2,3 4,5' -draw 'rectangle 2,7 4,9' \
  -draw 'rectangle 2,11 4,13' -fill '#606060' -draw 'rectangle 6,4 13,4' \
  -draw 'rectangle 6,8 12,8' -draw 'rectangle 6,12 13,12' \
  header.png

# No time stamps, so drawing again changes no file that did not change.
for icon in *.png; do
  convert "$icon" -strip -define png:exclude-chunks=date,time "$icon"
done
