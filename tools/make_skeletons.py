#!/usr/bin/env python3
"""Writes the skeleton folders under Resources/Spine/: per character an atlas, a skeleton JSON, one PNG page
and the folder text (".anim") that names the atlas and the JSON.

The parts are drawn with Pillow (Debian: apt-get install python3-pil); the game itself needs none of this,
since the output is committed. Run this again only to change the characters:

    python3 tools/make_skeletons.py                 # every shipped folder
    python3 tools/make_skeletons.py --only Lamia    # one of them
    python3 tools/make_skeletons.py --preview DIR   # also a contact sheet of frames per folder in DIR

For a test folder with animations of your choice:

    python3 tools/make_skeletons.py --out DIR --name Test --animations Idle,Run_N,Run_S

Which animation names each folder holds is listed in tools/skeleton_animations.md (written by this script).

Conventions of the rigs: every bone has setup rotation 0 and sits on its joint; parts are drawn upright,
so a limb hangs down at rotation 0 and points at screen angle a at rotation a + 90. The west-side
directions are drawn; the east-side ones ("_NE", "_E", "_SE") are the same poses mirrored by the "flip"
bone, so the engine may mirror either side.
"""

import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import P, Canvas, contact_sheet, mix, pack, rgba, shade  # noqa: E402
from PIL import Image, ImageChops, ImageDraw  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources", "Spine")
TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "skeleton_animations.md")

SUFFIXES = ["_N", "_NE", "_E", "_SE", "_S", "_SW", "_W", "_NW"]
# Suffix -> (drawn view, mirrored).
SUFFIX_VIEW = {"_S": ("S", False), "_SW": ("SW", False), "_W": ("W", False), "_NW": ("NW", False),
               "_N": ("N", False), "_SE": ("SW", True), "_E": ("W", True), "_NE": ("NW", True)}
YAW = {"S": 0.0, "SW": 45.0, "W": 90.0, "NW": 135.0, "N": 180.0}  # how far the figure has turned from us
FACING = {"S": 270.0, "SW": 225.0, "W": 180.0, "NW": 135.0, "N": 90.0}  # screen angle it looks at


def side(view):
    """0 facing us or away, 1 in profile."""
    return abs(math.sin(math.radians(YAW[view])))


def front(view):
    return math.cos(math.radians(YAW[view]))


# ---------------------------------------------------------------------------------------------------------
# Rig and animation records


class Rig:
    def __init__(self, name):
        self.name = name
        self.bones = []  # (name, parent, x, y)
        self.slots = []  # (name, bone, default attachment)
        self.atts = {}  # slot -> {attachment: (image, x, y)}
        self.view_atts = {}  # view -> {slot: attachment or None}
        self.view_base = {}  # view -> {bone: (dx, dy)}

    def bone(self, name, parent, x=0.0, y=0.0):
        self.bones.append((name, parent, float(x), float(y)))

    def slot(self, name, bone, default=None):
        self.slots.append((name, bone, default))

    def att(self, slot, name, image, anchor):
        """anchor: the joint in image pixels (x from the left, y from the top)."""
        w, h = image.size
        ax, ay = anchor
        self.atts.setdefault(slot, {})[name] = (image, w / 2.0 - ax, ay - h / 2.0)

    def bone_names(self):
        return [b[0] for b in self.bones]


class Pose(dict):
    """bone -> [dx, dy, rotation, sx, sy] for one instant, plus slot colours and attachments."""

    def __init__(self):
        super().__init__()
        self.colours = {}
        self.shows = {}
        self.mirrored = False

    def add(self, bone, x=0.0, y=0.0, r=0.0, sx=1.0, sy=1.0):
        v = self.setdefault(bone, [0.0, 0.0, 0.0, 1.0, 1.0])
        v[0] += x
        v[1] += y
        v[2] += r
        v[3] *= sx
        v[4] *= sy

    def colour(self, slot, rgb, a=1.0):
        self.colours[slot] = "%02x%02x%02x%02x" % (tuple(int(max(0, min(255, c))) for c in rgb) +
                                                   (int(max(0.0, min(1.0, a)) * 255),))

    def show(self, slot, attachment):
        self.shows[slot] = attachment


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def seg(t, a, b):
    """0 before a, rising smoothly to 1 at b."""
    if b <= a:
        return 1.0 if t >= b else 0.0
    return smooth((t - a) / (b - a))


def wave(t, cycles=1.0, phase=0.0):
    return math.sin(2 * math.pi * (t * cycles + phase))


class Motion:
    """A named animation: duration, pose function f(pose, t in 0..1, view), key count, the view it is drawn
    in and whether it is mirrored. `turn` ([(t, view, mirrored)]) switches the view during the animation."""

    def __init__(self, name, duration, fn, keys=9, view="S", mirrored=False, turn=None):
        self.name, self.duration, self.fn, self.keys = name, duration, fn, keys
        self.view, self.mirrored = view, mirrored
        self.turn = turn

    def view_at(self, t):
        if not self.turn:
            return self.view, self.mirrored
        current = self.turn[0][1:]
        for when, v, mir in self.turn:
            if t + 1e-6 >= when:
                current = (v, mir)
        return current


def build_animation(rig, motion):
    bones = rig.bone_names()
    times = [i / (motion.keys - 1) for i in range(motion.keys)]
    if motion.turn:
        switches = [w for w, _v, _m in motion.turn if w > 0]
        times = sorted(set(times) | set(switches) | {w - 0.002 for w in switches})
    samples = []
    for t in times:
        view, mirrored = motion.view_at(t)
        pose = Pose()
        pose.mirrored = mirrored
        for bone, (dx, dy) in rig.view_base.get(view, {}).items():
            pose.add(bone, dx, dy)
        for slot, att in rig.view_atts.get(view, {}).items():
            pose.show(slot, att)
        motion.fn(pose, t, view)
        if mirrored:
            pose.add("flip", sx=-1.0)
        samples.append((t * motion.duration, pose))

    out_bones, out_slots = {}, {}
    for bone in bones:
        rows = [(time, pose.get(bone, [0.0, 0.0, 0.0, 1.0, 1.0])) for time, pose in samples]
        timelines = {}
        if any(abs(v[0]) > 1e-3 or abs(v[1]) > 1e-3 for _, v in rows):
            timelines["translate"] = [{"time": round(tm, 4), "x": round(v[0], 2), "y": round(v[1], 2)}
                                      for tm, v in rows]
        if any(abs(v[2]) > 1e-3 for _, v in rows):
            keys, last = [], None
            for tm, v in rows:
                angle = v[2]
                if last is not None:
                    # Keys are read the short way round; keep each step under half a turn.
                    while angle - last > 180:
                        angle -= 360
                    while angle - last < -180:
                        angle += 360
                keys.append({"time": round(tm, 4), "angle": round(angle, 2)})
                last = angle
            timelines["rotate"] = keys
        if any(abs(v[3] - 1) > 1e-3 or abs(v[4] - 1) > 1e-3 for _, v in rows):
            keys = [{"time": round(tm, 4), "x": round(v[3], 3), "y": round(v[4], 3)} for tm, v in rows]
            if bone == "flip":
                for key in keys:
                    key["curve"] = "stepped"  # a mirror never passes through zero width
            timelines["scale"] = keys
        if timelines:
            out_bones[bone] = timelines
    for slot in [s[0] for s in rig.slots]:
        timelines = {}
        colours = [(tm, pose.colours.get(slot)) for tm, pose in samples]
        if any(c is not None for _, c in colours):
            timelines["color"] = [{"time": round(tm, 4), "color": c or "ffffffff"} for tm, c in colours]
        shows = [(tm, pose.shows[slot]) for tm, pose in samples if slot in pose.shows]
        if shows:
            keys, last = [], object()
            for tm, att in shows:
                if att != last:
                    keys.append({"time": round(tm, 4), "name": att})
                    last = att
            timelines["attachment"] = keys
        if timelines:
            out_slots[slot] = timelines
    if not out_bones and not out_slots:
        # A still pose still lasts its time: a looping animation of no length would end every frame.
        out_bones[bones[0]] = {"translate": [{"time": 0.0}, {"time": round(motion.duration, 4)}]}
    result = {}
    if out_slots:
        result["slots"] = out_slots
    if out_bones:
        result["bones"] = out_bones
    return result


def write_folder(out_dir, rig, motions, page_width=1024):
    folder = os.path.join(out_dir, rig.name)
    os.makedirs(folder, exist_ok=True)
    images = {}
    for slot, atts in rig.atts.items():
        for name, (img, _x, _y) in atts.items():
            images[name] = img
    (pw, ph), where = pack(images, page_width)
    page = Image.new("RGBA", (pw, ph), (0, 0, 0, 0))
    atlas = ["", rig.name + ".png", "size: %d,%d" % (pw, ph), "format: RGBA8888", "filter: Linear,Linear",
             "repeat: none"]
    for name in sorted(images):
        img = images[name]
        x, y = where[name]
        page.alpha_composite(img, (x, y))
        w, h = img.size
        atlas += [name, "  rotate: false", "  xy: %d, %d" % (x, y), "  size: %d, %d" % (w, h),
                  "  orig: %d, %d" % (w, h), "  offset: 0, 0", "  index: -1"]
    with open(os.path.join(folder, rig.name + ".atlas"), "w") as out:
        out.write("\n".join(atlas) + "\n")
    page.save(os.path.join(folder, rig.name + ".png"), optimize=True)

    skins = {}
    for slot, atts in rig.atts.items():
        skins[slot] = {name: {"x": round(x, 2), "y": round(y, 2), "width": img.size[0], "height": img.size[1]}
                       for name, (img, x, y) in atts.items()}
    for slot, entries in getattr(rig, "extra_skin", {}).items():
        skins.setdefault(slot, {}).update(entries)
    bones = [{"name": "root"}]
    for name, parent, x, y in rig.bones:
        bone = {"name": name, "parent": parent}
        if x:
            bone["x"] = round(x, 2)
        if y:
            bone["y"] = round(y, 2)
        bones.append(bone)
    skeleton = {
        "bones": bones,
        "slots": [dict({"name": s, "bone": b}, **({"attachment": a} if a else {})) for s, b, a in rig.slots],
        "skins": [{"name": "default", "attachments": skins}],
        "animations": {m.name: build_animation(rig, m) for m in motions},
    }
    with open(os.path.join(folder, rig.name + ".json"), "w") as out:
        json.dump(skeleton, out, separators=(",", ":"))
        out.write("\n")
    with open(os.path.join(folder, rig.name + ".anim"), "w") as out:
        out.write(rig.name + ".atlas\n" + rig.name + ".json\n")
    return folder, skeleton, page


# ---------------------------------------------------------------------------------------------------------
# Part painters. Each returns (image, joint) with the joint in image pixels.

INK = P["ink"]


def sphere_x(r, lon, yaw):
    """Screen x offset and depth of a point on the head's equator at longitude lon (degrees)."""
    a = math.radians(lon - yaw)
    return r * math.sin(a), math.cos(a)


