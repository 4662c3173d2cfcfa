"""The ten bitmap fonts: glyph strips with 4-bit coverage, rendered from real typefaces.

Fonts 0-4 (the segment-display set) come from DSEG, fonts 5-9 from Liberation Sans. Every
font is written as one .bin file (see write_font) that the firmware reads in place.
"""

import struct

from PIL import Image, ImageDraw, ImageFont

from canvas import Canvas

LIB = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
# The small text font is too wide in bold for its strip; it uses the regular weight.
LIB_REGULAR = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
D7 = "/usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf"
D14 = "/usr/share/fonts/truetype/dseg/DSEG14Classic-Bold.ttf"

ASCII = "".join(chr(c) for c in range(33, 127))
# Font 6 keeps the brace before the bar.
ASCII_6 = ASCII.replace("|}", "}|")


class Glyph:
    def __init__(self, cov):
        self.cov = cov  # rows top first, each a list of 0..15
        self.width = len(cov[0]) if cov else 0


def quantise(img, lift=1.0):
    """'L' image -> rows of 4-bit coverage. lift < 1 strengthens partly covered pixels, which
    keeps one-pixel segments of the display fonts bright."""
    w, h = img.size
    px = img.load()
    if lift == 1.0:
        return [[(px[x, y] * 15 + 127) // 255 for x in range(w)] for y in range(h)]
    return [[round(15 * (px[x, y] / 255) ** lift) for x in range(w)] for y in range(h)]


# ---------------------------------------------------------------- segment-display fonts

HIRES = 400  # DSEG is rendered this large and reduced onto the pixel grid


def _dseg_source(ch):
    return D7 if ch in "0123456789-.:" else D14


class SegFont:
    """A DSEG font mapped so that the reference digit "8" fills a dw x dh box."""

    def __init__(self, height, dw, dh, top):
        self.height, self.dw, self.dh, self.top = height, dw, dh, top
        self.fonts = {p: ImageFont.truetype(p, HIRES) for p in (D7, D14)}
        ref = self.fonts[D7].getbbox("8", anchor="ls")
        self.ref = ref  # x0, y0, x1, y1 relative to the pen at the baseline
        self.kx = (ref[2] - ref[0]) / dw
        self.ky = (ref[3] - ref[1]) / dh

    def render(self, ch, advance=None, fixed_cell=False, gap=1, scale=1.0, min_adv=0):
        """Renders ch; fixed_cell keeps the digit cell (so "1" sits right as on a display),
        otherwise the glyph is cropped to its ink. scale shrinks unit letters."""
        f = self.fonts[_dseg_source(ch)]
        if scale != 1.0:
            f = ImageFont.truetype(_dseg_source(ch), round(HIRES * scale))
        b = f.getbbox(ch, anchor="ls")
        margin = HIRES
        im = Image.new("L", (b[2] - b[0] + 2 * margin, HIRES * 3), 0)
        pen = (margin - b[0], 2 * HIRES)
        ImageDraw.Draw(im).text(pen, ch, fill=255, font=f, anchor="ls")
        ref = self.ref
        ib = im.getbbox() or (pen[0], 0, pen[0] + 1, 1)
        b = (ib[0] - pen[0], 0, ib[2] - pen[0], 0)
        if fixed_cell:
            left = pen[0] + ref[0]
            ink_w = self.dw
        else:
            left = pen[0] + b[0]
            ink_w = max(1, round((b[2] - b[0]) / self.kx))
        adv = advance if advance is not None else max(min_adv, ink_w + gap)
        off = (adv - ink_w) / 2 if fixed_cell or advance is not None else gap / 2
        # Source box: the glyph cell in hi-res coordinates, top row = self.top above ref top.
        top = pen[1] + ref[1] - self.top * self.ky
        l = left - off * self.kx
        box = (l, top, l + adv * self.kx, top + self.height * self.ky)
        out = im.resize((adv, self.height), Image.BOX, box=box)
        return Glyph(quantise(out, lift=0.7))


# ---------------------------------------------------------------- Liberation Sans fonts

class SansFont:
    def __init__(self, height, size, base, unit_size=None, face=LIB):
        self.height, self.base = height, base
        self.font = ImageFont.truetype(face, size)
        self.unit = ImageFont.truetype(LIB, unit_size) if unit_size else None

    def render(self, ch, advance=None, unit=False, align="centre"):
        f = self.unit if unit and self.unit else self.font
        b = f.getbbox(ch, anchor="ls")
        nat = round(f.getlength(ch))
        pad = 8
        im = Image.new("L", (max(nat, b[2]) - min(0, b[0]) + 2 * pad, self.height), 0)
        x = pad - min(0, b[0])
        ImageDraw.Draw(im).text((x, self.base), ch, fill=255, font=f, anchor="ls")
        ib = im.getbbox() or (x, 0, x + 1, 1)
        ink_l, ink_r = ib[0], ib[2]
        if advance is None:
            adv = max(nat, ink_r - ink_l)
            start = min(x, ink_l) if ink_r - min(x, ink_l) <= adv else ink_r - adv
        elif align == "left":
            adv = advance
            start = ink_l - 1
        else:
            adv = advance
            start = round((ink_l + ink_r) / 2 - advance / 2)
        return Glyph(quantise(im.crop((start, 0, start + adv, self.height))))


def symbol(width, height, pts):
    """A glyph drawn as a filled polygon (coordinates in the glyph cell)."""
    c = Canvas(width, height)
    c.polygon(pts, fill=(255, 255, 255, 255))
    return Glyph(c.coverage())


# ---------------------------------------------------------------- the font table

def font_glyphs(n):
    """(height, strip width, charset, list of glyphs) of font n."""
    if n == 0:
        cs = "0123456789:.-ABCDEFGHIJKLMNOPQRSTUVWXYZ%nm+"
        f = SegFont(13, 7, 10, 1)
        gl = []
        for ch in cs:
            if ch.isdigit():
                gl.append(f.render(ch, min_adv=4))
            elif ch in "nm":
                gl.append(f.render(ch, min_adv=4))
            else:
                gl.append(f.render(ch, min_adv=3))
        return 13, 308, cs, gl
    if n in (1, 2):
        cs = "0123456789+-." if n == 1 else "0123456789+-.ABCDEFGHIJKLMNOPQRSTUVWXYZ"
        f = SegFont(17, 7, 12, 2)
        return 17, 140 if n == 1 else 312, cs, [f.render(ch, advance=8, fixed_cell=True)
                                                  for ch in cs]
    if n == 3:
        cs = "0123456789+-."
        f = SegFont(21, 10, 16, 2)
        gl = []
        for ch in cs:
            if ch == ".":
                gl.append(f.render(ch, advance=5))
            else:
                gl.append(f.render(ch, advance=12, fixed_cell=True))
        return 21, 212, cs, gl
    if n == 4:
        cs = "0123456789+,-./dkn:cf"
        f = SegFont(29, 13, 22, 3)
        gl = []
        for ch in cs:
            if ch.isdigit():
                gl.append(f.render(ch, advance=14 if ch == "1" else 15, fixed_cell=True))
            elif ch in "dknc f":
                gl.append(f.render(ch, scale=0.55, gap=2))
            elif ch in "+-":
                gl.append(f.render(ch, advance=15, fixed_cell=True))
            else:
                gl.append(f.render(ch, gap=2))
        return 29, 324, cs, gl
    if n == 5:
        f = SansFont(14, 11, 11, face=LIB_REGULAR)
        syms = {
            "{": symbol(8, 14, [(0.5, 5.5), (7.5, 5.5), (4, 10)]),   # down arrow head
            "|": symbol(8, 14, [(0.5, 10), (7.5, 10), (4, 5.5)]),    # up arrow head
            "<": symbol(7, 14, [(6, 4), (6, 11), (1, 7.5)]),         # left arrow head
            ">": symbol(7, 14, [(1, 4), (1, 11), (6, 7.5)]),         # right arrow head
        }
        return 14, 588, ASCII, [syms.get(ch) or f.render(ch) for ch in ASCII]
    if n == 6:
        f = SansFont(18, 14, 14)
        syms = {
            "{": symbol(9, 18, [(8, 3.5), (8, 14.5), (1.5, 9)]),
            "}": symbol(9, 18, [(1, 3.5), (1, 14.5), (7.5, 9)]),
        }
        return 18, 756, ASCII_6, [syms.get(ch) or f.render(ch) for ch in ASCII_6]
    if n in (7, 8, 9):
        height, size, base, unit, digit, width, cs = {
            7: (20, 20, 17, 13, 11, 224, "0123456789+,-.tdkn:cf"),
            8: (23, 22, 19, 14, 12, 256, "0123456789+,-./dkn:cf"),
            9: (29, 27, 24, 17, 15, 324, "0123456789+,-./dkn:cf"),
        }[n]
        f = SansFont(height, size, base, unit)
        fixed = {"k": 8, "n": 14} if n == 9 else {}
        gl = []
        for ch in cs:
            if ch.isdigit():
                gl.append(f.render(ch, advance=digit))
            elif ch.islower():
                gl.append(f.render(ch, advance=fixed.get(ch), unit=True, align="left"))
            else:
                gl.append(f.render(ch))
        return height, width, cs, gl
    raise ValueError(n)


def build_strip(height, strip_width, glyphs):
    starts = [0]
    for g in glyphs:
        starts.append(starts[-1] + g.width)
    if starts[-1] > strip_width:
        raise ValueError(f"glyphs need {starts[-1]} columns, strip has {strip_width}")
    rows = [[0] * strip_width for _ in range(height)]  # top first
    for g, s in zip(glyphs, starts):
        for y in range(height):
            rows[y][s:s + g.width] = g.cov[y]
    return starts, rows


def pack4(rows_top_first, width):
    """Two pixels a byte, left pixel high; data row 0 is the bottom row."""
    flat = []
    for row in reversed(rows_top_first):
        flat.extend(row)
    if len(flat) % 2:
        flat.append(0)
    return bytes((flat[i] << 4) | flat[i + 1] for i in range(0, len(flat), 2))


def write_font(path, n):
    """Layout (little-endian): u16 height, u16 strip width, u16 glyph count, the charset and a
    zero byte (padded to an even length), count + 1 u16 start columns, then the strip."""
    height, width, cs, glyphs = font_glyphs(n)
    starts, rows = build_strip(height, width, glyphs)
    name = cs.encode("ascii") + b"\0"
    if len(name) % 2:
        name += b"\0"
    data = struct.pack("<HHH", height, width, len(cs)) + name
    data += struct.pack("<%dH" % len(starts), *starts)
    data += pack4(rows, width)
    with open(path, "wb") as fh:
        fh.write(data)
    return height, width, cs, starts, rows
