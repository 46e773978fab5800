#!/usr/bin/env python3
"""Writes the bitmap DLL's test files into a directory:

- .BMP files made by ImageMagick's convert (1, 4, 8 and 24 bits; BMP3: with a 40-byte header,
  BMP: with a V5 header, BMP2: with an OS/2 header, RLE8), and variants patched from them
  (biSizeImage 0, hostile header fields, a truncated file);
- a few BMPs that convert does not write (RLE4, 16-bit bit fields), built here;
- Windows (NE) executables with icon resources, built here, with ne_manifest.txt listing
  every resource each holds (type, id, byte offset, length) for the wrestool cross-check;
- an .ico file (convert) for the not-an-executable case.

    make_fixtures.py OUTDIR
"""
import os
import struct
import subprocess
import sys


def convert(out, *args):
    """convert ARGS FORMAT:OUT, the format given as the last argument ("BMP3:", ...)."""
    *args, fmt = args
    subprocess.run(["convert", *args, fmt + out], check=True)


def patch(data, offset, fmt, *values):
    data = bytearray(data)
    struct.pack_into(fmt, data, offset, *values)
    return bytes(data)


def bmp_file(header, table, bits):
    """A .BMP file of a 40-byte header's fields (dict), colour table bytes and bits."""
    info = struct.pack("<IiiHHIIiiII", 40, header["width"], header["height"], 1, header["bits"],
                       header.get("compression", 0), header.get("size_image", len(bits)),
                       2835, 2835, header.get("clr_used", 0), 0)
    off_bits = 14 + len(info) + len(table)
    head = struct.pack("<HIHHI", 0x4D42, off_bits + len(bits), 0, 0, off_bits)
    return head + info + table + bits


def make_bmps(out):
    def path(name):
        return os.path.join(out, name)

    # 33 x 3, 1 bit: white with black at (0, 0) and (32, 2) (top-left origin); rows of 8 bytes.
    convert(path("mono33.bmp"), "-size", "33x3", "xc:white", "-fill", "black",
            "-draw", "point 0,0", "-draw", "point 32,2", "-type", "bilevel", "BMP3:")
    # 8 x 2, 4 bits: red (0,0), lime (1,0), blue (2,1), the rest white.
    points = ["-fill", "red", "-draw", "point 0,0", "-fill", "lime", "-draw", "point 1,0",
              "-fill", "blue", "-draw", "point 2,1"]
    convert(path("pal4.bmp"), "-size", "8x2", "xc:white", *points, "-type", "palette", "BMP3:")
    convert(path("pal4v5.bmp"), "-size", "8x2", "xc:white", *points, "-type", "palette", "BMP:")
    # 40 x 20, 8 bits: a gradient of 100 colours, uncompressed and RLE8.
    gradient = ["-size", "40x20", "gradient:red-blue", "-type", "palette", "-colors", "100"]
    convert(path("pal8.bmp"), *gradient, "-compress", "None", "BMP3:")
    convert(path("rle8.bmp"), *gradient, "-compress", "RLE", "BMP3:")
    # 24 bits: 4 x 3, red (0,0), lime (3,0), blue (0,2).
    rgb = ["-size", "4x3", "xc:white", "-fill", "red", "-draw", "point 0,0", "-fill", "lime",
           "-draw", "point 3,0", "-fill", "blue", "-draw", "point 0,2", "-type", "truecolor"]
    convert(path("rgb24.bmp"), *rgb, "BMP3:")
    convert(path("rgb24v5.bmp"), *rgb, "BMP:")
    # 32 bits with alpha: convert writes a V5 header with bit fields.
    convert(path("rgb32v5.bmp"), "-size", "4x3", "xc:white", "-fill", "red", "-draw",
            "point 0,0", "-type", "truecolormatte", "BMP:")
    convert(path("os2.bmp"), "-size", "4x3", "xc:white", "BMP2:")

    def read(name):
        with open(path(name), "rb") as f:
            return f.read()

    def write(name, data):
        with open(path(name), "wb") as f:
            f.write(data)

    mono, pal8, rgb24, rle8 = read("mono33.bmp"), read("pal8.bmp"), read("rgb24.bmp"), read("rle8.bmp")
    # Header fields: biWidth at 18, biHeight 22, biBitCount 28, biSizeImage 34, biClrUsed 46.
    write("mono33_nosize.bmp", patch(mono, 34, "<I", 0))
    write("rle8_nosize.bmp", patch(rle8, 34, "<I", 0))
    # Top-down: the same pixels with the rows in the other order and a negative height.
    off = struct.unpack_from("<I", rgb24, 10)[0]
    stride = (4 * 24 + 31) // 32 * 4
    rows = [rgb24[off + i * stride:off + (i + 1) * stride] for i in range(3)]
    write("rgb24_topdown.bmp", patch(rgb24[:off], 22, "<i", -3) + b"".join(reversed(rows)))
    write("hostile_clrused.bmp", patch(pal8, 46, "<I", 0xFFFFFFFF))
    write("hostile_clrused257.bmp", patch(pal8, 46, "<I", 257))
    write("hostile_width.bmp", patch(rgb24, 18, "<i", 0x7FFFFFFF))
    write("hostile_width_mono.bmp", patch(mono, 18, "<i", 0x7FFFFFF0))
    write("hostile_height.bmp", patch(rgb24, 22, "<i", -0x80000000))
    write("hostile_zero_width.bmp", patch(rgb24, 18, "<i", 0))
    write("hostile_bits.bmp", patch(rgb24, 28, "<H", 7))
    write("hostile_headersize.bmp", patch(rgb24, 14, "<I", 64))
    write("hostile_offbits.bmp", patch(rgb24, 10, "<I", 0x7FFFFFFF))
    write("hostile_rle_topdown.bmp", patch(rle8, 22, "<i", -20))
    write("truncated.bmp", pal8[:len(pal8) - 100])
    write("truncated_header.bmp", pal8[:30])
    # RLE8 data without its end-of-bitmap mark, sized from the data.
    write("hostile_rle_noend.bmp", patch(rle8[:-2], 34, "<I", 0))

    # RLE4, 4 x 2: row 0 (bottom) 1,2,1,2 as an encoded run; row 1 an absolute run 3,3,0,0.
    table = b"".join(struct.pack("<BBBB", *c) for c in
                     [(0, 0, 0, 0), (0, 0, 255, 0), (0, 255, 0, 0), (255, 0, 0, 0)] + [(0,) * 4] * 12)
    rle4 = bytes([4, 0x12, 0, 0, 0, 4, 0x33, 0x00, 0, 0, 0, 1])
    write("rle4.bmp", bmp_file({"width": 4, "height": 2, "bits": 4, "compression": 2,
                                "size_image": 0}, table, rle4))
    # 16 bits, 5-6-5 bit fields after a 40-byte header: 2 x 1, red then blue.
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    write("rgb16.bmp", bmp_file({"width": 2, "height": 1, "bits": 16, "compression": 3},
                                masks, struct.pack("<HH", 0xF800, 0x001F)))