def paint_head(spec, yaw):
    hw, hh = spec["head"]
    pad = 30 if spec.get("hat") else 14
    top_extra = 70 if spec.get("hat") else (30 if spec.get("horns") else 0)
    bottom_extra = hh * 0.45 if spec.get("snout") else 0
    w, h = int(hw + 2 * pad + (40 if spec.get("horns") else 0)), int(hh + pad * 2 + top_extra + bottom_extra)
    c = Canvas(w, h)
    cx, cy = w / 2.0, pad + top_extra + hh / 2.0
    rx, ry = hw / 2.0, hh / 2.0
    skin, hair = spec["skin"], spec.get("hair")
    back = (1 - math.cos(math.radians(yaw))) / 2  # 0 facing us, 1 facing away
    sgn = 1.0 if yaw >= 0 else -1.0
    style = spec.get("hair_style", "short")
    # Long hair falls behind the head.
    if hair and style == "long":
        c.rrect([cx - rx * 1.1, cy - ry * 0.6, cx + rx * 1.1, cy + ry * 1.5], shade(hair, 0.85), radius=rx * 0.6,
                outline=INK, width=1.5)
    if spec.get("ears"):
        for lon in (-90, 90):
            x, z = sphere_x(rx, lon, yaw)
            if z > -0.5:
                if spec["ears"] == "pointy":
                    d = 1 if x >= 0 else -1
                    tip = (cx + x + d * rx * 0.75, cy - ry * 0.55)
                    c.poly([(cx + x - d * 3, cy - ry * 0.2), tip, (cx + x - d * 2, cy + ry * 0.25)], skin,
                           outline=INK, width=1.5)
                elif spec["ears"] == "goat":
                    d = 1 if x >= 0 else -1
                    c.poly([(cx + x, cy - ry * 0.25), (cx + x + d * rx * 0.9, cy - ry * 0.05),
                            (cx + x, cy + ry * 0.15)], shade(skin, 0.8), outline=INK, width=1.5)
                else:
                    c.ellipse([cx + x - 5, cy - 7, cx + x + 5, cy + 7], shade(skin, 0.9), outline=INK, width=1.5)
    c.ellipse([cx - rx, cy - ry, cx + rx, cy + ry], skin, outline=INK, width=2, top=shade(skin, 1.08),
              bottom=shade(skin, 0.85))
    # A goat's long muzzle and goatee.
    if spec.get("snout"):
        x, z = sphere_x(rx * 0.8, 0, yaw)
        if z > -0.3:
            sw = rx * (0.32 + 0.2 * abs(math.sin(math.radians(yaw))))
            c.poly([(cx + x - sw * 0.6, cy + ry * 1.25), (cx + x, cy + ry * 1.75), (cx + x + sw * 0.6, cy + ry * 1.25)],
                   shade(skin, 0.7), outline=INK, width=1.5)
            c.ellipse([cx + x - sw, cy + ry * 0.15, cx + x + sw, cy + ry * 1.35], shade(skin, 1.2), outline=INK,
                      width=1.5, top=shade(skin, 1.1), bottom=shade(skin, 1.35))
            for lon in (-10, 10):
                nx, nz = sphere_x(rx * 0.8, lon, yaw)
                if nz > 0.2:
                    c.ellipse([cx + nx - 2.5, cy + ry * 1.0, cx + nx + 2.5, cy + ry * 1.18], INK)
    # Face.
    eye = spec.get("eye", (40, 30, 20))
    for lon in (-30, 30):
        x, z = sphere_x(rx * 0.92, lon, yaw)
        if z > 0.15:
            ew = 4.5 * spec.get("eye_size", 1.0) * (0.5 + 0.5 * z)
            eh = 5.5 * spec.get("eye_size", 1.0)
            ey = cy - ry * 0.05
            if spec.get("glow_eyes"):
                c.ellipse([cx + x - ew - 1, ey - eh * 0.6, cx + x + ew + 1, ey + eh * 0.6], spec["glow_eyes"],
                          outline=INK, width=1)
            else:
                c.ellipse([cx + x - ew, ey - eh, cx + x + ew, ey + eh], P["white"], outline=INK, width=1)
                px = -2.0 * math.sin(math.radians(yaw))
                c.ellipse([cx + x + px - 2.2, ey - 2.5, cx + x + px + 2.2, ey + 2.5], eye)
            if spec.get("brows"):
                d = -1 if x < 0 else 1
                c.line([(cx + x - ew, ey - eh - 2 - d), (cx + x + ew, ey - eh - 2 + d)], spec["brows"], width=2)
    x, z = sphere_x(rx, 0, yaw)
    if z > 0.1 and not spec.get("snout"):
        nose = shade(skin, 0.82)
        nx = x * 1.02
        c.ellipse([cx + nx - 3.5, cy + ry * 0.12, cx + nx + 3.5, cy + ry * 0.36], nose)
        mx = sphere_x(rx * 0.9, 0, yaw)[0]
        mw = 6 * z
        if spec.get("beard") is None:
            c.line([(cx + mx - mw, cy + ry * 0.55), (cx + mx + mw, cy + ry * 0.55)], shade(skin, 0.55), width=2)
        if spec.get("fangs"):
            for dx in (-mw * 0.6, mw * 0.6):
                c.poly([(cx + mx + dx - 2, cy + ry * 0.55), (cx + mx + dx + 2, cy + ry * 0.55),
                        (cx + mx + dx, cy + ry * 0.75)], P["white"])
    # Hair cap and the back of the head.
    if hair and style != "bald":
        cap = ry * (0.35 if style != "wild" else 0.4)
        c.ellipse([cx - rx * 1.04, cy - ry * 1.1, cx + rx * 1.04, cy - ry + 2 * cap], hair, outline=INK, width=1.5)
        if back > 0.02:
            bw = 2 * rx * back
            bx = cx + sgn * rx * (1 - back)
            lower = ry * (1.0 if style in ("long", "wild") else 0.6 + 0.3 * back)
            c.ellipse([bx - bw / 2 - 1, cy - ry * 1.05, bx + bw / 2 + 1, cy + lower], hair)
        if style == "wild":
            for i in range(9):
                a = math.radians(200 + i * 17.5)
                px, py = cx + rx * 1.0 * math.cos(a), cy + ry * 1.0 * math.sin(a)
                c.poly([(px - 5, py + 3), (px + 12 * math.cos(a), py + 12 * math.sin(a)), (px + 5, py + 3)], hair)
    # Beard over the chin, a moustache and the mouth in it.
    if spec.get("beard") is not None:
        x, z = sphere_x(rx * 0.8, 0, yaw)
        if z > -0.4:
            bw = rx * (0.42 + 0.38 * max(0.0, z))
            beard = spec["beard"]
            top = cy + ry * 0.3
            bottom = cy + ry * (0.85 + 0.7 * spec.get("beard_len", 1.0))
            mid = top + (bottom - top) * 0.5
            c.poly([(cx + x - bw, top), (cx + x + bw, top), (cx + x + bw * 0.9, mid), (cx + x + bw * 0.35, bottom - 5),
                    (cx + x, bottom), (cx + x - bw * 0.35, bottom - 5), (cx + x - bw * 0.9, mid)], beard, outline=INK,
                   width=1.5, top=shade(beard, 1.1), bottom=shade(beard, 0.85))
            if z > 0.2:
                c.ellipse([cx + x - bw * 0.3, top + 3, cx + x + bw * 0.3, top + 7], shade(beard, 0.4))
                for d in (-1, 1):
                    c.ellipse([cx + x + d * bw * 0.45 - bw * 0.4, top - 4, cx + x + d * bw * 0.45 + bw * 0.4, top + 3],
                              shade(beard, 0.8))
    # Horns.
    if spec.get("horns"):
        horn = spec["horns"]
        for lon in (-55, 55):
            x, z = sphere_x(rx * 0.8, lon, yaw)
            d = 1 if x >= 0 else -1
            if abs(x) < 1:
                d = 1 if lon > 0 else -1
            base = (cx + x, cy - ry * 0.7)
            pts = [(base[0] - 6 * d, base[1] + 4), (base[0] + 4 * d, base[1] - 30),
                   (base[0] + 26 * d, base[1] - 44), (base[0] + 40 * d, base[1] - 30),
                   (base[0] + 26 * d, base[1] - 34), (base[0] + 12 * d, base[1] - 20), (base[0] + 8 * d, base[1] + 4)]
            c.poly(pts, horn, outline=INK, width=1.5, top=shade(horn, 1.2), bottom=shade(horn, 0.8))
    # A witch's hat.
    if spec.get("hat"):
        hat = spec["hat"]
        brim_y = cy - ry * 0.55
        c.ellipse([cx - rx * 1.45, brim_y - 8, cx + rx * 1.45, brim_y + 8], shade(hat, 0.8), outline=INK, width=1.5)
        bend = spec.get("hat_bend", 14)
        tip = (cx + (bend if yaw <= 90 else -bend), brim_y - spec.get("hat_h", 78))
        c.poly([(cx - rx * 0.8, brim_y), (cx + rx * 0.8, brim_y), tip], hat, outline=INK, width=1.5,
               top=shade(hat, 1.2), bottom=shade(hat, 0.9))
        c.rect([cx - rx * 0.78, brim_y - 9, cx + rx * 0.78, brim_y - 3], spec.get("hat_band", P["gold"]))
    return c.final(), (cx, cy + ry * 0.85)


def paint_torso(spec, yaw):
    tw, th = spec["torso"]
    f = math.cos(math.radians(yaw))
    s = abs(math.sin(math.radians(yaw)))
    width = tw * (0.72 + 0.28 * abs(f))
    pad = 10
    w, h = int(tw + 2 * pad), int(th + 2 * pad)
    c = Canvas(w, h)
    cx = w / 2.0
    shirt = spec["shirt"]
    x0, x1, y0, y1 = cx - width / 2, cx + width / 2, pad, pad + th
    if spec.get("fur"):
        fur = shirt
        c.rrect([x0, y0, x1, y1], fur, radius=width * 0.35, outline=INK, width=2, top=shade(fur, 1.1),
                bottom=shade(fur, 0.8))
        for i in range(14):
            yy = y0 + 8 + (i % 7) * (th - 10) / 7
            xx = x0 + 6 + (i * 37 % 100) / 100 * (width - 12)
            c.line([(xx, yy), (xx - 3, yy + 9)], shade(fur, 0.7), width=2)
    else:
        c.rrect([x0, y0, x1, y1], shirt, radius=min(14, width * 0.3), outline=INK, width=2, top=shade(shirt, 1.12),
                bottom=shade(shirt, 0.82))
    ox = -math.sin(math.radians(yaw)) * width * 0.3
    if spec.get("apron") and f > -0.2:
        aw = width * 0.55 * (0.4 + 0.6 * max(0.0, f))
        c.rrect([cx + ox - aw / 2, y0 + th * 0.22, cx + ox + aw / 2, y1 + 4], spec["apron"], radius=4, outline=INK,
                width=1.5, top=shade(spec["apron"], 1.1), bottom=shade(spec["apron"], 0.85))
    if spec.get("apron") and f <= -0.2:
        # Apron straps crossing the back.
        c.line([(x0 + 6, y0 + 6), (x1 - 6, y1 - 8)], spec["apron"], width=4)
        c.line([(x1 - 6, y0 + 6), (x0 + 6, y1 - 8)], spec["apron"], width=4)
    if spec.get("scarf"):
        c.rrect([x0 + 2, y0 - 2, x1 - 2, y0 + 10], spec["scarf"], radius=5, outline=INK, width=1.5)
        if f > 0.3:
            c.poly([(cx + ox - 4, y0 + 8), (cx + ox + 6, y0 + 8), (cx + ox + 2, y0 + 24)], spec["scarf"],
                   outline=INK, width=1)
    if spec.get("sash"):
        c.rect([x0 + 1, y1 - th * 0.3, x1 - 1, y1 - th * 0.18], spec["sash"])
    if spec.get("runes") and f > 0:
        for i in range(3):
            yy = y0 + th * (0.3 + i * 0.2)
            c.ellipse([cx + ox - 3, yy - 3, cx + ox + 3, yy + 3], spec["runes"])
    del s
    return c.final(), (cx, pad + th)


def paint_hip(spec, yaw):
    if spec.get("robe"):
        rw, rh = spec["robe"]
        f = math.cos(math.radians(yaw))
        width = rw * (0.8 + 0.2 * abs(f))
        w, h = int(rw + 20), int(rh + 16)
        c = Canvas(w, h)
        cx = w / 2.0
        robe = spec["shirt"]
        c.poly([(cx - width * 0.3, 4), (cx + width * 0.3, 4), (cx + width / 2, rh), (cx + width * 0.25, rh + 6),
                (cx, rh + 2), (cx - width * 0.25, rh + 6), (cx - width / 2, rh)], robe, outline=INK, width=2,
               top=shade(robe, 1.1), bottom=shade(robe, 0.7))
        c.line([(cx - width * 0.45, rh - 6), (cx + width * 0.45, rh - 6)], spec.get("hat_band", P["gold"]), width=3)
        return c.final(), (cx, 10)
    hw, hh = spec["hip"]
    w, h = int(hw + 12), int(hh + 12)
    c = Canvas(w, h)
    cx = w / 2.0
    c.rrect([cx - hw / 2, 6, cx + hw / 2, 6 + hh], spec["trousers"], radius=6, outline=INK, width=2,
            top=shade(spec["trousers"], 1.1), bottom=shade(spec["trousers"], 0.85))
    if spec.get("belt"):
        c.rect([cx - hw / 2 + 1, 7, cx + hw / 2 - 1, 13], spec["belt"])
        f = math.cos(math.radians(yaw))
        if f > 0.1:
            ox = -math.sin(math.radians(yaw)) * hw * 0.3
            c.rect([cx + ox - 4, 6, cx + ox + 4, 14], P["gold"], outline=INK, width=1)
    return c.final(), (cx, 6 + hh * 0.45)


