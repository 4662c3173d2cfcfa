"""Minimal deterministic PNG encoder.

Written here rather than taken from Pillow because the built-in images must exercise the
decoder's transformations: 16-bit channels, RGB without alpha, Adam7 interlacing and the
gamma/sRGB chunks. Output depends only on the pixel data and the options.
"""

import struct
import zlib

# Adam7 passes: (x start, y start, x step, y step).
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _pack_row(row, channels, depth):
    out = bytearray()
    for px in row:
        for c in px[:channels]:
            if depth == 16:
                out += struct.pack(">H", c * 257)
            else:
                out.append(c)
    return bytes(out)


def _sub_filter(raw, bpp):
    # Filter type 1 (Sub) on every row: compresses the smooth artwork well and exercises
    # the decoder's unfiltering.
    out = bytearray(raw)
    for i in range(len(raw) - 1, bpp - 1, -1):
        out[i] = (raw[i] - raw[i - bpp]) & 0xFF
    return bytes(out)


def write_png(path, pixels, width, height, *, alpha=True, depth=8, interlace=False, gamma=None):
    """pixels: list of rows, each a list of (r, g, b, a) tuples with 8-bit channels.

    gamma: None (no chunk), "srgb" (sRGB chunk) or "gama" (gAMA of 1/2.2).
    """
    channels = 4 if alpha else 3
    colour_type = 6 if alpha else 2
    bpp = channels * depth // 8
    raw = bytearray()
    if interlace:
        passes = ADAM7
    else:
        passes = [(0, 0, 1, 1)]
    for x0, y0, dx, dy in passes:
        if x0 >= width or y0 >= height:
            continue
        for y in range(y0, height, dy):
            row = [pixels[y][x] for x in range(x0, width, dx)]
            raw.append(1)
            raw += _sub_filter(_pack_row(row, channels, depth), bpp)
    data = b"\x89PNG\r\n\x1a\n"
    data += _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0,
                                        1 if interlace else 0))
    if gamma == "srgb":
        data += _chunk(b"sRGB", b"\x00")
    elif gamma == "gama":
        data += _chunk(b"gAMA", struct.pack(">I", 45455))
    data += _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)
