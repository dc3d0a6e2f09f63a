#!/usr/bin/env python3
"""Draws the game's textures under Resources/Textures/: ground tiles and props at 72 pixels per tile
("Textures/72 pixel/"), characters' pickups and hazards, effects, the HUD and the menus.

Needs Pillow (Debian: apt-get install python3-pil); the game itself needs none of this, since the output is
committed. Run from anywhere (with Debian's python3):

    python3 tools/make_textures.py                     # every texture
    python3 tools/make_textures.py --sheet sheet.png   # also a contact sheet of all of them

Every texture the levels and components name is listed in tools/textures.md (written by this script).
The game loads every file under Resources/Textures/ before its title, so only what it shows goes there: the
ground tiles make_terrain.py paints the ground pictures with are written to tools/art/tiles/ instead.
"""

import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import P, Canvas, contact_sheet, mix, rgba, shade  # noqa: E402
from PIL import Image  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources", "Textures")
TILES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "art", "tiles")
LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "textures.md")
T = 72  # pixels per tile
INK = P["ink"]

WRITTEN = []  # (relative path, what it is)


# Full-screen pictures are stored at 1280 x 720: sharp in the smallest window, and a fraction of the memory.
SCREEN = (1280, 720)


def out(relative, img, what, mode=None):
    if img.size == (1920, 1080):
        img = img.resize(SCREEN, Image.LANCZOS)
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if mode:
        img = img.convert(mode)
    img.save(path, optimize=True)
    WRITTEN.append((relative, what, img))


def source_tile(name, img):
    """A ground tile make_terrain.py paints with; the game itself never loads it."""
    path = os.path.join(TILES, name)
    os.makedirs(TILES, exist_ok=True)
    img.convert("RGB").save(path, optimize=True)


def wrap(c, fn, x, y, reach):
    """Draws fn(x, y) and its copies across the edges, so a tile repeats without seams."""
    for dx in (-c.w, 0, c.w):
        for dy in (-c.h, 0, c.h):
            if -reach <= x + dx <= c.w + reach and -reach <= y + dy <= c.h + reach:
                fn(x + dx, y + dy)


def tile(base, seed, blobs, size=T):
    """A repeating ground tile: a base colour and blobs [(colour, count, radius range, alpha)]."""
    c = Canvas(size, size, rgba(base))
    rng = random.Random(seed)
    for colour, count, (r0, r1), alpha in blobs:
        for _ in range(count):
            x, y, r = rng.uniform(0, size), rng.uniform(0, size), rng.uniform(r0, r1)
            sq = rng.uniform(0.5, 1.0)
            wrap(c, lambda px, py: c.ellipse([px - r, py - r * sq, px + r, py + r * sq], colour, alpha=alpha), x, y,
                 r)
    return c


# ---------------------------------------------------------------------------------------------------------
# Ground


def ground():
    c = tile(P["dirt"], 6, [(P["dirt_dark"], 14, (3, 8), 80), (P["dirt_light"], 14, (2, 7), 80),
                            (P["stone"], 6, (1.5, 3), 200)])
    source_tile("Path_Dirt.png", c.final())
    c = Canvas(T, T, rgba(P["dirt_dark"]))
    rng = random.Random(7)
    for gx in range(3):
        for gy in range(3):
            x0, y0 = gx * 24 + (12 if gy % 2 else 0), gy * 24
            col = shade(P["stone"], rng.uniform(0.85, 1.15))
            wrap(c, lambda px, py: c.rrect([px + 1.5, py + 1.5, px + 22.5, py + 22.5], col, radius=6, outline=P["slate"],
                                           width=1, top=shade(col, 1.1), bottom=shade(col, 0.85)), x0, y0, 30)
    source_tile("Path_Cobbles.png", c.final())
    c = tile((214, 196, 144), 8, [((190, 170, 120), 16, (2, 6), 90), ((236, 220, 170), 12, (2, 5), 90)])
    source_tile("Sand.png", c.final())

    for name, base, seed in (("Water_Deep", P["water_dark"], 9), ("Water_Shallow", P["water"], 10)):
        c = tile(base, seed, [(shade(base, 0.85), 8, (8, 16), 80), (P["water_light"], 6, (6, 12), 60)])
        rng = random.Random(seed)
        for _ in range(6):
            x, y, w = rng.uniform(0, T), rng.uniform(0, T), rng.uniform(8, 16)
            wrap(c, lambda px, py: c.line([(px - w, py), (px - w / 3, py - 2), (px + w / 3, py), (px + w, py - 2)],
                                          P["foam"], width=1.4, alpha=150), x, y, 20)
        source_tile("%s.png" % name, c.final())
    c = Canvas(T, T, rgba(P["stone_dark"]))
    for gx, gy in ((0, 0), (36, 0), (0, 36), (36, 36)):
        col = shade(P["stone"], 0.9 + 0.1 * ((gx + gy) % 72 == 0))
        c.rect([gx + 1, gy + 1, gx + 35, gy + 35], col, top=shade(col, 1.1), bottom=shade(col, 0.9))
    c.noise(P["stone_dark"], 40, 11, 1.2, alpha=90)
    source_tile("Stone_Floor.png", c.final())
    c = Canvas(T, T, rgba((40, 34, 40)))
    for gx, gy in ((0, 0), (36, 0), (0, 36), (36, 36)):
        c.rect([gx + 1, gy + 1, gx + 35, gy + 35], (62, 52, 60), top=(72, 60, 70), bottom=(52, 44, 50))
    c.line([(10, 50), (30, 40), (50, 60)], P["ember"], width=1.5, alpha=180)
    source_tile("Stone_Floor_Dark.png", c.final())
    c = tile(P["stone"], 12, [(P["stone_dark"], 10, (4, 10), 90), (P["stone_light"], 8, (3, 8), 80)])
    for y in (18, 44, 64):
        c.line([(-4, y), (30, y + 3), (50, y - 2), (76, y)], P["stone_dark"], width=2)
    source_tile("Cliff_Face.png", c.final())
    c = tile(P["moss"], 13, [(P["stone"], 8, (6, 12), 200), (P["grass_dark"], 8, (4, 8), 90)])
    source_tile("Cliff_Top.png", c.final())


# ---------------------------------------------------------------------------------------------------------
# Props, breakables, pickups


def crate(broken, facing):
    c = Canvas(T, T)
    if not broken:
        c.rect([8, 10, 64, 66], P["wood"], outline=INK, width=2, top=P["wood_light"], bottom=P["wood_dark"])
        for y in (24, 38, 52):
            c.line([(10, y), (62, y)], P["wood_dark"], width=1.5)
        a, b = ((10, 12), (62, 64)) if facing == "E" else ((62, 12), (10, 64))
        c.line([a, b], P["wood_dark"], width=5)
        c.rect([8, 10, 64, 16], P["wood_light"], outline=INK, width=1)
        return c.final()
    for pts, col in (([(6, 50), (30, 40), (38, 52), (20, 66)], P["wood"]), ([(36, 44), (66, 38), (62, 56), (40, 60)],
                                                                          P["wood_light"]),
                     ([(14, 30), (40, 24), (44, 34), (18, 40)], P["wood_dark"]), ([(44, 20), (60, 28), (52, 36)],
                                                                                 P["wood"])):
        if facing == "W":
            pts = [(T - x, y) for x, y in pts]
        c.poly(pts, col, outline=INK, width=1.5)
    c.line([(20, 58), (56, 52)], P["wood_dark"], width=2)
    return c.final()


