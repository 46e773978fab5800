#!/usr/bin/env python3
"""Draws the browser's own icons, cursors and splash bitmap into browser/shell/res/.

The pictures are simple geometric art made here; run this again after changing it.
"""
import math
import os
import struct

OUT = os.path.join(os.path.dirname(__file__), "..", "browser", "shell", "res")


def ico_image_32(pixels, size):
    """A 32-bit BGRA icon image (BITMAPINFOHEADER, bottom-up rows, AND mask)."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in range(size - 1, -1, -1):
        rows.append(b"".join(struct.pack("<BBBB", b, g, r, a) for (r, g, b, a) in pixels[y]))
    mask_row = (size + 31) // 32 * 4
    mask = []
    for y in range(size - 1, -1, -1):
        bits = bytearray(mask_row)
        for x in range(size):
            if pixels[y][x][3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask.append(bytes(bits))
    return header + b"".join(rows) + b"".join(mask)


def mono_image(shape, size):
    """A 1-bit cursor image: shape[y][x] is 'b' black, 'w' white, ' ' transparent."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    row = (size + 31) // 32 * 4
    xor, andm = [], []
    for y in range(size - 1, -1, -1):
        xb, ab = bytearray(row), bytearray(row)
        for x in range(size):
            c = shape[y][x] if x < len(shape[y]) else " "
            if c == "w":
                xb[x // 8] |= 0x80 >> (x % 8)
            if c == " ":
                ab[x // 8] |= 0x80 >> (x % 8)
        xor.append(bytes(xb))
        andm.append(bytes(ab))
    return header + palette + b"".join(xor) + b"".join(andm)


def write_group(path, kind, image, size, hotspot=(0, 0)):
    """ICO (kind 1) or CUR (kind 2) file holding one image."""
    planes_or_x, bits_or_y = (1, 32) if kind == 1 else hotspot
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, planes_or_x, bits_or_y, len(image), 22)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, kind, 1) + entry + image)


def globe(size, tint):
    """A globe with meridians and parallels."""
    c = (size - 1) / 2
    r = size / 2 - 1
    px = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = (x - c) / r, (y - c) / r
            d = dx * dx + dy * dy
            if d > 1:
                row.append((0, 0, 0, 0))
                continue
            z = math.sqrt(1 - d)
            lon = math.degrees(math.atan2(dx, z))
            lat = math.degrees(math.asin(max(-1, min(1, -dy))))
            line = abs((lon + 90) % 30 - 15) > 13.2 or abs((lat + 90) % 30 - 15) > 13.2
            shade = 0.55 + 0.45 * z
            if line:
                col = (240, 240, 210)
            else:
                col = tuple(int(v * shade) for v in tint)
            if d > 0.86:
                col = (0, 0, 64)
            row.append(col + (255,))
        px.append(row)
    return px


def page_icon(size):
    """A sheet of paper with lines of text and a small globe in its corner."""
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(2, size - 2):
        for x in range(5, size - 6):
            edge = x in (5, size - 7) or y in (2, size - 3)
            px[y][x] = (0, 0, 0, 255) if edge else (255, 255, 255, 255)
    for y in range(7, size - 6, 4):
        for x in range(8, size - 10):
            px[y][x] = (0, 0, 128, 255)
    small = globe(14, (0, 120, 200))
    for y in range(14):
        for x in range(14):
            if small[y][x][3]:
                px[size - 15 + y][size - 15 + x] = small[y][x]
    return px


LINK = [
    "     bb                         ",
    "    bwwb                        ",
    "    bwwb                        ",
    "    bwwb                        ",
    "    bwwbbb                      ",
    "    bwwbwwbbb                   ",
    "    bwwbwwbwwbb                 ",
    " bb bwwbwwbwwbwb                ",
    "bwwbbwwwwwwwwbwwb               ",
    "bwwwbwwwwwwwwwwwb               ",
    " bwwwwwwwwwwwwwwb               ",
    "  bwwwwwwwwwwwwwb               ",
    "  bwwwwwwwwwwwwb                ",
    "   bwwwwwwwwwwwb                ",
    "    bwwwwwwwwwb                 ",
    "    bwwwwwwwwwb                 ",
    "    bbbbbbbbbbb                 ",
]

