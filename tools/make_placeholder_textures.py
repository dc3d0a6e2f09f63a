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


def bar(fill):
    """A HUD bar: its colour, lighter along the top edge."""
    def pixel(x, y):
        light = 40 if y < 3 else 0
        return tuple(min(255, v + light) for v in fill) + (255,)

    return pixel


def bar_frame(x, y):
    """The frame around both HUD bars: a border with a clear inside."""
    return (90, 70, 40, 255) if x < 3 or y < 3 or x >= 125 or y >= 29 else (0, 0, 0, 0)


def main():
    write_png("Halvern_Logo.png", 256, 128, 3, logo)
    write_png("Particle.png", 32, 32, 4, particle)
    write_png("Shadow2.png", 64, 32, 2, shadow)
    for health, colour in ((100, (80, 200, 80)), (80, (150, 200, 70)), (50, (220, 200, 60)), (25, (230, 130, 50)),
                           (5, (220, 50, 40))):
        write_png("HUD/BAR_Face_%d.png" % health, 64, 64, 4, face(colour))
    write_png("HUD/BAR_Health.png", 16, 8, 4, bar((200, 40, 40)))
    write_png("HUD/BAR_Companion.png", 16, 8, 4, bar((60, 190, 210)))
    write_png("HUD/BAR_Frame.png", 128, 32, 4, bar_frame)
    # The fader, the letterbox bars and the pause backdrop: one plain colour each, tinted by the game.
    write_png("HUD/Black.png", 4, 4, 4, lambda x, y: (0, 0, 0, 255))
    write_png("HUD/ControllerBackground.png", 4, 4, 4, lambda x, y: (20, 16, 30, 200))
    write_png("menu_button_regular.png", 128, 32, 4, button((70, 60, 90), (200, 180, 120)))
    write_png("menu_button_pressed.png", 128, 32, 4, button((120, 100, 60), (250, 230, 160)))
    write_png("menu_audio_cursor.png", 32, 32, 4, cursor((200, 180, 120)))
    write_png("menu_audio_cursor_pressed.png", 32, 32, 4, cursor((250, 230, 160)))
    write_png("helecho 1.png", 64, 64, 4, fern(False))
    write_png("helecho doble.png", 64, 64, 4, fern(True))
    write_png("72 pixel/Breakables_Broken_Box_E.png", 72, 72, 4, broken((150, 100, 50)))
    write_png("72 pixel/Breakables_Broken_Box_W.png", 72, 72, 4, broken((140, 95, 45)))
    write_png("72 pixel/Breakables_Broken_Hay_W.png", 72, 72, 4, broken((210, 190, 90)))


if __name__ == "__main__":
    main()