def paint_leg(spec):
    lw, ll = spec["leg"]
    w, h = int(lw + 14), int(ll + 14)
    c = Canvas(w, h)
    cx = w / 2.0
    if spec.get("hoof"):
        c.rrect([cx - lw / 2, 4, cx + lw / 2, ll - 6], spec["trousers"], radius=lw / 2, outline=INK, width=2,
                top=shade(spec["trousers"], 1.1), bottom=shade(spec["trousers"], 0.8))
        c.rrect([cx - lw / 2 - 1, ll - 12, cx + lw / 2 + 1, ll + 2], spec["hoof"], radius=3, outline=INK, width=2)
        return c.final(), (cx, 6)
    c.rrect([cx - lw / 2, 4, cx + lw / 2, ll - 8], spec["trousers"], radius=lw / 2.5, outline=INK, width=2,
            top=shade(spec["trousers"], 1.05), bottom=shade(spec["trousers"], 0.8))
    boot = spec.get("boots", P["leather"])
    c.rrect([cx - lw / 2 - 2, ll - 16, cx + lw / 2 + 3, ll + 2], boot, radius=5, outline=INK, width=2,
            top=shade(boot, 1.15), bottom=shade(boot, 0.8))
    return c.final(), (cx, 6)


def paint_arm(spec):
    aw, al = spec["arm"]
    w, h = int(aw + 16), int(al + 16)
    c = Canvas(w, h)
    cx = w / 2.0
    sleeve = spec.get("sleeve", spec["shirt"])
    c.rrect([cx - aw / 2, 4, cx + aw / 2, al - 6], sleeve, radius=aw / 2.2, outline=INK, width=2,
            top=shade(sleeve, 1.1), bottom=shade(sleeve, 0.85))
    hand = spec.get("hand", spec["skin"])
    hr = aw * 0.62
    if spec.get("claws"):
        for dx in (-hr * 0.6, 0, hr * 0.6):
            c.poly([(cx + dx - 2, al - 2), (cx + dx + 2, al - 2), (cx + dx, al + 7)], P["white"], outline=INK,
                   width=1)
    c.ellipse([cx - hr, al - 6 - hr, cx + hr, al - 6 + hr], hand, outline=INK, width=2)
    return c.final(), (cx, 6)


def paint_tool(kind, spec):
    """Tools hang from the hand: the grip is the joint and the tool points down from it."""
    if kind == "hammer":
        w, h = 60, 100
        c = Canvas(w, h)
        cx = w / 2.0
        c.rrect([cx - 4, 2, cx + 4, 80], P["wood"], radius=3, outline=INK, width=2, top=P["wood_light"],
                bottom=P["wood_dark"])
        c.rrect([cx - 26, 66, cx + 26, 96], P["iron"], radius=5, outline=INK, width=2.5, top=P["iron_light"],
                bottom=P["iron_dark"])
        c.rect([cx - 24, 70, cx + 24, 74], P["iron_light"])
        c.rect([cx - 5, 64, cx + 5, 98], P["iron_dark"])
        return c.final(), (cx, 10)
    if kind == "axe":
        w, h = 64, 130
        c = Canvas(w, h)
        cx = w / 2.0 - 8
        c.rrect([cx - 4, 2, cx + 4, 124], P["wood"], radius=3, outline=INK, width=2, top=P["wood_light"],
                bottom=P["wood_dark"])
        c.poly([(cx + 2, 92), (cx + 30, 82), (cx + 36, 104), (cx + 30, 126), (cx + 2, 116)], P["iron"], outline=INK,
               width=2, top=P["iron_light"], bottom=P["iron_dark"])
        return c.final(), (cx, 10)
    if kind == "staff":
        w, h = 40, 150
        c = Canvas(w, h)
        cx = w / 2.0
        c.rrect([cx - 3, 20, cx + 3, 146], P["wood_dark"], radius=3, outline=INK, width=1.5)
        c.ellipse([cx - 11, 2, cx + 11, 24], spec.get("magic", P["magic_purple"]), outline=INK, width=1.5,
                  radial=(cx, 13, 11, P["white"]))
        # Held near the top, the orb up.
        return c.final(), (cx, 44)
    if kind == "rock":
        w, h = 90, 80
        c = Canvas(w, h)
        c.poly([(10, 40), (22, 12), (52, 6), (80, 22), (84, 52), (60, 74), (24, 70)], P["stone"], outline=INK,
               width=2.5, top=P["stone_light"], bottom=P["stone_dark"])
        c.line([(30, 30), (44, 40), (40, 56)], P["stone_dark"], width=2)
        return c.final(), (45, 40)
    raise ValueError(kind)


def paint_glow(colour, r, core=True):
    size = int(2 * r + 4)
    c = Canvas(size, size)
    m = size / 2.0
    for i in range(6, 0, -1):
        rr = r * i / 6
        c.ellipse([m - rr, m - rr, m + rr, m + rr], colour, alpha=int(40 + 25 * (6 - i)))
    if core:
        c.ellipse([m - r * 0.3, m - r * 0.3, m + r * 0.3, m + r * 0.3], P["white"], alpha=230)
    return c.final(), (m, m)


def paint_smear(r):
    """The blur a fast swing leaves: an arc of 100 degrees ending at the bone's -y axis (where a hanging limb
    points), fading towards its tail."""
    size = int(2 * r + 8)
    c = Canvas(size, size)
    m = size / 2.0
    for i in range(10):
        a0, a1 = -90 - 100 + i * 10, -90 - 100 + (i + 1) * 10 + 1
        k = (i + 1) / 10.0
        c.draw("pieslice", [m - r, m - r, m + r, m + r], (255, 250, 230), start=-a1, end=-a0, alpha=int(25 + 120 * k))
    c.ellipse([m - r * 0.55, m - r * 0.55, m + r * 0.55, m + r * 0.55], (0, 0, 0), alpha=0)
    img = c.final()
    hole = Image.new("L", img.size, 0)
    ImageDraw.Draw(hole).ellipse([m - r * 0.6, m - r * 0.6, m + r * 0.6, m + r * 0.6], fill=255)
    img.putalpha(ImageChops.subtract(img.getchannel("A"), hole))
    return img, (m, m)


def paint_ripple(w, h):
    c = Canvas(int(w + 8), int(h + 8))
    cx, cy = (w + 8) / 2.0, (h + 8) / 2.0
    c.ellipse([cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2], P["water_light"], alpha=150, outline=P["foam"],
              width=2)
    c.ellipse([cx - w / 2 + 8, cy - h / 2 + 5, cx + w / 2 - 8, cy + h / 2 - 5], P["water"], alpha=120)
    return c.final(), (cx, cy)


# ---------------------------------------------------------------------------------------------------------
# The humanoid rig: hero, Galtzagorri, giants, witches and the boss share its bones.

VIEW_NAMES = ["S", "SW", "W", "NW", "N"]


def humanoid(name, spec):
    rig = Rig(name)
    lw, ll = spec["leg"]
    hip_y = ll - 8
    hw, hh = spec.get("hip", (spec["torso"][0] * 0.9, 20))
    tw, th = spec["torso"]
    sx = tw / 2 - spec["arm"][0] * 0.25
    lx = hw / 2 - lw / 2 - 1
    rig.bone("flip", "root")
    rig.bone("body", "flip")
    rig.bone("hip", "body", 0, hip_y)
    rig.bone("leg_b", "hip", lx, 2)
    rig.bone("leg_f", "hip", -lx, 2)
    rig.bone("torso", "hip", 0, hh * 0.35)
    rig.bone("head", "torso", 0, th - spec.get("neck", 6))
    rig.bone("arm_b", "torso", sx, th - 10)
    rig.bone("arm_f", "torso", -sx, th - 10)
    rig.bone("tool", "arm_f", 0, -spec["arm"][1] + 10)
    rig.bone("hand_fx", "arm_f", 0, -spec["arm"][1] + 6)
    rig.bone("smear", "torso", -sx, th - 10)
    rig.bone("fx", "body", 0, hip_y + th * 0.6)
    rig.bone("water", "root", 0, spec.get("water_y", hip_y * 0.55))
    tool = spec.get("tool")
    rig.slot("tool_back", "tool")
    rig.slot("arm_b", "arm_b", "arm")
    if not spec.get("robe"):
        rig.slot("leg_b", "leg_b", "leg")
        rig.slot("leg_f", "leg_f", "leg")
    rig.slot("hip", "hip", "hip_S")
    rig.slot("torso", "torso", "torso_S")
    rig.slot("head", "head", "head_S")
    rig.slot("arm_f", "arm_f", "arm")
    rig.slot("tool_front", "tool", "tool" if tool else None)
    rig.slot("smear", "smear")
    rig.slot("hand_fx", "hand_fx")
    rig.slot("fx", "fx")
    rig.slot("water", "water")
    img, anchor = paint_arm(spec)
    rig.att("arm_b", "arm", img, anchor)
    rig.att("arm_f", "arm", img, anchor)
    if not spec.get("robe"):
        img, anchor = paint_leg(spec)
        rig.att("leg_b", "leg", img, anchor)
        rig.att("leg_f", "leg", img, anchor)
    for view in VIEW_NAMES:
        yaw = YAW[view]
        img, anchor = paint_head(spec, yaw)
        rig.att("head", "head_" + view, img, anchor)
        img, anchor = paint_torso(spec, yaw)
        rig.att("torso", "torso_" + view, img, anchor)
        img, anchor = paint_hip(spec, yaw)
        rig.att("hip", "hip_" + view, img, anchor)
    if tool:
        img, anchor = paint_tool(tool, spec)
        rig.att("tool_front", "tool", img, anchor)
        rig.att("tool_back", "tool", img, anchor)
    glow = spec.get("glow", P["fire_light"])
    img, anchor = paint_glow(glow, spec.get("glow_r", 22))
    rig.att("hand_fx", "glow", img, anchor)
    img, anchor = paint_glow(glow, spec.get("glow_r", 22) * 1.8)
    rig.att("fx", "glow", img, anchor)
    img, anchor = paint_ripple(tw * 1.5, tw * 0.55)
    rig.att("water", "ripple", img, anchor)
    if tool:
        img, anchor = paint_smear(spec["arm"][1] + 80)
        rig.att("smear", "smear", img, anchor)
    for view in VIEW_NAMES:
        s = side(view)
        rig.view_base[view] = {"arm_b": (-sx * 0.75 * s, 0), "arm_f": (sx * 0.75 * s, 0), "smear": (sx * 0.75 * s, 0),
                               "leg_b": (-lx * 0.7 * s, 0), "leg_f": (lx * 0.7 * s, 0)}
        rig.view_atts[view] = {"head": "head_" + view, "torso": "torso_" + view, "hip": "hip_" + view}
        if tool:
            behind = view in ("N", "NW")
            rig.view_atts[view]["tool_back"] = "tool" if behind else None
            rig.view_atts[view]["tool_front"] = None if behind else "tool"
    rig.spec = spec
    return rig


def arm_to(angle):
    """Rotation that points a hanging limb at a screen angle."""
    return angle + 90.0


def idle(amount=1.0, arms=8.0):
    def fn(pose, t, view):
        fr = 1 - side(view)
        pose.add("body", y=1.5 * amount * wave(t))
        pose.add("torso", sy=1 + 0.02 * amount * wave(t))
        pose.add("head", y=0.8 * amount * wave(t, phase=0.1), r=1.5 * amount * wave(t, phase=0.3))
        pose.add("arm_f", r=-arms * fr - 6 * side(view) + 2 * wave(t))
        pose.add("arm_b", r=arms * fr + 4 * side(view) - 2 * wave(t))
    return fn


def run(stride=28.0, bob=3.0, arms=26.0, tool_arm=0.4, lean=6.0):
    def fn(pose, t, view):
        s, fr = side(view), 1 - side(view)
        sw = wave(t)
        pose.add("leg_f", r=stride * s * sw, y=fr * max(0.0, 7 * sw))
        pose.add("leg_b", r=-stride * s * sw, y=fr * max(0.0, -7 * sw))
        pose.add("body", y=bob * abs(math.sin(2 * math.pi * t)), r=lean * s)
        pose.add("torso", r=2.5 * sw)
        pose.add("head", y=-0.5 * bob * abs(math.sin(2 * math.pi * t)))
        pose.add("arm_b", r=arms * s * sw + fr * (10 + 8 * sw))
        pose.add("arm_f", r=-arms * tool_arm * s * sw - fr * (10 + 8 * sw) - 8 * s)
    return fn


