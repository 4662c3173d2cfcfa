#!/usr/bin/python3
"""Draws the bezel picture (480 x 625 RGB) and the display mask (320 x 240 grey).

Usage: /usr/bin/python3 tools/bezel/make_bezel_assets.py [OUTPUT_DIR]   (default: assets/)

Every part of the picture is a row of PARTS below: a shape (drawn 4x oversized and reduced,
so edges are anti-aliased) and a paint (a colour or a function of the pixel position).
Positions are client pixels of the window; shapes use continuous coordinates in which pixel
(x, y) covers [x, x + 1) x [y, y + 1).

Fixed by the host, not by taste:
  - the display lands at client (69, 92) (display row 1), rows 1 to 234 shown;
  - the mask is white inside radius 159 about display pixel (160, 150), row 0 black;
  - wherever the mask lets the display through, the bezel is pure black (the host ORs it);
  - the mouse zones: knob push (216..249, 406..439), turn arrows (201..229, 381..399) and
    (236..264, 381..399), buttons (161..191, 389..419) and (276..306, 389..419).
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

W, H = 480, 625
SS = 4  # oversampling of the shapes

DISPLAY_W, DISPLAY_H = 320, 240
DISPLAY_X, DISPLAY_Y = 69, 92  # client position of display row 1
FIRST_ROW, SHOWN_ROWS = 1, 234
MASK_CX, MASK_CY, MASK_R = 160, 150, 159.0
MASK_EDGE = 1.6  # width of the soft edge, pixels

# Centre of the round opening in continuous client coordinates.
FACE_CX = DISPLAY_X + MASK_CX + 0.5
FACE_CY = DISPLAY_Y - FIRST_ROW + MASK_CY + 0.5

ZONES = {
    "knob": (216, 249, 406, 439),
    "ccw": (201, 229, 381, 399),
    "cw": (236, 264, 381, 399),
    "left": (161, 191, 389, 419),
    "right": (276, 306, 389, 419),
}


def zone_centre(name):
    x0, x1, y0, y1 = ZONES[name]
    return (x0 + x1 + 1) / 2.0, (y0 + y1 + 1) / 2.0


KNOB_C = zone_centre("knob")
LEFT_C = zone_centre("left")
RIGHT_C = zone_centre("right")


# --- Paints -----------------------------------------------------------------------------------


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def vertical(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, (y - y0) / float(y1 - y0))


def lit_from_top_left(cx, cy, dark, light):
    """Brushed-metal look: brightest facing the light at the upper left."""
    light_angle = math.radians(-125)

    def paint(x, y):
        a = math.atan2(y - cy, x - cx)
        return mix(dark, light, 0.5 + 0.5 * math.cos(a - light_angle))

    return paint


def knurled(cx, cy, teeth, dark, light):
    def paint(x, y):
        a = math.atan2(y - cy, x - cx)
        ridge = 0.5 + 0.5 * math.cos(a * teeth)
        shade = 0.5 + 0.5 * math.cos(a - math.radians(-125))
        return mix(dark, light, 0.25 + 0.45 * shade + 0.3 * ridge * shade)

    return paint


def radial(cx, cy, r, centre, edge):
    return lambda x, y: mix(centre, edge, math.hypot(x - cx + r * 0.3, y - cy + r * 0.3) / (1.5 * r))


# --- Shapes (drawn on an oversized 'L' canvas) ------------------------------------------------


def s(v):
    return v * SS


def disc(cx, cy, r):
    return lambda d: d.ellipse([s(cx - r), s(cy - r), s(cx + r), s(cy + r)], fill=255)


def ring(cx, cy, r_out, r_in):
    def draw(d):
        d.ellipse([s(cx - r_out), s(cy - r_out), s(cx + r_out), s(cy + r_out)], fill=255)
        d.ellipse([s(cx - r_in), s(cy - r_in), s(cx + r_in), s(cy + r_in)], fill=0)

    return draw


def rounded(x0, y0, x1, y1, r):
    return lambda d: d.rounded_rectangle([s(x0), s(y0), s(x1), s(y1)], radius=s(r), fill=255)


def rounded_frame(x0, y0, x1, y1, r, width):
    def draw(d):
        d.rounded_rectangle([s(x0), s(y0), s(x1), s(y1)], radius=s(r), fill=255)
        d.rounded_rectangle([s(x0 + width), s(y0 + width), s(x1 - width), s(y1 - width)],
                            radius=s(r - width), fill=0)

    return draw


def screw_slots(cx, cy, r, angle_deg):
    def draw(d):
        for a in (angle_deg, angle_deg + 90):
            t = math.radians(a)
            dx, dy = math.cos(t) * r, math.sin(t) * r
            d.line([s(cx - dx), s(cy - dy), s(cx + dx), s(cy + dy)], fill=255, width=round(s(1.6)))

    return draw


def turn_arrow(cx, cy, radius, start_deg, end_deg, width=2.2, head=5.5):
    """An arc about the knob from start to end (degrees, 0 = up, clockwise positive) with
    the arrow head at the end, pointing along the turn."""

    def point(deg, r):
        t = math.radians(deg)
        return cx + r * math.sin(t), cy - r * math.cos(t)

    def draw(d):
        step = 1 if end_deg > start_deg else -1
        tip = end_deg + step * 1.5
        body_end = end_deg - step * head * 0.55 * 180 / (math.pi * radius)
        pts = [point(start_deg + (body_end - start_deg) * i / 24.0, radius) for i in range(25)]
        d.line([(s(x), s(y)) for x, y in pts], fill=255, width=round(s(width)), joint="curve")
        x, y = pts[0]
        d.ellipse([s(x - width / 2), s(y - width / 2), s(x + width / 2), s(y + width / 2)], fill=255)
        # Head: a triangle whose tip lies on the arc, beyond the end of the body.
        tx, ty = point(tip, radius)
        back = end_deg - step * head * 180 / (math.pi * radius)
        ox, oy = point(back, radius + head * 0.62)
        ix, iy = point(back, radius - head * 0.62)
        d.polygon([(s(tx), s(ty)), (s(ox), s(oy)), (s(ix), s(iy))], fill=255)

    return draw


FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def text(cx, cy, words, size, spacing):
    def draw(d):
        try:
            font = ImageFont.truetype(FONT_FILE, round(s(size)))
        except OSError:
            font = ImageFont.load_default()
        widths = [d.textlength(ch, font=font) for ch in words]
        total = sum(widths) + s(spacing) * (len(words) - 1)
        x = s(cx) - total / 2
        for ch, w in zip(words, widths):
            d.text((x, s(cy)), ch, font=font, fill=255, anchor="lm")
            x += w + s(spacing)

    return draw


# --- The picture ------------------------------------------------------------------------------

PANEL = (17, 18, 20)
CASE_TOP, CASE_BOTTOM = (52, 54, 59), (34, 36, 40)
FACE = (0, 0, 0)  # the opening is black glass all over, so no seam shows below the display
LABEL = (150, 154, 160)
ARROW = (214, 218, 224)

CASE = (12, 12, 467, 612)  # x0, y0, x1, y1
CASE_R = 38
RING_OUT, RING_IN = 180.0, 164.0
SCREWS = [(44, 44), (435, 44), (44, 580), (435, 580)]
POD = (150, 370, 317, 449)  # the control escutcheon at the foot of the ring
POD_R = 24
KNOB_R = 16.5
BUTTON_R = 13.0
ARROW_RADIUS = 35.0


def inside(zone, rows):
    """Marks parts that must stay within a mouse zone; make_bezel checks them."""
    return [row + (zone,) for row in rows]


def screw(cx, cy, angle):
    return [
        (disc(cx + 0.6, cy + 0.8, 10.5), (8, 8, 9)),
        (disc(cx, cy, 10.0), lit_from_top_left(cx, cy, (24, 25, 27), (70, 72, 76))),
        (disc(cx, cy, 8.0), radial(cx, cy, 8.0, (150, 153, 158), (66, 68, 72))),
        (screw_slots(cx, cy, 5.6, angle), (22, 23, 25)),
    ]


def button(cx, cy):
    return [
        (disc(cx, cy, BUTTON_R + 2.2), (6, 6, 7)),
        (ring(cx, cy, BUTTON_R + 2.2, BUTTON_R + 1.2),
         lit_from_top_left(cx, cy, (70, 73, 78), (20, 21, 23))),
        (disc(cx, cy, BUTTON_R), radial(cx, cy, BUTTON_R, (104, 108, 114), (40, 42, 46))),
        (ring(cx, cy, BUTTON_R, BUTTON_R - 1.0), lit_from_top_left(cx, cy, (30, 31, 34), (130, 134, 140))),
    ]


def knob(cx, cy):
    return [
        (disc(cx + 1.2, cy + 1.8, KNOB_R + 0.8), (5, 5, 6)),
        (disc(cx, cy, KNOB_R), knurled(cx, cy, 28, (26, 27, 29), (150, 154, 160))),
        (disc(cx, cy, KNOB_R - 3.2), radial(cx, cy, KNOB_R - 3.2, (118, 122, 128), (46, 48, 52))),
        (ring(cx, cy, KNOB_R - 3.2, KNOB_R - 4.0), lit_from_top_left(cx, cy, (28, 29, 31), (160, 164, 170))),
        (disc(cx, cy - KNOB_R + 6.5, 1.3), (220, 224, 230)),  # index mark
    ]


def parts():
    x0, y0, x1, y1 = CASE
    px0, py0, px1, py1 = POD
    fx, fy = FACE_CX, FACE_CY
    kx, ky = KNOB_C
    rows = [
        # The case: a bevelled plate on the panel.
        (rounded(x0 + 1.5, y0 + 2.5, x1 + 1.5, y1 + 2.5, CASE_R), (6, 6, 7)),
        (rounded(x0, y0, x1, y1, CASE_R), vertical((78, 81, 87), (22, 23, 26), y0, y1)),
        (rounded(x0 + 2, y0 + 2, x1 - 2, y1 - 2, CASE_R - 2), vertical(CASE_TOP, CASE_BOTTOM, y0, y1)),
        (rounded_frame(x0 + 2, y0 + 2, x1 - 2, y1 - 2, CASE_R - 2, 1.0), vertical((66, 69, 74), (40, 42, 46), y0, y1)),
        # The bezel ring and the black glass inside it.
        (disc(fx, fy + 2.0, RING_OUT + 2.0), (14, 14, 16)),
        (ring(fx, fy, RING_OUT, RING_IN), lit_from_top_left(fx, fy, (30, 31, 34), (112, 116, 122))),
        (ring(fx, fy, RING_OUT, RING_OUT - 1.0), lit_from_top_left(fx, fy, (150, 154, 160), (24, 25, 27))),
        (ring(fx, fy, RING_IN + 1.0, RING_IN), lit_from_top_left(fx, fy, (140, 144, 150), (10, 10, 11))),
        (disc(fx, fy, RING_IN), FACE),
        # The control escutcheon over the foot of the ring.
        (rounded(px0 + 1, py0 + 2, px1 + 1, py1 + 2, POD_R), (4, 4, 5)),
        (rounded(px0, py0, px1, py1, POD_R), vertical((70, 73, 78), (20, 21, 23), py0, py1)),
        (rounded(px0 + 1.2, py0 + 1.2, px1 - 1.2, py1 - 1.2, POD_R - 1.2), vertical((30, 32, 35), (18, 19, 21), py0, py1)),
        # Turn arrows about the knob.
        (turn_arrow(kx, ky, ARROW_RADIUS, -10.0, -42.0), ARROW, "ccw"),
        (turn_arrow(kx, ky, ARROW_RADIUS, 10.0, 42.0), ARROW, "cw"),
        # Lettering.
        (text(240, 32, "KORVANTA", 9.5, 2.2), LABEL),
        (text(240, 505, "ORBIS", 15, 5.0), LABEL),
    ]
    for i, (sx, sy) in enumerate(SCREWS):
        rows += screw(sx, sy, 20 + 35 * i)
    rows += inside("left", button(*LEFT_C)) + inside("right", button(*RIGHT_C))
    rows += knob(kx, ky)[:1] + inside("knob", knob(kx, ky)[1:])  # the shadow may spill over
    return rows


def paint_image(paint, box):
    x0, y0, x1, y1 = box
    if isinstance(paint, tuple):
        return Image.new("RGB", (x1 - x0, y1 - y0), paint)
    img = Image.new("RGB", (x1 - x0, y1 - y0))
    img.putdata([paint(x + 0.5, y + 0.5) for y in range(y0, y1) for x in range(x0, x1)])
    return img


def coverage(shape):
    big = Image.new("L", (W * SS, H * SS), 0)
    shape(ImageDraw.Draw(big))
    return big.reduce(SS)


def make_mask():
    mask = Image.new("L", (DISPLAY_W, DISPLAY_H), 0)
    values = []
    for y in range(DISPLAY_H):
        for x in range(DISPLAY_W):
            d = math.hypot(x - MASK_CX, y - MASK_CY)
            c = 0.0 if y == 0 else max(0.0, min(1.0, (MASK_R - d) / MASK_EDGE + 0.5))
            values.append(round(255 * c))
    mask.putdata(values)
    return mask


def make_bezel(mask):
    img = Image.new("RGB", (W, H), PANEL)
    for shape, paint, *zone in parts():
        cover = coverage(shape)
        box = cover.getbbox()
        if box is None:
            continue
        if zone:
            x0, x1, y0, y1 = ZONES[zone[0]]
            if box[0] < x0 or box[2] - 1 > x1 or box[1] < y0 or box[3] - 1 > y1:
                sys.exit("a part of the %s control spills out of its zone: %s" % (zone[0], box))
        img.paste(paint_image(paint, box), box, cover.crop(box))
    # The opening: black wherever the display shows through the mask.
    px = img.load()
    for row in range(FIRST_ROW, FIRST_ROW + SHOWN_ROWS):
        for x in range(DISPLAY_W):
            if mask.getpixel((x, row)) > 0:
                px[DISPLAY_X + x, DISPLAY_Y + row - FIRST_ROW] = (0, 0, 0)
    return img


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    mask = make_mask()
    bezel = make_bezel(mask)
    mask.save(os.path.join(out, "mask.png"), optimize=True)
    bezel.save(os.path.join(out, "bezel.png"), optimize=True)


if __name__ == "__main__":
    main()