def hay(broken):
    c = Canvas(T, T)
    if not broken:
        c.rrect([6, 14, 66, 64], P["hay"], radius=12, outline=INK, width=2, top=shade(P["hay"], 1.1),
                bottom=P["hay_dark"])
        rng = random.Random(3)
        for _ in range(24):
            x, y = rng.uniform(12, 60), rng.uniform(18, 60)
            c.line([(x, y), (x + rng.uniform(-4, 4), y + 6)], P["hay_dark"], width=1)
        for x in (24, 48):
            c.line([(x, 14), (x, 64)], P["wood_dark"], width=2.5)
        return c.final()
    rng = random.Random(4)
    for _ in range(40):
        x, y = rng.uniform(8, 64), rng.uniform(30, 66)
        a = rng.uniform(0, math.pi)
        c.line([(x, y), (x + 9 * math.cos(a), y + 9 * math.sin(a) * 0.4)], rng.choice([P["hay"], P["hay_dark"]]),
               width=1.6)
    c.ellipse([14, 44, 58, 64], P["hay"], alpha=200)
    return c.final()


def tree(kind, w, h):
    c = Canvas(w, h)
    if kind == "pine":
        c.rect([w / 2 - 7, h - 40, w / 2 + 7, h - 4], P["bark"], outline=INK, width=2)
        for i, (y, hw) in enumerate(((h - 40, w * 0.46), (h - 90, w * 0.38), (h - 140, w * 0.28))):
            col = shade(P["leaf_dark"], 1 + 0.12 * i)
            c.poly([(w / 2 - hw, y), (w / 2 + hw, y), (w / 2, y - 90)], col, outline=INK, width=2,
                   top=shade(col, 1.2), bottom=shade(col, 0.8))
        return c.final()
    if kind == "stump":
        c.rrect([w / 2 - 26, h - 44, w / 2 + 26, h - 6], P["bark"], radius=6, outline=INK, width=2)
        c.ellipse([w / 2 - 26, h - 54, w / 2 + 26, h - 34], P["wood_light"], outline=INK, width=2)
        c.ellipse([w / 2 - 14, h - 49, w / 2 + 14, h - 39], P["wood"], outline=P["wood_dark"], width=1)
        for x in (-40, 34):
            c.poly([(w / 2 + x, h - 8), (w / 2 + x + 10, h - 20), (w / 2 + x + 18, h - 6)], P["wood_dark"],
                   outline=INK, width=1)
        return c.final()
    c.poly([(w / 2 - 12, h - 4), (w / 2 - 8, h * 0.5), (w / 2 + 8, h * 0.5), (w / 2 + 14, h - 4)], P["bark"],
           outline=INK, width=2, top=shade(P["bark"], 1.2), bottom=shade(P["bark"], 0.8))
    crown = Canvas(w, int(h * 0.75))
    cw, ch = crown.w, crown.h
    for i in range(8):
        a = math.radians(i * 45)
        x, y = cw / 2 + cw * 0.26 * math.cos(a), ch / 2 + ch * 0.24 * math.sin(a)
        crown.ellipse([x - cw * 0.24, y - ch * 0.24, x + cw * 0.24, y + ch * 0.24], P["leaf_dark"])
    crown.ellipse([cw * 0.18, ch * 0.14, cw * 0.82, ch * 0.78], P["leaf"])
    crown.ellipse([cw * 0.3, ch * 0.16, cw * 0.7, ch * 0.5], P["leaf_light"], alpha=200)
    crown.outline_all(INK, 2)
    crown.noise(P["leaf_light"], 60, 8, 2.5, alpha=110)
    c.paste(crown, (0, 0))
    return c.final()


