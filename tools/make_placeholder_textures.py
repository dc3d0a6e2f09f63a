#!/usr/bin/env python3
"""Writes the placeholder textures under Resources/Textures/.

Plain shapes in the size and channel layout the game expects, so every name the levels and components use
exists. The output is committed; run this again only to change the placeholders:

    python3 tools/make_placeholder_textures.py
"""

import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources", "Textures")

# PNG colour types by channel count.
COLOUR_TYPE = {1: 0, 2: 4, 3: 2, 4: 6}


def write_png(relative, width, height, channels, pixel):
    """pixel(x, y) returns a tuple of `channels` bytes; y = 0 is the top row."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(max(0, min(255, int(v))) for v in pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, COLOUR_TYPE[channels], 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    data += chunk(b"IEND", b"")
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def disc(width, height, x, y):
    """0 at the centre to 1 at the edge of the ellipse that fills the image."""
    dx = (x + 0.5 - width / 2) / (width / 2)
    dy = (y + 0.5 - height / 2) / (height / 2)
    return math.sqrt(dx * dx + dy * dy)


def framed(width, height, fill, border, x, y, thickness=2):
    edge = x < thickness or y < thickness or x >= width - thickness or y >= height - thickness
    return border if edge else fill


def logo(x, y):
    w, h = 256, 128
    base = framed(w, h, (30, 24, 40), (200, 160, 60), x, y, 4)
    # An H in the middle.
    in_h = (96 <= x < 112 or 144 <= x < 160) and 32 <= y < 96 or 112 <= x < 144 and 56 <= y < 72
    return (200, 160, 60) if in_h else base


def particle(x, y):
    d = disc(32, 32, x, y)
    return (255, 255, 255, 255 * max(0.0, 1.0 - d) ** 1.5)


def shadow(x, y):
    d = disc(64, 32, x, y)
    return (0, 200 * max(0.0, 1.0 - d))


def face(colour):
    def pixel(x, y):
        d = disc(64, 64, x, y)
        if d > 1.0:
            return (0, 0, 0, 0)
        eye = (abs(x - 22) < 4 or abs(x - 42) < 4) and abs(y - 24) < 4
        mouth = 20 <= x < 44 and 42 <= y < 46
        if eye or mouth:
            return (20, 20, 20, 255)
        return colour + (255,)

    return pixel


def button(fill, border):
    return lambda x, y: framed(128, 32, fill, border, x, y) + (255,)


def cursor(fill):
    def pixel(x, y):
        # A triangle pointing right.
        inside = x >= 4 and abs(y - 16) <= (28 - x) * 0.5
        return fill + (255,) if inside else (0, 0, 0, 0)

    return pixel


def fern(double):
    def pixel(x, y):
        stems = [32] if not double else [22, 42]
        for stem in stems:
            if abs(x - stem) < 2 and y > 8:
                return (40, 110, 40, 255)
            reach = (y - 8) * 0.35
            if y > 8 and y % 6 < 3 and abs(x - stem) < reach:
                return (60, 160, 60, 255)
        return (0, 0, 0, 0)

    return pixel


def broken(fill):
    def pixel(x, y):
        crack = abs(x - y) < 2 or abs(x + y - 71) < 2
        if crack:
            return (0, 0, 0, 0)
        return framed(72, 72, fill, tuple(v // 2 for v in fill), x, y, 3) + (255,)

    return pixel


# A 5 x 7 pixel font for the placeholder pages, so their text reads without any font library.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    " ": ["00000"] * 7,
    ":": ["00000", "00100", "00100", "00000", "00100", "00100", "00000"],
    "/": ["00001", "00001", "00010", "00100", "01000", "10000", "10000"],
    "(": ["00010", "00100", "01000", "01000", "01000", "00100", "00010"],
    ")": ["01000", "00100", "00010", "00010", "00010", "00100", "01000"],
    ",": ["00000", "00000", "00000", "00000", "00110", "00100", "01000"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    "?": ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
}

GOLD = (230, 180, 70)
CREAM = (245, 230, 200)
PANEL = (44, 34, 30)


class Canvas:
    """An RGBA picture drawn by rectangles, discs and text, written at once."""

    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.data = bytearray(bytes(colour) * (width * height))

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = 4 * (y * self.width + x)
            self.data[i:i + 4] = bytes(colour)

    def rect(self, x0, y0, x1, y1, colour):
        row = bytes(colour) * max(0, min(x1, self.width) - max(x0, 0))
        for y in range(max(y0, 0), min(y1, self.height)):
            i = 4 * (y * self.width + max(x0, 0))
            self.data[i:i + len(row)] = row

    def frame(self, x0, y0, x1, y1, thickness, colour):
        self.rect(x0, y0, x1, y0 + thickness, colour)
        self.rect(x0, y1 - thickness, x1, y1, colour)
        self.rect(x0, y0, x0 + thickness, y1, colour)
        self.rect(x1 - thickness, y0, x1, y1, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def text(self, cx, top, line, scale, colour, shadow=None):
        """One line centred on cx; each font pixel is a scale x scale square."""
        width = (6 * len(line) - 1) * scale
        x = cx - width // 2
        for char in line:
            glyph = FONT.get(char.upper(), FONT["?"])
            for gy, bits in enumerate(glyph):
                for gx, bit in enumerate(bits):
                    if bit == "1":
                        px, py = x + gx * scale, top + gy * scale
                        if shadow:
                            self.rect(px + scale // 2, py + scale // 2, px + scale + scale // 2,
                                      py + scale + scale // 2, shadow)
                        self.rect(px, py, px + scale, py + scale, colour)
            x += 6 * scale

    def write(self, relative):
        write_png(relative, self.width, self.height, 4,
                  lambda x, y: self.data[4 * (y * self.width + x):4 * (y * self.width + x) + 4])


def gradient(width, height, top, bottom):
    canvas = Canvas(width, height)
    for y in range(height):
        t = y / (height - 1)
        colour = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
        canvas.rect(0, y, width, y + 1, colour)
    return canvas


def page(title, lines, footer):
    """A full-screen page: a framed dark panel, a heading, lines and a footer."""
    canvas = gradient(960, 540, (50, 40, 36), (28, 22, 20))
    canvas.frame(16, 16, 944, 524, 4, GOLD + (255,))
    canvas.text(480, 40, title, 7, GOLD + (255,), (10, 8, 6, 255))
    y = 130
    for line in lines:
        if line:
            canvas.text(480, y, line, 3, CREAM + (255,))
        y += 34
    canvas.text(480, 480, footer, 2, (200, 180, 150, 255))
    return canvas


CREDITS_FOOTER = "DOWN: NEXT PAGE    UP: PREVIOUS PAGE    ENTER: CLOSE"
CREDITS = [
    ("TARKEL", ["A TOP-DOWN ADVENTURE", "", "A BLACKSMITH, HIS HAMMER AND A SMALL GREEN WISP", "WALK FROM THE VILLAGE TO THE ALTAR."]),
    ("PROGRAMMING", ["ENGINE, RENDERING AND TOOLS", "GAMEPLAY AND ENEMIES", "", "THE TARKEL TEAM"]),
    ("ART", ["CHARACTERS AND SKELETONS", "TILES, PROPS AND SCENERY", "", "THE TARKEL TEAM"]),
    ("DESIGN", ["LEVELS AND ENCOUNTERS", "BOSSES AND WITCHES", "", "THE TARKEL TEAM"]),
    ("SOUND", ["MUSIC AND EFFECTS", "", "THE TARKEL TEAM"]),
    ("THANKS", ["TO EVERYONE WHO PLAYED", "AND TOLD US WHAT TO MEND"]),
    ("THANK YOU", ["FOR PLAYING", "", "DOWN ONCE MORE CLOSES THE CREDITS"]),
]

CONTROLS = [
    "MOVE: ARROW KEYS / LEFT STICK",
    "SPRINT: LEFT CTRL / RB",
    "HAMMER (HOLD: HEAVY BLOW): X / X",
    "TACKLE: C / A",
    "SPIN (HOLD): V / B",
    "COMPANION HEAL ON AND OFF: M / LB",
    "COMPANION EXPLOSION: Z / Y",
    "CHECKPOINT: SPACE / X",
    "PAUSE: ESCAPE / START",
]


def menu_textures():
    """The title, settings and pause menus, the controls picture and the credits pages."""
    title = gradient(480, 270, (70, 72, 140), (150, 120, 130))
    for x in range(480):
        hill = int(150 + 25 * math.sin(x / 40.0) + 10 * math.sin(x / 13.0))
        title.rect(x, hill, x + 1, 200, (80, 70, 120, 255))
        ground = int(200 + 8 * math.sin(x / 25.0))
        title.rect(x, ground, x + 1, 270, (40, 80, 50, 255))
    title.write("Menu/Title_Background.png")

    logo = Canvas(512, 150)
    logo.text(256, 26, "TARKEL", 14, GOLD + (255,), (40, 25, 10, 255))
    logo.write("Menu/Title_Logo.png")

    emblem = Canvas(256, 256)
    for angle in range(4):
        a = angle * math.pi / 2
        emblem.disc(128 + 52 * math.cos(a), 128 + 52 * math.sin(a), 58, (120, 85, 30, 255))
        emblem.disc(128 + 52 * math.cos(a), 128 + 52 * math.sin(a), 52, GOLD + (255,))
        emblem.disc(128 + 70 * math.cos(a + 0.6), 128 + 70 * math.sin(a + 0.6), 20, (70, 50, 35, 255))
    emblem.disc(128, 128, 22, (250, 210, 110, 255))
    emblem.write("Menu/Title_Emblem.png")

    cursor = Canvas(96, 64)
    cursor.rect(4, 8, 36, 56, (60, 60, 70, 255))
    cursor.rect(8, 12, 32, 52, (170, 175, 190, 255))
    cursor.rect(36, 26, 92, 38, (120, 80, 40, 255))
    cursor.write("Menu/Cursor.png")

    bar = Canvas(320, 24)
    bar.rect(0, 0, 320, 24, GOLD + (255,))
    bar.rect(3, 3, 317, 21, (20, 16, 14, 255))
    bar.write("Menu/Volume_Bar.png")

    settings = gradient(480, 270, (40, 46, 60), (20, 22, 30))
    settings.frame(8, 8, 472, 262, 2, GOLD + (255,))
    settings.write("Menu/Settings_Background.png")

    heading = Canvas(450, 100)
    heading.text(225, 22, "SETTINGS", 8, GOLD + (255,), (40, 25, 10, 255))
    heading.write("Menu/Settings_Title.png")

    pause = Canvas(480, 270, (40, 30, 22, 245))
    pause.frame(0, 0, 480, 270, 3, GOLD + (255,))
    pause.text(240, 16, "PAUSED", 4, GOLD + (255,))
    pause.write("HUD/Pause_Panel.png")

    page("CONTROLS", CONTROLS, "UP, DOWN OR ESCAPE: CLOSE").write("Menu/Controls.png")
    for number, (title_text, lines) in enumerate(CREDITS, 1):
        page(title_text, lines, CREDITS_FOOTER + "    %d / 7" % number).write("Menu/Cre%d.png" % number)


def main():
    write_png("Halvern_Logo.png", 256, 128, 3, logo)
    write_png("Particle.png", 32, 32, 4, particle)
    write_png("Shadow2.png", 64, 32, 2, shadow)
    for health, colour in ((100, (80, 200, 80)), (80, (150, 200, 70)), (50, (220, 200, 60)), (25, (230, 130, 50)),
                           (5, (220, 50, 40))):
        write_png("HUD/BAR_Face_%d.png" % health, 64, 64, 4, face(colour))
    # Every box's text is drawn on its button: black, cream when selected and dark red when pressed all read
    # on a mid-tone plate.
    write_png("menu_button_regular.png", 128, 32, 4, button((165, 130, 88), (60, 40, 25)))
    write_png("menu_button_pressed.png", 128, 32, 4, button((200, 160, 105), (250, 230, 160)))
    write_png("menu_audio_cursor.png", 32, 32, 4, cursor((200, 180, 120)))
    write_png("menu_audio_cursor_pressed.png", 32, 32, 4, cursor((250, 230, 160)))
    write_png("helecho 1.png", 64, 64, 4, fern(False))
    write_png("helecho doble.png", 64, 64, 4, fern(True))
    write_png("72 pixel/Breakables_Broken_Box_E.png", 72, 72, 4, broken((150, 100, 50)))
    write_png("72 pixel/Breakables_Broken_Box_W.png", 72, 72, 4, broken((140, 95, 45)))
    write_png("72 pixel/Breakables_Broken_Hay_W.png", 72, 72, 4, broken((210, 190, 90)))
    menu_textures()


if __name__ == "__main__":
    main()
