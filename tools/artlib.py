"""Drawing helpers shared by the texture and skeleton generators: the palette, anti-aliased shapes with
gradients and outlines, text, and a shelf packer for atlases.

Needs Pillow (Debian: apt-get install python3-pil). Every drawing is made at SS times its size and scaled
down, which gives smooth edges without a vector library.
"""

import math
import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 4  # supersampling factor
ZOOM = 1.0  # drawings come out this many times their size (for portraits of the skeletons' heads)

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, ".."))

# One palette for the whole game: greens and browns for the land, blue water, grey stone, warm firelight.
P = {
    "grass": (88, 140, 62), "grass_light": (124, 176, 78), "grass_dark": (58, 102, 48),
    "moss": (96, 122, 54), "leaf": (62, 128, 58), "leaf_light": (110, 170, 80), "leaf_dark": (36, 84, 44),
    "dirt": (150, 116, 74), "dirt_light": (184, 150, 100), "dirt_dark": (108, 80, 52),
    "wood": (140, 94, 52), "wood_light": (182, 132, 78), "wood_dark": (92, 60, 34), "bark": (98, 72, 50),
    "hay": (222, 190, 96), "hay_dark": (176, 140, 60),
    "water": (52, 110, 170), "water_light": (98, 160, 212), "water_dark": (30, 70, 124), "foam": (200, 230, 246),
    "stone": (128, 130, 136), "stone_light": (168, 170, 176), "stone_dark": (86, 88, 96), "slate": (70, 74, 86),
    "fire": (255, 150, 40), "fire_light": (255, 218, 120), "fire_dark": (214, 72, 24), "ember": (170, 40, 20),
    "skin": (236, 188, 148), "skin_dark": (196, 142, 104), "hair": (84, 52, 30),
    "iron": (120, 126, 138), "iron_light": (186, 192, 204), "iron_dark": (64, 68, 80),
    "cloth_teal": (46, 120, 128), "cloth_red": (190, 40, 36), "leather": (122, 78, 44),
    "imp_red": (212, 48, 40), "imp_dark": (132, 24, 24),
    "gold": (232, 186, 70), "gold_dark": (164, 118, 30),
    "magic_purple": (170, 80, 220), "magic_green": (110, 210, 90), "magic_blue": (90, 150, 255),
    "ink": (32, 24, 20), "white": (250, 248, 240), "night": (24, 22, 34),
    "ui_dark": (36, 28, 24), "ui_panel": (70, 50, 34), "ui_light": (236, 214, 160), "ui_gold": (226, 178, 72),
}


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def shade(c, f):
    """f < 1 darkens, f > 1 lightens towards white."""
    if f <= 1.0:
        return tuple(int(v * f) for v in c[:3])
    return mix(c[:3], (255, 255, 255), min(1.0, f - 1.0))


def rgba(c, a=255):
    return tuple(c[:3]) + (a,)


def font(size, bold=True, serif=False):
    name = ("DejaVuSerif" if serif else "DejaVuSans") + ("-Bold" if bold else "") + ".ttf"
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


