#!/usr/bin/env python3
"""Draws the agent manager's own pictures into agents/manager/res/: the program icon, the About
box's three icon sequences, the toolbar strip, the tab pictures and the splash bitmap.

Simple geometric art made here; run this again after changing it (ImageMagick's convert sets
the splash picture's text).
"""
import math
import os
import struct
import subprocess
import tempfile

OUT = os.path.dirname(os.path.abspath(__file__))

# The 16 colours of a 4-bit bitmap; the greys and white are the ones a toolbar maps to the
# system's button colours.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
FACE = (192, 192, 192)


def canvas(width, height, fill=(0, 0, 0, 0)):
    return [[fill for _ in range(width)] for _ in range(height)]


def put(px, x, y, colour):
    if 0 <= y < len(px) and 0 <= x < len(px[0]):
        px[y][x] = colour if len(colour) == 4 else colour + (255,)


def disc(px, cx, cy, r, colour):
    for y in range(len(px)):
        for x in range(len(px[0])):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                put(px, x, y, colour)


def ring(px, cx, cy, r, width, colour):
    for y in range(len(px)):
        for x in range(len(px[0])):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if r - width <= d <= r:
                put(px, x, y, colour)


def rect(px, left, top, right, bottom, colour):
    for y in range(top, bottom):
        for x in range(left, right):
            put(px, x, y, colour)


def frame(px, left, top, right, bottom, colour):
    for x in range(left, right):
        put(px, x, top, colour)
        put(px, x, bottom - 1, colour)
    for y in range(top, bottom):
        put(px, left, y, colour)
        put(px, right - 1, y, colour)


def line(px, x0, y0, x1, y1, colour):
    steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
    for i in range(steps + 1):
        t = i / steps
        put(px, int(round(x0 + (x1 - x0) * t)), int(round(y0 + (y1 - y0) * t)), colour)


def polygon(px, points, colour):
    for y in range(len(px)):
        yc = y + 0.5
        xs = []
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 <= yc < y1) or (y1 <= yc < y0):
                xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        for a, b in zip(xs[::2], xs[1::2]):
            for x in range(int(math.ceil(a - 0.5)), int(math.floor(b - 0.5)) + 1):
                put(px, x, y, colour)


# ---- file formats

def ico_file(path, images):
    """An ICO file of 32-bit images (each a square canvas of (r, g, b, a))."""
    blobs = []
    for px in images:
        size = len(px)
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        rows = [b"".join(struct.pack("<BBBB", b, g, r, a) for (r, g, b, a) in px[y])
                for y in range(size - 1, -1, -1)]
        mask_row = (size + 31) // 32 * 4
        mask = []
        for y in range(size - 1, -1, -1):
            bits = bytearray(mask_row)
            for x in range(size):
                if px[y][x][3] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask.append(bytes(bits))
        blobs.append(header + b"".join(rows) + b"".join(mask))
    offset = 6 + 16 * len(images)
    entries = b""
    for px, blob in zip(images, blobs):
        size = len(px)
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, len(images)) + entries + b"".join(blobs))


def nearest_vga(colour):
    r, g, b = colour[:3]
    return min(range(16), key=lambda i: (VGA[i][0] - r) ** 2 + (VGA[i][1] - g) ** 2 +
               (VGA[i][2] - b) ** 2)


def bmp4(path, px, background=FACE):
    """A 4-bit BMP with the VGA palette; transparent pixels take the background."""
    height, width = len(px), len(px[0])
    row_bytes = ((width + 1) // 2 + 3) // 4 * 4
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(width):
            c = px[y][x]
            index = nearest_vga(c if len(c) == 3 or c[3] else background)
            row[x // 2] |= index << (4 if x % 2 == 0 else 0)
        rows.append(bytes(row))
    bits = b"".join(rows)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in VGA)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(bits), 2835, 2835, 16, 0)
    off = 14 + len(info) + len(pal)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", off + len(bits), 0, 0, off) + info + pal + bits)


