#!/usr/bin/env python3
"""Writes placeholder skeleton folders: an atlas, a skeleton JSON, one PNG page and the folder text
(".anim") that names the atlas and the JSON.

Without arguments it writes the shipped folders under Resources/Spine/: the hero, the companion and the
Galtzagorri, with every animation name that gameplay plays on them. The output is committed; run this
again only to change them:

    python3 tools/make_skeletons.py

For a test folder with animations of your choice:

    python3 tools/make_skeletons.py --out DIR --name Test --animations Idle,Run_N,Run_S
"""

import argparse
import json
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources", "Spine")

SUFFIXES = ["_N", "_NE", "_E", "_SE", "_S", "_SW", "_W", "_NW"]

# Where the head leans for each facing, so the eight variants can be told apart.
LEAN = {"_N": (0, 4), "_NE": (3, 3), "_E": (4, 0), "_SE": (3, -3), "_S": (0, -4), "_SW": (-3, -3),
        "_W": (-4, 0), "_NW": (-3, 3)}


def write_png(path, width, height, rects):
    """RGBA image, transparent but for the rectangles (x, y, w, h, (r, g, b)) with a dark border."""
    pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]
    for x0, y0, w, h, colour in rects:
        border = tuple(c // 3 for c in colour) + (255,)
        fill = colour + (255,)
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                edge = x < x0 + 2 or y < y0 + 2 or x >= x0 + w - 2 or y >= y0 + h - 2
                pixels[y][x] = border if edge else fill
    rows = bytearray()
    for row in pixels:
        rows.append(0)  # no filter
        for pixel in row:
            rows.extend(pixel)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(data)


class Body:
    """Bones, the parts drawn on them (one region each) and the bones the motions use."""

    def __init__(self, parts):
        # parts: (bone, parent, x, y, width, height, colour), parents first.
        self.parts = parts

    def bones(self):
        bones = [{"name": "root"}]
        for bone, parent, x, y, _w, _h, _c in self.parts:
            bones.append({"name": bone, "parent": parent, "x": x, "y": y})
        return bones


HUMANOID = Body([
    ("hip", "root", 0, 40, 40, 40, (70, 60, 120)),
    ("torso", "hip", 0, 45, 56, 64, (60, 110, 170)),
    ("head", "torso", 0, 55, 44, 44, (230, 190, 150)),
    ("arm", "torso", 30, 15, 16, 48, (200, 160, 120)),
    ("tool", "arm", 0, -35, 36, 28, (150, 150, 160)),
])

SMALL_CREATURE = Body([
    ("hip", "root", 0, 20, 36, 20, (120, 30, 30)),
    ("torso", "hip", 0, 25, 44, 40, (200, 40, 40)),
    ("head", "torso", 0, 32, 36, 30, (220, 80, 60)),
    ("arm", "torso", 24, 8, 12, 30, (170, 40, 40)),
])

WISP = Body([
    ("torso", "root", 0, 60, 40, 40, (120, 220, 140)),
    ("head", "torso", 0, 10, 16, 16, (250, 250, 200)),
])


def key(time, curve=None, **values):
    frame = {"time": round(time, 4)}
    frame.update(values)
    if curve:
        frame["curve"] = curve
    return frame


def motion(kind, duration, body):
    """Bone and slot timelines of one kind of movement."""
    d = duration
    names = {p[0] for p in body.parts}
    bones, slots = {}, {}
    if kind == "idle":
        bones["torso"] = {"translate": [key(0), key(d / 2, y=3), key(d)]}
    elif kind == "run":
        bones["hip"] = {"translate": [key(0), key(d / 4, y=6), key(d / 2), key(3 * d / 4, y=6), key(d)]}
        bones["arm"] = {"rotate": [key(0, angle=25), key(d / 2, angle=-25), key(d, angle=25)]}
    elif kind == "swing":
        bones["arm"] = {"rotate": [key(0, angle=60), key(d / 3, angle=90), key(2 * d / 3, angle=-110),
                                   key(d, angle=-120)]}
        bones["torso"] = {"rotate": [key(0), key(2 * d / 3, angle=-10), key(d)]}
    elif kind == "backswing":
        bones["arm"] = {"rotate": [key(0, angle=-120), key(d / 3, angle=-140), key(2 * d / 3, angle=80),
                                   key(d, angle=90)]}
        bones["torso"] = {"rotate": [key(0), key(2 * d / 3, angle=10), key(d)]}
    elif kind == "windup":
        bones["arm"] = {"rotate": [key(0), key(d, angle=150)]}
        bones["torso"] = {"rotate": [key(0), key(d, angle=15)]}
    elif kind == "charged":
        bones["arm"] = {"rotate": [key(0, angle=150), key(d / 2, angle=155), key(d, angle=150)]}
        slots["tool"] = {"color": [key(0, color="ffffffff", curve="stepped"), key(d / 2, color="ffe080ff",
                                                                                  curve="stepped"),
                                   key(d, color="ffffffff")]}
    elif kind == "slam":
        bones["arm"] = {"rotate": [key(0, angle=150), key(d / 4, angle=-70), key(d, angle=-70)]}
        bones["torso"] = {"scale": [key(0), key(d / 4, x=1.1, y=0.9), key(d)]}
    elif kind == "spin":
        bones["hip"] = {"rotate": [key(0), key(d / 3, angle=120), key(2 * d / 3, angle=240),
                                   key(d, angle=360)]}
    elif kind == "anticipation":
        bones["hip"] = {"rotate": [key(0), key(d, angle=-40)], "scale": [key(0), key(d, x=1.05, y=0.95)]}
    elif kind == "hurt":
        bones["torso"] = {"translate": [key(0), key(d / 3, x=-8), key(d)]}
        slots["torso"] = {"color": [key(0, color="ff4040ff"), key(d, color="ffffffff")]}
    elif kind == "attack":
        bones["arm"] = {"rotate": [key(0), key(d / 2, angle=-90, curve="stepped"), key(3 * d / 4, angle=-30),
                                   key(d)]}
        bones["torso"] = {"translate": [key(0), key(d / 2, x=6), key(d)]}
    elif kind == "die":
        bones["hip"] = {"rotate": [key(0), key(d / 2, angle=90)]}
        for part in ("torso", "head"):
            slots[part] = {"color": [key(0, color="ffffffff"), key(d / 2, color="ffffffff"),
                                     key(d, color="ffffff00")]}
    elif kind == "float":
        bones["torso"] = {"translate": [key(0), key(d / 2, y=10), key(d)],
                          "scale": [key(0), key(d / 2, x=1.1, y=1.1), key(d)]}
        slots["head"] = {"color": [key(0, color="ffffffff", curve="stepped"), key(0.8 * d, color="ffffff40",
                                                                                  curve="stepped"),
                                   key(0.9 * d, color="ffffffff")]}
    else:
        raise ValueError("unknown motion " + kind)
    bones = {b: t for b, t in bones.items() if b in names}
    slots = {s: t for s, t in slots.items() if s in names}
    return bones, slots


def animation(kind, duration, body, suffix=None, water=False):
    bones, slots = motion(kind, duration, body)
    if suffix:
        lx, ly = LEAN[suffix]
        head = bones.setdefault("head", {})
        head["translate"] = [key(0, x=lx, y=ly)]
    if water:
        # Waist-deep: the legs are under the surface.
        slots["hip"] = {"attachment": [key(0, name=None)]}
    result = {}
    if slots:
        result["slots"] = slots
    if bones:
        result["bones"] = bones
    return result


def write_folder(out_dir, name, body, animations):
    """animations: list of (name, kind, duration, suffix or None, water)."""
    folder = os.path.join(out_dir, name)
    os.makedirs(folder, exist_ok=True)

    # One row of parts with 2 pixels between them, on a power-of-two page.
    rects, x = [], 2
    for bone, _parent, _x, _y, w, h, colour in body.parts:
        rects.append((bone, x, 2, w, h, colour))
        x += w + 2
    width = 1
    while width < x:
        width *= 2
    height = 1
    while height < max(r[4] for r in rects) + 4:
        height *= 2

    atlas = ["", name + ".png", "size: %d,%d" % (width, height), "format: RGBA8888", "filter: Linear,Linear",
             "repeat: none"]
    for part, rx, ry, w, h, _c in rects:
        atlas += [part, "  rotate: false", "  xy: %d, %d" % (rx, ry), "  size: %d, %d" % (w, h),
                  "  orig: %d, %d" % (w, h), "  offset: 0, 0", "  index: -1"]
    with open(os.path.join(folder, name + ".atlas"), "w") as out:
        out.write("\n".join(atlas) + "\n")
    write_png(os.path.join(folder, name + ".png"), width, height, [(r[1], r[2], r[3], r[4], r[5]) for r in rects])

    skeleton = {
        "bones": body.bones(),
        "slots": [{"name": p[0], "bone": p[0], "attachment": p[0]} for p in body.parts],
        "skins": [{"name": "default", "attachments": {
            p[0]: {p[0]: {"width": p[4], "height": p[5]}} for p in body.parts}}],
        "animations": {a[0]: animation(a[1], a[2], body, a[3], a[4]) for a in animations},
    }
    with open(os.path.join(folder, name + ".json"), "w") as out:
        json.dump(skeleton, out, indent=1)
        out.write("\n")
    with open(os.path.join(folder, name + ".anim"), "w") as out:
        out.write(name + ".atlas\n" + name + ".json\n")
    return folder


def directional(base, kind, duration, water=False):
    result = [(base + s, kind, duration, s, False) for s in SUFFIXES]
    if water:
        result += [(base + "_Water" + s, kind, duration, s, True) for s in SUFFIXES]
    return result


def hero():
    moves = [("ZodorIddle", "idle", 1.0), ("ZodorRun", "run", 0.6), ("ZodorHit", "swing", 0.6),
             ("ZodorHit2", "backswing", 0.6), ("ZodorSpinAnticip", "anticipation", 0.5),
             ("ZodorSpinLoop", "spin", 0.4), ("ZodorSuperHammerHitAnticip", "windup", 0.5),
             ("ZodorSuperHammerHitFullyCharged", "charged", 0.4), ("ZodorSuperHammerHit", "slam", 0.5),
             ("Zodor_Hurt", "hurt", 0.4)]
    animations = []
    for base, kind, duration in moves:
        # Every base with "Zodor" in its name gets a water variant while the hero wades.
        animations += directional(base, kind, duration, water=True)
    animations.append(("Zodor_Die_W", "die", 1.2, "_W", False))
    return animations


def companion():
    return directional("Idle", "float", 1.2)


def galtzagorri():
    animations = []
    for base, kind, duration in [("Galtz_Iddle", "idle", 1.0), ("Galtz_Run", "run", 0.5),
                                 ("Galtz_Attack", "attack", 0.8), ("Galtz_Hurt", "hurt", 0.5),
                                 ("Galtz_Die", "die", 1.0)]:
        animations += directional(base, kind, duration)
    return animations


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=ROOT, help="folder to write the skeleton folders into")
    parser.add_argument("--name", help="write one folder of this name instead of the shipped ones")
    parser.add_argument("--animations", default="Idle", help="comma-separated names for --name")
    args = parser.parse_args()
    if args.name:
        names = [n for n in args.animations.split(",") if n]
        print(write_folder(args.out, args.name, HUMANOID, [(n, "idle", 1.0, None, False) for n in names]))
        return
    for name, body, animations in [("Zodor", HUMANOID, hero()), ("Companion", WISP, companion()),
                                   ("Galtzagorri", SMALL_CREATURE, galtzagorri())]:
        print(write_folder(args.out, name, body, animations))


if __name__ == "__main__":
    main()
