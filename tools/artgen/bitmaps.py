"""Stored four-bit bitmaps used by the pages (the strip format of the drawing primitives)."""

import math

from PIL import Image, ImageDraw, ImageFont

from canvas import Canvas, LIB_BOLD, SS
from images import plane_top_points

W = (255, 255, 255, 255)


def roll_triangle():
    """32 x 32: filled isosceles triangle, base 26, apex pointing down."""
    c = Canvas(32, 32)
    c.polygon([(3, 3), (29, 3), (16, 20)], fill=W)
    return c.coverage()


def heading_tape(phase):
    """360 x 20, one pixel per degree; degree d is centred on column d + 0.5 - phase / 2."""
    c = Canvas(360, 20)
    shift = -0.5 * phase
    f = ImageFont.truetype(LIB_BOLD, 10 * SS)
    names = {0: "N", 90: "E", 180: "S", 270: "W"}
    for d in range(0, 360, 5):
        x = d + 0.5 + shift
        top = 13 if d % 10 else 9
        for xx in (x, x + 360, x - 360):  # wrap the ticks that straddle the ends
            c.rect(xx - 0.6, top, xx + 0.6, 20, fill=W)
    for d in range(0, 360, 30):
        text = names.get(d, str(d // 10))
        for xx in (d + 0.5 + shift, d + 0.5 + shift + 360, d + 0.5 + shift - 360):
            c.draw.text((xx * SS, 8 * SS), text, fill=W, font=f, anchor="ms")
    return c.coverage()


def silhouette():
    """128 x 153: the light aircraft seen from above, nose up."""
    c = Canvas(128, 153)
    pts = [(x + 2, y + 2) for x, y in plane_top_points(124, 149)]
    c.polygon(pts, fill=W)
    return c.coverage()


def hsi_dot():
    c = Canvas(16, 16)
    c.ellipse(2.5, 2.5, 13.5, 13.5, fill=W)
    return c.coverage()


def pointer_head():
    c = Canvas(24, 24)
    c.polygon([(12, 1), (22.5, 21), (12, 16), (1.5, 21)], fill=W)
    return c.coverage()


def deviation_arrow():
    c = Canvas(24, 24)
    c.polygon([(12, 1.5), (21, 13), (15, 13), (15, 22.5), (9, 22.5), (9, 13), (3, 13)], fill=W)
    return c.coverage()


# name: (width, rows, function)
BITMAPS = {
    "roll_triangle": (32, 32, roll_triangle),
    "heading_tape_0": (360, 20, lambda: heading_tape(0)),
    "heading_tape_1": (360, 20, lambda: heading_tape(1)),
    "silhouette": (128, 153, silhouette),
    "hsi_dot": (16, 16, hsi_dot),
    "pointer_head": (24, 24, pointer_head),
    "deviation_arrow": (24, 24, deviation_arrow),
}