# ---- NE executables

def icon_image(width, height, bits, colour_index=1, table=None):
    """An icon resource: header (twice the height), colour table, XOR bits, AND mask."""
    colours = 1 << bits
    if table is None:
        table = [(0, 0, 0), (0, 0, 255), (0, 255, 0), (255, 0, 0)] + [(255, 255, 255)] * (colours - 4) \
            if colours > 4 else [(0, 0, 0), (255, 255, 255)]
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, 0, 0, 0, 0, 0)
    table_bytes = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in table)
    row = (width * bits + 31) // 32 * 4
    if bits == 1:
        xor_row = b"\xff" * row if colour_index else b"\x00" * row
    elif bits == 4:
        xor_row = bytes([colour_index << 4 | colour_index]) * (width // 2) + b"\x00" * (row - width // 2)
    else:
        xor_row = bytes([colour_index]) * width + b"\x00" * (row - width)
    mask_row_len = (width + 31) // 32 * 4
    # Transparent in the bottom row (the first stored), opaque elsewhere.
    mask = b"\xff" * mask_row_len + b"\x00" * mask_row_len * (height - 1)
    return header + table_bytes + xor_row * height + mask


def ne_file(resources, shift=4, expected_version=0x30A, target=2):
    """A Windows NE executable holding the resources: [(type, id, data)], grouped by type in
    the given order. Returns (bytes, [(type, id, byte offset, length)])."""
    ne_at = 0x80
    mz = bytearray(ne_at)
    struct.pack_into("<H", mz, 0, 0x5A4D)
    struct.pack_into("<H", mz, 0x18, 0x40)  # relocation table at 0x40: a new-format executable
    struct.pack_into("<I", mz, 0x3C, ne_at)

    types = []
    for rtype, rid, data in resources:
        if not types or types[-1][0] != rtype:
            types.append((rtype, []))
        types[-1][1].append((rid, data))
    table_len = 2 + sum(8 + 12 * len(items) for _, items in types) + 2 + 1
    header_len = 64
    rsrc_at = header_len  # right after the NE header; no segments
    resident_at = rsrc_at + table_len
    module_name = b"\x07FIXTURE\x00\x00"  # the module's name, ordinal 0, then the end
    modref_at = resident_at + len(module_name)
    imported_at = modref_at
    entry_at = imported_at + 1  # the imported-names table holds one empty byte
    entry = b"\x00\x00"
    nonres_at = ne_at + entry_at + len(entry)
    nonres = b"\x00"
    data_at = nonres_at + len(nonres)
    unit = 1 << shift
    data_at = (data_at + unit - 1) // unit * unit

    table = struct.pack("<H", shift)
    placed = []
    blob = bytearray()
    cursor = data_at
    for rtype, items in types:
        table += struct.pack("<HHI", 0x8000 | rtype, len(items), 0)
        for rid, data in items:
            length_units = (len(data) + unit - 1) // unit
            table += struct.pack("<HHHHI", cursor >> shift, length_units, 0x1C30, 0x8000 | rid, 0)
            placed.append((rtype, rid, cursor, len(data)))
            padded = data + b"\x00" * (length_units * unit - len(data))
            blob += padded
            cursor += len(padded)
    table += b"\x00\x00" + b"\x00"  # end of types, then no resource names
    assert len(table) == table_len

    ne = bytearray(header_len)
    struct.pack_into("<2sBB", ne, 0, b"NE", 5, 10)
    struct.pack_into("<H", ne, 0x04, entry_at)
    struct.pack_into("<H", ne, 0x06, len(entry))
    struct.pack_into("<H", ne, 0x0C, 0x0302)  # flags: multiple data, protected-mode only
    struct.pack_into("<H", ne, 0x1C, 0)       # segments
    struct.pack_into("<H", ne, 0x1E, 0)       # module references
    struct.pack_into("<H", ne, 0x20, len(nonres))
    struct.pack_into("<H", ne, 0x22, rsrc_at)  # segment table (empty)
    struct.pack_into("<H", ne, 0x24, rsrc_at)
    struct.pack_into("<H", ne, 0x26, resident_at)
    struct.pack_into("<H", ne, 0x28, modref_at)
    struct.pack_into("<H", ne, 0x2A, imported_at)
    struct.pack_into("<I", ne, 0x2C, nonres_at)
    struct.pack_into("<H", ne, 0x32, shift)
    struct.pack_into("<H", ne, 0x34, len(types))
    ne[0x36] = target
    struct.pack_into("<H", ne, 0x3E, expected_version)

    body = bytes(mz) + bytes(ne) + table + module_name + b"\x00" + entry + nonres
    body += b"\x00" * (data_at - len(body))
    return body + bytes(blob), placed


def string_resource():
    """A string-table block of 16 strings, the first "fixture"."""
    return b"\x07fixture" + b"\x00" * 15


def make_nes(out):
    files = {
        # 32 x 32 at 4 bits, 32 x 32 at 1 bit, 32 x 32 at 4 bits, after a string table.
        "ne_three.exe": [(6, 1, string_resource()),
                         (3, 1, icon_image(32, 32, 4, 3)), (3, 2, icon_image(32, 32, 1)),
                         (3, 3, icon_image(32, 32, 4, 1))],
        # Skipped (16 x 16, 256 colours), then one that counts.
        "ne_skip.exe": [(3, 1, icon_image(16, 16, 4)), (3, 2, icon_image(32, 32, 8, 2)),
                        (3, 3, icon_image(32, 32, 4, 2))],
        # 32 x 16 at 1 bit and 64 x 64 at 4 bits.
        "ne_kinds.exe": [(3, 1, icon_image(32, 16, 1)), (3, 2, icon_image(64, 64, 4, 3))],
        "ne_noicons.exe": [(6, 1, string_resource())],
    }
    manifest = []
    for name, resources in files.items():
        data, placed = ne_file(resources)
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        for rtype, rid, at, length in placed:
            manifest.append(f"{name} {rtype} {rid} {at} {length}")
    with open(os.path.join(out, "ne_manifest.txt"), "w") as f:
        f.write("\n".join(manifest) + "\n")
    convert(os.path.join(out, "icon.ico"), "-size", "32x32", "xc:red", "ICO:")


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    make_bmps(out)
    make_nes(out)


if __name__ == "__main__":
    main()
