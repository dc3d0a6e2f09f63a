#!/usr/bin/env python3
"""Lays out the ground and the scenery of the world level "LevelWithSpaces": draws the ground textures
(Resources/Textures/Ground/) and writes the fragments tools/world/terrain.json (the "Background" space: the
grass under every cell and one overlay per cell with the roads, the lake, the cliffs and the plazas) and
tools/world/scenery.json ("MainArea": trees, rocks, houses, walls and the camera joints of the zones).
Then run tools/make_world.py to write the cells.

Needs Pillow (Debian: apt-get install python3-pil). With Debian's python3:

    python3 tools/make_terrain.py && python3 tools/make_world.py

The ground is drawn cell by cell at 768 pixels per cell (2500 units); every shape is given in world
units, so a road or the lake runs on across a cell's edge without a seam. An overlay lies inside its cell,
since a cell's drawables are only drawn while the cell is in view.
"""

import hashlib
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import P, rgba  # noqa: E402
from PIL import Image, ImageChops, ImageDraw, ImageFilter  # noqa: E402

TOOLS = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(TOOLS)
TEXTURES = os.path.join(REPO, "Resources", "Textures")
TILES = os.path.join(TOOLS, "art", "tiles")  # the ground tiles of make_textures.py
TEX = "..//Resources//Textures//"
CELL = 2500.0
PX = 768  # pixels per cell
UPP = CELL / PX  # world units per pixel
MARGIN = 48  # pixels drawn around a cell so that soft edges match across it

# The world's extent in cells (corner coordinates): the village in the east to the final battle in the west.
COLUMNS = range(-25000, 5000, 2500)
ROWS = range(-7500, 10000, 2500)
FINAL = (-25000, 2500, -20000, 10000)  # x0, y0, x1, y1 of the final battle's dark ground

# Depth: ground far behind whatever stands on it (a sprite's depth is its y plus its sorting y; the level's
# "mMaxHeight" of 20000 keeps every depth inside the clip range).
BASE_DEPTH = 15000.0

# Zones, in world units (y up).
LAKE = (-10000.0, -3600.0, 1750.0, 1150.0)  # centre x, y, radii
CLIFF = (-10000.0, 4050.0, 1900.0, 950.0)  # plateau centre and radii; its face looks south
ARENAS = [(-13000.0, 0.0), (-16000.0, 2500.0), (-16000.0, -2500.0)]
ARENA_RADIUS = 1050.0
TELEPORT = (-19000.0, 0.0)
VILLAGE = (150.0, 100.0, 900.0, 620.0)  # cobbled square
ROADS = [
    [(-300.0, 0.0), (-19300.0, 0.0)],  # the road west, from the village gate to the teleport
    [(-10000.0, 0.0), (-10000.0, -2300.0)],  # to the lake
    [(-10000.0, 0.0), (-10000.0, 3000.0)],  # to the foot of the cliffs
    [(-16000.0, -2500.0), (-16000.0, 2500.0)],  # between the side arenas
]
ROAD_HALF = 230.0
GATE_X = -2100.0  # the village wall, with the gate for the door at (-2000, 0)

WRITTEN = []


# ---------------------------------------------------------------------------------------------------------
# Materials: seamless tiles repeated from the world origin, so they line up across cells.


def material(name, size=40):
    """A 72-pixel ground tile at the size it repeats in a cell: cobbles and stones at a person's scale."""
    tile = Image.open(os.path.join(TILES, name)).convert("RGBA")
    return tile.resize((size, size), Image.LANCZOS)


def tiled(tile, cell_x, cell_y, size):
    """The tile repeated over a canvas whose top left is at world (cell_x, cell_y + CELL) minus the margin."""
    tw, th = tile.size
    img = Image.new("RGBA", (size, size))
    ox = int(round((cell_x / UPP - MARGIN))) % tw
    oy = int(round((-(cell_y + CELL) / UPP - MARGIN))) % th
    for x in range(-ox, size, tw):
        for y in range(-oy, size, th):
            img.paste(tile, (x, y))
    return img


