#!/usr/bin/env python3
"""Makes the GIF fixtures of the image tests: files made by ImageMagick and files written here
byte by byte (hostile and edge cases), each with ImageMagick's own decode of its first frame
as RGBA when ImageMagick can read it. manifest.txt lists: name expected width height, where
expected is ok (pixels must match), partial (truncated: the decoded rows must match) or fail."""
import os
import struct
import subprocess
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
manifest = []


def im(args):
    subprocess.run(["convert"] + args, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def lzw_literals(pixels, min_size):
    """An LZW stream of literal codes only, with a clear before the code width would grow."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    width = min_size + 1
    codes = [clear]
    room = (1 << width) - (clear + 2)
    run = 0
    for p in pixels:
        if run == room:
            codes.append(clear)
            run = 0
        codes.append(p)
        run += 1
    codes.append(end)
    return pack(codes, width)


def pack(codes, width):
    acc = bits = 0
    data = bytearray()
    for c in codes:
        acc |= c << bits
        bits += width
        while bits >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        data.append(acc & 0xFF)
    return bytes(data)


def sub_blocks(data):
    outb = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        outb += bytes([len(chunk)]) + chunk
    return bytes(outb + b"\0")


def gif(w, h, pixels, table, local=None, gce=None, screen=None, min_size=8, lzw=None,
        descriptor_size=None):
    sw, sh = screen or (w, h)
    size_bits = (len(table) // 3).bit_length() - 2
    b = b"GIF89a" + struct.pack("<HHBBB", sw, sh, 0x80 | size_bits, 0, 0) + table
    if gce is not None:
        b += b"\x21\xF9" + bytes([len(gce)]) + gce + b"\0"
    dw, dh = descriptor_size or (w, h)
    packed = 0
    if local:
        packed = 0x80 | ((len(local) // 3).bit_length() - 2)
    b += b"," + struct.pack("<HHHHB", 0, 0, dw, dh, packed) + (local or b"")
    b += bytes([min_size]) + sub_blocks(lzw if lzw is not None else lzw_literals(pixels, min_size))
    return b + b";"


def palette(n, seed):
    return bytes((i * seed + c * 85) & 0xFF for i in range(n) for c in range(3))


def add(name, data, expected, decode=True, pixels=None, table=None, size=None):
    """pixels, table, size: the known decode, written when ImageMagick's resource policy
    refuses the image (it caps width and height at 16K)."""
    path = os.path.join(out, name + ".gif")
    with open(path, "wb") as f:
        f.write(data)
    width = height = 0
    if pixels is not None:
        with open(os.path.join(out, name + ".rgba"), "wb") as f:
            f.write(b"".join(table[p * 3:p * 3 + 3] + b"\xff" for p in pixels))
        width, height = size
    elif decode:
        try:
            im([path + "[0]", "-depth", "8", "rgba:" + os.path.join(out, name + ".rgba")])
            ident = subprocess.run(["identify", "-format", "%w %h\n", path + "[0]"],
                                   capture_output=True, text=True, check=True).stdout.split()
            width, height = int(ident[0]), int(ident[1])
        except subprocess.CalledProcessError:
            pass
    manifest.append(f"{name} {expected} {width} {height}")


def add_im(name, args, expected="ok"):
    path = os.path.join(out, name + ".gif")
    im(args + [path])
    with open(path, "rb") as f:
        add(name, f.read(), expected)


# Made by ImageMagick: colour depths, interlace, transparency, an animation.
for bits in (1, 2, 4, 8):
    add_im(f"plasma{bits}", ["-size", "41x29", "plasma:fractal", "-seed", "7",
                             "-colors", str(1 << bits)])
add_im("interlaced", ["-size", "37x23", "plasma:fractal", "-colors", "200", "-interlace", "GIF"])
add_im("interlaced3", ["-size", "5x3", "gradient:red-blue", "-colors", "8", "-interlace", "GIF"])
add_im("animated", ["-size", "8x8", "xc:red", "-size", "8x8", "xc:blue", "-loop", "0"])

# Written here: exact pixels and hostile streams.
pix = [(x * 7 + y * 3) % 16 for y in range(9) for x in range(13)]
add("local_table", gif(13, 9, pix, palette(2, 50), local=palette(16, 37), min_size=4), "ok")
add("transparent", gif(6, 4, [(x + y) % 4 for y in range(4) for x in range(6)], palette(4, 60),
                       gce=b"\x01\x00\x00\x02", min_size=2), "ok")
add("gce_opaque", gif(4, 2, [0, 1, 2, 3] * 2, palette(4, 60), gce=b"\x00\x00\x00\x02",
                      min_size=2), "ok")
line = [i % 4 for i in range(65535)]
add("tall", gif(1, 65535, line, palette(4, 60), min_size=2), "ok", pixels=line,
    table=palette(4, 60), size=(1, 65535))
add("wide", gif(65535, 1, line, palette(4, 60), min_size=2), "ok", pixels=line,
    table=palette(4, 60), size=(65535, 1))
# Minimum code sizes 9 to 11: literal codes beyond 255 keep their low byte as the pixel.
for min_size in (9, 10, 11):
    values = [(i * 37 + min_size) % (1 << min_size) for i in range(23 * 7)]
    add(f"code_size{min_size}", gif(23, 7, values, palette(256, 11), min_size=min_size), "ok",
        pixels=[v & 0xFF for v in values], table=palette(256, 11), size=(23, 7))
# A few bytes that claim a 16384 x 16384 picture (not listed: refused for its size).
with open(os.path.join(out, "huge_claim.gif"), "wb") as f:
    f.write(gif(16384, 16384, [0, 1], palette(4, 60), min_size=2))
with open(os.path.join(out, "plasma8.gif"), "rb") as f:
    whole = f.read()
add("truncated", whole[: len(whole) * 2 // 3], "partial", decode=False)
# A code above the next free code: clear, literal 1, then 7 while 6 is the next free code.
add("bad_code", gif(4, 1, None, palette(4, 60), min_size=2, lzw=pack([4, 1, 7, 5], 3)), "fail",
    decode=False)
# After a clear the first code must be a literal.
add("bad_first", gif(4, 1, None, palette(4, 60), min_size=2, lzw=pack([4, 6, 5], 3)), "fail",
    decode=False)
add("code_size13", gif(2, 1, [0, 1], palette(4, 60), min_size=12, lzw=b"\0\0"), "fail",
    decode=False)
add("zero_size", gif(0, 0, [], palette(4, 60), min_size=2, screen=(4, 4)), "fail", decode=False)
add("off_screen", gif(8, 8, [0] * 64, palette(4, 60), min_size=2, screen=(4, 4)), "fail",
    decode=False)
add("short_gce", gif(2, 1, [0, 1], palette(4, 60), gce=b"\x01\x00", min_size=2), "fail",
    decode=False)
# More pixels than the image holds.
add("overflow", gif(2, 2, [1] * 9, palette(4, 60), min_size=2), "fail", decode=False)

with open(os.path.join(out, "manifest.txt"), "w") as f:
    f.write("\n".join(manifest) + "\n")
