#!/usr/bin/env python3
"""Makes the desktop icons from a window picture of the simulator (an RGB PNG of 480 x 625).

    python3 packaging/make_icon.py docs/images/attitude-legacy.png packaging/icons

The round display and its bezel ring are cut out, everything outside the circle made
transparent, and the square box-filtered down to each icon size (RGBA PNG, 8 bits).
Only the standard library is used, so that the icons can be remade on a bare machine.
"""
import struct
import sys
import zlib
from pathlib import Path

# The bezel ring around the display opening in the window picture: centre and outer radius.
CENTRE_X, CENTRE_Y, RADIUS = 240, 240, 190
SIZES = (48, 64, 128, 256)
SUPERSAMPLE = 4  # coverage samples per pixel side at the circle's edge


def read_png_rgb(path):
    data = Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 2, 0):
                raise ValueError(f"{path}: not an 8-bit RGB non-interlaced PNG")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride, rows, prev = width * 3, [], bytearray(width * 3)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def write_png_rgba(path, size, pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(png)


def coverage(x, y):
    """The share of source pixel (x, y) inside the ring's circle."""
    inside = 0
    for sy in range(SUPERSAMPLE):
        for sx in range(SUPERSAMPLE):
            dx = x + (sx + 0.5) / SUPERSAMPLE - CENTRE_X
            dy = y + (sy + 0.5) / SUPERSAMPLE - CENTRE_Y
            inside += dx * dx + dy * dy <= RADIUS * RADIUS
    return inside / (SUPERSAMPLE * SUPERSAMPLE)


def icon(rows, size):
    side = 2 * RADIUS
    left, top = CENTRE_X - RADIUS, CENTRE_Y - RADIUS
    out = bytearray(size * size * 4)
    for oy in range(size):
        y0, y1 = top + oy * side // size, top + (oy + 1) * side // size
        for ox in range(size):
            x0, x1 = left + ox * side // size, left + (ox + 1) * side // size
            acc = [0.0, 0.0, 0.0, 0.0]
            n = 0
            for y in range(y0, y1):
                for x in range(x0, x1):
                    w = coverage(x, y)
                    px = rows[y][x * 3:x * 3 + 3]
                    for k in range(3):
                        acc[k] += px[k] * w
                    acc[3] += w
                    n += 1
            alpha = acc[3] / n
            i = (oy * size + ox) * 4
            for k in range(3):
                out[i + k] = round(acc[k] / acc[3]) if acc[3] else 0
            out[i + 3] = round(alpha * 255)
    return out


def main():
    if len(sys.argv) != 3:
        print("usage: make_icon.py WINDOW_PICTURE.png OUT_DIR", file=sys.stderr)
        return 2
    width, height, rows = read_png_rgb(sys.argv[1])
    if (width, height) != (480, 625):
        print(f"{sys.argv[1]}: {width} x {height}, not a 480 x 625 window picture", file=sys.stderr)
        return 1
    out = Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    for size in SIZES:
        write_png_rgba(out / f"orbis-sim-{size}.png", size, icon(rows, size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