class CellPainter:
    """Masks of one cell (with its margin) drawn from shapes in world units."""

    def __init__(self, cx, cy):
        self.cx, self.cy = cx, cy
        self.size = PX + 2 * MARGIN

    def px(self, x, y):
        return ((x - self.cx) / UPP + MARGIN, (self.cy + CELL - y) / UPP + MARGIN)

    def mask(self):
        return Image.new("L", (self.size, self.size), 0)

    def ellipse(self, m, x, y, rx, ry, fill=255):
        x0, y0 = self.px(x - rx, y + ry)
        x1, y1 = self.px(x + rx, y - ry)
        if x1 < 0 or y1 < 0 or x0 > self.size or y0 > self.size:
            return
        ImageDraw.Draw(m).ellipse([x0, y0, x1, y1], fill=fill)

    def poly(self, m, points, fill=255):
        ImageDraw.Draw(m).polygon([self.px(x, y) for x, y in points], fill=fill)

    def line(self, m, points, half, fill=255):
        d = ImageDraw.Draw(m)
        pts = [self.px(x, y) for x, y in points]
        d.line(pts, fill=fill, width=int(2 * half / UPP))
        for x, y in points:
            self.ellipse(m, x, y, half, half, fill)


def wobbly(cx, cy, rx, ry, seed, amount=0.08, n=72):
    """A closed outline around an ellipse, its radius wandering, in world units."""
    rng = random.Random(seed)
    phases = [rng.uniform(0, 2 * math.pi) for _ in range(4)]
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        f = 1 + amount * sum(math.sin((k + 2) * a + phases[k]) / (k + 1) for k in range(4))
        pts.append((cx + rx * f * math.cos(a), cy + ry * f * math.sin(a)))
    return pts


def soft(m, radius):
    return m.filter(ImageFilter.GaussianBlur(radius))


def paint(base, layer, m):
    """layer through the mask onto base."""
    piece = layer.copy()
    piece.putalpha(ImageChops.multiply(layer.getchannel("A"), m))
    base.alpha_composite(piece)


def flat(colour, size, alpha=255):
    return Image.new("RGBA", (size, size), rgba(colour, alpha))


def edge_speckles(seed, points, half, count_per_unit=0.01):
    """Pebbles and tufts along a road's sides, in world units: [(x, y, r)]."""
    rng = random.Random(seed)
    out = []
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        length = math.hypot(x1 - x0, y1 - y0)
        nx, ny = -(y1 - y0) / length, (x1 - x0) / length
        for _ in range(int(length * count_per_unit)):
            t = rng.random()
            side = rng.choice((-1, 1)) * (half + rng.uniform(-30, 25))
            out.append((x0 + (x1 - x0) * t + nx * side, y0 + (y1 - y0) * t + ny * side, rng.uniform(14, 34)))
    return out


ROAD_EDGES = [edge_speckles(30 + i, road, ROAD_HALF) for i, road in enumerate(ROADS)]


def plaza_wear(seed):
    """Moss patches near the rim [(x, y, r)] and cracks [[(x, y), ...]], positions in plaza radii."""
    rng = random.Random(seed)
    moss = []
    for _ in range(26):
        a, d = rng.uniform(0, 2 * math.pi), rng.uniform(0.7, 0.98)
        moss.append((d * math.cos(a), d * math.sin(a), rng.uniform(30, 90)))
    cracks = []
    for _ in range(7):
        a, d = rng.uniform(0, 2 * math.pi), rng.uniform(0.2, 0.8)
        x, y = d * math.cos(a), d * math.sin(a)
        points = [(x, y)]
        for _ in range(4):
            a += rng.uniform(-0.8, 0.8)
            x, y = x + 0.06 * math.cos(a), y + 0.06 * math.sin(a)
            points.append((x, y))
        cracks.append(points)
    return moss, cracks


