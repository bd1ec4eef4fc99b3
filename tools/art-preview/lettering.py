#!/usr/bin/env python3
"""Prints the centre lines of our hand-drawn arcade lettering as SVG paths.

The letters are strokes on a 100-unit cap height; the art files stroke them several times
(dark outline, colour, gloss) so no font is needed at run time. Paste the output into a <g>.
Usage: lettering.py TEXT [--x X] [--y Y] [--scale S] [--sy SY] [--gap G] [--arc A] [--tilt T] [--prefix P]
  Each letter gets the id P<index> so a file can draw them one by one (each outline over the last).
  --arc lifts the middle letters by A units (a gentle bow); --tilt rocks letters by ±T degrees.
"""
import argparse, math, re

W = 48  # width of a regular letter
GLYPHS = {
    "A": (W, f"M0 100 L{W/2:g} 0 L{W} 100 M9 64 H{W-9}"),
    "B": (W, f"M0 50 H{W-16} Q{W} 50 {W} 75 Q{W} 100 {W-18} 100 H0 V0 H{W-20} Q{W-4} 0 {W-4} 25 Q{W-4} 50 {W-20} 50"),
    "C": (W, f"M{W} 16 Q{W-10} 0 {W/2+2} 0 Q0 0 0 50 Q0 100 {W/2+2} 100 Q{W-10} 100 {W} 84"),
    "D": (W, f"M0 0 V100 H16 Q{W} 100 {W} 50 Q{W} 0 16 0 Z"),
    "E": (W - 6, f"M{W-6} 0 H0 V100 H{W-6} M0 50 H{W-14}"),
    "G": (W, f"M{W} 14 Q{W-10} 0 {W/2+2} 0 Q0 0 0 50 Q0 100 {W/2+2} 100 Q{W} 100 {W} 62 H{W/2+2}"),
    "H": (W, f"M0 0 V100 M{W} 0 V100 M0 50 H{W}"),
    "I": (8, "M4 0 V100"),
    "K": (W, f"M0 0 V100 M{W} 0 L4 58 M16 44 L{W} 100"),
    "L": (W - 8, f"M0 0 V100 H{W-8}"),
    "M": (W + 12, f"M0 100 V0 L{(W+12)/2:g} 58 L{W+12} 0 V100"),
    "N": (W, f"M0 100 V0 L{W} 100 V0"),
    "O": (W + 4, f"M{(W+4)/2:g} 0 Q0 0 0 50 Q0 100 {(W+4)/2:g} 100 Q{W+4} 100 {W+4} 50 Q{W+4} 0 {(W+4)/2:g} 0 Z"),
    "P": (W, f"M0 100 V0 H{W-18} Q{W} 0 {W} 28 Q{W} 56 {W-18} 56 H0"),
    "R": (W, f"M0 100 V0 H{W-18} Q{W} 0 {W} 28 Q{W} 56 {W-18} 56 H0 M{W-20} 56 L{W} 100"),
    "S": (W, f"M{W-2} 14 Q{W-10} 0 {W/2} 0 Q2 0 2 26 Q2 48 {W/2} 50 Q{W-2} 52 {W-2} 74 Q{W-2} 100 {W/2} 100 Q8 100 0 86"),
    "T": (W, f"M0 0 H{W} M{W/2:g} 0 V100"),
    "U": (W, f"M0 0 V64 Q0 100 {W/2:g} 100 Q{W} 100 {W} 64 V0"),
    "V": (W, f"M0 0 L{W/2:g} 100 L{W} 0"),
    "W": (W + 16, f"M0 0 L14 100 L{(W+16)/2:g} 36 L{W+2} 100 L{W+16} 0"),
    "Y": (W, f"M0 0 L{W/2:g} 50 L{W} 0 M{W/2:g} 50 V100"),
    "Z": (W, f"M0 0 H{W} L0 100 H{W}"),
    "!": (8, "M4 0 V64 M4 98 V100"),
    "?": (W - 4, f"M0 18 Q4 0 {W/2-2} 0 Q{W-4} 0 {W-4} 26 Q{W-4} 44 {W/2-2} 54 V68 M{W/2-2} 98 V100"),
    "0": (W, f"M{W/2:g} 0 Q0 0 0 50 Q0 100 {W/2:g} 100 Q{W} 100 {W} 50 Q{W} 0 {W/2:g} 0 Z"),
    " ": (20, ""),
}

def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("text")
    ap.add_argument("--x", type=float, default=0)
    ap.add_argument("--y", type=float, default=0)
    ap.add_argument("--scale", type=float, default=1)
    ap.add_argument("--sy", type=float, default=0, help="vertical scale, if not --scale")
    ap.add_argument("--gap", type=float, default=22)
    ap.add_argument("--arc", type=float, default=0)
    ap.add_argument("--tilt", type=float, default=0)
    ap.add_argument("--prefix", default="L", help="id prefix of the letter paths")
    a = ap.parse_args()
    letters = [(c, *GLYPHS[c]) for c in a.text.upper()]
    total = sum(w for _, w, _ in letters) + a.gap * (len(letters) - 1)
    x = 0.0
    for i, (c, w, d) in enumerate(letters):
        if d:
            mid = (x + w / 2) / total * 2 - 1  # -1 .. 1 across the word
            lift = a.arc * (1 - mid * mid)
            rot = a.tilt * (1 if i % 2 else -1)
            tx, ty = a.x + x * a.scale, a.y - lift * a.scale
            cx, cy = w / 2, 50
            sy = a.sy or a.scale
            t = f"translate({fmt(tx)} {fmt(ty)}) scale({fmt(a.scale)} {fmt(sy)})"
            if rot:
                t += f" rotate({fmt(rot)} {fmt(cx)} {cy})"
            print(f'<path id="{a.prefix}{i}" transform="{t}" d="{d}"/>')
        x += w + a.gap
    print(f"<!-- width {fmt(total * a.scale)} -->")

main()
