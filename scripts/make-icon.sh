#!/bin/sh
# Draws the application icon, ui/resources/icon-SIZE.png, at each size the
# window and the task bar ask for (needs ImageMagick). The picture is laid
# out on a 64-pixel grid and scaled to each size before it is drawn.
set -eu
cd "$(dirname "$0")/.."
for size in 16 24 32 48 64 128 256; do
    scale=$(awk "BEGIN { print $size / 64 }")
    convert -size "${size}x${size}" xc:none \
        -draw "scale $scale,$scale fill #2b5797 roundrectangle 2,2 61,61 10,10" \
        -draw "scale $scale,$scale fill #ffffff rectangle 14,14 50,19" \
        -draw "scale $scale,$scale fill #ffffff rectangle 14,26 40,30" \
        -draw "scale $scale,$scale fill #ffffff rectangle 14,36 44,40" \
        -draw "scale $scale,$scale fill #ffffff rectangle 14,46 34,50" \
        -draw "scale $scale,$scale fill #f0c419 polygon 40,44 54,44 47,56" \
        "ui/resources/icon-$size.png"
done
