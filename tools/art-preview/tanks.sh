#!/bin/sh
# Puts every body on its wheels with the barrel, the way the game stacks them, into one picture.
# Usage: tools/art-preview/tanks.sh [OUT_DIR]   (run preview.sh first; uses its PNGs)
set -eu
out=${1:-/tmp/art-preview}
cd "$out/png"
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="1040" height="560">'
  echo '<rect width="1040" height="560" fill="#2a2050"/>'
  for i in 1 2 3 4 5 6 7 8; do
    x=$(( (i - 1) % 4 * 260 + 10 )); y=$(( (i - 1) / 4 * 280 + 10 ))
    echo "<image x=\"$((x + 92))\" y=\"$((y + 20))\" width=\"56\" height=\"120\" xlink:href=\"tank_barrel.png\"/>"
    echo "<image x=\"$x\" y=\"$((y + 170))\" width=\"240\" height=\"90\" xlink:href=\"tank_wheels_$i.png\"/>"
    echo "<image x=\"$((x + 10))\" y=\"$((y + 30))\" width=\"220\" height=\"160\" xlink:href=\"tank_body_$i.png\"/>"
  done
  echo '</svg>'
} > tanks.svg
rsvg-convert tanks.svg -o "$out/sheet_tanks.png"
