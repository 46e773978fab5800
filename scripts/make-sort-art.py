#!/usr/bin/env python3
"""Draws the Sort dialog's order buttons into agents/manager/res/: ASCENDING and DESCENDING,
each up (U), down (D), focused (F) and disabled (X).

Simple geometric art made here: a button face with bars growing downwards (ascending) or
shrinking (descending) beside an arrow. Run this again after changing it.
"""
import os
import struct

OUT = os.path.join(os.path.dirname(__file__), "..", "agents", "manager", "res")
W, H = 32, 22
FACE, LIGHT, SHADOW, DARK = (192, 192, 192), (255, 255, 255), (128, 128, 128), (0, 0, 0)
INK, GREY_INK, BAR = (0, 0, 0), (128, 128, 128), (0, 0, 128)


def write_bmp(path, px):
    row = (W * 3 + 3) // 4 * 4
    data = b""
    for y in range(H - 1, -1, -1):
        line = b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in px[y])
        data += line + b"\0" * (row - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(data), 0, 0, 54))
        f.write(header + data)


def button(ascending, state):
    px = [[FACE] * W for _ in range(H)]
    down = state == "D"
    tl, br = (SHADOW, LIGHT) if down else (LIGHT, SHADOW)
    for x in range(W):
        px[0][x], px[H - 1][x] = (DARK if down else tl), DARK
    for y in range(H):
        px[y][0], px[y][W - 1] = (DARK if down else tl), DARK
    for x in range(1, W - 1):
        px[1][x], px[H - 2][x] = tl, br
    for y in range(1, H - 1):
        px[y][1], px[y][W - 2] = tl, br
    off = 1 if down else 0
    ink = GREY_INK if state == "X" else INK
    bar = GREY_INK if state == "X" else BAR
    # The arrow: a shaft and a head pointing the way the values grow.
    ax = 8 + off
    for y in range(5, 17):
        px[y + off][ax] = ink
    for i in range(4):
        y = 16 - i if ascending else 5 + i
        for x in range(ax - i, ax + i + 1):
            px[y + off][x] = ink
    # Four bars, short to long (ascending) or long to short.
    for i in range(4):
        length = 4 + 3 * (i if ascending else 3 - i)
        y = 5 + 3 * i + off
        for x in range(14 + off, 14 + off + length):
            px[y][x] = bar
            px[y + 1][x] = bar
    if state == "F":
        for x in range(4, W - 4, 2):
            px[3][x] = px[H - 4][x] = DARK
        for y in range(3, H - 3, 2):
            px[y][3] = px[y][W - 4] = DARK
    if state == "X":
        for y in range(2, H - 2):
            for x in range(2, W - 2):
                if px[y][x] == GREY_INK and px[y + 1][x + 1] == FACE:
                    px[y + 1][x + 1] = LIGHT
    return px


for name, ascending in (("ascending", True), ("descending", False)):
    for state in "UDFX":
        write_bmp(os.path.join(OUT, f"{name}{state.lower()}.bmp"), button(ascending, state))