def swing_arc(keys, lunge=8.0, twist=10.0):
    """keys: [(t, screen angle relative to the facing)], the tool arm's path."""
    def angle_at(t):
        for (t0, a0), (t1, a1) in zip(keys, keys[1:]):
            if t <= t1:
                return a0 + (a1 - a0) * smooth((t - t0) / max(1e-6, t1 - t0))
        return keys[-1][1]

    fast = max(range(len(keys) - 1), key=lambda i: abs(keys[i + 1][1] - keys[i][1]))
    t0, t1 = keys[fast][0], keys[fast + 1][0]
    sweep = -1.0 if keys[fast + 1][1] < keys[fast][1] else 1.0

    def fn(pose, t, view):
        facing = FACING[view]
        rel = angle_at(t)
        pose.add("arm_f", r=arm_to(facing + rel))
        if t0 + 0.02 <= t <= t1 + 0.12:
            # The arc trails the hammer; a swing the other way mirrors it.
            pose.show("smear", "smear")
            pose.add("smear", r=arm_to(facing + rel), sx=sweep)
            pose.colour("smear", (255, 255, 255), 1.0 - seg(t, t1, t1 + 0.12))
        else:
            pose.show("smear", None)
        pose.add("arm_b", r=arm_to(facing + rel * 0.3 + 180) * 0.25)
        push = seg(t, keys[1][0], keys[2][0]) if len(keys) > 2 else 0.0
        d = math.radians(facing)
        pose.add("body", x=lunge * push * math.cos(d), y=lunge * push * math.sin(d) * 0.5)
        pose.add("torso", r=twist * (1 - 2 * push) * (1 if rel > 0 else -1) * side(view))
    return fn


def hurt():
    def fn(pose, t, view):
        k = math.sin(math.pi * min(1.0, t * 1.4))
        d = math.radians(FACING[view] + 180)
        pose.add("body", x=10 * k * math.cos(d), y=4 * k, r=-10 * k * side(view))
        pose.add("head", r=12 * k * side(view), y=-2 * k)
        pose.add("arm_f", r=-35 * k)
        pose.add("arm_b", r=35 * k)
        pose.colour("torso", mix((255, 255, 255), (255, 120, 110), k))
        pose.colour("head", mix((255, 255, 255), (255, 120, 110), k))
    return fn


def water(fn):
    """Waist-deep: the legs are under the surface and a ripple rings the waist."""
    def wrapped(pose, t, view):
        fn(pose, t, view)
        pose.add("body", y=-22)
        pose.show("leg_f", None)
        pose.show("leg_b", None)
        pose.show("water", "ripple")
        pose.add("water", sx=1 + 0.05 * wave(t), sy=1 + 0.05 * wave(t, phase=0.25))
    return wrapped


def directional(base, duration, fn, keys=9, water_too=False):
    out = []
    for suffix in SUFFIXES:
        view, mirrored = SUFFIX_VIEW[suffix]
        out.append(Motion(base + suffix, duration, fn, keys, view, mirrored))
        if water_too:
            out.append(Motion(base + "_Water" + suffix, duration, water(fn), keys, view, mirrored))
    return out


# ---------------------------------------------------------------------------------------------------------
# The hero

ZODOR = {
    "leg": (17, 50), "hip": (44, 22), "torso": (50, 52), "head": (50, 46), "arm": (15, 46),
    "skin": P["skin"], "hair": P["hair"], "hair_style": "short", "beard": (110, 66, 36), "beard_len": 0.5,
    "brows": (70, 44, 24), "ears": "round",
    "shirt": P["cloth_teal"], "sleeve": P["cloth_teal"], "apron": P["leather"], "scarf": P["cloth_red"],
    "trousers": (86, 74, 60), "boots": (70, 46, 30), "belt": (60, 40, 26), "tool": "hammer",
    "glow": P["fire_light"],
}


def hero_motions():
    m = []
    m += directional("ZodorIddle", 1.2, idle(), 9, True)
    m += directional("ZodorRun", 0.6, run(), 9, True)
    # The swing is entered 0.2 s in: the wind-up before that is skipped, the blow falls from 0.3 s on.
    hit = swing_arc([(0.0, 60), (0.45, 140), (0.78, -105), (1.0, -85)])
    m += directional("ZodorHit", 0.6, hit, 13, True)
    hit2 = swing_arc([(0.0, -85), (0.3, -120), (0.6, 110), (1.0, 95)])
    m += directional("ZodorHit2", 0.6, hit2, 13, True)

    def anticip(pose, t, view):
        k = smooth(t)
        pose.add("body", y=-6 * k, sy=1 - 0.06 * k)
        pose.add("arm_f", r=arm_to(FACING[view] + 150) * k)
        pose.add("arm_b", r=-40 * k)
        pose.add("torso", r=14 * k * side(view))
    m += directional("ZodorSpinAnticip", 0.5, anticip, 9, True)

    for suffix in SUFFIXES:
        view, mirrored = SUFFIX_VIEW[suffix]
        for water_variant in (False, True):
            name = "ZodorSpinLoop" + ("_Water" if water_variant else "") + suffix
            m.append(spin_motion(name, view, mirrored, water_variant))

    def raise_up(pose, t, view):
        k = smooth(t)
        pose.add("arm_f", r=arm_to(FACING[view] + 165) * k)
        pose.add("arm_b", r=arm_to(FACING[view] + 150) * 0.4 * k)
        pose.add("body", y=-5 * k, r=-6 * k * side(view))
        pose.add("torso", sy=1 + 0.04 * k)
    m += directional("ZodorSuperHammerHitAnticip", 0.5, raise_up, 9, True)

    def charged(pose, t, view):
        raise_up(pose, 1.0, view)
        pose.add("arm_f", r=3 * wave(t, 2))
        pose.add("body", x=1.2 * wave(t, 4))
        pose.show("hand_fx", "glow")
        g = 0.5 + 0.5 * wave(t)
        pose.colour("hand_fx", (255, 255, 255), 0.55 + 0.45 * g)
        pose.colour("tool_front", mix((255, 255, 255), (255, 230, 140), g))
        pose.colour("tool_back", mix((255, 255, 255), (255, 230, 140), g))
    m += directional("ZodorSuperHammerHitFullyCharged", 0.4, charged, 9, True)

    def slam(pose, t, view):
        k = seg(t, 0.0, 0.22)
        rec = seg(t, 0.5, 1.0)
        pose.add("arm_f", r=arm_to(FACING[view] + 165 - 175 * k + 40 * rec))
        pose.add("arm_b", r=-20 * k)
        impact = math.exp(-((t - 0.24) / 0.08) ** 2)
        pose.add("body", y=-7 * k + 5 * rec, sy=1 - 0.1 * impact, sx=1 + 0.08 * impact,
                 x=10 * k * math.cos(math.radians(FACING[view])))
        pose.show("fx", "glow" if 0.2 <= t <= 0.5 else None)
        pose.colour("fx", (255, 255, 255), max(0.0, 1 - (t - 0.2) / 0.3))
    m += directional("ZodorSuperHammerHit", 0.5, slam, 11, True)
    m += directional("Zodor_Hurt", 1.2, hurt(), 9, True)

    def die(pose, t, view):
        k = seg(t, 0.05, 0.6)
        pose.add("body", r=-82 * k, y=-8 * k, x=16 * k)
        pose.add("head", r=-10 * k)
        pose.add("arm_f", r=70 * seg(t, 0.1, 0.5))
        pose.add("arm_b", r=-30 * k)
        pose.add("leg_f", r=-15 * k)
        bounce = math.exp(-((t - 0.62) / 0.05) ** 2)
        pose.add("body", y=3 * bounce)
    m.append(Motion("Zodor_Die_W", 2.0, die, 13, "W", False))
    return m


def spin_motion(name, start_view, mirrored, wet):
    order = [("S", False), ("SW", False), ("W", False), ("NW", False), ("N", False), ("NW", True),
             ("W", True), ("SW", True)]
    start = order.index((start_view, mirrored))
    keys = 17
    views = []
    for i in range(8):
        v, mir = order[(start + i) % 8]
        views.append((i / 8.0, v, mir))

    def fn(pose, t, view):
        mir = pose.mirrored
        # The hammer leads the turn, held out along the facing.
        facing = FACING[view]
        pose.add("arm_f", r=arm_to(facing - 20))
        pose.add("arm_b", r=arm_to(facing + 160) * 0.3)
        pose.add("body", y=-3, r=0)
        pose.show("fx", "glow")
        pose.colour("fx", (255, 255, 255), 0.35)
        del mir
    return Motion(name, 0.4, water(fn) if wet else fn, keys, start_view, mirrored, turn=views)


# ---------------------------------------------------------------------------------------------------------
# Preview: poses a written skeleton the way the engine's runtime does and draws frames of it.


def _sample(keys, time, fields, default):
    if not keys or time < keys[0]["time"]:
        return None
    i = 0
    while i + 1 < len(keys) and keys[i + 1]["time"] <= time:
        i += 1
    a = [keys[i].get(f, default) for f in fields]
    if i + 1 >= len(keys) or keys[i].get("curve") == "stepped":
        return a
    b = [keys[i + 1].get(f, default) for f in fields]
    t0, t1 = keys[i]["time"], keys[i + 1]["time"]
    k = (time - t0) / (t1 - t0) if t1 > t0 else 0.0
    return [x + (y - x) * k for x, y in zip(a, b)]


def render_frame(skeleton, page, atlas, animation, time, size=(300, 300), origin=None, flip=False):
    bones = skeleton["bones"]
    index = {b["name"]: i for i, b in enumerate(bones)}
    local = [[b.get("x", 0.0), b.get("y", 0.0), b.get("rotation", 0.0), b.get("scaleX", 1.0), b.get("scaleY", 1.0)]
             for b in bones]
    anim = skeleton["animations"][animation]
    for name, tl in anim.get("bones", {}).items():
        i = index[name]
        b = bones[i]
        if "translate" in tl:
            v = _sample(tl["translate"], time, ("x", "y"), 0.0)
            if v:
                local[i][0], local[i][1] = b.get("x", 0.0) + v[0], b.get("y", 0.0) + v[1]
        if "rotate" in tl:
            v = _sample(tl["rotate"], time, ("angle",), 0.0)
            if v:
                local[i][2] = b.get("rotation", 0.0) + v[0]
        if "scale" in tl:
            v = _sample(tl["scale"], time, ("x", "y"), 1.0)
            if v:
                local[i][3], local[i][4] = v[0], v[1]
    if flip:
        local[0][3] = -1.0
    world = []
    for i, b in enumerate(bones):
        x, y, r, sx, sy = local[i]
        la, lb = math.cos(math.radians(r)) * sx, math.cos(math.radians(r + 90)) * sy
        lc, ld = math.sin(math.radians(r)) * sx, math.sin(math.radians(r + 90)) * sy
        if "parent" not in b:
            world.append((la, lb, lc, ld, x, y))
            continue
        pa, pb, pc, pd, px, py = world[index[b["parent"]]]
        world.append((pa * la + pb * lc, pa * lb + pb * ld, pc * la + pd * lc, pc * lb + pd * ld,
                      pa * x + pb * y + px, pc * x + pd * y + py))
    skin = skeleton["skins"][0]["attachments"]
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    ox, oy = origin or (size[0] / 2, size[1] * 0.85)
    clip = None
    for slot in skeleton["slots"]:
        name = slot.get("attachment")
        colour = "ffffffff"
        tl = anim.get("slots", {}).get(slot["name"], {})
        if "attachment" in tl:
            keys = [k for k in tl["attachment"] if k["time"] <= time + 1e-9]
            if keys:
                name = keys[-1].get("name")
        if "color" in tl:
            keys = [k for k in tl["color"] if k["time"] <= time + 1e-9]
            if keys:
                colour = keys[-1]["color"]
        att = skin.get(slot["name"], {}).get(name) if name else None
        if att is None:
            if clip is not None and clip[1] == slot["name"]:
                clip = None
            continue
        a, b, c, d, wx, wy = world[index[slot["bone"]]]
        if att.get("type") == "clipping":
            pts = att["vertices"]
            poly = [(ox + a * pts[j] + b * pts[j + 1] + wx, oy - (c * pts[j] + d * pts[j + 1] + wy))
                    for j in range(0, len(pts), 2)]
            clip = (Image.new("L", size, 0), att.get("end"))
            ImageDraw.Draw(clip[0]).polygon(poly, fill=255)
            continue
        rx, ry, rw, rh = atlas[att.get("path", name)]
        img = page.crop((rx, ry, rx + rw, ry + rh))
        w, h = att["width"], att["height"]
        mx, my = att.get("x", 0.0), att.get("y", 0.0)
        fa, fb, fc, fd = a, -b, -c, d
        tx = ox + a * (mx - w / 2) + b * (my + h / 2) + wx
        ty = oy - c * (mx - w / 2) - d * (my + h / 2) - wy
        det = fa * fd - fb * fc
        if abs(det) < 1e-6:
            continue
        ia, ib, ic, idd = fd / det, -fb / det, -fc / det, fa / det
        inv = (ia, ib, -(ia * tx + ib * ty), ic, idd, -(ic * tx + idd * ty))
        layer = img.transform(size, Image.AFFINE, inv, Image.BILINEAR)
        r, g, bl, al = (int(colour[i:i + 2], 16) / 255 for i in (0, 2, 4, 6))
        if (r, g, bl, al) != (1, 1, 1, 1):
            channels = layer.split()
            channels = [ch.point(lambda v, f=f: int(v * f)) for ch, f in zip(channels, (r, g, bl, al))]
            layer = Image.merge("RGBA", channels)
        if clip is not None:
            layer.putalpha(ImageChops.multiply(layer.getchannel("A"), clip[0]))
        out.alpha_composite(layer)
        if clip is not None and clip[1] == slot["name"]:
            clip = None
    return out


