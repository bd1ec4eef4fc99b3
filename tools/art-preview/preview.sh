#!/bin/sh
# Renders every sprite of assets/art/sprites.json at its listed size and builds contact sheets,
# so the art can be judged the way the game will rasterise it.
# Usage: tools/art-preview/preview.sh [OUT_DIR] [NAME_FILTER]   (needs rsvg-convert and montage)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-/tmp/art-preview}
filter=${2:-}
mkdir -p "$out/png"
python3 - "$root/assets/art" "$out/png" "$filter" <<'PY'
import json, os, subprocess, sys
art, out, flt = sys.argv[1:4]
for s in json.load(open(f"{art}/sprites.json"))["sprites"]:
    if flt and flt not in s["name"]:
        continue
    w, h = s["size"]
    if not os.path.exists(f"{art}/{s['file']}"):
        print("missing", s["file"]); continue
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", f"{out}/{s['name']}.png",
                    f"{art}/{s['file']}"], check=True)
PY
cd "$out/png"
# Small sprites on a mid-grey checker so white art stays visible; big backgrounds on their own sheet.
small=$(ls | grep -v -E '^skyline_[0-9]\.png$|^skyline_[0-9]_floor|^floor' | grep "${filter}" || true)
[ -n "$small" ] && montage $small -background '#5a5a6e' -geometry '256x256>+6+6' -label '%t' \
  -tile 10x "$out/sheet_small.png"
big=$(ls | grep -E '^skyline_[0-9]\.png$' || true)
[ -n "$big" ] && montage $big -background '#222' -geometry 360x640+4+4 -tile 5x "$out/sheet_skylines.png"
floors=$(ls | grep -E 'floor' || true)
[ -n "$floors" ] && montage $floors -background '#222' -geometry 1080x200+2+2 -tile 1x "$out/sheet_floors.png"
echo "$out"
