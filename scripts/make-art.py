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


def main():
    os.makedirs(OUT, exist_ok=True)
    write_group(os.path.join(OUT, "navora.ico"), 1, ico_image_32(globe(32, (0, 110, 190)), 32), 32)
    write_group(os.path.join(OUT, "document.ico"), 1, ico_image_32(page_icon(32), 32), 32)
    write_group(os.path.join(OUT, "link.cur"), 2, mono_image(pad(LINK, 32), 32), 32, (5, 0))
    write_group(os.path.join(OUT, "busy.cur"), 2, mono_image(pad(ARROW_HOURGLASS, 32), 32), 32, (0, 0))
    splash_bmp(os.path.join(OUT, "splash.bmp"))


if __name__ == "__main__":
    main()
