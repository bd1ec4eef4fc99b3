#!/usr/bin/env python3
"""Writes the lettered art: the title logo and its parts (assets/art/logo/) and the skyline badges
(assets/art/skylines/skyline_N_logo.svg), from the letters of lettering.py.
Each letter is drawn whole (shadow, dark outline, colour, masked gloss) before the next one, so every
letter's outline sits over its neighbour and the word stays readable. Run it after changing a design."""
import os, pathlib, subprocess, sys

here = pathlib.Path(__file__).resolve().parent
root = here.parents[1]
os.chdir(root)

def letters(text, args):
    out = subprocess.run([str(here / "lettering.py"), text] + args, capture_output=True, text=True, check=True).stdout
    return [l for l in out.splitlines() if l.startswith("<path")]
def layered(paths, dark=46, light=36, fill=28, gloss=True, grad="candy", shadow=12, prefix="L", w=900, h=360):
    """Per-letter layers so each letter's outline sits over the previous letter."""
    d = ['    <g id="%swords" fill="none" stroke-linecap="round" stroke-linejoin="round">' % prefix] + ['      ' + p for p in paths] + ['    </g>']
    body = []
    body.append(f'  <g fill="none" stroke="#1e1436" stroke-width="{dark}" stroke-linecap="round" stroke-linejoin="round" transform="translate(0 {shadow})">')
    for i in range(len(paths)): body.append(f'    <use href="#{prefix}{i}"/>')
    body.append('  </g>')
    masks = []
    for i in range(len(paths)):
        body.append(f'  <g fill="none" stroke-linecap="round" stroke-linejoin="round">')
        body.append(f'    <use href="#{prefix}{i}" stroke="#1e1436" stroke-width="{dark}"/>')
        if light: body.append(f'    <use href="#{prefix}{i}" stroke="#fff2f8" stroke-width="{light}"/>')
        body.append(f'    <use href="#{prefix}{i}" stroke="url(#{grad})" stroke-width="{fill}"/>')
        if gloss:
            masks.append(f'    <mask id="{prefix}m{i}" maskUnits="userSpaceOnUse" x="0" y="0" width="{w}" height="{h}"><use href="#{prefix}{i}" fill="none" stroke="#fff" stroke-width="{fill}" stroke-linecap="round" stroke-linejoin="round"/></mask>')
            body.append(f'    <g mask="url(#{prefix}m{i})"><use href="#{prefix}{i}" stroke="#ffffff" stroke-opacity="0.45" stroke-width="{fill*0.22:.0f}" transform="translate(-4 -8)"/></g>')
        body.append('  </g>')
    return "\n".join(d + masks), "\n".join(body)

def title():
    paths = letters("ZAMBORRA!", "--x 60 --y 92 --scale 1.18 --sy 1.5 --gap 30 --arc 14 --tilt 4".split())
    defs, body = layered(paths)
    open("assets/art/logo/logo_title.svg", "w").write(f'''<svg xmlns="http://www.w3.org/2000/svg" width="900" height="360" viewBox="0 0 900 360">
  <!-- The title: our own stroke lettering (tools/art-preview/lettering.py), each letter outlined over the
       one before it, with a glossy candy fill and balls bouncing behind. -->
  <defs>
{defs}
    <linearGradient id="candy" gradientUnits="userSpaceOnUse" x1="0" y1="-14" x2="0" y2="114">
      <stop offset="0" stop-color="#fff8c4"/><stop offset="0.46" stop-color="#ffd23f"/>
      <stop offset="0.54" stop-color="#ffab1a"/><stop offset="1" stop-color="#ff5a1f"/>
    </linearGradient>
    <radialGradient id="ballPink" cx="0.38" cy="0.32" r="0.7">
      <stop offset="0" stop-color="#ffd1e8"/><stop offset="0.5" stop-color="#ff4f9a"/><stop offset="1" stop-color="#b8196a"/>
    </radialGradient>
    <radialGradient id="ballCyan" cx="0.38" cy="0.32" r="0.7">
      <stop offset="0" stop-color="#d8fbff"/><stop offset="0.5" stop-color="#35c8ff"/><stop offset="1" stop-color="#1a62c8"/>
    </radialGradient>
    <radialGradient id="ballGreen" cx="0.38" cy="0.32" r="0.7">
      <stop offset="0" stop-color="#e4ffd0"/><stop offset="0.5" stop-color="#5fe34a"/><stop offset="1" stop-color="#228a2a"/>
    </radialGradient>
  </defs>
  <g stroke="#1e1436" stroke-width="7">
    <circle cx="58" cy="62" r="40" fill="url(#ballPink)"/>
    <circle cx="842" cy="296" r="36" fill="url(#ballCyan)"/>
    <circle cx="486" cy="40" r="26" fill="url(#ballGreen)"/>
  </g>
  <g fill="#ffffff" opacity="0.85">
    <ellipse cx="44" cy="46" rx="12" ry="8" transform="rotate(-35 44 46)"/>
    <ellipse cx="830" cy="282" rx="10" ry="6" transform="rotate(-35 830 282)"/>
    <ellipse cx="478" cy="31" rx="7" ry="5" transform="rotate(-35 478 31)"/>
  </g>
{body}
  <g fill="#ffffff">
    <path d="M170 14 Q172 30 188 32 Q172 34 170 50 Q168 34 152 32 Q168 30 170 14 Z"/>
    <path d="M760 22 Q762 34 774 36 Q762 38 760 50 Q758 38 746 36 Q758 34 760 22 Z"/>
    <path d="M300 306 Q302 318 314 320 Q302 322 300 334 Q298 322 286 320 Q298 318 300 306 Z"/>
  </g>
</svg>\n''')

