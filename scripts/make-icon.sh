#!/bin/sh
# Draws the application icon, ui/resources/brelvane.png (needs ImageMagick).
set -eu
cd "$(dirname "$0")/.."
convert -size 64x64 xc:none \
    -fill '#2b5797' -draw 'roundrectangle 2,2 61,61 10,10' \
    -fill '#ffffff' -draw 'rectangle 14,14 50,19' \
    -fill '#ffffff' -draw 'rectangle 14,26 40,30' \
    -fill '#ffffff' -draw 'rectangle 14,36 44,40' \
    -fill '#ffffff' -draw 'rectangle 14,46 34,50' \
    -fill '#f0c419' -draw 'polygon 40,44 54,44 47,56' \
    ui/resources/brelvane.png