def ppm(path, px, background=FACE):
    height, width = len(px), len(px[0])
    with open(path, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (width, height))
        for row in px:
            f.write(b"".join(bytes(c[:3] if len(c) == 3 or c[3] else background) for c in row))


# ---- the globe with the travelling agent

def globe(size, turn=0.0, tint=(40, 120, 220)):
    """A globe whose meridians stand turned by `turn` (0 to 1 is one step between meridians)."""
    px = canvas(size, size)
    c = size / 2
    r = size / 2 - 1
    dark = tuple(v // 2 for v in tint)
    for y in range(size):
        for x in range(size):
            dx, dy = (x + 0.5 - c) / r, (y + 0.5 - c) / r
            d = dx * dx + dy * dy
            if d > 1:
                continue
            shade = 0.55 + 0.45 * max(0.0, -dx * 0.5 - dy * 0.6 + math.sqrt(1 - d) * 0.6)
            colour = tuple(min(255, int(v * shade + 30)) for v in tint)
            # Parallels and meridians on the sphere.
            lat = math.asin(max(-1.0, min(1.0, dy)))
            ring_r = math.cos(lat)
            lon = math.asin(max(-1.0, min(1.0, dx / ring_r))) if ring_r > 1e-6 else 0
            if abs((lat / (math.pi / 6)) - round(lat / (math.pi / 6))) < 0.09 * (16 / size) * 3:
                colour = dark
            phase = lon / (math.pi / 4) + turn
            if abs(phase - round(phase)) < 0.1 * (16 / size) * 2.2:
                colour = dark
            px[y][x] = colour + (255,)
    ring(px, c, c, r + 0.6, 1.1, (0, 0, 64))
    return px


def comet(px, cx, cy, angle, radius, size):
    """The agent: a yellow spark on an orbit with a short tail."""
    for i in range(5, 0, -1):
        a = angle - i * 0.16
        x = cx + math.cos(a) * radius
        y = cy + math.sin(a) * radius * 0.55
        disc(px, x, y, size * (0.35 + 0.08 * (5 - i)), (255, 200 - i * 25, 0, 255))
    x = cx + math.cos(angle) * radius
    y = cy + math.sin(angle) * radius * 0.55
    disc(px, x, y, size * 0.9, (255, 255, 80, 255))
    disc(px, x, y, size * 0.45, (255, 255, 255, 255))


def agent_icon(size=32, turn=0.0, angle=-0.6, radius=13, spark=2.6, tint=(40, 120, 220)):
    px = canvas(size, size)
    g = globe(size - 8, turn, tint)
    for y in range(size - 8):
        for x in range(size - 8):
            if g[y][x][3]:
                px[y + 4][x + 4] = g[y][x]
    comet(px, size / 2, size / 2, angle, radius, spark)
    return px


def icons():
    ico_file(os.path.join(OUT, "zelmgr.ico"), [agent_icon(32), agent_icon(16, radius=6.5,
                                                                             spark=1.3)])
    # Sequence 1: the agent circles the globe once.
    for i in range(11):
        ico_file(os.path.join(OUT, f"seq1_{i:02d}.ico"),
                 [agent_icon(angle=-0.6 + i * 2 * math.pi / 11)])
    # Sequence 2: the globe turns under the resting agent.
    for i in range(11):
        ico_file(os.path.join(OUT, f"seq2_{i:02d}.ico"), [agent_icon(turn=i / 11 * 2)])
    # Sequence 3: the agent leaves on a wide orbit and comes back, the globe glowing.
    for i in range(22):
        t = i / 21
        reach = 13 + 4 * math.sin(t * math.pi)
        glow = int(60 * math.sin(t * math.pi))
        ico_file(os.path.join(OUT, f"seq3_{i:02d}.ico"),
                 [agent_icon(angle=-0.6 + t * 4 * math.pi, radius=reach,
                             tint=(40 + glow, 120 + glow // 2, 220))])


# ---- the toolbar: Save As, Copy, Print, About, context help, sort ascending, descending

def glyph_save(px, ox):
    rect(px, ox + 2, 1, ox + 14, 14, (0, 0, 0))
    rect(px, ox + 3, 2, ox + 13, 13, (0, 128, 128))
    rect(px, ox + 5, 2, ox + 11, 6, (255, 255, 255))
    rect(px, ox + 9, 3, ox + 10, 5, (0, 0, 0))
    rect(px, ox + 5, 8, ox + 11, 13, (192, 192, 192))
    put(px, ox + 2, 1, FACE)


def glyph_copy(px, ox):
    for dx, dy in ((0, 0), (5, 4)):
        rect(px, ox + 1 + dx, 1 + dy, ox + 9 + dx, 11 + dy, (0, 0, 0))
        rect(px, ox + 2 + dx, 2 + dy, ox + 8 + dx, 10 + dy, (255, 255, 255))
        for ly in range(4 + dy, 9 + dy, 2):
            line(px, ox + 3 + dx, ly, ox + 6 + dx, ly, (0, 0, 128))


def glyph_print(px, ox):
    rect(px, ox + 4, 1, ox + 12, 7, (0, 0, 0))
    rect(px, ox + 5, 2, ox + 11, 7, (255, 255, 255))
    rect(px, ox + 1, 6, ox + 15, 13, (0, 0, 0))
    rect(px, ox + 2, 7, ox + 14, 12, (128, 128, 128))
    line(px, ox + 3, 8, ox + 13, 8, (192, 192, 192))
    put(px, ox + 12, 10, (0, 255, 0))
    rect(px, ox + 4, 11, ox + 12, 14, (255, 255, 255))
    frame(px, ox + 4, 11, ox + 12, 15, (0, 0, 0))


def glyph_about(px, ox):
    disc(px, ox + 8, 7.5, 6.6, (0, 0, 128))
    disc(px, ox + 8, 7.5, 5.6, (0, 0, 255))
    rect(px, ox + 7, 6, ox + 9, 12, (255, 255, 255))
    rect(px, ox + 7, 3, ox + 9, 5, (255, 255, 255))


def glyph_help(px, ox):
    # An arrow pointer with a question mark.
    polygon(px, [(ox + 1, 1), (ox + 1, 12), (ox + 4, 9), (ox + 6, 13), (ox + 8, 12),
                 (ox + 6, 8), (ox + 9, 8)], (0, 0, 0))
    polygon(px, [(ox + 2, 3), (ox + 2, 10), (ox + 4, 8), (ox + 6, 11.5), (ox + 6.5, 11),
                 (ox + 5, 7.5), (ox + 7, 7.5)], (255, 255, 255))
    q = [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."]
    for y, row in enumerate(q):
        for x, ch in enumerate(row):
            if ch == "#":
                put(px, ox + 10 + x, 2 + y, (0, 0, 128))


LETTERS = {"A": [".#.", "#.#", "###", "#.#", "#.#"], "Z": ["###", "..#", ".#.", "#..", "###"]}


def letter(px, x0, y0, ch, colour):
    for y, row in enumerate(LETTERS[ch]):
        for x, c in enumerate(row):
            if c == "#":
                put(px, x0 + x, y0 + y, colour)


def glyph_sort(px, ox, ascending):
    top, bottom = ("A", "Z") if ascending else ("Z", "A")
    letter(px, ox + 2, 1, top, (0, 0, 128))
    letter(px, ox + 2, 8, bottom, (0, 0, 128))
    line(px, ox + 11, 1, ox + 11, 13, (0, 0, 0))
    for i in range(4):
        line(px, ox + 11 - i, 13 - i, ox + 11 + i, 13 - i, (0, 0, 0))


def toolbar():
    glyphs = [glyph_save, glyph_copy, glyph_print, glyph_about, glyph_help,
              lambda p, o: glyph_sort(p, o, True), lambda p, o: glyph_sort(p, o, False)]
    px = canvas(16 * len(glyphs), 15, FACE + (255,))
    for i, draw in enumerate(glyphs):
        draw(px, i * 16)
    bmp4(os.path.join(OUT, "toolbar.bmp"), px)


# ---- the tab pictures, 16 x 16: a coloured one for the active tab, a grey one for the others

def pic_log(px, c):
    rect(px, 2, 1, 13, 15, c["ink"])
    rect(px, 3, 2, 12, 14, c["paper"])
    for y in range(4, 13, 2):
        line(px, 4, y, 10 if y % 4 else 8, y, c["mark"])


def pic_agents(px, c):
    disc(px, 8, 4, 2.6, c["mark"])
    polygon(px, [(4, 15), (5, 8), (11, 8), (12, 15)], c["main"])
    rect(px, 10, 10, 15, 14, c["ink"])
    rect(px, 11, 11, 14, 13, c["accent"])


def pic_access(px, c):
    ring(px, 5.5, 8, 4, 1.8, c["accent"])
    rect(px, 9, 7, 15, 9, c["accent"])
    rect(px, 12, 9, 13, 12, c["accent"])
    rect(px, 14, 9, 15, 11, c["accent"])


def pic_preferences(px, c):
    for y in (3, 8, 13):
        line(px, 1, y, 14, y, c["ink"])
    for x, y in ((5, 3), (10, 8), (4, 13)):
        rect(px, x - 1, y - 2, x + 2, y + 3, c["main"])


def pic_global(px, c):
    g = globe(14, 0.3, c["globe"])
    for y in range(14):
        for x in range(14):
            if g[y][x][3]:
                px[y + 1][x + 1] = g[y][x]


def pic_default(px, c):
    frame(px, 3, 3, 13, 13, c["ink"])


COLOURED = {"ink": (0, 0, 0), "paper": (255, 255, 255), "mark": (0, 0, 255),
            "main": (0, 128, 0), "accent": (128, 128, 0), "globe": (0, 80, 200)}
GREYED = {"ink": (128, 128, 128), "paper": (192, 192, 192), "mark": (128, 128, 128),
          "main": (128, 128, 128), "accent": (128, 128, 128), "globe": (120, 120, 120)}


def tab_pictures():
    for name, draw in (("log", pic_log), ("agents", pic_agents), ("access", pic_access),
                       ("preferences", pic_preferences), ("global", pic_global)):
        for state, colours in (("active", COLOURED), ("inactive", GREYED)):
            px = canvas(16, 16, FACE + (255,))
            draw(px, colours)
            if state == "inactive":
                # The grey picture: the shape in the shadow grey, on the face.
                px = [[p if p[:3] == FACE else (128, 128, 128, 255) for p in row] for row in px]
            bmp4(os.path.join(OUT, f"tab_{name}_{state}.bmp"), px)
    px = canvas(16, 16, FACE + (255,))
    pic_default(px, COLOURED)
    bmp4(os.path.join(OUT, "tab_default.bmp"), px)


# ---- the splash picture

def splash(width=360, height=180):
    px = canvas(width, height)
    for y in range(height):
        for x in range(width):
            v = (x + y) / (width + height)
            px[y][x] = (int(20 + 40 * v), int(40 + 70 * v), int(110 + 110 * v), 255)
    g = globe(110, 0.2, (60, 150, 240))
    for y in range(110):
        for x in range(110):
            if g[y][x][3]:
                px[y + 35][x + 20] = g[y][x]
    comet(px, 75, 90, -0.5, 66, 4.5)
    frame(px, 0, 0, width, height, (255, 255, 255))
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "splash.ppm")
        ppm(source, px)
        subprocess.run(["convert", source, "-fill", "white", "-font", "Liberation-Sans-Bold",
                        "-pointsize", "30", "-annotate", "+150+80", "Wispen",
                        "-annotate", "+150+116", "Manager", "-font", "Liberation-Sans",
                        "-pointsize", "13", "-annotate", "+152+142", "Version 1.0",
                        "-annotate", "+152+160", "Starting, please wait...",
                        "-type", "TrueColor", "BMP3:" + os.path.join(OUT, "splash.bmp")],
                       check=True)


def main():
    icons()
    toolbar()
    tab_pictures()
    splash()


if __name__ == "__main__":
    main()
