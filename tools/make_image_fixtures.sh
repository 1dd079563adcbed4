#!/usr/bin/env bash
# Remakes the picture fixtures in tests/data/images with ImageMagick (not needed
# by the build or the tests). Afterwards refresh golden.csv:
#   VELKORA_UPDATE_GOLDEN=1 <build>/bin/imaging_tests --gtest_filter='Golden*'
# and review the change with git diff.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/tests/data/images"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# 13 x 7: an odd width, so every format pads its rows; four coloured corners
# and a block in the middle make flips and channel swaps visible.
convert -size 13x7 gradient:'#102030-#F0E0D0' \
    -fill '#FF0000' -draw 'point 0,0' -fill '#00FF00' -draw 'point 12,0' \
    -fill '#0000FF' -draw 'point 0,6' -fill '#FFFF00' -draw 'point 12,6' \
    -fill '#123456' -draw 'rectangle 4,2 8,4' "$tmp/src.png"
convert "$tmp/src.png" -type TrueColor BMP3:"$out/rgb24.bmp"
convert "$tmp/src.png" -type Palette BMP3:"$out/pal8.bmp"
# The TGA writer stores the rows top first under a bottom-left header; flipping
# first makes the file hold the picture upright as every TGA reader sees it
# (convert FILE -auto-orient agrees).
convert "$tmp/src.png" -flip -type TrueColor -compress None "$out/rgb24.tga"
convert "$tmp/src.png" -type TrueColor "$out/rgb24.pcx"
convert "$tmp/src.png" -type Palette "$out/pal8.pcx"