def read_atlas(path):
    regions, name = {}, None
    for line in open(path):
        line = line.rstrip("\n")
        if line and not line.startswith(" ") and ":" not in line and not line.endswith(".png"):
            name = line
        elif name and line.strip().startswith("xy:"):
            x, y = (int(v) for v in line.split(":")[1].split(","))
            regions[name] = [x, y]
        elif name and line.strip().startswith("size:"):
            w, h = (int(v) for v in line.split(":")[1].split(","))
            regions[name] += [w, h]
    return regions


def preview(folder, name, out_dir, animations=None, frames=4, size=(260, 260), origin=None):
    skeleton = json.load(open(os.path.join(folder, name + ".json")))
    page = Image.open(os.path.join(folder, name + ".png")).convert("RGBA")
    atlas = read_atlas(os.path.join(folder, name + ".atlas"))
    names = animations or list(skeleton["animations"])
    entries = []
    for anim in names:
        duration = 0.0
        a = skeleton["animations"][anim]
        for tl in list(a.get("bones", {}).values()) + list(a.get("slots", {}).values()):
            for keys in tl.values():
                duration = max(duration, keys[-1]["time"])
        for f in range(frames):
            t = duration * f / max(1, frames - 1) if frames > 1 else 0.0
            entries.append(("%s %.2f" % (anim, t), render_frame(skeleton, page, atlas, anim, t, size, origin)))
    os.makedirs(out_dir, exist_ok=True)
    path = os.path.join(out_dir, name + ".png")
    contact_sheet(entries, path, cell=size[0] // 2 + 40, columns=frames * 2, label_size=9)
    return path


# ---------------------------------------------------------------------------------------------------------
# Galtzagorri: small red imps with pointed ears and claws

GALTZAGORRI = {
    "leg": (12, 30), "hip": (30, 16), "torso": (34, 30), "head": (46, 40), "arm": (10, 28), "neck": 3,
    "skin": P["imp_red"], "hair": (60, 20, 16), "hair_style": "wild", "ears": "pointy", "eye_size": 1.3,
    "fangs": True, "shirt": (86, 54, 34), "sleeve": P["imp_red"], "trousers": P["cloth_red"], "boots": P["imp_dark"],
    "claws": True, "belt": (50, 30, 20), "glow": P["fire_light"], "glow_r": 14,
}


def galtzagorri_motions():
    m = []
    m += directional("Galtz_Iddle", 1.0, idle(1.6, 14), 9)
    m += directional("Galtz_Run", 0.45, run(stride=34, bob=6, arms=40, tool_arm=1.0, lean=12), 9)

    def attack(pose, t, view):
        # The blow lands 0.2 s in; the attack gives way to the chase at 0.5 s.
        facing = math.radians(FACING[view])
        leap = seg(t, 0.2, 0.38) * (1 - seg(t, 0.55, 0.85))
        crouch = seg(t, 0.0, 0.2) * (1 - seg(t, 0.2, 0.32))
        pose.add("body", x=18 * leap * math.cos(facing), y=14 * leap - 5 * crouch, sy=1 - 0.12 * crouch)
        claw = seg(t, 0.25, 0.4)
        pose.add("arm_f", r=arm_to(FACING[view] + 120 - 200 * claw) * min(1.0, t * 4))
        pose.add("arm_b", r=arm_to(FACING[view] - 120 + 200 * claw) * 0.5 * min(1.0, t * 4))
        pose.add("head", r=8 * leap)
        pose.add("leg_f", r=-30 * leap * side(view))
        pose.add("leg_b", r=30 * leap * side(view))
    m += directional("Galtz_Attack", 0.6, attack, 13)
    m += directional("Galtz_Hurt", 0.5, hurt(), 9)

    def die(pose, t, view):
        k = seg(t, 0.0, 0.5)
        pose.add("body", r=-95 * k, y=12 * math.sin(math.pi * k) - 4 * k)
        pose.add("arm_f", r=-50 * k)
        pose.add("arm_b", r=50 * k)
        fade = 1 - seg(t, 0.55, 1.0)
        for slot in ("head", "torso", "hip", "arm_f", "arm_b", "leg_f", "leg_b"):
            pose.colour(slot, (255, 255, 255), fade)
    m += directional("Galtz_Die", 1.0, die, 11)
    return m


# ---------------------------------------------------------------------------------------------------------
# The giants: the Gentila on her cliff and the friendly, hairy Basajaun

GENTILA = {
    "leg": (30, 80), "hip": (84, 34), "torso": (96, 104), "head": (70, 68), "arm": (30, 96), "neck": 10,
    "skin": (176, 160, 142), "hair": (120, 110, 96), "hair_style": "long", "brows": (80, 70, 60),
    "ears": "round", "shirt": (112, 92, 66), "fur": True, "sleeve": (176, 160, 142), "trousers": (92, 76, 56),
    "boots": (70, 56, 40), "belt": (60, 46, 30), "tool": "rock", "glow": P["stone_light"],
}


def gentila_motions():
    def wait(pose, t, view):
        idle(1.5, 10)(pose, t, view)
        pose.add("arm_f", r=-6)
        pose.show("tool_front", None)
        pose.show("tool_back", None)

    def throw(pose, t, view):
        # Bends for a rock, lifts it over her head and hurls it up and away at 1.75 s, when the flying rock
        # appears; then holds while it rises.
        s = t * 2.6
        bend = seg(s, 0.0, 0.4) * (1 - seg(s, 0.6, 0.95))
        lift = seg(s, 0.75, 1.45)
        hurl = seg(s, 1.55, 1.75)
        pose.add("body", y=-18 * bend + 6 * lift, r=-16 * bend + 8 * hurl)
        pose.add("torso", r=-10 * bend)
        arm = -40 * bend + 200 * lift - 150 * hurl
        pose.add("arm_f", r=arm)
        pose.add("arm_b", r=-arm * 0.9)
        pose.show("tool_front", "tool" if 0.3 <= s < 1.75 else None)
        pose.show("tool_back", None)
        pose.add("tool", r=-arm * 0.5)
    return [Motion("Jentila_Idle", 2.0, wait, 9, "SW"), Motion("Jentila_Attack", 2.6, throw, 27, "SW")]


BASAJAUN = {
    "leg": (26, 62), "hip": (72, 30), "torso": (84, 88), "head": (64, 62), "arm": (26, 80), "neck": 10,
    "skin": (200, 160, 120), "hair": (96, 62, 36), "hair_style": "wild", "beard": (110, 72, 42), "beard_len": 1.6,
    "brows": (70, 44, 24), "ears": "round", "shirt": (122, 84, 50), "fur": True, "sleeve": (122, 84, 50),
    "hand": (200, 160, 120), "trousers": (104, 70, 40), "boots": (70, 46, 28), "tool": "axe",
}


def basajaun_motions():
    def chop(pose, t, view):
        up = seg(t, 0.0, 0.45)
        down = seg(t, 0.55, 0.7)
        arm = 150 * up - 150 * down
        pose.add("arm_f", r=-arm - 10)
        pose.add("arm_b", r=-arm * 0.9 + 10)
        pose.add("body", r=-8 * up + 12 * down, y=-4 * down)
        pose.add("head", r=-4 * up + 6 * down)
        pose.add("tool", r=-20 * up + 20 * down)
        pose.show("fx", "log")

    def turn(pose, t, view):
        pose.add("arm_f", r=-20 * (1 - t))
        pose.add("body", y=-3 * math.sin(math.pi * t))
        pose.show("fx", "log")

    def talk(pose, t, view):
        idle(1.2, 10)(pose, t, view)
        pose.add("head", r=4 * wave(t, 2), y=1.5 * wave(t, 4))
        pose.add("arm_b", r=30 + 25 * wave(t, 1))
        pose.add("tool", r=-8)
        pose.show("fx", "log")
    turning = [(0.0, "W", False), (0.34, "SW", False), (0.67, "S", False)]
    return [Motion("Cutting Iddle", 1.4, chop, 15, "W"), Motion("Transition Iddle", 0.8, turn, 9, "W", turn=turning),
            Motion("Talking Iddle", 2.0, talk, 13, "S")]


# Mari, the villager who gives the hero the Eguzkilore: a long red skirt, a cream apron and a red
# headscarf, as in her portrait.
MARI = {
    "leg": (14, 34), "robe": (74, 72), "hip": (62, 20), "torso": (52, 54), "head": (46, 44), "arm": (13, 44),
    "skin": (232, 196, 160), "hair": (176, 58, 42), "hair_style": "long", "ears": "round", "brows": (110, 50, 36),
    "shirt": (178, 58, 46), "sleeve": (236, 226, 204), "trousers": (178, 58, 46), "apron": (236, 226, 204),
    "scarf": (196, 64, 48), "belt": (110, 72, 40), "hat_band": (236, 204, 120), "water_y": 20,
}


def mari_motions():
    def talk(pose, t, view):
        idle(1.2, 10)(pose, t, view)
        pose.add("head", r=3 * wave(t, 2), y=1.5 * wave(t, 4))
        pose.add("arm_f", r=24 + 18 * wave(t, 1))

    return [Motion("Idle", 2.0, idle(1.0, 8), 9, "S"), Motion("Talking", 2.0, talk, 13, "S")]


def basajaun_rig():
    rig = humanoid("Basajaun", BASAJAUN)
    c = Canvas(120, 60)
    c.ellipse([4, 10, 116, 56], P["wood"], outline=INK, width=2, top=P["wood_light"], bottom=P["wood_dark"])
    c.ellipse([86, 12, 116, 54], P["wood_light"], outline=INK, width=1.5)
    c.ellipse([94, 22, 108, 44], P["wood"], outline=P["wood_dark"], width=1)
    rig.att("fx", "log", c.final(), (60, 34))
    rig.bones = [b if b[0] != "fx" else ("fx", "body", -90, 22) for b in rig.bones]
    return rig


# ---------------------------------------------------------------------------------------------------------
# Witches: three robes and hats of their own colours, and the black goat boss

WITCH = {
    "leg": (14, 34), "robe": (70, 70), "hip": (60, 20), "torso": (50, 52), "head": (44, 42), "arm": (13, 44),
    "skin": (214, 196, 160), "hair": (40, 36, 44), "hair_style": "long", "ears": "round", "brows": (30, 24, 30),
    "tool": "staff", "glow_r": 18, "water_y": 20,
}
WITCH_COLOURS = {
    "Sorgina1": ((112, 52, 150), P["magic_purple"], P["gold"]),
    "Sorgina2": ((44, 110, 64), P["magic_green"], (220, 200, 120)),
    "Sorgina3": ((44, 56, 128), P["magic_blue"], (200, 220, 255)),
}


def witch_spec(name):
    robe, magic, band = WITCH_COLOURS[name]
    spec = dict(WITCH)
    spec.update({"shirt": robe, "sleeve": robe, "hat": shade(robe, 0.7), "hat_band": band, "magic": magic,
                 "glow": magic, "sash": band, "trousers": robe})
    # Each has her own hat: tall, short and bent, very tall and straight.
    spec.update({"Sorgina1": {"hat_h": 78, "hat_bend": 14}, "Sorgina2": {"hat_h": 58, "hat_bend": 30},
                 "Sorgina3": {"hat_h": 96, "hat_bend": 4}}[name])
    return spec


def witch_motions():
    def hover(pose, t, view):
        idle(1.0, 12)(pose, t, view)
        pose.add("body", y=5 * wave(t))
        pose.add("hip", r=2 * wave(t, phase=0.25))
        pose.add("arm_f", r=-10)

    def attack(pose, t, view):
        hover(pose, t, view)
        cast = seg(t, 0.2, 0.45) * (1 - seg(t, 0.7, 1.0))
        pose.add("arm_f", r=-80 * cast)
        pose.add("arm_b", r=40 * cast)
        pose.add("torso", r=-6 * cast)
        pose.show("hand_fx", "glow" if 0.3 <= t <= 0.75 else None)
        pose.colour("hand_fx", (255, 255, 255), 1 - abs(t - 0.5) * 3)

    def fury(pose, t, view):
        hover(pose, t, view)
        up = seg(t, 0.0, 0.25) * (1 - seg(t, 0.85, 1.0))
        shake = 5 * wave(t, 8) * up
        pose.add("arm_f", r=-150 * up + shake)
        pose.add("arm_b", r=150 * up - shake)
        pose.add("head", r=shake * 0.6)
        pose.add("body", y=10 * up)
        pose.show("fx", "glow")
        pose.colour("fx", (255, 255, 255), 0.8 * up)
        pose.show("hand_fx", "glow")
        pose.colour("hand_fx", (255, 255, 255), up)

    def hurt_fn(pose, t, view):
        hover(pose, t, view)
        hurt()(pose, t, view)
    return [Motion("Idle", 1.6, hover, 9, "S"), Motion("Attack", 1.2, attack, 13, "S"),
            Motion("Fury", 1.6, fury, 17, "S"), Motion("Hurt", 0.6, hurt_fn, 9, "S")]


AKERBELTZ = {
    "leg": (34, 96), "hip": (100, 40), "torso": (124, 128), "head": (92, 86), "arm": (34, 110), "neck": 14,
    "skin": (52, 46, 56), "hair": (30, 26, 34), "hair_style": "bald", "ears": "goat", "snout": True,
    "horns": (210, 190, 150), "glow_eyes": (255, 90, 40),
    "shirt": (40, 36, 44), "fur": True, "sleeve": (40, 36, 44), "hand": (56, 50, 60), "claws": True,
    "trousers": (36, 32, 40), "hoof": (80, 60, 50), "runes": P["fire"], "glow": P["fire"], "glow_r": 30,
}


def akerbeltz_motions():
    def stand(pose, t, view):
        idle(2.0, 16)(pose, t, view)
        pose.colour("head", mix((255, 255, 255), (255, 200, 180), 0.5 + 0.5 * wave(t)))

    def attack(pose, t, view):
        stand(pose, t, view)
        rear = seg(t, 0.0, 0.35) * (1 - seg(t, 0.45, 0.6))
        thrust = seg(t, 0.45, 0.55) * (1 - seg(t, 0.8, 1.0))
        pose.add("body", y=16 * rear - 6 * thrust, r=-6 * rear)
        pose.add("arm_f", r=-160 * rear - 60 * thrust)
        pose.add("arm_b", r=160 * rear + 60 * thrust)
        pose.add("head", r=-8 * rear + 6 * thrust)
        pose.show("fx", "glow")
        pose.colour("fx", (255, 255, 255), max(rear, thrust))

    def hurt_fn(pose, t, view):
        stand(pose, t, view)
        hurt()(pose, t, view)
    return [Motion("Idle", 2.0, stand, 9, "S"), Motion("Attack", 2.0, attack, 17, "S"),
            Motion("Hurt", 0.8, hurt_fn, 9, "S")]


# ---------------------------------------------------------------------------------------------------------
# The Lamia: golden hair and a fish tail, seen waist-deep; everything below the waterline is clipped

LAMIA = {
    "leg": (14, 40), "robe": (56, 64), "torso": (44, 50), "head": (44, 42), "arm": (12, 42),
    "skin": (196, 226, 222), "hair": (236, 196, 84), "hair_style": "long", "ears": "pointy", "eye_size": 1.15,
    "brows": (170, 130, 50), "shirt": (120, 200, 196), "sleeve": (196, 226, 222), "glow": P["water_light"],
    "glow_r": 18, "hat_band": (250, 220, 150), "sash": (240, 220, 160),
}
SUBMERGED = -250.0
EMERGED = -26.0


def paint_tail():
    w, h = 90, 120
    c = Canvas(w, h)
    cx = w / 2.0
    tail = (40, 150, 140)
    c.poly([(cx - 26, 4), (cx + 26, 4), (cx + 18, 70), (cx + 6, 96), (cx + 30, 116), (cx, 106), (cx - 30, 116),
            (cx - 6, 96), (cx - 18, 70)], tail, outline=INK, width=2, top=shade(tail, 1.2), bottom=shade(tail, 0.7))
    for i in range(5):
        y = 14 + i * 14
        c.line([(cx - 18 + i * 2, y), (cx, y + 6), (cx + 18 - i * 2, y)], shade(tail, 0.75), width=1.5)
    return c.final(), (cx, 8)


def paint_bubble(r):
    c = Canvas(int(2 * r + 4), int(2 * r + 4))
    m = r + 2
    c.ellipse([m - r, m - r, m + r, m + r], P["foam"], alpha=110, outline=P["white"], width=1.2)
    c.ellipse([m - r * 0.5, m - r * 0.6, m - r * 0.1, m - r * 0.2], P["white"], alpha=220)
    return c.final(), (m, m)


def paint_stars():
    c = Canvas(80, 30)
    for x in (12, 40, 68):
        pts = []
        for i in range(10):
            a = math.radians(i * 36 - 90)
            rr = 9 if i % 2 == 0 else 4
            pts.append((x + rr * math.cos(a), 15 + rr * math.sin(a)))
        c.poly(pts, P["gold"], outline=INK, width=1)
    return c.final(), (40, 15)


def lamia_rig():
    rig = humanoid("Lamia", LAMIA)
    img, anchor = paint_tail()
    for view in VIEW_NAMES:
        rig.att("hip", "hip_" + view, img, anchor)
    # Under the flip bone, so the east side mirrors all of her, bubbles and shadow too.
    rig.bone("bubble1", "flip", -30, 0)
    rig.bone("bubble2", "flip", 10, 0)
    rig.bone("bubble3", "flip", 36, 0)
    rig.bone("under", "flip", 0, 6)
    rig.bone("stars", "head", 0, 40)
    # The shape under the surface first, then the clipped body, then what floats on the water.
    rig.slots.insert(0, ("clip", "root", "clip"))
    rig.slots.insert(0, ("under", "under", None))
    rig.slots = [s for s in rig.slots if s[0] != "water"]
    rig.slots += [("stars", "stars", None), ("water", "water", "ripple"), ("bubble1", "bubble1", None),
                  ("bubble2", "bubble2", None), ("bubble3", "bubble3", None)]
    rig.bones = [b if b[0] != "water" else ("water", "root", 0, 0) for b in rig.bones]
    img, anchor = paint_ripple(110, 40)
    rig.att("water", "ripple", img, anchor)
    for i, r in ((1, 7), (2, 5), (3, 6)):
        img, anchor = paint_bubble(r)
        rig.att("bubble%d" % i, "bubble", img, anchor)
    c = Canvas(120, 50)
    c.ellipse([4, 4, 116, 46], P["water_dark"], alpha=150)
    c.ellipse([20, 12, 100, 38], P["night"], alpha=110)
    rig.att("under", "shadow", c.final(), (60, 25))
    img, anchor = paint_stars()
    rig.att("stars", "stars", img, anchor)
    rig.extra_skin = {"clip": {"clip": {"type": "clipping", "end": "hand_fx", "vertexCount": 4,
                                        "vertices": [-300, 0, 300, 0, 300, 500, -300, 500]}}}
    return rig


def lamia_motions():
    def bubbles(pose, t, view, rate=1.0):
        # They rise behind her, so they show which way she swims.
        d = math.radians(FACING[view])
        for i in (1, 2, 3):
            k = (t * rate + i * 0.33) % 1.0
            pose.show("bubble%d" % i, "bubble")
            pose.add("bubble%d" % i, x=4 * wave(k, 2) - 30 * i * math.cos(d) + (30 - 20 * i),
                     y=8 + 60 * k - 18 * i * math.sin(d))
            pose.colour("bubble%d" % i, (255, 255, 255), 1 - k)

    def no_bubbles(pose):
        for i in (1, 2, 3):
            pose.show("bubble%d" % i, None)

    def under(pose, t, view):
        pose.add("body", y=SUBMERGED)
        pose.show("under", "shadow")
        # The shape under the water stretches along the way she swims.
        pose.add("under", x=6 * wave(t), r=FACING[view] - 180, sx=1 + 0.08 * wave(t, 2))
        pose.add("water", sx=0.6 + 0.1 * wave(t), sy=0.6 + 0.1 * wave(t))
        pose.colour("water", (255, 255, 255), 0.6)
        bubbles(pose, t, view)

    def surfaced(pose, t, view, depth=EMERGED):
        idle(1.2, 14)(pose, t, view)
        pose.add("body", y=depth + 3 * wave(t))
        pose.add("hip", r=6 * wave(t, phase=0.2))
        pose.add("water", sx=1 + 0.06 * wave(t), sy=1 + 0.06 * wave(t))

    def coming_out(pose, t, view):
        k = seg(t, 0.0, 0.7)
        surfaced(pose, t, view, SUBMERGED + (EMERGED - SUBMERGED) * k)
        pose.add("water", sx=0.3 + 0.9 * k, sy=0.3 + 0.9 * k)
        pose.add("arm_f", r=-40 * (1 - k))
        pose.add("arm_b", r=40 * (1 - k))
        if t < 0.6:
            bubbles(pose, t, view, 2.0)
        else:
            no_bubbles(pose)

    def attack(pose, t, view):
        surfaced(pose, t, view)
        wind = seg(t, 0.2, 0.45) * (1 - seg(t, 0.5, 0.6))
        cast = seg(t, 0.5, 0.6) * (1 - seg(t, 0.8, 1.0))
        facing = FACING[view]
        pose.add("arm_f", r=arm_to(facing + 160) * wind + arm_to(facing) * cast)
        pose.add("torso", r=8 * wind - 6 * cast)
        pose.show("hand_fx", "glow" if 0.3 <= t <= 0.75 else None)
        pose.colour("hand_fx", (255, 255, 255), 1 - abs(t - 0.57) * 3)

    def going_in(pose, t, view):
        k = seg(t, 0.15, 0.85)
        surfaced(pose, t, view, EMERGED + (SUBMERGED - EMERGED) * k)
        pose.add("arm_f", r=-150 * seg(t, 0.0, 0.3))
        pose.add("arm_b", r=150 * seg(t, 0.0, 0.3))
        pose.add("water", sx=1 + 0.4 * k, sy=1 + 0.4 * k)
        if t > 0.5:
            bubbles(pose, t, view, 2.0)
        else:
            no_bubbles(pose)

    def stunned(pose, t, view):
        surfaced(pose, t, view)
        pose.add("body", r=8 * wave(t), x=4 * wave(t))
        pose.add("head", r=-12 * wave(t))
        pose.add("arm_f", r=-20 + 10 * wave(t, 2))
        pose.add("arm_b", r=20 - 10 * wave(t, 2))
        pose.show("stars", "stars")
        pose.add("stars", r=20 * wave(t), sx=1 + 0.1 * wave(t, 2))

    def hurt_fn(pose, t, view):
        surfaced(pose, t, view)
        hurt()(pose, t, view)

    def die(pose, t, view):
        k = seg(t, 0.2, 1.0)
        surfaced(pose, t, view, EMERGED + (SUBMERGED * 0.8 - EMERGED) * k)
        pose.add("body", r=-30 * seg(t, 0.0, 0.3))
        pose.add("head", r=20 * seg(t, 0.0, 0.3))
        for slot in ("head", "torso", "hip", "arm_f", "arm_b"):
            pose.colour(slot, (255, 255, 255), 1 - seg(t, 0.5, 1.0))
        bubbles(pose, t, view, 2.0)
        pose.colour("water", (255, 255, 255), 1 - seg(t, 0.8, 1.0))

    m = [Motion("Lamia_Burbujis", 1.2, under, 13, "S")]
    m += directional("Lamia_Burbujis", 1.2, under, 13)
    for base, duration, fn, keys in (("Lamia_ComingOut", 1.0, coming_out, 13), ("Lamia_Attack", 1.4, attack, 15),
                                     ("Lamia_GoingIn", 0.9, going_in, 13), ("Lamia_Stunned", 0.8, stunned, 9),
                                     ("Lamia_Hurt", 0.6, hurt_fn, 9), ("Lamia_Die", 1.4, die, 13)):
        # The exact name serves a hit that replays the running animation without its suffix.
        m.append(Motion(base, duration, fn, keys, "S"))
        m += directional(base, duration, fn, keys)
    return m


# ---------------------------------------------------------------------------------------------------------
# The companion: a small glowing wisp with wings that looks where it is going


def companion_rig():
    rig = Rig("Companion")
    rig.bone("flip", "root")
    rig.bone("body", "flip", 0, 70)
    rig.bone("halo", "body")
    rig.bone("wing_b", "body", 10, 8)
    rig.bone("wing_f", "body", -10, 8)
    rig.bone("eyes", "body", 0, 0)
    for slot, bone, att in (("halo", "halo", "halo"), ("wing_b", "wing_b", "wing"), ("core", "body", "core"),
                            ("eyes", "eyes", "eyes"), ("wing_f", "wing_f", "wing")):
        rig.slot(slot, bone, att)
    img, anchor = paint_glow((150, 240, 170), 46, core=False)
    rig.att("halo", "halo", img, anchor)
    c = Canvas(48, 48)
    c.ellipse([4, 4, 44, 44], (170, 250, 190), outline=(40, 110, 70), width=2, radial=(24, 20, 22, P["white"]))
    rig.att("core", "core", c.final(), (24, 24))
    c = Canvas(40, 24)
    for x in (11, 29):
        c.ellipse([x - 4, 6, x + 4, 18], (30, 60, 40))
        c.ellipse([x - 1.5, 8, x + 1.5, 11], P["white"])
    rig.att("eyes", "eyes", c.final(), (20, 12))
    c = Canvas(46, 34)
    c.ellipse([2, 2, 44, 32], (220, 250, 255), alpha=170, outline=(120, 190, 200), width=1.5)
    c.line([(6, 17), (40, 10)], (140, 200, 210), width=1)
    rig.att("wing_b", "wing", c.final(), (4, 30))
    rig.att("wing_f", "wing", c.final().transpose(Image.FLIP_LEFT_RIGHT), (42, 30))
    look = {"S": (0, -5), "SW": (-6, -4), "W": (-9, 0), "NW": (-6, 4), "N": (0, 6)}
    for view in VIEW_NAMES:
        rig.view_base[view] = {"eyes": look[view], "wing_b": (-6 * side(view), 0), "wing_f": (6 * side(view), 0)}
        rig.view_atts[view] = {"eyes": None if view == "N" else "eyes"}
    return rig


def companion_motions():
    def float_(pose, t, view):
        pose.add("body", y=8 * wave(t), sx=1 + 0.04 * wave(t, 2), sy=1 - 0.04 * wave(t, 2))
        pose.add("halo", sx=1 + 0.12 * wave(t, 2), sy=1 + 0.12 * wave(t, 2))
        pose.colour("halo", (255, 255, 255), 0.7 + 0.3 * wave(t, 2))
        flap = 28 * wave(t, 3)
        pose.add("wing_b", r=-flap - 10, sy=1 - 0.2 * abs(wave(t, 3)))
        pose.add("wing_f", r=flap + 10, sy=1 - 0.2 * abs(wave(t, 3)))
    return directional("Idle", 1.2, float_, 13)


# ---------------------------------------------------------------------------------------------------------
# Scenery and effects that move: the altar, the stalactites, fire, trees, doors, hit flashes, dust


def prop_rig(name, parts):
    """parts: [(slot, bone, parent, x, y, image, anchor, shown)] in draw order."""
    rig = Rig(name)
    seen = set()
    for slot, bone, parent, x, y, img, anchor, shown in parts:
        if bone not in seen:
            rig.bone(bone, parent, x, y)
            seen.add(bone)
        rig.slot(slot, bone, slot if shown else None)
        rig.att(slot, slot, img, anchor)
    return rig


def flame_image(w, h, outer, inner):
    c = Canvas(w, h)
    cx = w / 2.0
    c.poly([(cx, 2), (cx + w * 0.22, h * 0.35), (cx + w * 0.45, h * 0.7), (cx + w * 0.3, h - 4), (cx - w * 0.3, h - 4),
            (cx - w * 0.45, h * 0.7), (cx - w * 0.22, h * 0.35)], outer, top=P["fire_light"], bottom=P["fire_dark"])
    c.poly([(cx, h * 0.3), (cx + w * 0.2, h * 0.7), (cx + w * 0.12, h - 8), (cx - w * 0.12, h - 8),
            (cx - w * 0.2, h * 0.7)], inner)
    return c.final(), (cx, h - 6)


def altar_rig():
    c = Canvas(300, 150)
    c.poly([(20, 60), (280, 60), (296, 140), (4, 140)], P["stone"], outline=INK, width=2.5, top=P["stone_light"],
           bottom=P["stone_dark"])
    for x in (60, 150, 240):
        c.rect([x - 18, 80, x + 18, 124], P["stone_dark"], outline=INK, width=1.5)
    base = c.final()
    c = Canvas(280, 70)
    c.rrect([6, 6, 274, 64], P["slate"], radius=8, outline=INK, width=2.5, top=shade(P["slate"], 1.3),
            bottom=shade(P["slate"], 0.8))
    c.line([(40, 35), (240, 35)], shade(P["slate"], 0.7), width=2)
    lid = c.final()
    c = Canvas(260, 40)
    for i, x in enumerate(range(30, 240, 40)):
        pts = [(x, 8), (x + 10, 20), (x, 32), (x - 10, 20)]
        c.poly(pts, P["fire"], outline=P["ember"], width=1)
    runes = c.final()
    flame, fa = flame_image(90, 140, P["fire"], P["fire_light"])
    glow, ga = paint_glow(P["fire"], 110, core=False)
    rig = prop_rig("Altar", [
        ("glow", "glow", "root", 0, 150, glow, ga, False),
        ("base", "base", "root", 0, 0, base, (150, 140), True),
        ("runes", "runes", "base", 0, 45, runes, (130, 20), True),
        ("flame_l", "flame_l", "base", -70, 100, flame, fa, False),
        ("flame_r", "flame_r", "base", 70, 100, flame, fa, False),
        ("lid", "lid", "base", 0, 92, lid, (140, 35), True),
    ])
    return rig


def altar_motions():
    def dormant(pose, t, view):
        pose.colour("runes", (90, 80, 80), 1.0)

    def activate(pose, t, view):
        glow = seg(t, 0.0, 0.4)
        pose.colour("runes", mix((90, 80, 80), (255, 255, 255), glow))
        slide = seg(t, 0.35, 0.75)
        pose.add("lid", x=-120 * slide, y=-20 * slide, r=8 * slide)
        fire = seg(t, 0.6, 0.9)
        for slot in ("flame_l", "flame_r", "glow"):
            pose.show(slot, slot if t >= 0.6 else None)
        pose.add("flame_l", sx=0.2 + 0.8 * fire, sy=0.2 + 0.8 * fire)
        pose.add("flame_r", sx=0.2 + 0.8 * fire, sy=0.2 + 0.8 * fire)
        pose.colour("glow", (255, 255, 255), 0.8 * fire)
        pose.add("base", x=2 * wave(t, 10) * (1 - slide) * glow)

    def burning(pose, t, view):
        activate(pose, 1.0, view)
        pose.add("flame_l", sy=1 + 0.1 * wave(t, 2), r=3 * wave(t, 3))
        pose.add("flame_r", sy=1 + 0.1 * wave(t, 2, 0.5), r=-3 * wave(t, 3))
        pose.colour("glow", (255, 255, 255), 0.7 + 0.2 * wave(t, 2))
    # The first animation is the one the altar starts with: it plays once and holds its last frame.
    return [Motion("Activate", 2.0, activate, 21), Motion("Idle", 1.0, dormant, 2),
            Motion("Burning", 1.0, burning, 9)]


def stalactite_rig():
    c = Canvas(90, 220)
    c.poly([(45, 4), (70, 80), (84, 214), (6, 214), (22, 90)], P["stone"], outline=INK, width=2.5,
           top=P["stone_light"], bottom=P["stone_dark"])
    c.poly([(45, 4), (56, 90), (50, 210), (36, 210), (36, 90)], P["stone_light"], alpha=120)
    c.line([(30, 120), (44, 140), (38, 170)], P["stone_dark"], width=2)
    spike = c.final()
    c = Canvas(180, 60)
    for x, r in ((40, 22), (90, 28), (140, 22)):
        c.ellipse([x - r, 30 - r * 0.6, x + r, 30 + r * 0.6], P["dirt_light"], alpha=170)
    dust = c.final()
    c = Canvas(130, 40)
    c.poly([(6, 30), (30, 10), (70, 6), (110, 12), (124, 32), (70, 38)], P["stone_dark"], outline=INK, width=2)
    rubble = c.final()
    return prop_rig("Stalactite", [("rubble", "rubble", "root", 0, 0, rubble, (65, 26), True),
                                   ("spike", "spike", "root", 0, -6, spike, (45, 214), True),
                                   ("dust", "dust", "root", 0, 0, dust, (90, 30), False)])


def stalactite_motions():
    def grow(pose, t, view):
        k = seg(t, 0.0, 0.6)
        over = math.sin(math.pi * seg(t, 0.5, 0.8)) * 0.08
        pose.add("spike", sy=max(0.02, k + over), sx=0.7 + 0.3 * k)
        pose.show("dust", "dust" if t < 0.9 else None)
        pose.add("dust", sx=0.5 + 1.0 * t, sy=0.5 + 0.8 * t)
        pose.colour("dust", (255, 255, 255), 1 - seg(t, 0.3, 0.9))
        pose.add("root", x=3 * wave(t, 8) * (1 - k))

    def stand(pose, t, view):
        pose.add("spike", sy=1.0)

    def crumble(pose, t, view):
        pose.add("spike", sy=1 - 0.9 * seg(t, 0.0, 1.0), r=8 * wave(t, 6))
        pose.colour("spike", (255, 255, 255), 1 - seg(t, 0.5, 1.0))
        pose.show("dust", "dust")
        pose.add("dust", sx=1 + t, sy=1 + t)
        pose.colour("dust", (255, 255, 255), 1 - t)
    # The first animation is the one it starts with: it rises once and holds.
    return [Motion("Grow", 1.2, grow, 17), Motion("Idle", 1.0, stand, 2), Motion("Crumble", 0.6, crumble, 9)]


def fire_rig():
    outer, oa = flame_image(80, 130, P["fire"], P["fire_light"])
    inner, ia = flame_image(50, 90, P["fire_light"], P["white"])
    glow, ga = paint_glow(P["fire"], 90, core=False)
    c = Canvas(130, 50)
    for x0, r in ((10, 0), (40, 14), (70, -12)):
        c.line([(x0 + 6, 38), (x0 + 54, 14 + r * 0.5)], P["wood_dark"], width=11)
    for x in range(4):
        c.ellipse([12 + x * 28, 30, 32 + x * 28, 46], P["stone"], outline=INK, width=1.5)
    logs = c.final()
    c = Canvas(12, 12)
    c.ellipse([2, 2, 10, 10], P["fire_light"])
    ember = c.final()
    return prop_rig("Fire", [("glow", "glow", "root", 0, 40, glow, ga, True),
                             ("logs", "logs", "root", 0, 0, logs, (65, 34), True),
                             ("outer", "outer", "root", 0, 4, outer, oa, True),
                             ("inner", "inner", "root", 0, 4, inner, ia, True),
                             ("ember1", "ember1", "root", -14, 40, ember, (6, 6), True),
                             ("ember2", "ember2", "root", 16, 60, ember, (6, 6), True)])


def fire_motions():
    def burn(pose, t, view):
        pose.add("outer", sx=1 + 0.08 * wave(t, 2), sy=1 + 0.12 * wave(t, 3), r=4 * wave(t, 2))
        pose.add("inner", sx=1 + 0.1 * wave(t, 3, 0.3), sy=1 + 0.15 * wave(t, 2, 0.5), r=-5 * wave(t, 3))
        pose.colour("glow", (255, 255, 255), 0.75 + 0.25 * wave(t, 2))
        for i, ph in ((1, 0.0), (2, 0.5)):
            k = (t + ph) % 1.0
            pose.add("ember%d" % i, y=90 * k, x=10 * wave(k, 1.5))
            pose.colour("ember%d" % i, (255, 255, 255), 1 - k)
    return [Motion("Burn", 0.8, burn, 17)]


def tree_rig():
    c = Canvas(70, 170)
    c.poly([(20, 168), (26, 20), (44, 20), (52, 168)], P["bark"], outline=INK, width=2.5, top=shade(P["bark"], 1.2),
           bottom=shade(P["bark"], 0.8))
    c.line([(34, 150), (38, 100), (32, 60)], shade(P["bark"], 0.7), width=2)
    trunk = c.final()
    crowns = []
    for w, h, col in ((260, 200, P["leaf_dark"]), (200, 160, P["leaf"]), (130, 100, P["leaf_light"])):
        c = Canvas(w, h)
        for i in range(7):
            a = math.radians(i * 360 / 7)
            x, y = w / 2 + w * 0.25 * math.cos(a), h / 2 + h * 0.2 * math.sin(a)
            c.ellipse([x - w * 0.26, y - h * 0.28, x + w * 0.26, y + h * 0.28], col)
        c.ellipse([w * 0.2, h * 0.18, w * 0.8, h * 0.82], col)
        c.outline_all(INK, 2)
        c.noise(shade(col, 1.25), 40, w, 3.0, alpha=90)
        crowns.append(c.final())
    c = Canvas(16, 12)
    c.ellipse([1, 1, 15, 11], P["leaf_light"], outline=INK, width=1)
    leaf = c.final()
    return prop_rig("Tree", [("trunk", "trunk", "root", 0, 0, trunk, (35, 166), True),
                             ("crown_back", "crown", "trunk", 0, 150, crowns[0], (130, 130), True),
                             ("crown_mid", "crown_mid", "crown", 0, 20, crowns[1], (100, 100), True),
                             ("crown_top", "crown_top", "crown", 10, 40, crowns[2], (65, 60), True),
                             ("leaf1", "leaf1", "root", -60, 140, leaf, (8, 6), False),
                             ("leaf2", "leaf2", "root", 50, 160, leaf, (8, 6), False)])


def tree_motions():
    def sway(pose, t, view):
        pose.add("crown", r=1.5 * wave(t), x=2 * wave(t))
        pose.add("crown_mid", r=1.0 * wave(t, 1, 0.2))
        pose.add("crown_top", r=1.2 * wave(t, 1, 0.4))

    def hit(pose, t, view):
        k = math.exp(-3 * t) * wave(t, 4)
        pose.add("crown", r=6 * k, x=8 * k)
        pose.add("crown_mid", r=4 * k)
        pose.add("trunk", r=1.5 * k)
        for i, dx in ((1, -20), (2, 25)):
            pose.show("leaf%d" % i, "leaf%d" % i)
            pose.add("leaf%d" % i, x=dx * t, y=-120 * t, r=200 * t)
            pose.colour("leaf%d" % i, (255, 255, 255), 1 - t)
    return [Motion("Idle", 3.0, sway, 9), Motion("Hit", 0.6, hit, 13)]


def door_rig():
    c = Canvas(260, 210)
    c.rect([4, 10, 30, 206], P["stone"], outline=INK, width=2, top=P["stone_light"], bottom=P["stone_dark"])
    c.rect([230, 10, 256, 206], P["stone"], outline=INK, width=2, top=P["stone_light"], bottom=P["stone_dark"])
    c.rrect([0, 0, 260, 26], P["stone_dark"], radius=4, outline=INK, width=2)
    frame = c.final()
    c = Canvas(104, 180)
    c.rect([2, 2, 102, 178], P["wood"], outline=INK, width=2.5, top=P["wood_light"], bottom=P["wood_dark"])
    for x in (27, 52, 77):
        c.line([(x, 6), (x, 174)], P["wood_dark"], width=2)
    for y in (30, 150):
        c.rect([6, y - 6, 98, y + 6], P["iron_dark"], outline=INK, width=1)
    wing = c.final()
    c = Canvas(30, 30)
    c.ellipse([3, 3, 27, 27], P["gold"], outline=INK, width=2)
    c.rect([12, 12, 18, 24], P["ink"])
    lock = c.final()
    return prop_rig("Door", [("frame", "frame", "root", 0, 0, frame, (130, 206), True),
                             ("wing_l", "wing_l", "root", -98, 0, wing, (2, 178), True),
                             ("wing_r", "wing_r", "root", 98, 0, wing.transpose(Image.FLIP_LEFT_RIGHT), (102, 178), True),
                             ("lock", "lock", "root", 0, 90, lock, (15, 15), True)])


def door_motions():
    def open_(pose, t, view):
        # Held shut for the first half second, which the door plays when the level starts.
        k = seg(t, 0.4, 1.0)
        pose.add("wing_l", sx=1 - 0.85 * k)
        pose.add("wing_r", sx=1 - 0.85 * k)
        pose.add("lock", y=-90 * seg(t, 0.34, 0.5), r=90 * seg(t, 0.34, 0.5))
        pose.colour("lock", (255, 255, 255), 1 - seg(t, 0.4, 0.55))
    return [Motion("Open", 1.5, open_, 19), Motion("Closed", 1.0, lambda p, t, v: None, 2)]


def hit_effect_rig():
    c = Canvas(160, 160)
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5)
        r = 76 if i % 2 == 0 else 30
        pts.append((80 + r * math.cos(a), 80 + r * math.sin(a)))
    c.poly(pts, P["fire_light"], alpha=230)
    c.ellipse([50, 50, 110, 110], P["white"])
    star = c.final()
    c = Canvas(200, 200)
    c.ellipse([6, 6, 194, 194], P["white"], alpha=0, outline=P["white"], width=5)
    ring = c.final()
    return prop_rig("HitEffect", [("ring", "ring", "root", 0, 60, ring, (100, 100), True),
                                  ("star", "star", "root", 0, 60, star, (80, 80), True)])


