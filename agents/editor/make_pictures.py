#!/usr/bin/env python3
"""Draws the editor's toolbar bitmaps and About icons.

    make_pictures.py PRIMITIVES_TXT OUT_DIR

writes OUT_DIR/*.bmp (16 x 15 images side by side, in the 16 colours of the standard palette,
so that the toolbar's light grey, grey, white and black take the system's button colours),
OUT_DIR/*.ico (32 x 32, 16 colours, with a transparency mask) and OUT_DIR/pictures.rc, which
quill.rc includes. The primitives' buttons show their mnemonics; the families and buttons come
from primitives.txt, as the catalogue does.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_catalogue  # noqa: E402

# The 16 colours of the standard palette, by name, in palette order.
PALETTE = [
    ("black", (0, 0, 0)), ("maroon", (128, 0, 0)), ("green", (0, 128, 0)),
    ("olive", (128, 128, 0)), ("navy", (0, 0, 128)), ("purple", (128, 0, 128)),
    ("teal", (0, 128, 128)), ("silver", (192, 192, 192)), ("grey", (128, 128, 128)),
    ("red", (255, 0, 0)), ("lime", (0, 255, 0)), ("yellow", (255, 255, 0)),
    ("blue", (0, 0, 255)), ("fuchsia", (255, 0, 255)), ("aqua", (0, 255, 255)),
    ("white", (255, 255, 255)),
]
C = {name: i for i, (name, _) in enumerate(PALETTE)}
TRANSPARENT = -1

# Button images: 16 x 15, as the toolbars lay them out.
IMAGE_W, IMAGE_H = 16, 15

# A 3 x 5 font for mnemonics.
FONT = {
    "a": [".#.", "#.#", "###", "#.#", "#.#"], "b": ["##.", "#.#", "##.", "#.#", "##."],
    "c": [".##", "#..", "#..", "#..", ".##"], "d": ["##.", "#.#", "#.#", "#.#", "##."],
    "e": ["###", "#..", "##.", "#..", "###"], "f": ["###", "#..", "##.", "#..", "#.."],
    "g": [".##", "#..", "#.#", "#.#", ".##"], "h": ["#.#", "#.#", "###", "#.#", "#.#"],
    "i": ["###", ".#.", ".#.", ".#.", "###"], "j": ["..#", "..#", "..#", "#.#", ".#."],
    "k": ["#.#", "#.#", "##.", "#.#", "#.#"], "l": ["#..", "#..", "#..", "#..", "###"],
    "m": ["#.#", "###", "###", "#.#", "#.#"], "n": ["##.", "#.#", "#.#", "#.#", "#.#"],
    "o": [".#.", "#.#", "#.#", "#.#", ".#."], "p": ["##.", "#.#", "##.", "#..", "#.."],
    "q": [".#.", "#.#", "#.#", "##.", ".##"], "r": ["##.", "#.#", "##.", "#.#", "#.#"],
    "s": [".##", "#..", ".#.", "..#", "##."], "t": ["###", ".#.", ".#.", ".#.", ".#."],
    "u": ["#.#", "#.#", "#.#", "#.#", "###"], "v": ["#.#", "#.#", "#.#", "#.#", ".#."],
    "w": ["#.#", "#.#", "###", "###", "#.#"], "x": ["#.#", "#.#", ".#.", "#.#", "#.#"],
    "y": ["#.#", "#.#", ".#.", ".#.", ".#."], "z": ["###", "..#", ".#.", "#..", "###"],
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["##.", "..#", ".#.", "#..", "###"], "+": ["...", ".#.", "###", ".#.", "..."],
    "-": ["...", "...", "###", "...", "..."], "/": ["..#", "..#", ".#.", "#..", "#.."],
    "?": ["##.", "..#", ".#.", "...", ".#."], "(": [".#", "#.", "#.", "#.", ".#"],
    ")": ["#.", ".#", ".#", ".#", "#."], ":": [".", "#", ".", "#", "."],
    ",": ["..", "..", "..", ".#", "#."], "<": ["..#", ".#.", "#..", ".#.", "..#"],
    ">": ["#..", ".#.", "..#", ".#.", "#.."],
}

# Three letters for the long mnemonics of the Agent API family.
SHORT_NAMES = {
    "call": "cal", "agent.send": "snd", "agent.nextstop": "nxt", "agent.record": "rec",
    "agent.report": "rpt", "agent.attribute": "att", "agent.launch": "lch",
    "agent.register_report": "reg", "agent.get_last_tatp_error": "err",
    "agent.sendfile": "sfl",
}

# The colour of each family's mark under its buttons' mnemonics.
FAMILY_COLOUR = {
    6001: "navy", 6002: "red", 6003: "olive", 6004: "purple", 6005: "teal", 6006: "maroon",
    6007: "green", 6008: "blue", 6009: "fuchsia", 6010: "teal", 6011: "navy", 6012: "red",
}


class Canvas:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = C[c] if isinstance(c, str) else c

    def hline(self, x0, x1, y, c):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.set(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, y, c)

    def rect(self, x0, y0, x1, y1, c):
        self.hline(x0, x1, y0, c)
        self.hline(x0, x1, y1, c)
        self.vline(x0, y0, y1, c)
        self.vline(x1, y0, y1, c)

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            self.hline(x0, x1, y, c)

    def box(self, x0, y0, x1, y1, outline, inside):
        self.fill(x0, y0, x1, y1, inside)
        self.rect(x0, y0, x1, y1, outline)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, c):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r // 2:
                    self.set(x, y, c)

    def ring(self, cx, cy, r, c):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if r * r - r <= d <= r * r + r:
                    self.set(x, y, c)

    def text(self, x, y, s, c, scale=1):
        for ch in s:
            glyph = FONT[ch]
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == "#":
                        self.fill(x + gx * scale, y + gy * scale, x + gx * scale + scale - 1,
                                  y + gy * scale + scale - 1, c)
            x += (len(glyph[0]) + 1) * scale

    def paste(self, other, x0, y0):
        for y in range(other.h):
            for x in range(other.w):
                self.px[y0 + y][x0 + x] = other.px[y][x]


def text_width(s, scale=1):
    return sum((len(FONT[ch][0]) + 1) * scale for ch in s) - scale


# ---- the environment toolbar (bitmap 2)

def new_page(c):
    c.box(3, 1, 11, 13, "black", "white")
    for i in range(4):  # the folded corner
        c.hline(8 + i, 11, 1 + i, "silver")
    c.line(8, 1, 11, 4, "black")
    c.vline(8, 1, 4, "black")
    c.hline(8, 11, 4, "black")


def open_folder(c):
    c.box(1, 4, 12, 12, "olive", "yellow")
    c.fill(1, 3, 5, 4, "olive")
    # The lid, opened towards the viewer.
    for y in range(7, 13):
        c.hline(3 + (12 - y) // 2, 14 - (12 - y) // 2, y, "yellow")
    c.line(3, 12, 6, 7, "olive")
    c.hline(6, 15, 7, "olive")
    c.line(15, 7, 12, 12, "olive")
    c.hline(3, 12, 12, "olive")


def save_disk(c):
    c.box(2, 1, 13, 13, "black", "navy")
    c.box(4, 1, 11, 6, "black", "white")
    c.box(5, 9, 10, 13, "black", "silver")
    c.fill(8, 10, 9, 12, "navy")


def scissors(c):
    for cx in (3, 10):  # the two finger loops
        c.rect(cx, 9, cx + 3, 12, "black")
        c.set(cx, 9, "silver")
        c.set(cx + 3, 9, "silver")
        c.set(cx, 12, "silver")
        c.set(cx + 3, 12, "silver")
    c.line(5, 8, 10, 1, "grey")
    c.line(10, 8, 5, 1, "grey")
    c.set(7, 5, "black")
    c.set(8, 5, "black")


def copy_pages(c):
    c.box(1, 1, 8, 10, "black", "white")
    for y in (3, 5, 7):
        c.hline(3, 6, y, "grey")
    c.box(6, 4, 13, 13, "black", "white")
    for y in (6, 8, 10):
        c.hline(8, 11, y, "grey")


def paste_board(c):
    c.box(2, 2, 12, 13, "black", "olive")
    c.box(4, 4, 10, 12, "black", "white")
    c.box(5, 1, 9, 3, "black", "grey")
    for y in (6, 8, 10):
        c.hline(6, 9, y, "grey")


def printer(c):
    c.box(4, 1, 11, 6, "black", "white")
    c.box(1, 6, 14, 11, "black", "silver")
    c.hline(2, 13, 7, "white")
    c.box(3, 10, 12, 13, "black", "white")
    c.set(12, 8, "lime")


def parentheses(c):
    for dx, mirror in ((2, False), (9, True)):
        for y in range(1, 14):
            off = 0 if 4 <= y <= 10 else (1 if y in (2, 3, 11, 12) else 2)
            x = dx + off if not mirror else dx + 4 - off
            c.set(x, y, "black")
            c.set(x + 1, y, "black")
    c.fill(7, 6, 8, 8, "red")


def angle_brackets(c):
    for k in range(5):
        for dx in (0, 1):
            c.set(5 - k + dx, 3 + k, "black")
            c.set(1 + k + dx, 7 + k, "black")
            c.set(9 + k + dx, 3 + k, "black")
            c.set(13 - k + dx, 7 + k, "black")
    c.fill(7, 6, 8, 8, "olive")


def provide_syntax(c):
    c.text(0, 2, ":(", "red", 2)
    c.text(9, 8, ",", "blue")
    c.text(12, 2, ")", "blue", 2)


def context_help(c):
    arrow = ["#", "##", "#.#", "#..#", "#...#", "#....#", "#..###", "#.#", "##", "#"]
    for y, row in enumerate(arrow):
        for x, bit in enumerate(row):
            if bit == "#":
                c.set(1 + x, 2 + y, "black")
            elif bit == ".":
                c.set(1 + x, 2 + y, "white")
    c.text(9, 3, "?", "navy", 2)


ENVIRONMENT = [new_page, open_folder, save_disk, scissors, copy_pages, paste_board, printer,
               parentheses, angle_brackets, provide_syntax, context_help]


# ---- the family toolbar (bitmap 104)

def tile(c, colour, text, fg="white"):
    c.box(1, 1, 14, 13, "black", colour)
    w = text_width(text)
    c.text((16 - w) // 2, 5, text, fg)


def fam_primary(c):
    c.box(1, 1, 14, 13, "black", "navy")
    c.text(4, 5, ":(", "white")
    c.text(9, 5, "d", "yellow")


def fam_arithmetic(c):
    c.box(2, 1, 13, 13, "black", "white")
    c.text(3, 3, "+", "red")
    c.text(9, 3, "-", "red")
    c.hline(4, 11, 9, "black")
    c.set(7, 8, "black")
    c.set(7, 10, "black")


def fam_file(c):
    new_page(c)
    for y in (6, 8, 10):
        c.hline(5, 9, y, "olive")


def fam_memory(c):
    c.box(3, 3, 12, 11, "black", "grey")
    for x in range(4, 12, 2):
        c.vline(x, 1, 2, "black")
        c.vline(x, 12, 13, "black")
    c.disc(5, 5, 1, "white")


def fam_text(c):
    c.box(1, 2, 14, 12, "black", "white")
    c.text(3, 5, "ab", "teal")


def fam_partition(c):
    c.box(1, 2, 14, 12, "black", "white")
    c.fill(2, 3, 6, 11, "maroon")
    c.fill(9, 3, 13, 11, "yellow")
    c.vline(7, 2, 12, "black")
    c.vline(8, 2, 12, "black")


def fam_diagnostic(c):
    c.disc(7, 7, 6, "white")
    c.ring(7, 7, 6, "black")
    c.line(7, 7, 7, 3, "black")
    c.line(7, 7, 10, 9, "red")


def fam_extended_io(c):
    c.box(1, 3, 7, 11, "black", "white")
    c.line(8, 5, 14, 5, "blue")
    c.line(12, 3, 14, 5, "blue")
    c.line(12, 7, 14, 5, "blue")
    c.line(8, 10, 14, 10, "red")
    c.line(8, 10, 10, 8, "red")
    c.line(8, 10, 10, 12, "red")


def fam_bit(c):
    tile(c, "white", "01", "fuchsia")


def fam_network(c):
    c.box(1, 1, 6, 5, "black", "teal")
    c.box(9, 8, 14, 12, "black", "teal")
    c.hline(2, 5, 6, "black")
    c.hline(10, 13, 13, "black")
    c.line(4, 7, 4, 10, "black")
    c.hline(4, 8, 10, "black")


def fam_satellite(c):
    c.box(6, 5, 9, 8, "black", "silver")
    c.box(1, 5, 4, 8, "navy", "blue")
    c.box(11, 5, 14, 8, "navy", "blue")
    c.hline(5, 5, 6, "black")
    c.hline(10, 10, 6, "black")
    c.line(7, 9, 5, 13, "black")
    c.ring(7, 2, 1, "red")


def fam_agent(c):
    c.disc(7, 3, 2, "yellow")
    c.ring(7, 3, 2, "black")
    c.box(5, 6, 9, 10, "black", "red")
    c.vline(6, 11, 13, "black")
    c.vline(8, 11, 13, "black")
    c.line(5, 7, 2, 9, "black")
    c.line(9, 7, 12, 5, "black")


FAMILIES = {6001: fam_primary, 6002: fam_arithmetic, 6003: fam_file, 6004: fam_memory,
            6005: fam_text, 6006: fam_partition, 6007: fam_diagnostic, 6008: fam_extended_io,
            6009: fam_bit, 6010: fam_network, 6011: fam_satellite, 6012: fam_agent}


def primitive_image(c, mnemonic, family):
    label = SHORT_NAMES.get(mnemonic, mnemonic)
    scale = 2 if len(label) <= 2 else 1
    w, h = text_width(label, scale), 5 * scale
    y = (12 - h) // 2
    c.text((16 - w) // 2, y, label, "black", scale)
    c.hline(3, 12, 13, FAMILY_COLOUR[family])


def strip(drawers):
    out = Canvas(IMAGE_W * len(drawers), IMAGE_H, C["silver"])
    for i, draw in enumerate(drawers):
        image = Canvas(IMAGE_W, IMAGE_H, C["silver"])
        draw(image)
        out.paste(image, i * IMAGE_W, 0)
    return out


# ---- the About icons (166-177 writing, 178-189 dipping the quill)

def quill(c, tx, ty, length=14):
    """A quill whose nib is at (tx, ty), leaning to the upper right."""
    for i in range(length):
        x, y = tx + 3 + i * 10 // 16, ty - 3 - i
        c.set(x, y, "black")
        width = min(i, length - 1 - i, 6) // 2 + 1
        for k in range(1, width + 2):
            c.set(x - k, y - k // 2, "teal" if k < width else "navy")
            c.set(x + k, y + k // 2 - 1, "aqua" if k < width else "teal")
    c.line(tx, ty, tx + 3, ty - 3, "black")
    c.set(tx, ty, "navy")


def wave_y(x):
    pattern = [0, -1, -2, -2, -1, 0, 1, 2, 2, 1]
    return 27 + pattern[x % len(pattern)]


def about_writing(frame):
    c = Canvas(32, 32, TRANSPARENT)
    end = 2 + frame * 15 // 11
    for x in range(2, end + 1):
        c.set(x, wave_y(x), "black")
        c.set(x, wave_y(x) + 1, "black")
    quill(c, end, wave_y(end))
    return c


def about_dipping(frame):
    c = Canvas(32, 32, TRANSPARENT)
    c.box(8, 24, 23, 31, "black", "navy")
    c.box(11, 21, 20, 24, "black", "grey")
    c.fill(12, 22, 19, 23, "black")
    depth = [0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0][frame]
    nib = 17 + depth
    quill(c, 15, nib)
    if frame >= 7:  # coming out of the pot, the nib holds a drop of ink
        c.disc(15, nib + 2, 1, "blue")
    return c


# ---- files

def bmp_bytes(canvas):
    row_bytes = (canvas.w * 4 + 31) // 32 * 4
    body = bytearray()
    for y in range(canvas.h - 1, -1, -1):
        row = canvas.px[y]
        line = bytearray()
        for x in range(0, canvas.w, 2):
            hi = row[x]
            lo = row[x + 1] if x + 1 < canvas.w else 0
            line.append((hi << 4) | lo)
        body += line + bytes(row_bytes - len(line))
    palette = b"".join(bytes((b, g, r, 0)) for _, (r, g, b) in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 4, 0, len(body), 0, 0, 16, 16)
    offset = 14 + len(info) + len(palette)
    head = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    return head + info + palette + bytes(body)


def ico_bytes(canvas):
    xor_row = (canvas.w * 4 + 31) // 32 * 4
    and_row = (canvas.w + 31) // 32 * 4
    xor, mask = bytearray(), bytearray()
    for y in range(canvas.h - 1, -1, -1):
        row = canvas.px[y]
        line = bytearray()
        for x in range(0, canvas.w, 2):
            hi = max(row[x], 0)
            lo = max(row[x + 1], 0) if x + 1 < canvas.w else 0
            line.append((hi << 4) | lo)
        xor += line + bytes(xor_row - len(line))
        bits = bytearray(and_row)
        for x in range(canvas.w):
            if row[x] == TRANSPARENT:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    palette = b"".join(bytes((b, g, r, 0)) for _, (r, g, b) in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h * 2, 1, 4, 0,
                       len(xor) + len(mask), 0, 0, 16, 0)
    image = info + palette + bytes(xor) + bytes(mask)
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", canvas.w, canvas.h, 16, 0, 1, 4, len(image), 6 + 16)
    return head + entry + image


def write(path, data):
    # Rewrite only on change, so the build does not relink what did not change.
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, out_dir = sys.argv[1], sys.argv[2]
    families, primitives = make_catalogue.read(source)
    make_catalogue.check(families, primitives)
    by_id = {p["id"]: p for p in primitives}
    os.makedirs(out_dir, exist_ok=True)
    rc = ["// The editor's toolbar bitmaps and About icons, drawn by make_pictures.py."]

    def add_bitmap(number, canvas):
        name = f"toolbar{number}.bmp"
        write(os.path.join(out_dir, name), bmp_bytes(canvas))
        rc.append(f'{number} BITMAP "{os.path.join(out_dir, name)}"')

    add_bitmap(2, strip(ENVIRONMENT))
    add_bitmap(104, strip([FAMILIES[f["command"]] for f in families]))
    for f in families:
        drawers = [(lambda c, m=by_id[b]["mnemonic"], fam=f["command"]:
                    primitive_image(c, m, fam)) for b in f["buttons"]]
        add_bitmap(f["bitmap"], strip(drawers))
    for i in range(12):
        for first, draw in ((166, about_writing), (178, about_dipping)):
            name = f"about{first + i}.ico"
            write(os.path.join(out_dir, name), ico_bytes(draw(i)))
            rc.append(f'{first + i} ICON "{os.path.join(out_dir, name)}"')
    write(os.path.join(out_dir, "pictures.rc"), ("\n".join(rc) + "\n").encode("ascii"))


if __name__ == "__main__":
    main()