class Canvas:
    """A supersampled RGBA drawing surface of w x h final pixels; coordinates are final pixels, y down."""

    def __init__(self, w, h, background=(0, 0, 0, 0), ss=SS, zoom=None):
        self.w, self.h = w, h
        self.z = zoom or ZOOM
        # Zoomed drawings supersample a little less, which keeps big portraits quick.
        self.ss = int(round(ss * self.z if self.z == 1 else 2 * self.z))
        self.img = Image.new("RGBA", (int(w * self.ss), int(h * self.ss)), background)

    def _s(self, v):
        return [c * self.ss for c in v]

    def mask(self):
        return Image.new("L", self.img.size, 0)

    def shape_mask(self, kind, geom, **kw):
        m = self.mask()
        d = ImageDraw.Draw(m)
        g = self._s(geom) if kind != "polygon" else [(x * self.ss, y * self.ss) for x, y in geom]
        kw = dict(kw)
        if kind == "ellipse":
            d.ellipse(g, fill=255)
        elif kind == "rect":
            d.rectangle(g, fill=255)
        elif kind == "rrect":
            d.rounded_rectangle(g, radius=kw.get("radius", 4) * self.ss, fill=255)
        elif kind == "polygon":
            d.polygon(g, fill=255)
        elif kind == "line":
            d.line(g, fill=255, width=int(kw.get("width", 2) * self.ss), joint="curve")
            r = kw.get("width", 2) * self.ss / 2
            if kw.get("round", True):
                for x, y in ((g[0], g[1]), (g[-2], g[-1])):
                    d.ellipse([x - r, y - r, x + r, y + r], fill=255)
        elif kind == "pieslice":
            d.pieslice(g, kw["start"], kw["end"], fill=255)
        return m

    def fill_mask(self, m, colour, top=None, bottom=None, alpha=255, radial=None):
        """Paints colour through the mask; top/bottom give a vertical gradient, radial=(cx, cy, r, inner)."""
        if top is None and bottom is None and radial is None:
            layer = Image.new("RGBA", self.img.size, rgba(colour, alpha))
        else:
            layer = gradient_image(self.img.size, colour, top, bottom, radial, alpha, m.getbbox(), self.ss)
        if alpha < 255:
            m = m.point(lambda v: v * alpha // 255)
        self.img.alpha_composite(_masked(layer, m))

    def draw(self, kind, geom, colour, outline=None, width=2, top=None, bottom=None, alpha=255, radial=None,
             **kw):
        if outline is not None and alpha == 0 and kind in ("ellipse", "rrect", "rect"):
            # A transparent fill with an outline is a ring of the outline's colour.
            m = self.mask()
            d = ImageDraw.Draw(m)
            g = self._s(geom)
            w = max(1, int(round(width * self.ss)))
            if kind == "ellipse":
                d.ellipse(g, outline=255, width=w)
            elif kind == "rect":
                d.rectangle(g, outline=255, width=w)
            else:
                d.rounded_rectangle(g, radius=kw.get("radius", 4) * self.ss, outline=255, width=w)
            self.fill_mask(m, outline)
            return m
        m = self.shape_mask(kind, geom, width=kw.get("line_width", width), **kw)
        if outline is not None:
            grown = _dilate(m, width * self.ss)
            self.fill_mask(grown, outline, alpha=alpha)
        self.fill_mask(m, colour, top, bottom, alpha, radial)
        return m

    def ellipse(self, box, colour, **kw):
        return self.draw("ellipse", box, colour, **kw)

    def rect(self, box, colour, **kw):
        return self.draw("rect", box, colour, **kw)

    def rrect(self, box, colour, radius=4, **kw):
        return self.draw("rrect", box, colour, radius=radius, **kw)

    def poly(self, points, colour, **kw):
        return self.draw("polygon", points, colour, **kw)

    def line(self, points, colour, width=2, **kw):
        flat = [c for p in points for c in p]
        return self.draw("line", flat, colour, line_width=width, **kw)

    def text(self, xy, text, size, colour, anchor="mm", bold=True, serif=False, stroke=0, stroke_colour=None):
        d = ImageDraw.Draw(self.img)
        d.text((xy[0] * self.ss, xy[1] * self.ss), text, font=font(int(size * self.ss), bold, serif), fill=rgba(colour),
               anchor=anchor, stroke_width=int(stroke * self.ss), stroke_fill=rgba(stroke_colour or P["ink"]))

    def outline_all(self, colour=P["ink"], width=2.0):
        """A dark outline around everything drawn so far."""
        a = self.img.getchannel("A")
        grown = _dilate(a, width * self.ss)
        base = Image.new("RGBA", self.img.size, rgba(colour, 0))
        base.putalpha(grown)
        base.alpha_composite(self.img)
        self.img = base

    def noise(self, colour, amount, seed, size=1.0, within=None, alpha=60):
        """Speckles of colour over what is drawn (or inside the mask within)."""
        rng = random.Random(seed)
        m = self.mask()
        d = ImageDraw.Draw(m)
        for _ in range(amount):
            x, y = rng.uniform(0, self.w), rng.uniform(0, self.h)
            r = rng.uniform(0.4, 1.0) * size
            d.ellipse([(x - r) * self.ss, (y - r) * self.ss, (x + r) * self.ss, (y + r) * self.ss], fill=alpha)
        clip = within if within is not None else self.img.getchannel("A")
        m = ImageChops.multiply(m, clip)
        layer = Image.new("RGBA", self.img.size, rgba(colour))
        self.img.alpha_composite(_masked(layer, m))

    def paste(self, other, xy=(0, 0)):
        self.img.alpha_composite(other.img, (int(xy[0] * self.ss), int(xy[1] * self.ss)))

    def final(self):
        return self.img.resize((int(self.w * self.z), int(self.h * self.z)), Image.LANCZOS)


def _dilate(m, px):
    """Grows a mask by about px pixels with soft edges (a blur and a steep threshold: fast at any size)."""
    lut = [255 if v > 10 else v * 25 for v in range(256)]
    return m.filter(ImageFilter.GaussianBlur(px * 0.55)).point(lut)


def _odd(n):
    n = max(1, int(round(n)))
    return n if n % 2 == 1 else n + 1


def _masked(layer, m):
    out = layer.copy()
    a = ImageChops.multiply(layer.getchannel("A"), m)
    out.putalpha(a)
    return out


def gradient_image(size, colour, top, bottom, radial, alpha, bbox, ss=SS):
    w, h = size
    if radial is not None:
        cx, cy, r, inner = radial
        grad = Image.radial_gradient("L").resize((int(2 * r * ss), int(2 * r * ss)))
        base = Image.new("L", size, 255)
        base.paste(grad, (int(cx * ss - r * ss), int(cy * ss - r * ss)))
        inner_img = Image.new("RGBA", size, rgba(inner, alpha))
        outer_img = Image.new("RGBA", size, rgba(colour, alpha))
        return Image.composite(outer_img, inner_img, base)
    y0, y1 = (bbox[1], bbox[3]) if bbox else (0, h)
    t = top if top is not None else colour
    b = bottom if bottom is not None else colour
    column = Image.new("RGBA", (1, h))
    for y in range(h):
        f = min(1.0, max(0.0, (y - y0) / max(1, y1 - y0)))
        column.putpixel((0, y), rgba(mix(t, b, f), alpha))
    return column.resize((w, h))


def save(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)


def pack(images, page_width=1024, pad=2):
    """Shelf packing of {name: image}: returns the page size and {name: (x, y)}; tallest first."""
    order = sorted(images, key=lambda n: (-images[n].size[1], n))
    x = y = pad
    shelf = 0
    where = {}
    for name in order:
        w, h = images[name].size
        if x + w + pad > page_width:
            x = pad
            y += shelf + pad
            shelf = 0
        where[name] = (x, y)
        x += w + pad
        shelf = max(shelf, h)
    height = 1
    while height < y + shelf + pad:
        height *= 2
    return (page_width, height), where


def contact_sheet(entries, path, cell=160, columns=8, label_size=11, background=(60, 64, 60)):
    """entries: list of (label, PIL image); each fitted into a cell with its label underneath."""
    rows = (len(entries) + columns - 1) // columns
    sheet = Image.new("RGBA", (columns * cell, rows * (cell + 16)), rgba(background))
    d = ImageDraw.Draw(sheet)
    f = font(label_size, bold=False)
    for i, (label, img) in enumerate(entries):
        cx, cy = (i % columns) * cell, (i // columns) * (cell + 16)
        # A checker behind shows transparency.
        for yy in range(0, cell, 16):
            for xx in range(0, cell, 16):
                if (xx + yy) // 16 % 2 == 0:
                    d.rectangle([cx + xx, cy + yy, cx + xx + 15, cy + yy + 15], fill=(72, 76, 72, 255))
        im = img.copy()
        im.thumbnail((cell - 4, cell - 4), Image.LANCZOS)
        sheet.alpha_composite(im, (cx + (cell - im.size[0]) // 2, cy + (cell - im.size[1]) // 2))
        d.text((cx + cell // 2, cy + cell + 7), label[-26:], font=f, fill=(240, 240, 230, 255), anchor="mm")
    sheet.save(path)