PLAZA_MOSS, PLAZA_CRACKS = zip(*[plaza_wear(60 + i) for i in range(4)])


def overlay(cx, cy, mats):
    """The ground overlay of one cell: an RGBA image of the cell and its margin, or None when empty."""
    p = CellPainter(cx, cy)
    size = p.size
    img = Image.new("RGBA", (size, size))

    def tex(name):
        return tiled(mats[name], cx, cy, size)

    # Plazas of the arenas and the teleport: flagstones with a darker ring.
    plaza = p.mask()
    ring = p.mask()
    for i, (x, y) in enumerate(ARENAS):
        p.poly(ring, wobbly(x, y, ARENA_RADIUS + 90, ARENA_RADIUS + 90, 50 + i, 0.03))
        p.ellipse(plaza, x, y, ARENA_RADIUS, ARENA_RADIUS)
    p.ellipse(ring, TELEPORT[0], TELEPORT[1], 620, 620)
    p.ellipse(plaza, TELEPORT[0], TELEPORT[1], 540, 540)
    # Worn flagstones: an inlaid ring, moss in the joints near the rim, a few cracks.
    inlay = p.mask()
    moss = p.mask()
    cracks = p.mask()
    for i, (x, y) in enumerate(ARENAS + [TELEPORT]):
        r = ARENA_RADIUS if i < len(ARENAS) else 540.0
        p.ellipse(inlay, x, y, r * 0.64, r * 0.64)
        p.ellipse(inlay, x, y, r * 0.6, r * 0.6, 0)
        p.ellipse(inlay, x, y, r * 0.12, r * 0.12)
        for mx, my, mr in PLAZA_MOSS[i]:
            p.ellipse(moss, x + mx * r, y + my * r, mr, mr * 0.7)
        for points in PLAZA_CRACKS[i]:
            ImageDraw.Draw(cracks).line([p.px(x + a * r, y + b * r) for a, b in points], fill=255, width=3)

    # Roads: dirt with pebbles and tufts breaking their edges.
    road = p.mask()
    for points in ROADS:
        p.line(road, points, ROAD_HALF)
    for edges in ROAD_EDGES:
        for x, y, r in edges:
            p.ellipse(road, x, y, r, r * 0.8, 255 if r > 24 else 0)
    road = ImageChops.subtract(road, ring)

    # The lake: a sand shore, shallow water, deep water.
    lx, ly, lrx, lry = LAKE
    sand = p.mask()
    p.poly(sand, wobbly(lx, ly, lrx + 260, lry + 240, 7))
    shallow = p.mask()
    p.poly(shallow, wobbly(lx, ly, lrx, lry, 7))
    deep = p.mask()
    p.poly(deep, wobbly(lx - 80, ly - 60, lrx * 0.7, lry * 0.62, 8, 0.1))

    # The cliffs: a mossy plateau with a stone face along its southern edge.
    fx, fy, frx, fry = CLIFF
    top = p.mask()
    outline = wobbly(fx, fy, frx, fry, 11, 0.06)
    p.poly(top, outline)
    face = p.mask()
    # The face: the plateau's outline pushed down by its height, below the top.
    p.poly(face, [(x, y - 330) for x, y in outline])
    face = ImageChops.subtract(face, top)

    # The village square: cobbles.
    vx, vy, vrx, vry = VILLAGE
    cobbles = p.mask()
    p.poly(cobbles, wobbly(vx, vy, vrx, vry, 3, 0.05))
    p.line(cobbles, [(vx, 0.0), (GATE_X - 250.0, 0.0)], ROAD_HALF + 40)

    layers = [
        (soft(road, 5), tex("Path_Dirt.png")),
        (soft(sand, 6), tex("Sand.png")),
        (soft(shallow, 4), tex("Water_Shallow.png")),
        (soft(deep, 18), tex("Water_Deep.png")),
        (soft(ring, 3), flat(P["stone_dark"], size)),
        (soft(plaza, 2), tex("Stone_Floor.png")),
        (soft(inlay, 1.5), flat(P["stone_dark"], size, 200)),
        (ImageChops.multiply(soft(moss, 10), plaza), flat(P["moss"], size, 150)),
        (ImageChops.multiply(soft(cracks, 0.8), plaza), flat(P["slate"], size, 190)),
        (soft(cobbles, 3), tex("Path_Dirt.png")),
        (soft(cobbles, 3).point(lambda v: v * 3 // 4), tex("Path_Cobbles.png")),
        (soft(face, 2), tex("Cliff_Face.png")),
        (soft(top, 3), tex("Cliff_Top.png")),
    ]
    for m, layer in layers:
        if m.getbbox() is not None:
            paint(img, layer, m)
    # Foam where the water meets the sand, a shadow under the cliff face and on the face's foot.
    foam = ImageChops.subtract(soft(shallow, 3), soft(shallow, 1).point(lambda v: 255 if v > 250 else 0))
    if foam.getbbox() is not None:
        paint(img, flat(P["foam"], size), foam.point(lambda v: min(255, v * 2)))
    # The face darkens towards its foot; the plateau's edge catches the light.
    lower = ImageChops.subtract(face, soft(top, 40).point(lambda v: min(255, v * 3)))
    if lower.getbbox() is not None:
        paint(img, flat(P["ink"], size, 90), soft(lower, 10))
    edge = ImageChops.subtract(top, top.filter(ImageFilter.MinFilter(9)))
    if edge.getbbox() is not None:
        paint(img, flat(P["stone_light"], size, 170), soft(edge, 1.5))
    foot = ImageChops.subtract(soft(face.point(lambda v: 255 if v else 0), 22), top)
    foot = ImageChops.subtract(foot, face)
    if foot.getbbox() is not None:
        paint(img, flat(P["ink"], size, 110), foot)
    img = img.crop((MARGIN, MARGIN, MARGIN + PX, MARGIN + PX))
    return img if img.getbbox() is not None else None


# ---------------------------------------------------------------------------------------------------------
# Objects as a cell file holds them.


def vec(x, y):
    return {"x": float(x), "y": float(y)}


def colour(r=1.0, g=1.0, b=1.0, a=1.0):
    return {"a": a, "b": b, "g": g, "r": r}


def sprite_component(texture, tint=None, flip=False, outline=False):
    return {"FlipX": flip, "FlipY": False, "_type": "Sprite", "mBlendinFactor": 0.0, "mBlendingTexture": "",
            "mModColor": tint or colour(), "mTextureName": TEX + texture, "mbBlendTextures": False,
            "mbEmitOutline": outline, "mbPartiallyVisible": False, "mbVisible": True}


# Props tall enough to hide the hero: his outline shows through them.
OCCLUDERS = ("Tree_Pine.png", "Tree_Oak.png", "House.png")


def collider(w, h, dx=0.0, dy=0.0):
    return {"_type": "BoxCollider", "ghost": False, "mCollSize": vec(w, h), "mCollisionShape": 1,
            "mOffset": vec(dx, dy)}


def game_object(name, space, x, y, w, h, components, sort_y=0.0):
    return {"Components": components, "Tag": 4, "mPosition": vec(x, y), "mRotation": 0.0, "mScale": vec(w, h),
            "mSceneSpace": space, "mSortingPos": vec(0.0, sort_y), "name": name}


def joint(name, x, y, x0, y0, x1, y1, scalar, range_=400.0):
    return game_object(name, "MainArea", x, y, 1.0, 1.0, [{
        "_type": "CameraJoint", "cinematic": False, "end_joint": vec(x1, y1), "init_joint": vec(x0, y0),
        "move_speed": 0.05, "multiple_joints": True, "range": float(range_), "scalar": float(scalar), "scale_speed": 0.02}])


def out(relative, img, what):
    path = os.path.join(TEXTURES, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)
    WRITTEN.append((relative, img.size, what))


# ---------------------------------------------------------------------------------------------------------
# Ground


def speckled(size, base, groups, seed, ss=2):
    """A seamless ground: base colour, then per group (colour, alpha, count, (r0, r1), kind) soft blobs or
    blades, all of a group in one mask, each drawn again across the edges it crosses."""
    rng = random.Random(seed)
    big = size * ss
    img = Image.new("RGBA", (big, big), rgba(base))
    for col, alpha, count, (r0, r1), kind in groups:
        m = Image.new("L", (big, big), 0)
        d = ImageDraw.Draw(m)
        for _ in range(count):
            x, y, r = rng.uniform(0, big), rng.uniform(0, big), rng.uniform(r0, r1) * ss
            lean = rng.uniform(-0.5, 0.5) * r
            sq = rng.uniform(0.5, 1.0)
            for dx in (-big, 0, big):
                for dy in (-big, 0, big):
                    px, py = x + dx, y + dy
                    if -2 * r <= px <= big + 2 * r and -2 * r <= py <= big + 2 * r:
                        if kind == "blade":
                            d.line([(px, py), (px + lean, py - r)], fill=alpha, width=max(1, int(1.2 * ss)))
                        else:
                            d.ellipse([px - r, py - r * sq, px + r, py + r * sq], fill=alpha)
        if kind != "blade":
            m = m.filter(ImageFilter.GaussianBlur(ss * 1.5))
        layer = Image.new("RGBA", (big, big), rgba(col))
        layer.putalpha(m)
        img.alpha_composite(layer)
    return img.resize((size, size), Image.LANCZOS)


def ground_textures():
    """The shared base textures: grass and the dark flagstones of the final battle (seamless)."""
    img = speckled(PX, P["grass"], [
        (P["grass_dark"], 70, 700, (8, 22), "blob"), (P["grass_light"], 60, 600, (6, 16), "blob"),
        (P["moss"], 50, 200, (14, 30), "blob"), (P["leaf_dark"], 40, 80, (20, 40), "blob"),
        (P["grass_light"], 230, 3600, (3, 7), "blade"), (P["grass_dark"], 230, 2400, (3, 7), "blade"),
        ((250, 240, 120), 255, 40, (1.6, 2.4), "blob"), ((250, 250, 250), 255, 30, (1.6, 2.4), "blob"),
    ], 101)
    out("Ground/Grass_Field.png", img.convert("RGB"), "grass under a whole cell; repeats without a seam")

    dark = material("Stone_Floor_Dark.png", 72)
    # The cell is no multiple of the tile: 14 x 14 tiles are scaled to it, which keeps the edges seamless.
    # Each tile turned and shaded its own way, so the ember crack of the tile does not repeat in rows.
    rng = random.Random(103)
    turns = [None, Image.ROTATE_180, Image.FLIP_LEFT_RIGHT, Image.FLIP_TOP_BOTTOM]
    big = Image.new("RGBA", (14 * 72, 14 * 72))
    for x in range(14):
        for y in range(14):
            tile = dark if (turn := rng.choice(turns)) is None else dark.transpose(turn)
            factor = rng.uniform(0.9, 1.1)
            tile = tile.point(lambda v, f=factor: min(255, int(v * f)))
            big.paste(tile, (x * 72, y * 72))
    out("Ground/Stone_Dark_Field.png", big.resize((PX, PX), Image.LANCZOS).convert("RGB"),
        "dark flagstones under the final battle's cells")
    return img


def in_final(cx, cy):
    x0, y0, x1, y1 = FINAL
    return x0 <= cx < x1 and y0 <= cy < y1


def terrain():
    grass = ground_textures()
    mats = {n: material(n) for n in ("Path_Dirt.png", "Sand.png", "Water_Shallow.png", "Water_Deep.png",
                                     "Stone_Floor.png", "Cliff_Face.png", "Cliff_Top.png")}
    mats["Path_Cobbles.png"] = material("Path_Cobbles.png", 27)
    objects = []
    for cy in ROWS:
        for cx in COLUMNS:
            mx, my = cx + CELL / 2, cy + CELL / 2
            img = None if in_final(cx, cy) else overlay(cx, cy, mats)
            # A few soft pixels of a shape in the next cell need no picture of their own.
            if img is not None and img.getchannel("A").point(lambda v: 255 if v > 24 else 0).getbbox() is None:
                img = None
            if img is None:
                base = "Ground/Stone_Dark_Field.png" if in_final(cx, cy) else "Ground/Grass_Field.png"
                objects.append(game_object("Ground_%d_%d" % (cx, cy), "Background", mx, my, CELL, CELL,
                                           [sprite_component(base)], BASE_DEPTH - my))
                continue
            # A cell with roads, water or stone has a ground of its own, drawn on the same grass: one opaque
            # quad, so that every pixel of the ground is filled once.
            piece = grass.copy()
            piece.alpha_composite(img)
            name = "Ground/Cell_%d_%d.png" % (cx, cy)
            out(name, piece.convert("RGB"), "ground of the cell at (%d, %d): roads, water, stone" % (cx, cy))
            objects.append(game_object("Ground_%d_%d" % (cx, cy), "Background", mx, my, CELL, CELL,
                                       [sprite_component(name)], BASE_DEPTH - my))
    return objects


# ---------------------------------------------------------------------------------------------------------
# Scenery of "MainArea"

# Drawn sizes in world units (2 units per texture pixel).
PROPS = {
    "Tree_Oak.png": (288, 432, collider(70, 50, 0, -190)),
    "Tree_Pine.png": (288, 432, collider(60, 46, 0, -192)),
    "Rock_Big.png": (288, 288, collider(220, 120, 0, -40)),
    "Rock_Small.png": (144, 144, None),
    "Bush.png": (144, 144, None),
    "Mushrooms.png": (144, 144, None),
    "Tree_Stump.png": (288, 144, collider(120, 50, 0, -20)),
    "House.png": (576, 576, collider(500, 300, 0, -120)),
    "Wall_Stone.png": (288, 288, collider(220, 300, 0, -20)),
    "Fence.png": (288, 144, collider(288, 40, 0, -30)),
}


class Scenery:
    def __init__(self):
        self.objects = []
        self.count = {}
        self.taken = []  # (x, y, r): places kept clear

    def keep_clear(self, x, y, r):
        self.taken.append((x, y, r))

    def clear(self, x, y, r=0.0):
        return all(math.hypot(x - tx, y - ty) > tr + r for tx, ty, tr in self.taken)

    def put(self, texture, x, y, flip=False, solid=True, tint=None):
        w, h, box = PROPS[texture]
        stem = texture[:-4]
        self.count[stem] = self.count.get(stem, 0) + 1
        components = [sprite_component("72 pixel/" + texture, tint, flip, texture in OCCLUDERS)]
        if solid and box is not None:
            components.append(dict(box))
        # Sorted by the foot of the prop, where it meets the ground.
        self.objects.append(game_object("%s%d" % (stem, self.count[stem]), "MainArea", round(x, 1), round(y, 1),
                                        w, h, components, -h / 2 + 20))

    def scatter(self, rng, textures, x0, y0, x1, y1, count, spacing, **kw):
        placed = 0
        for _ in range(count * 30):
            if placed == count:
                break
            x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
            if not self.clear(x, y, spacing / 2):
                continue
            self.put(rng.choice(textures), x, y, flip=rng.random() < 0.5, **kw)
            self.keep_clear(x, y, spacing / 2)
            placed += 1


def on_road(x, y, margin):
    for points in ROADS:
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            dx, dy = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
            if math.hypot(x - (x0 + dx * t), y - (y0 + dy * t)) < ROAD_HALF + margin:
                return True
    return False


def bounds():
    """Invisible walls round the world and round the final battle (reached only by the teleport), cut at the
    cells' edges: a collider is only tested while its cell is near the camera."""
    walls = []

    def wall(x0, y0, x1, y1):
        cuts_x = sorted({x0, x1} | {c for c in range(-25000, 7500, 2500) if x0 < c < x1})
        cuts_y = sorted({y0, y1} | {c for c in range(-10000, 12500, 2500) if y0 < c < y1})
        for a, b in zip(cuts_x, cuts_x[1:]):
            for c, d in zip(cuts_y, cuts_y[1:]):
                walls.append(game_object("Bounds%d" % (len(walls) + 1), "MainArea", (a + b) / 2, (c + d) / 2,
                                         1.0, 1.0, [collider(b - a, d - c)]))

    t = 100
    # The main world: east of the final battle, from the village to the teleport.
    wall(-20000, 5800, 3300, 5800 + t)
    wall(-20000, -5900 - t, 3300, -5900)
    wall(3200, -5900, 3200 + t, 5800)
    wall(-20000 - t, -5900, -20000, 5800)
    # The village wall runs on to the world's edge in the woods: the gate is the only way west.
    wall(GATE_X - 50, 2500, GATE_X + 50, 5800)
    wall(GATE_X - 50, -5900, GATE_X + 50, -2500)
    # The final battle: its own closed ground.
    wall(-24900, 2600 - t, -20100, 2600)
    wall(-24900, 9900, -20100, 9900 + t)
    wall(-25000, 2600, -24900, 9900)
    wall(-20100, 2600, -20000, 9900)
    return walls


def scenery():
    s = Scenery()
    rng = random.Random(2026)
    # Room for what the other fragments place: characters, the door, the checkpoints, the arenas' fights.
    for x, y, r in [(0, 0, 700), (600, 200, 300), (1500, 800, 350), (650, 150, 250), (-2000, 0, 350),
                    (-7500, 0, 400), (TELEPORT[0], TELEPORT[1], 800)]:
        s.keep_clear(x, y, r)
    s.keep_clear(VILLAGE[0], VILLAGE[1], VILLAGE[2] + 400)
    for x, y in ARENAS:
        s.keep_clear(x, y, ARENA_RADIUS + 150)
    s.keep_clear(LAKE[0], LAKE[1], max(LAKE[2], LAKE[3]) + 350)
    s.keep_clear(CLIFF[0], CLIFF[1] - 200, CLIFF[2] + 100)

    # The village: houses round the square, fences, and the wall with the gate to the west.
    for x, y, flip in ((-950, 1050, False), (450, 1350, True), (1750, -650, False), (-800, -1050, True)):
        s.put("House.png", x, y, flip)
        s.keep_clear(x, y, 380)
    for x in range(-300, 1300, 288):
        s.put("Fence.png", x, -1350)
    for k in range(8):
        for side in (-1, 1):
            s.put("Wall_Stone.png", GATE_X, side * (350 + 288 * k))
    s.keep_clear(GATE_X, 0, 400)
    for x, y in ((1350, 250), (-500, 600), (1100, -300), (-1500, 500), (300, -800)):
        s.put(rng.choice(["Bush.png", "Mushrooms.png", "Rock_Small.png"]), x, y, solid=False)
    s.scatter(rng, ["Tree_Oak.png"], -1900, 1500, 2600, 2400, 14, 320)
    s.scatter(rng, ["Tree_Oak.png", "Tree_Pine.png"], -1900, -2400, 2600, -1500, 14, 320)
    s.scatter(rng, ["Tree_Oak.png"], 2100, -1500, 2800, 1500, 7, 320)

    # The forest road: woods close in on both sides.
    for y0, y1 in ((480, 2300), (-2300, -520)):
        s.scatter(rng, ["Tree_Pine.png", "Tree_Pine.png", "Tree_Oak.png"], -8700, y0, -2300, y1, 110, 250)
    s.scatter(rng, ["Bush.png", "Mushrooms.png", "Rock_Small.png", "Tree_Stump.png"], -8600, -1000, -2400, 1000,
              26, 300, solid=False)

    # Around the lake and the cliffs, between the arenas and towards the teleport: trees in loose groups.
    for x0, y0, x1, y1, n in ((-12500, -5600, -7300, -1000, 40), (-12500, 1000, -7300, 6000, 40),
                              (-17800, -5000, -11500, 5000, 70), (-20800, -2200, -17000, 2200, 30)):
        s.scatter(rng, ["Tree_Pine.png", "Tree_Oak.png", "Rock_Big.png", "Bush.png"], x0, y0, x1, y1, n, 300)
    # Open woods fill the rest, up to the world's edge, thickest along it.
    s.scatter(rng, ["Tree_Pine.png", "Tree_Oak.png", "Bush.png", "Rock_Small.png"], -20000, -5900, 3300, 5800,
              260, 420)
    for x0, y0, x1, y1 in ((-20000, 5200, 3300, 5900), (-20000, -5900, 3300, -5300), (2700, -5900, 3300, 5800),
                           (-20000, -5900, -19400, 5800)):
        s.scatter(rng, ["Tree_Pine.png", "Tree_Pine.png", "Tree_Oak.png"], x0, y0, x1, y1,
                  int((x1 - x0) * (y1 - y0) / 90000), 240)
    # Nothing stands on a road: tested at the prop's foot.
    s.objects = [o for o in s.objects
                 if not on_road(o["mPosition"]["x"], o["mPosition"]["y"] + o["mSortingPos"]["y"], 80)]

    # Rocks along the cliff's foot and on its top, where the rocks thrown down come from.
    for i in range(9):
        a = math.pi * (1.15 + 0.7 * i / 8)
        x = CLIFF[0] + (CLIFF[2] + 80) * math.cos(a)
        y = CLIFF[1] - 330 + (CLIFF[3] + 60) * math.sin(a)
        if not on_road(x, y, 150):
            s.put("Rock_Big.png" if i % 2 else "Rock_Small.png", x, y)

    s.objects += bounds()

    joints = [
        joint("LakeJoint", LAKE[0], LAKE[1] + 600, LAKE[0] - 900, LAKE[1] - 500, LAKE[0] + 900, LAKE[1] + 900, 1.2),
        joint("CliffsJoint", CLIFF[0], CLIFF[1] - 1300, CLIFF[0] - 1200, CLIFF[1] - 1400, CLIFF[0] + 1200,
              CLIFF[1] - 900, 1.2),
    ]
    for i, (x, y) in enumerate(ARENAS):
        joints.append(joint("ArenaJoint%d" % (i + 1), x, y, x - 250, y - 250, x + 250, y + 250, 1.15, 600))
    joints.append(joint("TeleportJoint", TELEPORT[0], TELEPORT[1], TELEPORT[0] - 200, TELEPORT[1] - 150,
                        TELEPORT[0] + 200, TELEPORT[1] + 150, 1.0))
    # Grouped by texture, so that the sprites of a cell go to the batch in few runs.
    s.objects.sort(key=lambda o: o["Components"][0].get("mTextureName", "") if o["Components"] else "")
    return joints + s.objects


def write_fragment(name, content):
    path = os.path.join(TOOLS, "world", name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(content, indent=4, sort_keys=True) + "\n")


def main():
    write_fragment("terrain.json", {"Background": terrain()})
    write_fragment("scenery.json", {"MainArea": scenery()})
    lines = ["# Ground textures", "", "Written by tools/make_terrain.py; paths relative to Resources/Textures/.", "",
             "| path | size | what |", "|---|---|---|"]
    lines += ["| %s | %d x %d | %s |" % (rel, size[0], size[1], what) for rel, size, what in sorted(WRITTEN)]
    with open(os.path.join(TOOLS, "terrain.md"), "w") as f:
        f.write("\n".join(lines) + "\n")
    print("%d ground textures" % len(WRITTEN))


if __name__ == "__main__":
    main()