def hit_effect_motions():
    def hit(pose, t, view):
        # Played from 0.15 s on; the flash peaks just after that.
        k = seg(t, 0.2, 0.45)
        pose.add("star", sx=0.2 + 0.9 * k, sy=0.2 + 0.9 * k, r=40 * t)
        pose.colour("star", (255, 255, 255), 1 - seg(t, 0.45, 0.8))
        pose.add("ring", sx=0.3 + 1.0 * seg(t, 0.25, 0.8), sy=0.3 + 1.0 * seg(t, 0.25, 0.8))
        pose.colour("ring", (255, 240, 200), 1 - seg(t, 0.4, 0.85))
    return [Motion("Hit", 0.6, hit, 13)]


def dust_rig():
    parts = []
    for i, (x, y, r) in enumerate(((-40, 10, 28), (0, 20, 36), (42, 8, 26), (-10, 0, 30))):
        c = Canvas(int(2 * r + 6), int(2 * r + 6))
        m = r + 3
        c.ellipse([m - r, m - r, m + r, m + r], P["dirt_light"], alpha=200, radial=(m, m, r, shade(P["dirt_light"], 1.2)))
        parts.append(("puff%d" % i, "puff%d" % i, "root", x, y, c.final(), (m, m), True))
    return prop_rig("DustRock", parts)


