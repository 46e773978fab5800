#!/usr/bin/env python3
"""Copies a few of Debian's X bitmaps into the XBM fixtures with ImageMagick's decode of each
(one byte a pixel, 0 for a set bit); manifest.txt lists: name width height."""
import os
import shutil
import subprocess
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
source = "/usr/include/X11/bitmaps"
lines = []
for name in ("escherknot", "flagup", "keyboard16", "menu16", "plaid", "1x1", "woman", "target"):
    path = os.path.join(source, name)
    if not os.path.exists(path):
        continue
    shutil.copy(path, os.path.join(out, name + ".xbm"))
    subprocess.run(["convert", "xbm:" + path, "-depth", "8", "gray:" + os.path.join(out, name + ".gray")],
                   check=True)
    size = subprocess.run(["identify", "-format", "%w %h", "xbm:" + path], capture_output=True,
                          text=True, check=True).stdout
    lines.append(f"{name} {size}")
with open(os.path.join(out, "manifest.txt"), "w") as f:
    f.write("\n".join(lines) + "\n")
