#!/usr/bin/python3
"""Renders the built-in artwork into assets/.

Run from anywhere: /usr/bin/python3 tools/artgen/gen_assets.py
Needs Debian's python3-pil and python3-numpy and the fonts-liberation2 and fonts-dseg
packages; the simulator's build needs none of them (the output is committed).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

import bitmaps  # noqa: E402
import fonts  # noqa: E402
import images  # noqa: E402
from fonts import pack4  # noqa: E402
from pngout import write_png  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")


def rows_of(art):
    return art if isinstance(art, list) else art.pixels()


def preview_images(cat, path):
    """Contact sheet of every image on a mid-grey checker, numbered."""
    from PIL import ImageDraw, ImageFont
    font = ImageFont.truetype(images.LIB_REG, 10)
    cols, cell_w = 8, 170
    y, x, row_h, placed = 4, 4, 0, []
    for n in sorted(cat):
        w, h, _, _ = cat[n]
        cw = max(w, 40) + 10
        if x + cw > cols * cell_w:
            x, y, row_h = 4, y + row_h + 18, 0
        placed.append((n, x, y))
        x += cw
        row_h = max(row_h, h)
    sheet = Image.new("RGBA", (cols * cell_w, y + row_h + 22), (58, 62, 68, 255))
    d = ImageDraw.Draw(sheet)
    for n, x, yy in placed:
        w, h, art, _ = cat[n]
        im = Image.new("RGBA", (w, h))
        im.putdata([p for r in rows_of(art) for p in r])
        sheet.alpha_composite(im, (x, yy + 12))
        d.text((x, yy), str(n), fill=(255, 255, 255, 255), font=font)
    sheet.save(path)


def preview_fonts(path):
    rows = []
    for n in range(10):
        h, w, cs, starts, strip = fonts_cache[n]
        im = Image.new("L", (w, h))
        im.putdata([v * 17 for r in strip for v in r])
        rows.append(im)
    width = max(im.size[0] for im in rows) * 2 + 8
    sheet = Image.new("L", (width, sum(im.size[1] * 2 + 6 for im in rows) + 4), 24)
    y = 4
    for im in rows:
        sheet.paste(im.resize((im.size[0] * 2, im.size[1] * 2), Image.NEAREST), (4, y))
        y += im.size[1] * 2 + 6
    sheet.save(path)


def preview_bitmaps(path):
    parts = []
    for name, (w, h, fn) in bitmaps.BITMAPS.items():
        im = Image.new("L", (w, h))
        im.putdata([v * 17 for r in fn() for v in r])
        parts.append(im.resize((w * 2, h * 2), Image.NEAREST))
    sheet = Image.new("L", (sum(p.size[0] + 8 for p in parts), max(p.size[1] for p in parts) + 8),
                      24)
    x = 4
    for p in parts:
        sheet.paste(p, (x, 4))
        x += p.size[0] + 8
    sheet.save(path)


fonts_cache = {}


def main():
    for sub in ("images", "fonts", "bitmaps", "preview"):
        os.makedirs(os.path.join(ASSETS, sub), exist_ok=True)
    cat = images.catalogue()
    for n, (w, h, art, opts) in sorted(cat.items()):
        px = rows_of(art)
        assert len(px) == h and len(px[0]) == w, n
        write_png(os.path.join(ASSETS, "images", "img_%02d.png" % n), px, w, h, **opts)
    for n in range(10):
        fonts_cache[n] = fonts.write_font(os.path.join(ASSETS, "fonts", "font_%d.bin" % n), n)
    for name, (w, h, fn) in bitmaps.BITMAPS.items():
        cov = fn()
        assert len(cov) == h and len(cov[0]) == w, name
        with open(os.path.join(ASSETS, "bitmaps", name + ".bin"), "wb") as f:
            f.write(pack4(cov, w))
    preview_images(cat, os.path.join(ASSETS, "preview", "images.png"))
    preview_fonts(os.path.join(ASSETS, "preview", "fonts.png"))
    preview_bitmaps(os.path.join(ASSETS, "preview", "bitmaps.png"))


if __name__ == "__main__":
    main()