def dust_motions():
    def dust(pose, t, view):
        for i in range(4):
            k = seg(t, 0.0, 0.7 + 0.08 * i)
            d = (-1, 0.2, 1, -0.4)[i]
            pose.add("puff%d" % i, x=40 * d * k, y=20 * k, sx=0.4 + 1.0 * k, sy=0.4 + 0.8 * k)
            pose.colour("puff%d" % i, (255, 255, 255), 1 - seg(t, 0.4, 1.0))
    return [Motion("Dust", 0.8, dust, 11)]


# ---------------------------------------------------------------------------------------------------------


PREVIEW_SIZE = {"Gentila": 420, "Basajaun": 400, "Akerbeltz": 560, "Altar": 420, "Tree": 400}


def characters():
    """name -> (rig builder, motions builder, preview animations)."""
    return {
        "Zodor": (lambda: humanoid("Zodor", ZODOR), hero_motions,
                  ["ZodorIddle_S", "ZodorRun_W", "ZodorRun_N", "ZodorHit_S", "ZodorHit_W", "ZodorHit2_NW",
                   "ZodorSpinLoop_S", "ZodorSuperHammerHit_SW", "ZodorRun_Water_SW", "Zodor_Hurt_W", "Zodor_Die_W"]),
        "Galtzagorri": (lambda: humanoid("Galtzagorri", GALTZAGORRI), galtzagorri_motions,
                        ["Galtz_Iddle_S", "Galtz_Run_E", "Galtz_Run_N", "Galtz_Attack_SE", "Galtz_Hurt_E",
                         "Galtz_Die_S"]),
        "Gentila": (lambda: humanoid("Gentila", GENTILA), gentila_motions, ["Jentila_Idle", "Jentila_Attack"]),
        "Basajaun": (basajaun_rig, basajaun_motions, ["Cutting Iddle", "Transition Iddle", "Talking Iddle"]),
        "Mari": (lambda: humanoid("Mari", MARI), mari_motions, ["Idle", "Talking"]),
        "Sorgina1": (lambda: humanoid("Sorgina1", witch_spec("Sorgina1")), witch_motions, ["Idle", "Attack", "Fury"]),
        "Sorgina2": (lambda: humanoid("Sorgina2", witch_spec("Sorgina2")), witch_motions, ["Idle", "Attack", "Fury"]),
        "Sorgina3": (lambda: humanoid("Sorgina3", witch_spec("Sorgina3")), witch_motions, ["Idle", "Attack", "Fury"]),
        "Akerbeltz": (lambda: humanoid("Akerbeltz", AKERBELTZ), akerbeltz_motions, ["Idle", "Attack", "Hurt"]),
        "Lamia": (lamia_rig, lamia_motions, ["Lamia_Burbujis", "Lamia_ComingOut_E", "Lamia_Attack_SE",
                                             "Lamia_GoingIn_S", "Lamia_Stunned_N", "Lamia_Die"]),
        "Companion": (companion_rig, companion_motions, ["Idle_S", "Idle_W", "Idle_NE"]),
        "Altar": (altar_rig, altar_motions, ["Activate", "Burning"]),
        "Stalactite": (stalactite_rig, stalactite_motions, ["Grow", "Crumble"]),
        "Fire": (fire_rig, fire_motions, ["Burn"]),
        "Tree": (tree_rig, tree_motions, ["Idle", "Hit"]),
        "Door": (door_rig, door_motions, ["Open"]),
        "HitEffect": (hit_effect_rig, hit_effect_motions, ["Hit"]),
        "DustRock": (dust_rig, dust_motions, ["Dust"]),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=ROOT, help="folder to write the skeleton folders into")
    parser.add_argument("--name", help="write one test folder of this name instead of the shipped ones")
    parser.add_argument("--animations", default="Idle", help="comma-separated names for --name")
    parser.add_argument("--only", help="comma-separated shipped folders to write")
    parser.add_argument("--preview", help="folder for contact sheets of frames")
    args = parser.parse_args()
    if args.name:
        names = [n for n in args.animations.split(",") if n]
        rig = humanoid(args.name, ZODOR)
        print(write_folder(args.out, rig, [Motion(n, 1.0, idle(), 5) for n in names])[0])
        return
    table = []
    only = set(args.only.split(",")) if args.only else None
    for name, (make_rig, make_motions, shown) in characters().items():
        if only and name not in only:
            continue
        rig = make_rig()
        motions = make_motions()
        folder, skeleton, _page = write_folder(args.out, rig, motions)
        print(folder)
        table.append((name, motions, skeleton))
        if args.preview:
            size = PREVIEW_SIZE.get(name, 260)
            print(preview(folder, name, args.preview, shown, size=(size, size)))


    if table and not only:
        write_table(table)


