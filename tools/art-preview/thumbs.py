#!/usr/bin/env python3
"""Writes assets/art/skylines/skyline_N_thumb.svg from skyline_N.svg: the same picture shrunk to the
shop's 300 x 530 page and framed. Run it again after changing a skyline."""
import pathlib, re

art = pathlib.Path(__file__).resolve().parents[2] / "assets" / "art" / "skylines"
for src in sorted(art.glob("skyline_[0-9].svg")):
    n = src.stem.split("_")[1]
    s = src.read_text()
    s = s.replace('width="1080" height="1920" viewBox="0 0 1080 1920"',
                  'width="300" height="530" viewBox="0 0 1080 1920" preserveAspectRatio="xMidYMid slice"', 1)
    s = re.sub(r"<!--.*?-->", f"<!-- Shop thumbnail of {src.name} (made by tools/art-preview/thumbs.py). -->",
               s, count=1, flags=re.S)
    frame = '  <rect x="14" y="14" width="1052" height="1892" rx="70" fill="none" stroke="#1e1436" stroke-width="28"/>\n'
    s = s.replace("</svg>", frame + "</svg>")
    (art / f"skyline_{n}_thumb.svg").write_text(s)