def props():
    out("72 pixel/Breakables_Box_E.png", crate(False, "E"), "box, whole")
    out("72 pixel/Breakables_Box_W.png", crate(False, "W"), "box, whole, other brace")
    out("72 pixel/Breakables_Broken_Box_E.png", crate(True, "E"), "box, broken")
    out("72 pixel/Breakables_Broken_Box_W.png", crate(True, "W"), "box, broken")
    out("72 pixel/Breakables_Hay_W.png", hay(False), "hay bale, whole")
    out("72 pixel/Breakables_Broken_Hay_W.png", hay(True), "hay bale, broken")
    out("72 pixel/Tree_Oak.png", tree("oak", 2 * T, 3 * T), "oak tree, 2 x 3 tiles")
    out("72 pixel/Tree_Pine.png", tree("pine", 2 * T, 3 * T), "pine tree, 2 x 3 tiles")
    out("72 pixel/Tree_Stump.png", tree("stump", 2 * T, T), "a felled tree, 2 x 1 tiles")

    c = Canvas(2 * T, T)
    for x in (10, 72, 134):
        c.rrect([x - 5, 14, x + 5, 66], P["wood"], radius=3, outline=INK, width=2, top=P["wood_light"],
                bottom=P["wood_dark"])
    for y in (28, 48):
        c.rect([4, y - 4, 140, y + 4], P["wood_light"], outline=INK, width=1.5)
    out("72 pixel/Fence.png", c.final(), "fence, 2 tiles wide")
    for name, w, h, seed in (("Rock_Small", T, T, 1), ("Rock_Big", 2 * T, 2 * T, 2)):
        c = Canvas(w, h)
        rng = random.Random(seed)
        pts = [(w / 2 + w * 0.42 * math.cos(a) * rng.uniform(0.8, 1.0), h * 0.58 + h * 0.36 * math.sin(a) *
                rng.uniform(0.8, 1.0)) for a in [i * 2 * math.pi / 9 for i in range(9)]]
        c.poly(pts, P["stone"], outline=INK, width=2, top=P["stone_light"], bottom=P["stone_dark"])
        c.ellipse([w * 0.3, h * 0.3, w * 0.55, h * 0.45], P["stone_light"], alpha=140)
        c.ellipse([w * 0.55, h * 0.5, w * 0.75, h * 0.62], P["moss"], alpha=160)
        out("72 pixel/%s.png" % name, c.final(), "rock")
    c = Canvas(T, T)
    for x, y, r, col in ((24, 44, 20, P["leaf_dark"]), (46, 42, 20, P["leaf_dark"]), (35, 30, 20, P["leaf"]),
                         (30, 40, 12, P["leaf_light"])):
        c.ellipse([x - r, y - r * 0.85, x + r, y + r * 0.85], col)
    c.outline_all(INK, 1.5)
    c.ellipse([44, 30, 50, 36], P["cloth_red"])
    c.ellipse([24, 46, 30, 52], P["cloth_red"])
    out("72 pixel/Bush.png", c.final(), "bush with berries")
    for name, double in (("helecho 1.png", False), ("helecho doble.png", True)):
        c = Canvas(2 * T, 2 * T)
        stems = [(72, 0)] if not double else [(52, -12), (92, 12)]
        for sx, lean in stems:
            for i in range(7):
                a = math.radians(-150 + i * 20 + lean)
                ln = 60 - abs(i - 3) * 6
                ex, ey = sx + ln * math.cos(a), 130 + ln * math.sin(a) * 1.5
                col = mix(P["leaf_dark"], P["leaf_light"], i / 7)
                c.line([(sx, 130), ((sx + ex) / 2, (130 + ey) / 2 - 6), (ex, ey)], col, width=3)
                for k in range(1, 6):
                    t = k / 6
                    px, py = sx + (ex - sx) * t, 130 + (ey - 130) * t - 6 * math.sin(math.pi * t)
                    c.ellipse([px - 5 * (1 - t) - 1.5, py - 3, px + 5 * (1 - t) + 1.5, py + 3], col)
        c.outline_all(INK, 1.2)
        out(name, c.final(), "fern")
    c = Canvas(T, T)
    for x, h in ((24, 30), (44, 22)):
        c.rect([x - 4, 66 - h, x + 4, 66], P["white"], outline=INK, width=1.5)
        c.draw("pieslice", [x - 14, 66 - h - 12, x + 14, 66 - h + 14], P["cloth_red"], start=180, end=360,
               outline=INK, width=1.5)
        c.ellipse([x - 6, 66 - h - 6, x - 2, 66 - h - 2], P["white"])
    out("72 pixel/Mushrooms.png", c.final(), "mushrooms")

    # The village's campfire: a ring of stones round crossed logs and glowing embers; the flames are particles.
    c = Canvas(2 * T, 2 * T)
    m = T
    c.ellipse([m - 58, m - 30, m + 58, m + 42], P["ink"], alpha=70)
    c.ellipse([m - 40, m - 16, m + 40, m + 30], P["ember"], radial=(m, m + 8, 40, P["fire"]))
    for a0, length in ((-24, 80), (24, 80), (0, 64)):
        a = math.radians(a0)
        dx, dy = length / 2 * math.cos(a), length / 2 * math.sin(a) * 0.55
        c.line([(m - dx, m + 8 - dy), (m + dx, m + 8 + dy)], P["ink"], width=16)
        c.line([(m - dx, m + 8 - dy), (m + dx, m + 8 + dy)], P["wood"], width=12)
        c.line([(m - dx, m + 5 - dy), (m + dx, m + 5 + dy)], P["wood_light"], width=3, alpha=200)
        for end in (-1, 1):
            ex, ey = m + end * dx, m + 8 + end * dy
            c.ellipse([ex - 6, ey - 6, ex + 6, ey + 6], P["wood_light"], outline=INK, width=1.5)
    c.ellipse([m - 18, m - 2, m + 18, m + 18], P["fire_light"], alpha=150)
    for i in range(13):
        a = math.radians(i * 360 / 13 + 8)
        x, y = m + 56 * math.cos(a), m + 8 + 36 * math.sin(a)
        r = 7 + (i * 5) % 3
        c.ellipse([x - r, y - r * 0.8, x + r, y + r * 0.8], P["stone"], outline=INK, width=1.5,
                  top=P["stone_light"], bottom=P["stone_dark"])
    out("72 pixel/Campfire.png", c.final(), "campfire: stones, logs and embers under the fire's particles")

    # Village buildings and signs.
    c = Canvas(4 * T, 4 * T)
    c.rect([24, 120, 264, 276], (214, 200, 170), outline=INK, width=2.5, top=(230, 218, 190), bottom=(186, 170, 140))
    for x in (24, 140, 264):
        c.rect([x - 6, 120, x + 6, 276], P["wood_dark"])
    c.rect([24, 190, 264, 200], P["wood_dark"])
    c.rrect([118, 200, 170, 276], P["wood"], radius=4, outline=INK, width=2)
    for x in (60, 210):
        c.rect([x - 18, 140, x + 18, 176], (60, 80, 110), outline=INK, width=2)
        c.line([(x, 140), (x, 176)], P["wood_dark"], width=2)
    c.poly([(4, 128), (144, 10), (284, 128)], (150, 56, 40), outline=INK, width=2.5, top=(180, 76, 52),
           bottom=(122, 42, 30))
    for i in range(6):
        y = 30 + i * 17
        half = (y - 10) * 140 / 118
        c.line([(144 - half, y), (144 + half, y)], (122, 42, 30), width=1.5)
    out("72 pixel/House.png", c.final(), "village house, 4 x 4 tiles")
    c = Canvas(T, T * 2)
    c.rect([32, 50, 40, 140], P["wood_dark"], outline=INK, width=1.5)
    c.rrect([6, 14, 66, 58], P["wood_light"], radius=4, outline=INK, width=2, top=shade(P["wood_light"], 1.1),
            bottom=P["wood"])
    c.poly([(16, 36), (44, 36), (44, 28), (58, 38), (44, 48), (44, 40), (16, 40)], P["ink"])
    out("72 pixel/Sign.png", c.final(), "sign post")
    c = Canvas(T, T * 2)
    c.poly([(16, 140), (20, 30), (36, 10), (52, 30), (56, 140)], P["stone"], outline=INK, width=2.5,
           top=P["stone_light"], bottom=P["stone_dark"])
    sun(c, 36, 60, 13, shade(P["stone"], 0.7))
    out("72 pixel/Checkpoint.png", c.final(), "checkpoint stone")
    c = Canvas(T, T)
    c.ellipse([8, 10, 36, 38], P["gold"], outline=INK, width=2, top=shade(P["gold"], 1.2), bottom=P["gold_dark"])
    c.ellipse([16, 18, 28, 30], (0, 0, 0, 0))
    c.ellipse([16, 18, 28, 30], P["gold_dark"])
    c.rect([32, 20, 66, 28], P["gold"], outline=INK, width=2)
    for x in (48, 58):
        c.rect([x, 26, x + 6, 38], P["gold"], outline=INK, width=1.5)
    out("72 pixel/Key.png", c.final(), "the key that opens the road west")
    c = Canvas(2 * T, 2 * T)
    c.rect([0, 40, 144, 144], P["stone"], outline=INK, width=2.5, top=P["stone_light"], bottom=P["stone_dark"])
    for y in (72, 104):
        c.line([(0, y), (144, y)], P["stone_dark"], width=2)
    for x, y in ((36, 40), (108, 40), (72, 72), (0, 72), (144, 72), (36, 104), (108, 104)):
        c.line([(x, y), (x, y + 32)], P["stone_dark"], width=2)
    c.rect([0, 30, 144, 44], P["moss"], outline=INK, width=1.5)
    out("72 pixel/Wall_Stone.png", c.final(), "stone wall, 2 x 2 tiles")
    c = Canvas(2 * T, 2 * T)
    c.rect([4, 20, 140, 140], P["wood"], outline=INK, width=2.5, top=P["wood_light"], bottom=P["wood_dark"])
    for x in (38, 72, 106):
        c.line([(x, 22), (x, 138)], P["wood_dark"], width=2)
    for y in (40, 120):
        c.rect([6, y - 6, 138, y + 6], P["iron_dark"], outline=INK, width=1)
    c.ellipse([60, 70, 84, 94], P["gold"], outline=INK, width=2)
    c.rect([69, 78, 75, 90], INK)
    out("72 pixel/Door_Closed.png", c.final(), "locked door, 2 x 2 tiles")


def sun(c, x, y, r, col):
    for i in range(8):
        a = math.radians(i * 45)
        c.line([(x + r * 0.6 * math.cos(a), y + r * 0.6 * math.sin(a)), (x + r * 1.3 * math.cos(a),
                                                                         y + r * 1.3 * math.sin(a))], col, width=2.5)
    c.ellipse([x - r * 0.55, y - r * 0.55, x + r * 0.55, y + r * 0.55], col)


# ---------------------------------------------------------------------------------------------------------
# Magic, hazards and projectiles


def orb(size, colour, core=P["white"], ring=None):
    c = Canvas(size, size)
    m = size / 2
    for i in range(5, 0, -1):
        r = m * i / 5
        c.ellipse([m - r, m - r, m + r, m + r], colour, alpha=50 + 30 * (5 - i))
    r = m * 0.45
    c.ellipse([m - r, m - r, m + r, m + r], colour, radial=(m, m, r, core))
    if ring:
        c.ellipse([m - m * 0.7, m - m * 0.7, m + m * 0.7, m + m * 0.7], (0, 0, 0), alpha=0, outline=ring, width=2)
    return c