def parts():
    GRAD = '''    <linearGradient id="candy" gradientUnits="userSpaceOnUse" x1="0" y1="-14" x2="0" y2="114">
      <stop offset="0" stop-color="#fff8c4"/><stop offset="0.46" stop-color="#ffd23f"/>
      <stop offset="0.54" stop-color="#ffab1a"/><stop offset="1" stop-color="#ff5a1f"/>
    </linearGradient>'''
    paths = letters("ZAMBORRA", "--x 40 --y 70 --scale 1.1 --sy 1.5 --gap 28 --arc 14 --tilt 4".split())
    defs, body = layered(paths, w=760, h=300)
    open("assets/art/logo/logo_part_1.svg","w").write(f'''<svg xmlns="http://www.w3.org/2000/svg" width="760" height="300" viewBox="0 0 760 300">
  <!-- The title word on its own, for the menu to drop in before the exclamation mark. -->
  <defs>
{defs}
{GRAD}
  </defs>
{body}
</svg>
''')
    paths = letters("!", "--x 56 --y 52 --scale 1.5 --sy 1.8 --tilt 0".split())
    defs, body = layered(paths, w=140, h=300, dark=40, light=30, fill=24)
    open("assets/art/logo/logo_part_2.svg","w").write(f'''<svg xmlns="http://www.w3.org/2000/svg" width="140" height="300" viewBox="0 0 140 300">
  <!-- The exclamation mark, animated in after the word. -->
  <defs>
{defs}
{GRAD}
  </defs>
{body}
</svg>
''')

