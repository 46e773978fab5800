#!/usr/bin/env python3
"""Makes the JPEG fixtures of the image tests with cjpeg from a synthetic picture, and djpeg's
decode of each (fast integer DCT, as the browser decodes) as PPM or PGM. manifest.txt lists:
name expected width height, where expected is ok (pixels must match djpeg's within the DCT's
tolerance) or fail (the decoder must give up)."""
import math
import os
import subprocess
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
W, H = 77, 53  # not a multiple of any MCU size
manifest = []


def picture():
    px = bytearray()
    for y in range(H):
        for x in range(W):
            r = x * 255 // (W - 1)
            g = y * 255 // (H - 1)
            b = int(128 + 127 * math.sin((x + 2 * y) / 6.0))
            if 20 <= x < 40 and 10 <= y < 25:  # a sharp block shows ringing and edges
                r, g, b = 250, 30, 40
            px += bytes((r, g, b))
    return b"P6\n%d %d\n255\n" % (W, H) + bytes(px)


source = os.path.join(out, "source.ppm")
with open(source, "wb") as f:
    f.write(picture())


def cjpeg(name, *options):
    path = os.path.join(out, name + ".jpg")
    subprocess.run(["cjpeg", "-quality", "85", *options, "-outfile", path, source], check=True)
    with open(path, "rb") as f:
        return f.read()


def reference(name, grey=False):
    # djpeg warns (exit status 2) on a truncated file and still writes what it decoded.
    ppm = os.path.join(out, name + (".pgm" if grey else ".ppm"))
    subprocess.run(["djpeg", "-dct", "fast", "-pnm", "-outfile", ppm,
                    os.path.join(out, name + ".jpg")], stderr=subprocess.DEVNULL)
    manifest.append("%s ok %d %d" % (name, W, H))


def mapped(name, suffix, *options):
    """djpeg's colour-mapped decode, written as the colours it chose."""
    subprocess.run(["djpeg", "-dct", "fast", "-dither", "fs", *options, "-pnm", "-outfile",
                    os.path.join(out, name + "." + suffix),
                    os.path.join(out, name + ".jpg")], check=True)


def write(name, data):
    with open(os.path.join(out, name + ".jpg"), "wb") as f:
        f.write(data)


baseline = cjpeg("baseline")
reference("baseline")
cjpeg("progressive", "-progressive")
reference("progressive")
cjpeg("grey", "-grayscale")
reference("grey", grey=True)
cjpeg("restart", "-restart", "1")
reference("restart")
cjpeg("unsampled", "-sample", "1x1", "-optimize")
reference("unsampled")
# Arithmetic-coded: the library cannot suspend inside their data.
cjpeg("arithmetic", "-arithmetic")
reference("arithmetic")
cjpeg("arithmetic-progressive", "-arithmetic", "-progressive")
reference("arithmetic-progressive")

# The 8-bit display's cube, and the 16-colour map of 4-bit displays.
vga = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (128, 128, 128), (192, 192, 192), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
with open(os.path.join(out, "vga.ppm"), "wb") as f:
    f.write(b"P6\n16 1\n255\n" + bytes(c for rgb in vga for c in rgb))
mapped("baseline", "216.ppm", "-colors", "216", "-onepass")
mapped("baseline", "16.ppm", "-map", os.path.join(out, "vga.ppm"))
mapped("grey", "6.pgm", "-colors", "6", "-onepass")
mapped("grey", "3.pgm", "-colors", "3", "-onepass")

# A comment segment far larger than any block, so its skip runs on across blocks.
comment = bytes(range(256)) * 234
write("comment", baseline[:2] + b"\xff\xfe" + (len(comment) + 2).to_bytes(2, "big") + comment
      + baseline[2:])
reference("comment")

# Cut inside the entropy-coded data: shown with the rows it had.
write("truncated", baseline[:len(baseline) * 11 // 20])
reference("truncated")

# Cut inside the tables, and not a JPEG at all: the decoder gives up.
write("headercut", baseline[:150])
manifest.append("headercut fail 0 0")
write("notjpeg", b"GIF89a" + bytes(200))
manifest.append("notjpeg fail 0 0")

with open(os.path.join(out, "manifest.txt"), "w") as f:
    f.write("\n".join(manifest) + "\n")