def star_points(cx, cy, r, n=5, inner=0.4, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def teleport_lamps(c, m, light):
    """The eight stone lamps round the teleport's ring, lit or dark."""
    for i in range(8):
        a = math.radians(i * 45)
        x, y = m + 126 * math.cos(a), 160 + 112 * math.sin(a)
        c.rrect([x - 10, y - 10, x + 10, y + 10], P["stone"], radius=3, outline=INK, width=1.5)
        c.ellipse([x - 4, y - 4, x + 4, y + 4], light)


def magic():
    c = Canvas(4 * T, 4 * T)
    m = 2 * T
    c.ellipse([8, 40, 280, 280], P["stone_dark"], outline=INK, width=3)
    c.ellipse([30, 62, 258, 258], P["magic_blue"], radial=(m, 160, 114, P["white"]))
    for i in range(3):
        a0 = i * 120
        pts = [(m + (100 - k * 9) * math.cos(math.radians(a0 + k * 24)),
                160 + (100 - k * 9) * 0.95 * math.sin(math.radians(a0 + k * 24))) for k in range(10)]
        c.line(pts, P["white"], width=5, alpha=170)
    teleport_lamps(c, m, P["magic_blue"])
    out("72 pixel/Teleport.png", c.final(), "teleport to the final battle, open")

    # Shut: the same ring round a dull slate seal, its lamps dark, so the open swirl reads as a change.
    c = Canvas(4 * T, 4 * T)
    c.ellipse([8, 40, 280, 280], P["stone_dark"], outline=INK, width=3)
    c.ellipse([30, 62, 258, 258], P["slate"], radial=(m, 160, 114, P["stone_dark"]))
    for a0 in (45, 135):
        a = math.radians(a0)
        dx, dy = 104 * math.cos(a), 98 * math.sin(a)
        c.line([(m - dx, 160 - dy), (m + dx, 160 + dy)], P["night"], width=6, alpha=150)
    c.ellipse([m - 34, 128, m + 34, 192], P["stone"], outline=INK, width=2.5)
    c.ellipse([m - 16, 145, m + 16, 175], P["stone_dark"], outline=INK, width=1.5)
    teleport_lamps(c, m, P["night"])
    out("72 pixel/Teleport_Closed.png", c.final(), "teleport, shut: a slate seal, its lamps dark")

    c = Canvas(3 * T, 3 * T)
    m = 1.5 * T
    c.ellipse([6, 6, 210, 210], P["magic_purple"], alpha=70)
    c.ellipse([10, 10, 206, 206], (0, 0, 0), alpha=0, outline=(230, 120, 255), width=4)
    c.ellipse([30, 30, 186, 186], (0, 0, 0), alpha=0, outline=(230, 120, 255), width=3)
    pts = star_points(m, m, 78, 5, 0.38)
    outer = pts[0::2]
    order = [outer[i % 5] for i in (0, 2, 4, 1, 3, 0)]
    c.line(order, (255, 170, 255), width=4)
    for x, y in outer:
        c.ellipse([x - 7, y - 7, x + 7, y + 7], P["fire_light"])
    out("72 pixel/Pentagrama.png", c.final(), "summoning circle")

    c = Canvas(3 * T, 3 * T)
    m = 1.5 * T
    c.ellipse([6, 6, 210, 210], P["magic_blue"], alpha=60, radial=(m, m, 102, (230, 245, 255)))
    c.ellipse([6, 6, 210, 210], (0, 0, 0), alpha=0, outline=(200, 230, 255), width=4)
    for i in range(6):
        a = math.radians(i * 60)
        c.line([(m, m), (m + 100 * math.cos(a), m + 100 * math.sin(a))], (200, 230, 255), width=1.5, alpha=90)
    c.ellipse([50, 34, 110, 70], P["white"], alpha=120)
    out("72 pixel/Shield.png", c.final(), "a witch's protective shield")

    c = Canvas(2 * T, 3 * T)
    for x in range(8, 144, 22):
        h = 170 + (x * 7) % 30
        c.poly([(x - 10, 212), (x - 8, 212 - h), (x, 212 - h - 18), (x + 8, 212 - h), (x + 10, 212)], P["wood"],
               outline=INK, width=2, top=P["wood_light"], bottom=P["wood_dark"])
    for y in (80, 160):
        c.rect([2, y - 5, 142, y + 5], P["iron_dark"], outline=INK, width=1)
    for x in (20, 70, 120):
        c.ellipse([x - 10, 40, x + 10, 60], P["magic_purple"], alpha=120)
    out("72 pixel/Barrier.png", c.final(), "arena barrier: a palisade sealed by magic")

    out("72 pixel/Proj_Normal.png", orb(T, P["magic_purple"], ring=(255, 220, 255)).final(), "plain shot")
    c = orb(T, P["magic_green"])
    c.ellipse([26, 28, 46, 44], P["white"], outline=INK, width=1.5)
    c.ellipse([33, 31, 40, 41], INK)
    out("72 pixel/Proj_Smart.png", c.final(), "homing shot: an eye that follows")
    c = orb(T, (130, 150, 40), core=(220, 230, 120))
    for i in range(3):
        a = math.radians(i * 120)
        pts = [(36 + (4 + k * 3) * math.cos(a + k * 0.6), 36 + (4 + k * 3) * math.sin(a + k * 0.6)) for k in range(8)]
        c.line(pts, (80, 90, 20), width=2.5)
    out("72 pixel/Proj_Debuff.png", c.final(), "weakening shot: a sickly swirl")
    c = Canvas(T, T)
    c.ellipse([10, 16, 62, 68], (40, 36, 48), outline=INK, width=2, radial=(30, 34, 26, (90, 84, 100)))
    c.rect([30, 8, 42, 20], P["iron"], outline=INK, width=1.5)
    c.line([(36, 10), (44, 4), (50, 6)], P["wood_light"], width=2)
    for pts in (star_points(52, 6, 8, 4, 0.35, 0),):
        c.poly(pts, P["fire_light"])
    out("72 pixel/Proj_Bomb.png", c.final(), "bomb shot")
    out("72 pixel/Proj_Child.png", orb(T // 2, (240, 120, 200)).final(), "small shot a bomb bursts into")
    c = Canvas(T, T)
    c.poly([(8, 40), (18, 14), (46, 6), (66, 22), (66, 50), (44, 66), (16, 62)], P["stone"], outline=INK, width=2.5,
           top=P["stone_light"], bottom=P["stone_dark"])
    c.line([(26, 24), (38, 36), (32, 52)], P["stone_dark"], width=2)
    out("72 pixel/Proj_Rock.png", c.final(), "the Gentila's rock")
    c = Canvas(2 * T, T)
    c.ellipse([4, 12, 140, 60], (0, 0, 0), alpha=110)
    c.ellipse([30, 22, 114, 50], (0, 0, 0), alpha=60)
    out("72 pixel/Rock_Shadow.png", c.final(), "shadow of a falling rock")

    c = Canvas(3 * T, 3 * T)
    m = 1.5 * T
    for r, col, a in ((104, P["fire_dark"], 130), (86, P["fire"], 190), (60, P["fire_light"], 230), (30, P["white"], 255)):
        c.poly(star_points(m, m, r, 11, 0.6, 0), col, alpha=a)
    out("72 pixel/Explosion.png", c.final(), "explosion burst")
    c = Canvas(3 * T, 3 * T)
    m = 1.5 * T
    for i in range(4):
        pts = [(m + (10 + k * 11) * math.cos(math.radians(i * 90 + k * 28)),
                m + (10 + k * 11) * 0.6 * math.sin(math.radians(i * 90 + k * 28))) for k in range(9)]
        c.line(pts, (220, 230, 240), width=6, alpha=150)
    out("72 pixel/Tornado.png", c.final(), "whirl of the hammer spin")

    c = Canvas(2 * T, T)
    c.ellipse([4, 6, 140, 66], (255, 60, 40), alpha=60)
    c.ellipse([4, 6, 140, 66], (0, 0, 0), alpha=0, outline=(255, 90, 60), width=4)
    c.ellipse([30, 18, 114, 54], (0, 0, 0), alpha=0, outline=(255, 200, 120), width=2)
    c.poly([(72, 12), (80, 34), (72, 30), (64, 34)], (255, 200, 120))
    out("72 pixel/Thunder_Mark.png", c.final(), "warning mark where thunder will fall")
    c = Canvas(2 * T, 14 * T)
    rng = random.Random(3)
    x, pts = T, []
    for y in range(0, 14 * T + 1, 48):
        pts.append((x, y))
        x = max(24, min(2 * T - 24, x + rng.uniform(-34, 34)))
    c.line(pts, (160, 200, 255), width=26, alpha=90)
    c.line(pts, (210, 230, 255), width=12)
    c.line(pts, P["white"], width=5)
    out("72 pixel/Lightning.png", c.final(), "lightning bolt, 2 x 14 tiles")

    # Particle sprites.
    c = Canvas(48, 48)
    c.ellipse([4, 4, 44, 44], (200, 190, 180), alpha=170, radial=(24, 24, 20, (240, 236, 230)))
    out("Particles/Smoke.png", c.final(), "particle: smoke puff")
    c = Canvas(32, 32)
    c.poly(star_points(16, 16, 15, 5, 0.45), P["gold"], outline=INK, width=1)
    out("Particles/Star.png", c.final(), "particle: star")


# ---------------------------------------------------------------------------------------------------------
# The final battle's scenery: each sprite blends from its calm texture to its burning one


def boss_floor(w, h, hell):
    """The altar's dais at its own size (the camera comes close here): bevelled flagstones in dark mortar,
    worn and cracked; the burning one glows in its cracks. Calm and burning share every stone, so the blend
    between them only changes colour."""
    mortar = (44, 44, 52) if not hell else (30, 14, 12)
    stone = (100, 102, 110) if not hell else (78, 44, 38)
    c = Canvas(w, h, ss=2, background=rgba(mortar))
    rng = random.Random(77)
    size = 60
    for gy in range(0, h, size):
        shift = (gy // size) % 2 * size // 2
        for gx in range(-shift, w, size):
            col = shade(stone, rng.uniform(0.86, 1.1))
            box = [gx + 3, gy + 3, gx + size - 3, gy + size - 3]
            c.rrect(box, col, radius=4, top=shade(col, 1.12), bottom=shade(col, 0.85))
            c.line([(box[0] + 3, box[1] + 2), (box[2] - 3, box[1] + 2)], shade(col, 1.3), width=1.5, alpha=150)
            c.line([(box[0] + 3, box[3] - 2), (box[2] - 3, box[3] - 2)], shade(col, 0.6), width=1.5, alpha=150)
    c.noise(shade(stone, 0.7), 900, 78, 1.6, alpha=70)
    c.noise(shade(stone, 1.25), 500, 79, 1.2, alpha=60)
    for _ in range(26):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        pts = [(x, y)]
        for _ in range(4):
            x, y = x + rng.uniform(-22, 22), y + rng.uniform(-16, 16)
            pts.append((x, y))
        c.line(pts, P["ink"], width=2, alpha=150)
        if hell:
            c.line(pts, P["fire"], width=1.2, alpha=230)
    return c.final()


def boss_scenery():
    for name, w, h in (("Fondo", 1920, 1080), ("Techo", 1920, 360), ("Floor", 1440, 900)):
        for mood in ("Calm", "Hell"):
            hell = mood == "Hell"
            if name == "Floor":
                out("Boss/Floor_%s.png" % mood, boss_floor(w // 2, h // 2, hell),
                    "final battle floor, %s" % mood.lower(), "RGB")
                continue
            c = Canvas(w // 4, h // 4, ss=2)
            top = (30, 40, 60) if not hell else (60, 14, 10)
            bottom = (70, 80, 96) if not hell else (150, 40, 16)
            if name == "Floor":
                top, bottom = ((90, 92, 100), (70, 72, 80)) if not hell else ((70, 40, 36), (40, 20, 20))
            c.rect([0, 0, c.w, c.h], top, top=top, bottom=bottom)
            rng = random.Random(sum(map(ord, name)))
            if name == "Fondo":
                for i in range(9):
                    x = i * c.w / 8 + rng.uniform(-20, 20)
                    hh = rng.uniform(0.4, 0.8) * c.h
                    c.poly([(x - 50, c.h), (x, c.h - hh), (x + 50, c.h)], shade(bottom, 0.6))
                if hell:
                    for _ in range(30):
                        x, y = rng.uniform(0, c.w), rng.uniform(0, c.h)
                        c.ellipse([x - 1.5, y - 1.5, x + 1.5, y + 1.5], P["fire_light"])
            elif name == "Techo":
                for i in range(14):
                    x = i * c.w / 13
                    c.poly([(x - 16, 0), (x + 16, 0), (x, rng.uniform(30, 80))], shade(top, 1.4), outline=INK,
                           width=1)
            else:
                for gx in range(0, c.w, 30):
                    for gy in range(0, c.h, 30):
                        c.rect([gx + 1, gy + 1, gx + 29, gy + 29], shade(top, rng.uniform(0.9, 1.1)))
                if hell:
                    for _ in range(8):
                        x, y = rng.uniform(0, c.w), rng.uniform(0, c.h)
                        c.line([(x, y), (x + rng.uniform(-40, 40), y + rng.uniform(-30, 30))], P["fire"], width=2)
            img = c.final().resize((w // 2, h // 2), Image.LANCZOS)
            out("Boss/%s_%s.png" % (name, mood), img, "final battle %s, %s" % (name.lower(), mood.lower()), "RGB")
    for mood in ("Calm", "Hell"):
        c = Canvas(4 * T, 3 * T)
        col = P["stone"] if mood == "Calm" else (90, 40, 36)
        c.poly([(20, 80), (268, 80), (284, 210), (4, 210)], col, outline=INK, width=3, top=shade(col, 1.2),
               bottom=shade(col, 0.75))
        c.rrect([30, 50, 258, 92], shade(col, 0.8), radius=6, outline=INK, width=2.5)
        for x in (70, 144, 218):
            c.poly(star_points(x, 150, 18, 5, 0.45), P["fire"] if mood == "Hell" else shade(col, 0.7))
        out("Boss/Altar_%s.png" % mood, c.final(), "altar, %s" % mood.lower())
    # Warm light everywhere, its strength falling smoothly to nothing at the disc's rim: no edge, no corners.
    img = Image.new("RGBA", (512, 512), (255, 244, 214, 0))
    alpha = Image.new("L", (512, 512), 0)
    px = alpha.load()
    for y in range(512):
        for x in range(512):
            r = math.hypot(x + 0.5 - 256, y + 0.5 - 256) / 256
            if r < 1.0:
                px[x, y] = int(200 * (1.0 - r * r) ** 1.6)
    img.putalpha(alpha)
    out("Boss/Spotlight.png", img, "soft spotlight on the altar")


# ---------------------------------------------------------------------------------------------------------
# HUD: bars, the hero's portrait by health, dialogue box and faces, fades


def portrait(spec, yaw=20, mood=None, size=160, frame=P["ui_gold"], back=(60, 80, 90)):
    """A round portrait of a skeleton's head, drawn large with the skeletons' own head painter."""
    import artlib
    import make_skeletons
    artlib.ZOOM = 3.0
    try:
        head, (ax, ay) = make_skeletons.paint_head(spec, yaw)
    finally:
        artlib.ZOOM = 1.0
    c = Canvas(size, size)
    c.ellipse([4, 4, size - 4, size - 4], back, outline=INK, width=3, top=shade(back, 1.3), bottom=shade(back, 0.8))
    img = c.final()
    hw, hh = head.size
    scale = (size * 0.82) / max(hw, hh * 0.8)
    head = head.resize((int(hw * scale), int(hh * scale)), Image.LANCZOS)
    mask = Image.new("L", (size, size), 0)
    from PIL import ImageDraw
    ImageDraw.Draw(mask).ellipse([8, 8, size - 8, size - 8], fill=255)
    layer = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    layer.alpha_composite(head, ((size - head.size[0]) // 2, int(size * 0.56 - head.size[1] / 2)))
    from PIL import ImageChops
    layer.putalpha(ImageChops.multiply(layer.getchannel("A"), mask))
    img.alpha_composite(layer)
    if mood:
        over = Canvas(size, size)
        mood(over, size)
        img.alpha_composite(over.final())
    ring = Canvas(size, size)
    ring.ellipse([4, 4, size - 4, size - 4], (0, 0, 0), alpha=0, outline=frame, width=5)
    img.alpha_composite(ring.final())
    return img


def hud():
    import make_skeletons as ms
    hero = dict(ms.ZODOR)

    def bruise(level):
        def fn(c, s):
            k = s / 160
            if level >= 1:
                c.ellipse([96 * k, 62 * k, 112 * k, 76 * k], (120, 60, 120), alpha=150)
            if level >= 2:
                c.rrect([36 * k, 34 * k, 80 * k, 46 * k], P["white"], radius=4 * k, outline=INK, width=1.5)
                c.line([(44 * k, 40 * k), (72 * k, 40 * k)], (220, 80, 70), width=2)
                c.ellipse([110 * k, 40 * k, 118 * k, 52 * k], (140, 200, 250), outline=INK, width=1)
            if level >= 3:
                c.rect([0, 0, s, s], (160, 0, 0), alpha=60)
                for x in (56, 100):
                    c.line([(x * k - 8, 70 * k), (x * k + 8, 70 * k)], INK, width=3)
        return fn
    backs = {100: (70, 120, 80), 80: (110, 130, 70), 50: (150, 130, 60), 25: (160, 90, 50), 5: (150, 40, 40)}
    for health, level in ((100, 0), (80, 0), (50, 1), (25, 2), (5, 3)):
        spec = dict(hero)
        if health == 100:
            spec["brows"] = (70, 44, 24)
        out("HUD/BAR_Face_%d.png" % health, portrait(spec, 15, bruise(level) if level else None, 128,
                                                     back=backs[health]),
            "the hero's portrait at %d health and below" % health)

    for name, fill, light in (("Health", (200, 40, 40), (255, 120, 100)), ("Companion", (60, 190, 120),
                                                                           (170, 250, 190))):
        c = Canvas(512, 48)
        c.rrect([2, 2, 510, 46], P["ui_dark"], radius=14, outline=P["ui_gold"], width=3)
        c.rrect([10, 10, 502, 38], (20, 16, 14), radius=9)
        out("HUD/%s_Bar_Frame.png" % name, c.final(), "frame behind the %s bar" % name.lower())
        c = Canvas(256, 28)
        c.rect([0, 0, 256, 28], fill, top=light, bottom=shade(fill, 0.7))
        c.rect([0, 4, 256, 9], P["white"], alpha=70)
        out("HUD/%s_Bar_Fill.png" % name, c.final(), "%s bar fill; stretches in x" % name.lower())
    # The plate under the portrait and the bars keeps them readable over any ground.
    c = Canvas(640, 140)
    c.rrect([3, 3, 637, 137], P["ui_panel"], radius=30, outline=P["ui_gold"], width=3, top=shade(P["ui_panel"], 1.15),
            bottom=shade(P["ui_panel"], 0.75))
    c.rrect([12, 12, 628, 128], (0, 0, 0), radius=24, alpha=0, outline=shade(P["ui_gold"], 0.6), width=1.5)
    out("HUD/Status_Panel.png", c.final(), "plate under the hero's portrait and the health and companion bars")

    c = Canvas(1200, 240)
    c.rrect([6, 6, 1194, 234], (250, 240, 214), radius=24, outline=P["ui_panel"], width=6, top=(255, 250, 232),
            bottom=(234, 220, 186))
    c.rrect([20, 20, 1180, 220], (0, 0, 0), radius=16, alpha=0, outline=P["ui_gold"], width=2)
    c.poly([(1130, 190), (1160, 190), (1145, 206)], P["ui_panel"])
    out("HUD/Dialogue_Box.png", c.final(), "dialogue box (BoxText); dark text reads on it")
    faces = {"Zodor": (hero, 20), "Mari": (dict(hero, hair=(160, 60, 40), hair_style="long", beard=None,
                                                shirt=(150, 60, 80), brows=(120, 50, 30)), 15),
             "Basajaun": (ms.BASAJAUN, 15), "Sorgina": (ms.witch_spec("Sorgina1"), 10),
             "Akerbeltz": (ms.AKERBELTZ, 0), "Gentila": (ms.GENTILA, 20), "Galtzagorri": (ms.GALTZAGORRI, 15)}
    for name, (spec, yaw) in faces.items():
        out("HUD/Faces/%s.png" % name, portrait(spec, yaw, None, 200), "conversation face of %s" % name)
    c = Canvas(200, 200)
    c.ellipse([4, 4, 196, 196], (60, 80, 90), outline=INK, width=3)
    img = c.final()
    wisp = Canvas(200, 200)
    wisp.ellipse([40, 40, 160, 160], (150, 240, 170), alpha=90)
    wisp.ellipse([60, 60, 140, 140], (170, 250, 190), outline=(40, 110, 70), width=3, radial=(100, 92, 40, P["white"]))
    for x in (84, 116):
        wisp.ellipse([x - 8, 88, x + 8, 112], (30, 60, 40))
        wisp.ellipse([x - 3, 92, x + 3, 98], P["white"])
    wisp.ellipse([4, 4, 196, 196], (0, 0, 0), alpha=0, outline=P["ui_gold"], width=5)
    img.alpha_composite(wisp.final())
    out("HUD/Faces/Companion.png", img, "conversation face of the companion")

    for name, colour, what in (("Fader", (0, 0, 0), "black full-screen fade (fader)"),
                               ("Letterbox", (0, 0, 0), "cinematic bar (fadertop, faderbot)"),
                               ("Lightscreen", (255, 255, 255), "white flash of lightning (lightscreen)")):
        out("HUD/%s.png" % name, Image.new("RGB", (16, 16), colour), what)
    c = Canvas(480, 270, ss=2)
    c.rect([0, 0, 480, 270], (20, 0, 0))
    img = c.final().resize((960, 540))
    g = Image.radial_gradient("L").resize((960, 540))
    red = Image.new("RGBA", (960, 540), (110, 10, 10, 255))
    img = Image.composite(red, img, g.point(lambda v: 255 - v))
    out("HUD/Death_Cover.png", img, "dark red death screen (cover); the death text shows on it", "RGB")
    c = Canvas(960, 540, ss=2)
    c.rrect([10, 10, 950, 530], P["ui_dark"], radius=30, alpha=225, outline=P["ui_gold"], width=5)
    c.rrect([28, 28, 932, 512], (0, 0, 0), radius=20, alpha=0, outline=shade(P["ui_gold"], 0.7), width=2)
    out("HUD/Pause_Panel.png", c.final(), "panel behind the pause menu (FondoController)")
    c = Canvas(360, 80)
    c.rrect([4, 4, 356, 76], P["ui_dark"], radius=20, alpha=200, outline=P["ui_gold"], width=3)
    out("HUD/Combat_Type_Back.png", c.final(), "plate behind the CombatType text")
    c = Canvas(240, 64)
    c.rrect([4, 4, 236, 60], P["ui_dark"], radius=18, alpha=210, outline=P["ui_gold"], width=3)
    out("HUD/Prompt.png", c.final(), "plate behind an interaction prompt")


# ---------------------------------------------------------------------------------------------------------
# Menus: title screen, boxes, cursor, volume bars, the controls picture and the credits pages

def menu_box(w=480, h=96):
    c = Canvas(w, h)
    c.rrect([4, 4, w - 4, h - 4], P["ui_panel"], radius=20, outline=INK, width=3, top=shade(P["ui_panel"], 1.35),
            bottom=shade(P["ui_panel"], 0.8))
    c.rrect([12, 12, w - 12, h - 12], (0, 0, 0), radius=14, alpha=0, outline=shade(P["ui_gold"], 0.8), width=2)
    return c.final()


def title_background():
    c = Canvas(960, 540, ss=2)
    c.rect([0, 0, 960, 540], (250, 170, 110), top=(70, 80, 140), bottom=(250, 180, 120))
    for r, a in ((120, 40), (90, 60), (64, 120)):
        c.ellipse([690 - r, 250 - r, 690 + r, 250 + r], (255, 220, 150), alpha=a)
    c.ellipse([650, 210, 730, 290], (255, 236, 180))
    rng0 = random.Random(9)
    for _ in range(40):
        x, y = rng0.uniform(0, 960), rng0.uniform(0, 150)
        c.ellipse([x - 1, y - 1, x + 1, y + 1], (255, 255, 240), alpha=int(rng0.uniform(80, 220)))
    rng = random.Random(2)
    for layer, (col, base, amp) in enumerate((((110, 100, 140), 330, 90), ((80, 100, 90), 380, 60),
                                             ((50, 80, 56), 430, 40))):
        pts = [(0, 540)]
        for i in range(0, 961, 40):
            pts.append((i, base - amp * (0.5 + 0.5 * math.sin(i / 90 + layer * 2)) - rng.uniform(0, 20)))
        pts.append((960, 540))
        c.poly(pts, col)
    for i in range(26):
        x = i * 38 + rng.uniform(-10, 10)
        h = rng.uniform(50, 90)
        c.poly([(x - 18, 470), (x, 470 - h), (x + 18, 470)], (30, 60, 40))
    c.rect([0, 460, 960, 540], (40, 70, 46), top=(48, 84, 54), bottom=(30, 54, 36))
    c.ellipse([370, 464, 770, 536], (214, 196, 144))
    c.ellipse([380, 470, 760, 530], P["water"], top=P["water_light"], bottom=P["water_dark"])
    for x, w in ((480, 40), (600, 70), (680, 30)):
        c.line([(x - w, 490), (x + w, 490)], P["foam"], width=1.5, alpha=150)
    c.line([(640, 478), (700, 478)], (255, 230, 170), width=2, alpha=170)
    for x in (150, 230):
        c.rect([x, 420, x + 50, 470], (214, 200, 170), outline=INK, width=1.5)
        c.poly([(x - 8, 424), (x + 25, 396), (x + 58, 424)], (150, 56, 40), outline=INK, width=1.5)
        c.rect([x + 18, 440, x + 32, 470], P["wood"])
    c.ellipse([290, 440, 340, 480], P["fire"], alpha=70)
    c.poly([(315, 446), (324, 462), (321, 474), (309, 474), (306, 462)], P["fire"], top=P["fire_light"],
           bottom=P["fire_dark"])
    c.line([(304, 476), (326, 472)], P["wood_dark"], width=3)
    return c.final().resize((1920, 1080), Image.LANCZOS)


def emblem(size=512, col=P["ui_gold"]):
    c = Canvas(size, size)
    m = size / 2
    r = size * 0.23
    for i in range(4):
        a = math.radians(i * 90)
        cx, cy = m + r * math.cos(a), m + r * math.sin(a)
        c.ellipse([cx - r, cy - r, cx + r, cy + r], col, outline=INK, width=4, top=shade(col, 1.2),
                  bottom=shade(col, 0.8))
        b = math.radians(i * 90 + 90)
        hx, hy = cx + r * 0.5 * math.cos(b), cy + r * 0.5 * math.sin(b)
        c.ellipse([hx - r * 0.5, hy - r * 0.5, hx + r * 0.5, hy + r * 0.5], P["ui_panel"])
    c.ellipse([m - r * 0.35, m - r * 0.35, m + r * 0.35, m + r * 0.35], col, outline=INK, width=3)
    return c.final()


def text_page(title, lines, footer, size=(1920, 1080), table=None):
    c = Canvas(size[0] // 2, size[1] // 2, ss=2)
    c.rect([0, 0, c.w, c.h], P["ui_dark"], top=(50, 40, 34), bottom=(24, 18, 16))
    c.rrect([30, 30, c.w - 30, c.h - 30], (0, 0, 0), radius=24, alpha=0, outline=P["ui_gold"], width=4)
    img = c.final().resize(size, Image.LANCZOS)
    t = Canvas(size[0], size[1], ss=1)
    t.text((size[0] / 2, 170), title, 88, P["ui_gold"], stroke=4, serif=True)
    y = 320
    for line in lines:
        if isinstance(line, tuple):
            t.text((size[0] / 2, y), line[0], line[1], P["ui_light"] if len(line) < 3 else line[2], bold=line[1] > 44)
            y += int(line[1] * 1.6)
        else:
            t.text((size[0] / 2, y), line, 44, P["ui_light"], bold=False)
            y += 72
    if table:
        header, rows = table
        cols = ((size[0] * 0.47, "rm"), (size[0] * 0.6, "mm"), (size[0] * 0.76, "mm"))
        for (x, anchor), text in zip(cols, header):
            t.text((x, 300), text, 46, P["ui_gold"], anchor=anchor)
        for i, row in enumerate(rows):
            y = 380 + i * 66
            if i % 2 == 0:
                t.draw("rect", [size[0] * 0.18, y - 30, size[0] * 0.84, y + 30], (255, 240, 200), alpha=18)
            for (x, anchor), text in zip(cols, row):
                t.text((x, y), text, 40, P["ui_light"], anchor=anchor, bold=False)
    t.text((size[0] / 2, size[1] - 110), footer, 34, shade(P["ui_light"], 0.8), bold=False)
    img.alpha_composite(t.img)
    return img


CREDITS = [
    ("Tarkel", [("A top-down adventure", 56), "", "Zodor the blacksmith, his hammer and a small green wisp",
                "walk from the village to the black goat's altar."]),
    ("The Story", ["Little red imps have come down from the woods.", "A Lamia sings in the lake; a giant throws rocks",
                   "from her cliff; three witches guard their arenas,", "and beyond the teleport the goat waits.",
                   "Only the hammer can bring the valley its peace again."]),
    ("Programming", [("Engine and game", 52), "Written for this game in C++20,", "on SDL2 and OpenGL 3.3,",
                     "with its own physics, state machines, skeletons,", "sound channels, menus and level editor."]),
    ("Art", [("Drawn by code", 52), "Every texture, portrait and skeleton", "is drawn by the scripts in tools/",
             "with Pillow, in one palette:", "greens and browns, blue water, grey stone, warm fire."]),
    ("Sound", [("Synthesised", 52), "Every effect and every piece of music", "is made by tools/make_sounds.py with sox,",
               "from plucked strings, pads, drums and noise."]),
    ("Thanks to", [("Libraries", 52), "SDL2 and SDL2_mixer, GLEW, FreeType, stb,", "nlohmann json, Dear ImGui,",
                   "GoogleTest and Google Benchmark", ("Font", 52), "DejaVu Sans"]),
    ("Thank you for playing", [("Eskerrik asko!", 64, P["ui_gold"]), "", "The Tarkel team"]),
]


def menus():
    out("Menu/Title_Background.png", title_background(), "title screen background", "RGB")
    c = Canvas(1024, 300)
    c.text((512, 150), "TARKEL", 190, P["ui_gold"], stroke=9, serif=True)
    img = c.final()
    sheen = Canvas(1024, 300)
    sheen.text((512, 140), "TARKEL", 190, (255, 244, 200), serif=True)
    top = sheen.final()
    top.putalpha(Image.composite(top.getchannel("A"), Image.new("L", top.size, 0),
                                 Image.linear_gradient("L").resize(top.size).point(lambda v: 255 - v)).point(
        lambda v: v // 2))
    img.alpha_composite(top)
    out("Menu/Title_Logo.png", img, "the title logo (object \"Tarkel\")")
    out("Menu/Title_Emblem.png", emblem(), "the turning emblem of the title screen (TitleScreenLogic)")
    c = Canvas(900, 200)
    c.text((450, 100), "SETTINGS", 130, P["ui_gold"], stroke=7, serif=True)
    out("Menu/Settings_Title.png", c.final(), "the settings heading (object \"SETTINGS\")")
    c = Canvas(960, 540, ss=2)
    c.rect([0, 0, 960, 540], (44, 36, 30), top=(60, 48, 40), bottom=(30, 24, 20))
    for i in range(40):
        rng = random.Random(i)
        x, y = rng.uniform(0, 960), rng.uniform(0, 540)
        c.ellipse([x - 40, y - 40, x + 40, y + 40], (70, 56, 44), alpha=40)
    out("Menu/Settings_Background.png", c.final().resize((1920, 1080), Image.LANCZOS), "settings background", "RGB")
    out("Menu/Box.png", menu_box(), "plain menu box: the entry's text is drawn over it")
    # Every menu box's outline object shows the button, and its text is drawn on it: black, the cream of the
    # selected box and the dark red of a pressed one all read on a mid-tone plate.
    plate = (172, 136, 92)
    c = Canvas(512, 128)
    c.rrect([4, 4, 508, 124], plate, radius=30, outline=P["ui_gold"], width=6, top=shade(plate, 1.15),
            bottom=shade(plate, 0.85))
    c.rrect([12, 12, 500, 116], (0, 0, 0), radius=24, alpha=0, outline=(255, 240, 190), width=2)
    out("menu_button_regular.png", c.final(), "button behind every menu box's text (its outline object)")
    pressed = (214, 172, 108)
    c = Canvas(512, 128)
    c.rrect([4, 4, 508, 124], pressed, radius=30, outline=(255, 150, 60), width=8, top=shade(pressed, 1.1),
            bottom=shade(pressed, 0.9))
    out("menu_button_pressed.png", c.final(), "button of a pressed menu box")
    for name, col in (("menu_audio_cursor.png", P["ui_gold"]), ("menu_audio_cursor_pressed.png", (255, 150, 60))):
        c = Canvas(64, 64)
        c.ellipse([6, 6, 58, 58], col, outline=INK, width=3, top=shade(col, 1.3), bottom=shade(col, 0.75))
        c.ellipse([22, 22, 42, 42], shade(col, 0.7))
        out(name, c.final(), "volume knob")
    c = Canvas(96, 64)
    c.rrect([30, 20, 92, 32], P["wood"], radius=5, outline=INK, width=2, top=P["wood_light"], bottom=P["wood_dark"])
    c.rrect([4, 6, 36, 58], P["iron"], radius=6, outline=INK, width=2.5, top=P["iron_light"], bottom=P["iron_dark"])
    out("Menu/Cursor.png", c.final(), "menu cursor: a small hammer pointing at the box")
    c = Canvas(640, 48)
    c.rrect([4, 14, 636, 34], (20, 16, 14), radius=10, outline=P["ui_gold"], width=3)
    for i in range(11):
        x = 24 + i * 59.2
        c.line([(x, 8), (x, 14)], P["ui_light"], width=2)
    out("Menu/Volume_Bar.png", c.final(), "volume slide (AudioBar, MusicBar, SfxBar)")

    rows = [("Move", "Arrow keys", "Left stick"), ("Sprint", "Left Ctrl", "RB"),
            ("Hammer (hold: heavy blow)", "X", "X"), ("Tackle", "C", "A"), ("Spin (hold)", "V", "B"),
            ("Companion: heal on / off", "M", "LB"), ("Companion: explode", "Z", "Y"),
            ("Talk, use a checkpoint", "Space", "A / X"), ("Pause", "Escape", "Start")]
    out("Menu/Controls.png", text_page("Controls", [], "Up, Down or Escape: close",
                                       table=(("", "Keyboard", "Controller"), rows)),
        "the controls picture (Controller)", "RGB")
    for i, (title, lines) in enumerate(CREDITS, 1):
        foot = "Down: next page    Up: previous page    Enter: close"
        if i == len(CREDITS):
            foot = "Down or Enter: back to the menu"
        out("Menu/Cre%d.png" % i, text_page(title, lines, foot), "credits page %d (Cre%d)" % (i, i), "RGB")


# ---------------------------------------------------------------------------------------------------------
# Engine basics: the loading screen's logo, the soft particle and the shadow blob


def basics():
    c = Canvas(512, 256, rgba((30, 24, 40)))
    c.rrect([8, 8, 504, 248], (0, 0, 0), radius=24, alpha=0, outline=P["ui_gold"], width=6)
    c.text((256, 128), "HALVERN", 78, P["ui_gold"], stroke=4, serif=True)
    out("Halvern_Logo.png", c.final(), "the loading screen's logo", "RGB")
    c = Canvas(32, 32)
    img = Image.new("RGBA", (32, 32), (255, 255, 255, 0))
    g = Image.radial_gradient("L").resize((32, 32)).point(lambda v: int(255 * max(0.0, 1 - v / 255) ** 1.5))
    img.putalpha(g)
    out("Particle.png", img, "soft round particle")
    g = Image.radial_gradient("L").resize((128, 64)).point(lambda v: int(200 * max(0.0, 1 - v / 255) ** 0.8))
    img = Image.merge("LA", (Image.new("L", (128, 64), 0), g))
    out("Shadow2.png", img, "soft shadow under characters (grey and alpha)")


def write_list():
    lines = ["# Textures", "", "Written by tools/make_textures.py; paths relative to Resources/Textures/ (in level",
             "files: \"..//Resources//Textures//\" + path). 72 pixels per tile.", "", "| path | size | what |",
             "|---|---|---|"]
    for rel, what, img in sorted(WRITTEN, key=lambda e: e[0]):
        lines.append("| %s | %d x %d | %s |" % (rel, img.size[0], img.size[1], what))
    with open(LIST, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sheet", help="also write a contact sheet of every texture to this PNG")
    args = parser.parse_args()
    basics()
    ground()
    props()
    magic()
    boss_scenery()
    hud()
    menus()
    write_list()
    print("%d textures" % len(WRITTEN))
    if args.sheet:
        contact_sheet([(rel.split("/")[-1], img.convert("RGBA")) for rel, _w, img in WRITTEN], args.sheet, cell=150,
                      columns=10)
        print(args.sheet)


if __name__ == "__main__":
    main()