def badges():
    L = [
     ("NEON", "Neon city", "#ff4fd8", "#7a1fb8", "#2d1160", ["#ffe6fb", "#ff7ad9", "#c026d3"], "moon"),
     ("DUNES", "Desert sunset", "#ffa94d", "#d9388f", "#5e1f4f", ["#fff6b0", "#ffc24d", "#ff6a3d"], "sun"),
     ("SNOW", "Snowy town", "#a9d4ff", "#2f5fb8", "#0b1640", ["#ffffff", "#d8ecff", "#7fb2ff"], "flake"),
     ("HARBOR", "Harbour", "#6fd6c8", "#1f7a8c", "#061a2e", ["#e8fffb", "#7df0dc", "#1fb0a0"], "anchor"),
     ("RUINS", "Jungle ruins", "#8fe36a", "#1f8a5a", "#0b3a2c", ["#f4ffd0", "#b8f06a", "#3fae5a"], "leaf"),
     ("LAVA", "Volcano", "#ffb02e", "#c0281a", "#3e0a14", ["#fff2a0", "#ffb02e", "#ff4a1a"], "flame"),
     ("SOON", "Placeholder", "#c9cfe0", "#6a6a84", "#1c1c2a", ["#ffffff", "#d4d8e6", "#9aa0b8"], "q"),
    ]
    EMB = {
     "moon": '<path d="M92 46 A48 48 0 1 0 140 104 A38 38 0 1 1 92 46 Z" fill="#fffaf0" stroke="#1e1436" stroke-width="6"/>',
     "sun": '<circle cx="100" cy="100" r="40" fill="#fff1a8" stroke="#1e1436" stroke-width="6"/><path d="M56 112 H144 M62 126 H138" stroke="#ff6a3d" stroke-width="8"/>',
     "flake": '<g stroke="#1e1436" stroke-width="16" stroke-linecap="round"><path d="M100 56 V144 M62 78 L138 122 M62 122 L138 78"/></g><g stroke="#ffffff" stroke-width="7" stroke-linecap="round"><path d="M100 56 V144 M62 78 L138 122 M62 122 L138 78"/></g>',
     "anchor": '<g fill="none" stroke-linecap="round" stroke-linejoin="round"><path d="M100 70 V144 M78 86 H122 M66 116 Q72 144 100 144 Q128 144 134 116" stroke="#1e1436" stroke-width="18"/><path d="M100 70 V144 M78 86 H122 M66 116 Q72 144 100 144 Q128 144 134 116" stroke="#ffd23f" stroke-width="8"/></g><circle cx="100" cy="62" r="10" fill="#ffd23f" stroke="#1e1436" stroke-width="5"/>',
     "leaf": '<path d="M62 136 Q60 70 136 60 Q142 130 62 136 Z" fill="#3fae5a" stroke="#1e1436" stroke-width="6" stroke-linejoin="round"/><path d="M70 128 Q96 96 126 70" fill="none" stroke="#e8ff9a" stroke-width="6" stroke-linecap="round"/>',
     "flame": '<path d="M100 146 Q60 140 62 104 Q64 80 86 60 Q86 86 100 92 Q98 70 118 52 Q124 80 134 94 Q146 112 136 130 Q126 146 100 146 Z" fill="#ffb02e" stroke="#1e1436" stroke-width="6" stroke-linejoin="round"/><path d="M100 138 Q82 134 84 116 Q86 104 98 96 Q104 112 114 116 Q120 132 100 138 Z" fill="#fff2a0"/>',
     "q": '<g fill="none" stroke-linecap="round"><path d="M78 80 Q78 56 100 56 Q122 56 122 78 Q122 94 100 104 V114 M100 140 V141" stroke="#1e1436" stroke-width="22"/><path d="M78 80 Q78 56 100 56 Q122 56 122 78 Q122 94 100 104 V114 M100 140 V141" stroke="#ffd23f" stroke-width="11"/></g>',
    }
    for i, (word, what, c1, c2, c3, g, emb) in enumerate(L):
        n = len(word)
        sx = 0.95 if n <= 4 else (0.8 if n == 5 else 0.66)
        total = {4: 4*50+3*22, 5: 5*50+4*22, 6: 6*50+5*22}[n] * sx
        x0 = 180 + (280 - total) / 2
        paths = letters(word, f"--x {x0:.0f} --y 62 --scale {sx} --sy 0.8 --gap 22 --tilt 3 --prefix W".split())
        defs, body = layered(paths, dark=34, light=0, fill=20, shadow=6, prefix="W", w=480, h=200, grad="ink")
        open(f"assets/art/skylines/skyline_{i}_logo.svg", "w").write(f'''<svg xmlns="http://www.w3.org/2000/svg" width="480" height="200" viewBox="0 0 480 200">
  <!-- {what} badge, shown on the main menu while this skyline is current. -->
  <defs>
{defs}
    <linearGradient id="ink" gradientUnits="userSpaceOnUse" x1="0" y1="-10" x2="0" y2="110">
      <stop offset="0" stop-color="{g[0]}"/><stop offset="0.5" stop-color="{g[1]}"/><stop offset="1" stop-color="{g[2]}"/>
    </linearGradient>
    <linearGradient id="plate" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{c2}"/><stop offset="1" stop-color="{c3}"/>
    </linearGradient>
  </defs>
  <rect x="8" y="30" width="464" height="150" rx="75" fill="#1e1436" opacity="0.4" transform="translate(0 8)"/>
  <rect x="8" y="30" width="464" height="150" rx="75" fill="url(#plate)" stroke="#1e1436" stroke-width="7"/>
  <rect x="22" y="42" width="436" height="126" rx="63" fill="none" stroke="{c1}" stroke-width="4" opacity="0.8"/>
  <circle cx="100" cy="100" r="86" fill="url(#plate)" stroke="#1e1436" stroke-width="7"/>
  <circle cx="100" cy="100" r="74" fill="none" stroke="{c1}" stroke-width="5"/>
  {EMB[emb]}
{body}
</svg>
''')

def soon_sign():
    """The placeholder skyline spells out what it is, in construction-yellow letters."""
    import re
    top = letters("COMING", "--x 225 --y 650 --scale 1.6 --sy 1.9 --gap 26 --tilt 3 --prefix C".split())
    low = letters("SOON", "--x 318 --y 890 --scale 1.6 --sy 1.9 --gap 26 --tilt 3 --prefix S".split())
    d1, b1 = layered(top, dark=34, light=0, fill=20, shadow=10, prefix="C", w=1080, h=1920, grad="hazardInk")
    d2, b2 = layered(low, dark=34, light=0, fill=20, shadow=10, prefix="S", w=1080, h=1920, grad="hazardInk")
    block = f'''  <!-- sign: written by tools/art-preview/logos.py -->
  <defs>
{d1}
{d2}
    <linearGradient id="hazardInk" gradientUnits="userSpaceOnUse" x1="0" y1="-10" x2="0" y2="110">
      <stop offset="0" stop-color="#fff6b0"/><stop offset="0.48" stop-color="#ffd23f"/><stop offset="0.52" stop-color="#ffb21f"/><stop offset="1" stop-color="#f27a0f"/>
    </linearGradient>
  </defs>
{b1}
{b2}
  <!-- /sign -->'''
    p = pathlib.Path("assets/art/skylines/skyline_6.svg")
    p.write_text(re.sub(r"  <!-- sign:.*?<!-- /sign -->", lambda m: block, p.read_text(), flags=re.S))


title()
parts()
badges()
soon_sign()
