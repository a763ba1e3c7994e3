#!/usr/bin/env bash
# Remakes the pictures that ship with the program: the logo resources/NQ42112.png (179 x 73)
# and the Windows icon app/windows/NQ-42_diag_tool.ico (16/32/48 px at 256 colours,
# 16/32/48/256 px at 32 bit). Needs ImageMagick 6 and the DejaVu fonts
# (apt-get install imagemagick fonts-dejavu-core).
set -euo pipefail
cd "$(dirname "$0")/.."

CONVERT=/usr/bin/convert
[ -x "$CONVERT" ] || CONVERT=convert
FONT_BOLD=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

NAVY='#17324d'
GREEN='#3aa845'
YELLOW='#ffd21f'

# Logo: a round mark with a lightning bolt, "NQ-42" and a small caption.
"$CONVERT" -size 179x73 xc:white \
    -fill "$NAVY" -draw "roundrectangle 0,0 178,72 8,8" \
    -fill "$GREEN" -draw "circle 33,36 33,9" \
    -fill "$YELLOW" -draw "polygon 37,13 20,40 31,40 27,60 46,31 35,31 41,13" \
    -font "$FONT_BOLD" -pointsize 30 -fill white -annotate +66+42 "NQ-42" \
    -font "$FONT" -pointsize 11 -fill '#b8d4ee' -annotate +67+60 "charge converter" \
    -strip -depth 8 -define png:color-type=2 resources/NQ42112.png

# Icon: the same mark on a navy square, at every size the executable carries. The square
# is opaque so the 256-colour images (which have no alpha channel) look like the others.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$CONVERT" -size 256x256 xc:"$NAVY" \
    -fill "$GREEN" -draw "circle 128,128 128,22" \
    -fill "$YELLOW" -draw "polygon 146,38 80,142 122,142 106,222 180,108 138,108 162,38" \
    -alpha off "$tmp/master.png"
for s in 16 32 48; do
    "$CONVERT" "$tmp/master.png" -resize ${s}x${s} -colors 256 -type Palette "$tmp/p$s.png"
    "$CONVERT" "$tmp/master.png" -resize ${s}x${s} -alpha on "PNG32:$tmp/t$s.png"
done
"$CONVERT" "$tmp/master.png" -alpha on "PNG32:$tmp/t256.png"
# ImageMagick writes palette images as 8-bit BMP entries, images with alpha as 32-bit
# entries and the 256 px image as a PNG entry.
"$CONVERT" -define png:color-type=6 -define png:bit-depth=8 \
    "$tmp/p16.png" "$tmp/p32.png" "$tmp/p48.png" \
    "$tmp/t16.png" "$tmp/t32.png" "$tmp/t48.png" "$tmp/t256.png" \
    app/windows/NQ-42_diag_tool.ico
