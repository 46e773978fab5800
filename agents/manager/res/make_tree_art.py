#!/usr/bin/env python3
"""Draws the Access page's tree pictures into agents/manager/res/: the computer, drives, folder,
page, access-class folders, the manager's rights marks and the expand boxes.

Simple geometric art made here, on magenta (the tree control shows magenta as transparent); run
this again after changing it.
"""
import os
import struct

OUT = os.path.dirname(os.path.abspath(__file__))
MAGENTA = (255, 0, 255)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
SILVER = (192, 192, 192)
LIGHT = (224, 224, 224)
FOLDER = (230, 190, 40)
FOLDER_LIGHT = (255, 228, 120)
NAVY = (0, 0, 128)
GREEN = (0, 170, 0)
ORANGE = (255, 150, 0)
BLUE = (0, 90, 210)
RED = (200, 0, 0)
PURPLE = (128, 0, 128)


def canvas(w, h, fill=MAGENTA):
    return [[fill] * w for _ in range(h)]


def put(px, x, y, c):
    if 0 <= y < len(px) and 0 <= x < len(px[0]):
        px[y][x] = c


def rect(px, l, t, r, b, c):
    for y in range(t, b):
        for x in range(l, r):
            put(px, x, y, c)


def frame(px, l, t, r, b, c):
    for x in range(l, r):
        put(px, x, t, c)
        put(px, x, b - 1, c)
    for y in range(t, b):
        put(px, l, y, c)
        put(px, r - 1, y, c)


def box(px, l, t, r, b, fill, edge=BLACK):
    rect(px, l, t, r, b, fill)
    frame(px, l, t, r, b, edge)


def disc(px, cx, cy, r, c):
    for y in range(len(px)):
        for x in range(len(px[0])):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                put(px, x, y, c)


def line(px, x0, y0, x1, y1, c):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        put(px, round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)


def write_bmp(name, px):
    h, w = len(px), len(px[0])
    row = (w * 3 + 3) // 4 * 4
    data = bytearray()
    for y in range(h - 1, -1, -1):
        r = bytearray()
        for (cr, cg, cb) in px[y]:
            r += bytes((cb, cg, cr))
        r += b"\0" * (row - len(r))
        data += r
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(header + info + data)


def computer():
    px = canvas(24, 20)
    box(px, 3, 1, 21, 14, SILVER)
    box(px, 5, 3, 19, 12, NAVY)
    rect(px, 10, 14, 14, 16, GREY)
    box(px, 5, 16, 19, 19, SILVER)
    return px


def drive(kind):
    px = canvas(24, 20)
    if kind == "cdrom":
        disc(px, 12, 10, 8.5, BLACK)
        disc(px, 12, 10, 7.5, (210, 210, 235))
        disc(px, 12, 10, 5, (235, 235, 250))
        disc(px, 12, 10, 2, MAGENTA)
        return px
    box(px, 1, 6, 23, 15, SILVER)
    rect(px, 2, 13, 22, 14, GREY)
    if kind == "removable":
        rect(px, 5, 9, 15, 11, BLACK)
    box(px, 17, 9, 21, 12, ORANGE if kind == "remote" else GREEN)
    if kind == "remote":
        rect(px, 11, 15, 13, 18, BLACK)
        rect(px, 4, 18, 20, 19, BLACK)
    return px


def folder(opened, mark=None):
    px = canvas(24, 20)
    box(px, 2, 3, 10, 6, FOLDER)
    box(px, 2, 5, 21, 17, FOLDER)
    if opened:
        pts = [(5, 9), (23, 9), (20, 17), (2, 17)]
        for y in range(9, 17):
            t = (y - 9) / 8
            l = round(5 + (2 - 5) * t)
            r = round(23 + (20 - 23) * t)
            for x in range(l, r):
                put(px, x, y, FOLDER_LIGHT)
        for a, b in zip(pts, pts[1:] + pts[:1]):
            line(px, a[0], a[1], b[0], b[1], BLACK)
    if mark in ("page", "both"):
        box(px, 6, 7, 13, 16, WHITE)
        for y in (9, 11, 13):
            line(px, 7, y, 11, y, GREY)
    if mark in ("pen", "both"):
        line(px, 19, 5, 14, 15, BLUE)
        line(px, 20, 6, 15, 16, BLUE)
        line(px, 21, 7, 16, 17, NAVY)
        put(px, 14, 16, BLACK)
    return px


def page():
    px = canvas(24, 20)
    box(px, 6, 1, 18, 19, WHITE)
    for y in (5, 8, 11, 14):
        line(px, 8, y, 15, y, GREY)
    return px


def rights(kind):
    px = canvas(24, 20)
    box(px, 2, 3, 22, 17, WHITE, GREY)
    if kind == 0:
        line(px, 6, 10, 17, 10, GREY)
        line(px, 6, 11, 17, 11, GREY)
        return px
    if kind & 1:  # an eye: read
        cx = 8 if kind == 3 else 12
        for dx in range(-4, 5):
            dy = round((16 - dx * dx) ** 0.5 / 2)
            put(px, cx + dx, 10 - dy, BLUE)
            put(px, cx + dx, 10 + dy, BLUE)
        disc(px, cx, 10, 1.6, BLUE)
    if kind & 2:  # a pen: write
        cx = 16 if kind == 3 else 12
        line(px, cx + 3, 5, cx - 2, 14, RED)
        line(px, cx + 4, 6, cx - 1, 15, RED)
        put(px, cx - 2, 15, BLACK)
    return px


def expand(plus, grayed):
    px = canvas(11, 11, WHITE)
    ink = GREY if grayed else BLACK
    frame(px, 0, 0, 11, 11, ink)
    line(px, 3, 5, 7, 5, ink)
    if plus:
        line(px, 5, 3, 5, 7, ink)
    return px


def main():
    write_bmp("tree_plus.bmp", expand(True, False))          # 103
    write_bmp("tree_minus.bmp", expand(False, False))        # 104
    write_bmp("tree_plus_grayed.bmp", expand(True, True))    # 109
    write_bmp("tree_minus_grayed.bmp", expand(False, True))  # 110
    write_bmp("tree_folder_open.bmp", folder(True))          # 107
    write_bmp("tree_folder_closed.bmp", folder(False))       # 108
    write_bmp("tree_page.bmp", page())                       # 119
    write_bmp("tree_removable.bmp", drive("removable"))      # 120
    write_bmp("tree_fixed.bmp", drive("fixed"))              # 121
    write_bmp("tree_cdrom.bmp", drive("cdrom"))              # 122
    write_bmp("tree_remote.bmp", drive("remote"))            # 123
    write_bmp("tree_computer.bmp", computer())               # 124
    write_bmp("tree_class_rw_open.bmp", folder(True, "both"))    # 125
    write_bmp("tree_class_rw_closed.bmp", folder(False, "both"))  # 126
    write_bmp("tree_class_r_open.bmp", folder(True, "page"))     # 127
    write_bmp("tree_class_r_closed.bmp", folder(False, "page"))   # 128
    write_bmp("tree_class_w_open.bmp", folder(True, "pen"))      # 129
    write_bmp("tree_class_w_closed.bmp", folder(False, "pen"))    # 130
    for kind, name in enumerate(("none", "read", "write", "readwrite")):  # 273 to 276
        write_bmp("tree_rights_%s.bmp" % name, rights(kind))


if __name__ == "__main__":
    main()