ARROW_HOURGLASS = [
    "b                               ",
    "bb                              ",
    "bwb                             ",
    "bwwb                            ",
    "bwwwb                           ",
    "bwwwwb                          ",
    "bwwwwwb                         ",
    "bwwwwwwb                        ",
    "bwwwwwwwb                       ",
    "bwwwwwwwwb                      ",
    "bwwwwwbbbbb                     ",
    "bwwbwwb     bbbbbbb             ",
    "bwb bwwb    bwwwwwb             ",
    "bb  bwwb     bwwwb              ",
    "b    bwwb     bwb               ",
    "     bwwb     bwb               ",
    "      bb     bwwwb              ",
    "            bwwbwwb             ",
    "            bbbbbbb             ",
]


def pad(shape, size):
    return [row.ljust(size)[:size] for row in shape] + [" " * size] * (size - len(shape))


def splash_bmp(path, width=320, height=160):
    """An 8-bit splash picture: a blue gradient with a globe."""
    palette = []
    for i in range(256):
        palette.append((min(255, 40 + i // 2), min(255, 60 + i // 3), min(255, 120 + i // 2)))
    g = globe(96, (40, 150, 230))
    rows = []
    row_bytes = (width + 3) // 4 * 4
    for y in range(height - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(width):
            v = int(255 * (x + y) / (width + height))
            gx, gy = x - 32, y - 32
            if 0 <= gx < 96 and 0 <= gy < 96 and g[gy][gx][3]:
                r, gg, b, _ = g[gy][gx]
                v = 255 - (r + gg + b) // 6
            row[x] = v
        rows.append(bytes(row))
    bits = b"".join(rows)
    pal = b"".join(struct.pack("<BBBB", b, g_, r, 0) for (r, g_, b) in palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(bits), 2835, 2835, 256, 0)
    off = 14 + len(info) + len(pal)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", off + len(bits), 0, 0, off) + info + pal + bits)


def bmp24(path, pixels):
    """A 24-bit bottom-up BMP file of rows of (r, g, b)."""
    height, width = len(pixels), len(pixels[0])
    row_bytes = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray(row_bytes)
        for x, (r, g, b) in enumerate(pixels[y]):
            row[x * 3:x * 3 + 3] = bytes((b, g, r))
        rows.append(bytes(row))
    bits = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(bits), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 54 + len(bits), 0, 0, 54) + info + bits)


# ---- Toolbar art: the push buttons of the URL bar and button bar, and the turning globe.

FACE = (192, 192, 192)

# The sixteen colours of the period's displays, one letter each; '.' leaves the face showing.
COLOURS = {
    "k": (0, 0, 0), "w": (255, 255, 255), "g": (128, 128, 128), "s": (192, 192, 192),
    "m": (128, 0, 0), "r": (255, 0, 0), "o": (128, 128, 0), "y": (255, 255, 0),
    "n": (0, 0, 128), "b": (0, 0, 255), "t": (0, 128, 128), "c": (0, 255, 255),
    "G": (0, 128, 0), "l": (0, 255, 0),
}

# 16 by 16 pictures, drawn on the 24-pixel buttons of the button bar.
HOME = [
    "................",
    "...........kk...",
    ".......kk..kmk..",
    "......krrk.kmk..",
    ".....krrrrkkmk..",
    "....krrrrrrkmk..",
    "...krrrrrrrrkk..",
    "..krrrrrrrrrrk..",
    ".krrrrrrrrrrrrk.",
    "kkkkkkkkkkkkkkkk",
    ".kwwwwwwwwwwwwk.",
    ".kwkkkwwkkkkwwk.",
    ".kwkckwwkookwwk.",
    ".kwkkkwwkookwwk.",
    ".kwwwwwwkookwwk.",
    "kkkkkkkkkkkkkkkk",
]
OPEN_URL = [  # the world: a file from anywhere on the Internet
    "................",
    ".....kkkkkk.....",
    "...kkbbGGbbkk...",
    "..kbbGGGGbbbbk..",
    "..kbGGGGGbbGbk..",
    ".kbbGGGGbbGGGbk.",
    ".kbbbGGbbbGGGbk.",
    ".kbbbbGbbbbGbbk.",
    ".kbbbbbbbbbbbbk.",
    ".kbbbbbGGGbbbbk.",
    ".kbbbbbGGGGbbbk.",
    "..kbbbbGGGbbbk..",
    "..kbbbbbGbbbbk..",
    "...kkbbbbbbkk...",
    ".....kkkkkk.....",
    "................",
]
OPEN_LOCAL = [  # an open folder
    "................",
    "................",
    "..kkkk..........",
    ".kyyyyk.........",
    "kyyyyyykkkkkkk..",
    "kyyyyyyyyyyyyk..",
    "kyyyyyyyyyyyyk..",
    "kyyykkkkkkkkkkkk",
    "kyykoooooooooook",
    "kyykooooooooook.",
    "kykoooooooooook.",
    "kykooooooooook..",
    "kkoooooooooook..",
    "kkkkkkkkkkkkk...",
    "................",
    "................",
]
RELOAD = [  # an arrow that turns back on itself
    "................",
    ".....kkkkkk.....",
    "...kkGGGGGGkk...",
    "..kGGkkkkkkGGkk.",
    ".kGGk......kGGk.",
    ".kGk........kk..",
    "kGGk......kkkkkk",
    "kGk........kGGk.",
    "kGk.........kk..",
    "kGk.............",
    "kGGk.......kk...",
    ".kGk......kGk...",
    ".kGGk....kGGk...",
    "..kGGkkkkGGk....",
    "...kkGGGGkk.....",
    ".....kkkk.......",
]
LOAD_IMAGES = [  # a framed picture: sky, sun and hills
    "................",
    "kkkkkkkkkkkkkkkk",
    "kwwwwwwwwwwwwwwk",
    "kwccccccccccccwk",
    "kwcccccccccyycwk",
    "kwccccccccyyyywk",
    "kwccccccccyyyywk",
    "kwcccGccccyyywk.",
    "kwccGGGccccccwwk",
    "kwcGGGGGcccGccwk",
    "kwGGGGGGGcGGGcwk",
    "kwGGGGGGGGGGGGwk",
    "kwGGGGGGGGGGGGwk",
    "kwwwwwwwwwwwwwwk",
    "kkkkkkkkkkkkkkkk",
    "................",
]
FIND = [  # a magnifying glass
    "....kkkk........",
    "..kkwccckk......",
    ".kwwcccccck.....",
    ".kwccccccck.....",
    "kwccccccccck....",
    "kcccccccccck....",
    "kcccccccccck....",
    "kcccccccccck....",
    ".kcccccccck.....",
    ".kcccccccck.....",
    "..kkcccckkok....",
    "....kkkkkooook..",
    "..........koook.",
    "...........koook",
    "............kook",
    ".............kk.",
]
FIND_AGAIN = [  # the glass with an arrow on to the next match
    "....kkkk........",
    "..kkwccckk......",
    ".kwwcccccck.....",
    ".kwccccccck.....",
    "kwccccccccck....",
    "kcccccccccck....",
    "kcccccccccck....",
    "kcccccccccck....",
    ".kcccccccck...k.",
    ".kcccccccck...kk",
    "..kkcccckkok..krk",
    "....kkkkkoo.kkrrk",
    "..........o.krrrk",
    "............kkrrk",
    "..............krk",
    "..............kk.",
]
PRINT = [  # a printer with a sheet coming out
    "................",
    "....kkkkkkkk....",
    "....kwwwwwwk....",
    "....kwkkkkwk....",
    "....kwwwwwwk....",
    "..kkkkkkkkkkkk..",
    ".kwwwwwwwwwwwwk.",
    ".kssssssssslGsk.",
    ".kssssssssssssk.",
    ".kggggggggggggk.",
    ".kggkkkkkkkkggk.",
    ".kgkwwwwwwwwkgk.",
    "..kkwkkkkkkwkk..",
    "....wwwwwwwwk...",
    "....kkkkkkkkk...",
    "................",
]
SAVE_AS = [  # a floppy disk
    "................",
    "kkkkkkkkkkkkkkk.",
    "knnkssssssknkknk",
    "knnkssssssknkknk",
    "knnkssssssknnnnk",
    "knnkssssssknnnnk",
    "knnkkkkkkkknnnnk",
    "knnnnnnnnnnnnnnk",
    "knnnnnnnnnnnnnnk",
    "knnkkkkkkkkkknnk",
    "knnkwwwwwwwwknnk",
    "knnkwkkkkkkwknnk",
    "knnkwwwwwwwwknnk",
    "knnkwkkkkkkwknnk",
    "knnkwwwwwwwwknnk",
    "kkkkkkkkkkkkkkkk",
]
HOTLIST = [  # a book of favourite pages with its ribbon
    "................",
    "..kkkkkkkkkkkk..",
    ".kmrrrrrrrrrrrk.",
    ".kmrrrrrrrrrrrk.",
    ".kmrrrkkkkkrrrk.",
    ".kmrrrkyyykrrrk.",
    ".kmrrrkkkkkrrrk.",
    ".kmrrrrrrrrrrrk.",
    ".kmrrrrrrrrrrrk.",
    ".kmrrrrrrrrrrrk.",
    ".kmrrrrrrrrrrrk.",
    ".kmkkkkkkkkkkkk.",
    ".kmwwwwwwwwwwwk.",
    "..kkkkkkkkykkkk.",
    "........kyyk....",
    ".........kk.....",
]
ADD_CURRENT = [  # the book with a plus: this page goes in
    "................",
    "..kkkkkkkkkkkk..",
    ".kmrrrrrrrrrrrk.",
    ".kmrrrrrrrrrrrk.",
    ".kmrrrkkkkkrrrk.",
    ".kmrrrkyyykrrrk.",
    ".kmrrrkkkkkrrrk.",
    ".kmrrrrrrrkkkk..",
    ".kmrrrrrrrkllk..",
    ".kmrrrrkkkkllkkk",
    ".kmrrrrkllllllk.",
    ".kmkkkkkllllllk.",
    ".kmwwwwkkkkllkkk",
    "..kkkkkkkkkllk..",
    "..........kkkk..",
    "................",
]
HELP = [  # a question mark in a blue disc
    "................",
    ".....kkkkkk.....",
    "...kkbbbbbbkk...",
    "..kbbbwwwwbbbk..",
    "..kbbwwbbwwbbk..",
    ".kbbbwwbbwwbbbk.",
    ".kbbbbbbbwwbbbk.",
    ".kbbbbbbwwbbbbk.",
    ".kbbbbbwwbbbbbk.",
    ".kbbbbbwwbbbbbk.",
    ".kbbbbbbbbbbbbk.",
    "..kbbbbwwbbbbk..",
    "..kbbbbwwbbbbk..",
    "...kkbbbbbbkk...",
    ".....kkkkkk.....",
    "................",
]
STOP = [  # a stop sign
    "................",
    ".....kkkkkk.....",
    "....krrrrrrk....",
    "...krrrrrrrrk...",
    "..krwwrrrrwwrk..",
    ".krrwwwrrwwwrrk.",
    ".krrrwwwwwwrrrk.",
    ".krrrrwwwwrrrrk.",
    ".krrrrwwwwrrrrk.",
    ".krrrwwwwwwrrrk.",
    ".krrwwwrrwwwrrk.",
    "..krwwrrrrwwrk..",
    "...krrrrrrrrk...",
    "....krrrrrrk....",
    ".....kkkkkk.....",
    "................",
]
BACK = [  # a left arrow, for the 24-pixel Back of Kiosk mode
    "................",
    "................",
    "......k.........",
    ".....kk.........",
    "....kGk.........",
    "...kGGkkkkkkkk..",
    "..kGGGGGGGGGGk..",
    ".kGGGGGGGGGGGk..",
    ".kGGGGGGGGGGGk..",
    "..kGGGGGGGGGGk..",
    "...kGGkkkkkkkk..",
    "....kGk.........",
    ".....kk.........",
    "......k.........",
    "................",
    "................",
]
# 12 by 12: the URL bar's 20-pixel Back, mirrored for Forward.
SMALL_BACK = [
    "............",
    ".....k......",
    "....kk......",
    "...kGk......",
    "..kGGkkkkkk.",
    ".kGGGGGGGGk.",
    ".kGGGGGGGGk.",
    "..kGGkkkkkk.",
    "...kGk......",
    "....kk......",
    ".....k......",
    "............",
]


def mirrored(picture):
    return [row[::-1] for row in picture]


def button(size, state, picture=None, ink="k"):
    """A bevelled button face; state 0 up, 1 pressed (bevel turned, picture a pixel down and
    right), 2 disabled (the picture's pixels of the colours in `ink` engraved in grey and
    white, the rest gone)."""
    px = [[FACE] * size for _ in range(size)]
    light, dark = ((255, 255, 255), (128, 128, 128)) if state != 1 else ((128, 128, 128), (255, 255, 255))
    for i in range(size):
        px[0][i] = px[i][0] = light
        px[size - 1][i] = px[i][size - 1] = dark
    if not picture:
        return px
    height, width = len(picture), max(len(row) for row in picture)
    x0, y0 = (size - width) // 2, (size - height) // 2
    if state == 1:
        x0, y0 = x0 + 1, y0 + 1

    def put(x, y, colour):
        if 0 < x < size - 1 and 0 < y < size - 1:
            px[y][x] = colour

    if state == 2:
        # Engraved: white one down and right, grey on top.
        dark_pixels = [(x, y) for y, row in enumerate(picture) for x, c in enumerate(row)
                       if c in ink]
        for x, y in dark_pixels:
            put(x0 + x + 1, y0 + y + 1, (255, 255, 255))
        for x, y in dark_pixels:
            put(x0 + x, y0 + y, (128, 128, 128))
        return px
    for y, row in enumerate(picture):
        for x, c in enumerate(row):
            if c != ".":
                put(x0 + x, y0 + y, COLOURS[c])
    return px


# The picture of each command's button: its (up, pressed, disabled) bitmap ids, and the colours
# its disabled face keeps (the outline, and what tells it apart without its colours).
TOOLBAR_BUTTONS = [
    ((20528, 20529, 20530), BACK, "k"), ((20489, 20490, 20491), PRINT, "k"),
    ((20486, 20487, 20488), HOME, "k"), ((20504, 20505, 20506), OPEN_URL, "kG"),
    ((20513, 20514, 20515), OPEN_LOCAL, "k"), ((20492, 20493, 20494), RELOAD, "k"),
    ((20516, 20517, 20518), LOAD_IMAGES, "kG"), ((20483, 20484, 20485), FIND, "k"),
    ((20510, 20511, 20512), FIND_AGAIN, "k"), ((20519, 20520, 20521), SAVE_AS, "k"),
    ((20498, 20499, 20500), HOTLIST, "k"), ((20495, 20496, 20497), ADD_CURRENT, "k"),
    ((20501, 20502, 20503), HELP, "kw"), ((20507, 20508, 20509), STOP, "kw"),
]


def check_pictures():
    for ids, picture, _ in TOOLBAR_BUTTONS + [((20,), SMALL_BACK, "k")]:
        for row in picture:
            unknown = set(row) - set(COLOURS) - {"."}
            if unknown:
                raise SystemExit(f"picture of {ids[0]}: unknown colours {unknown}")


def toolbar_art():
    """The faces; toolbar.rc names each file by its bitmap id."""
    check_pictures()

    def emit(rid, px):
        bmp24(os.path.join(OUT, "tb%d.bmp" % rid), px)

    for ids, picture, ink in TOOLBAR_BUTTONS:
        for state, rid in enumerate(ids):
            emit(rid, button(24, state, picture, ink))
    # The URL bar's Back (20) and Forward (21): up, pressed (32640, 32641), disabled (32642, 32643).
    for picture, ids in ((SMALL_BACK, (20, 32640, 32642)), (mirrored(SMALL_BACK), (21, 32641, 32643))):
        for state, rid in enumerate(ids):
            emit(rid, button(20, state, picture))
    emit(32644, button(24, 2))
    # The globe's 16 frames, turning by 360/16 degrees each (336 to 351).
    for i in range(16):
        bmp24(os.path.join(OUT, "globe%02d.bmp" % i), globe_frame(i))


def globe_frame(step):
    size, c, r = 32, 15.5, 15.0
    px = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = (x - c) / r, (y - c) / r
            d = dx * dx + dy * dy
            if d > 1:
                row.append(FACE)
                continue
            z = math.sqrt(1 - d)
            lon = math.degrees(math.atan2(dx, z)) + step * 22.5
            lat = math.degrees(math.asin(max(-1, min(1, -dy))))
            line = abs((lon + 90) % 30 - 15) > 13.2 or abs((lat + 90) % 30 - 15) > 13.2
            shade = 0.55 + 0.45 * z
            col = (240, 240, 210) if line else tuple(int(v * shade) for v in (0, 110, 190))
            row.append((0, 0, 64) if d > 0.86 else col)
        px.append(row)
    return px


def main():
    os.makedirs(OUT, exist_ok=True)
    write_group(os.path.join(OUT, "navora.ico"), 1, ico_image_32(globe(32, (0, 110, 190)), 32), 32)
    write_group(os.path.join(OUT, "document.ico"), 1, ico_image_32(page_icon(32), 32), 32)
    write_group(os.path.join(OUT, "link.cur"), 2, mono_image(pad(LINK, 32), 32), 32, (5, 0))
    write_group(os.path.join(OUT, "busy.cur"), 2, mono_image(pad(ARROW_HOURGLASS, 32), 32), 32, (0, 0))
    splash_bmp(os.path.join(OUT, "splash.bmp"))
    toolbar_art()


if __name__ == "__main__":
    main()