def write_table(table):
    """tools/skeleton_animations.md: per folder, every animation name with its length, directions folded."""
    lines = ["# Skeletons and their animations", "",
             "Written by tools/make_skeletons.py. Each folder is \"..//Resources//Spine//NAME/NAME.anim\". A base",
             "name followed by \"(8)\" exists with each of the suffixes _N _NE _E _SE _S _SW _W _NW; \"(8, water)\"",
             "also as base + \"_Water\" + suffix. The west-side suffixes are drawn and the east-side ones mirror them,",
             "so either art side works. The first animation of a folder is the one a new skeleton starts with.", ""]
    for name, motions, skeleton in table:
        durations = {}
        for anim, data in skeleton["animations"].items():
            end = 0.0
            for tl in list(data.get("bones", {}).values()) + list(data.get("slots", {}).values()):
                for keys in tl.values():
                    end = max(end, keys[-1]["time"])
            durations[anim] = end
        groups = {}
        order = []
        names = {m.name for m in motions}

        def every(prefix):
            return all(prefix + suffix in names for suffix in SUFFIXES)
        for m in motions:
            base, kind = m.name, "exact"
            for suffix in SUFFIXES:
                cut = m.name[:-len(suffix)]
                if m.name.endswith(suffix) and cut.endswith("_Water") and every(cut):
                    base, kind = cut[:-len("_Water")], "water"
                    break
                if m.name.endswith(suffix) and every(cut):
                    base, kind = cut, "dir"
                    break
            if base not in groups:
                groups[base] = set()
                order.append(base)
            groups[base].add(kind)
        lines += ["## " + name, "", "| animation | length (s) |", "|---|---|"]
        for base in order:
            kinds = groups[base]
            label = '"%s"' % base
            if "dir" in kinds:
                label += " (8, water)" if "water" in kinds else " (8)"
                if "exact" in kinds:
                    label += ', and "%s" itself' % base
                length = durations.get(base + "_S", durations.get(base, 0.0))
            else:
                length = durations.get(base, 0.0)
            lines.append("| %s | %.2f |" % (label, length))
        lines.append("")
    with open(TABLE, "w") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
