"""The 79 images of the built-in catalogue, drawn in one consistent style.

Style: dark graphite panels with a soft vertical gradient and a thin steel edge, white
symbols (white-on-transparent where a page tints or masks them), saturated annunciator
colours, everything anti-aliased through the supersampled Canvas.
"""

import math

from canvas import Canvas, LIB_BOLD, LIB_REG

WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)
PANEL_TOP = (38, 43, 50, 255)
PANEL_BOT = (12, 14, 17, 255)
EDGE = (96, 106, 118, 255)
EDGE_DARK = (52, 58, 66, 255)
CYAN = (0, 214, 255, 255)
MAGENTA = (255, 0, 255, 255)
GREEN = (24, 220, 72, 255)
YELLOW = (255, 220, 0, 255)
AMBER = (255, 176, 0, 255)
RED = (226, 28, 28, 255)
GREY = (150, 156, 164, 255)
SYMBOL_YELLOW = (255, 206, 0, 255)


def panel(w, h, radius=4.0, edge=EDGE, fill=(PANEL_TOP, PANEL_BOT), edge_w=1.0):
    c = Canvas(w, h)
    c.gradient_rect(0, 0, w, h, fill[0], fill[1], radius=radius)
    c.rect(0, 0, w, h, outline=edge, width=edge_w, radius=radius)
    return c


# ---------------------------------------------------------------- frame and bars

def vignette_pixels():
    rows = []
    for y in range(240):
        row = []
        for x in range(320):
            d = math.hypot(x + 0.5 - 160, y + 0.5 - 140)
            t = min(1.0, max(0.0, (d - 112) / 34))
            a = round(235 * (t * t * (3 - 2 * t)))
            row.append((6, 8, 10, a))
        rows.append(row)
    return rows


def bottom_bar(edge):
    c = Canvas(320, 25)
    c.gradient_rect(0, 0, 320, 25, (30, 34, 40, 255), (8, 9, 11, 255))
    c.rect(0, 0, 320, 2, fill=edge)
    c.rect(0, 2, 320, 3, fill=(0, 0, 0, 160))
    return c


def status_tab_pixels(text):
    from PIL import Image
    c = Canvas(22, 110)
    c.gradient_rect(0, 0, 22, 110, (236, 40, 36, 255), (170, 14, 14, 255), radius=3)
    c.rect(0, 0, 22, 110, outline=(255, 120, 110, 255), width=1, radius=3)
    t = Canvas(110, 22)
    t.text(55, 11.5, text, WHITE, 11, spacing=1.2)
    # Lettering reads bottom to top.
    layer = t.img.transpose(Image.ROTATE_90)
    c.img = Image.alpha_composite(c.img, layer)
    return c


def banner(colour, dark):
    c = Canvas(110, 30)
    c.gradient_rect(0, 0, 110, 30, colour, dark, radius=5)
    c.rect(0, 0, 110, 30, outline=(0, 0, 0, 255), width=1.5, radius=5)
    c.rect(2, 2, 108, 4, fill=(255, 255, 255, 70), radius=1)
    return c


# ---------------------------------------------------------------- gauge segments

# Angle-of-attack segments by threshold order: image, size, colour.
AOA = [(4, 26, 7, GREEN), (6, 27, 8, GREEN), (7, 28, 9, GREEN), (8, 29, 10, GREEN),
       (9, 30, 11, GREEN), (10, 30, 12, YELLOW), (11, 31, 13, YELLOW), (12, 32, 14, AMBER),
       (13, 33, 15, RED), (5, 33, 16, RED)]


def aoa_segment(w, h, colour):
    """One band of the angle-of-attack ladder: the bands tile their rows with a one-pixel gap,
    rising slightly toward the outer end."""
    c = Canvas(w, h)
    dark = tuple(int(v * 0.55) for v in colour[:3]) + (255,)
    light = tuple(min(255, int(v * 1.15) + 30) for v in colour[:3]) + (255,)
    s = h * 0.15
    pts = [(0.5, s + 0.5), (w - 0.5, 0.5), (w - 0.5, h - 1.5 - s), (0.5, h - 1.5)]
    c.polygon(pts, fill=colour, outline=dark, width=1.0)
    c.line([(1.5, s + 1.6), (w - 1.5, 1.6)], light, 0.8)
    return c


def small_symbol(kind):
    c = Canvas(20, 20)
    if kind == 0:
        c.ellipse(3, 3, 17, 17, outline=WHITE, width=2)
    elif kind == 1:
        c.rect(4, 4, 16, 16, outline=WHITE, width=2, radius=1)
    elif kind == 2:
        c.polygon([(10, 3), (17, 16), (3, 16)], outline=WHITE, width=2)
    else:
        c.line([(4, 4), (16, 16)], WHITE, 2)
        c.line([(16, 4), (4, 16)], WHITE, 2)
    return c


def white_marker():
    c = Canvas(14, 6)
    c.polygon([(0.5, 0.5), (13.5, 0.5), (7, 5.5)], fill=WHITE)
    return c


def battery():
    c = Canvas(39, 18)
    c.rect(0.5, 0.5, 35.5, 17.5, outline=(220, 224, 228, 255), width=1.5, radius=3)
    c.rect(35, 5, 39, 13, fill=(220, 224, 228, 255), radius=1.5)
    return c


def readout_panel(w, h, edge=EDGE, left=0):
    """The panel spans columns left to w - 1; the columns before it stay transparent."""
    c = Canvas(w, h)
    c.gradient_rect(left, 0, w, h, PANEL_TOP, PANEL_BOT, radius=5)
    c.rect(left, 0, w, h, outline=edge, width=1.2, radius=5)
    return c


# The narrow altitude box leaves its first 13 columns (display x 247 to 259) to the vertical
# trend indicator and the right G meter, which move 9 to 10 pixels right beside it.
NARROW_ALT_LEFT = 13


def cyan_corners(w, h):
    c = Canvas(w, h)
    c.gradient_rect(0, 0, w, h, (26, 30, 35, 235), (8, 10, 12, 235), radius=3)
    L = 9
    for (x, y, dx, dy) in [(1, 1, 1, 1), (w - 1, 1, -1, 1), (1, h - 1, 1, -1),
                           (w - 1, h - 1, -1, -1)]:
        c.line([(x + dx * L, y), (x, y), (x, y + dy * L)], CYAN, 1.5)
    return c


# ---------------------------------------------------------------- traffic symbols (white masks)

def chevron(filled):
    c = Canvas(16, 16)
    pts = [(8, 1), (14.5, 14.5), (8, 11), (1.5, 14.5)]
    c.polygon(pts, fill=WHITE if filled else None, outline=WHITE, width=1.5)
    return c


def diamond(filled, size=16, colour=WHITE):
    c = Canvas(size, size)
    m = size / 2
    pts = [(m, 1), (size - 1, m), (m, size - 1), (1, m)]
    c.polygon(pts, fill=colour if filled else None, outline=colour, width=1.5)
    return c


def trend_arrow():
    c = Canvas(8, 12)
    c.polygon([(4, 0.5), (7.5, 5), (5, 5), (5, 11.5), (3, 11.5), (3, 5), (0.5, 5)], fill=WHITE)
    return c


def triangle(w, h, colour, direction="up"):
    c = Canvas(w, h)
    if direction == "up":
        pts = [(w / 2, 0.5), (w - 0.5, h - 0.5), (0.5, h - 0.5)]
    elif direction == "down":
        pts = [(0.5, 0.5), (w - 0.5, 0.5), (w / 2, h - 0.5)]
    elif direction == "left":
        pts = [(0.5, h / 2), (w - 0.5, 0.5), (w - 0.5, h - 0.5)]
    else:
        pts = [(w - 0.5, h / 2), (0.5, 0.5), (0.5, h - 0.5)]
    dark = tuple(int(v * 0.45) for v in colour[:3]) + (255,)
    c.polygon(pts, fill=colour, outline=dark, width=1.0)
    return c


def key_shape():
    c = Canvas(44, 25)
    c.gradient_rect(0, 0, 44, 25, (46, 50, 56, 255), (18, 20, 23, 255), radius=6)
    c.rect(0, 0, 44, 25, outline=EDGE_DARK, width=1, radius=6)
    return c


# ---------------------------------------------------------------- deviation scales

def deviation_scale_h():
    c = Canvas(100, 15)
    for dx in (-40, -20, 20, 40):
        c.ellipse(50 + dx - 3.5, 4, 50 + dx + 3.5, 11, outline=WHITE, width=1.4)
    c.rect(49, 1, 51, 14, fill=WHITE)
    return c


def deviation_scale_v():
    c = Canvas(15, 100)
    for dy in (-40, -20, 20, 40):
        c.ellipse(4, 50 + dy - 3.5, 11, 50 + dy + 3.5, outline=WHITE, width=1.4)
    c.rect(1, 49, 14, 51, fill=WHITE)
    return c


def reticle():
    c = Canvas(150, 150)
    c.ellipse(1, 1, 149, 149, outline=(200, 204, 210, 255), width=1.5)
    for dx in (-56, -28, 28, 56):
        c.ellipse(75 + dx - 4, 71, 75 + dx + 4, 79, outline=WHITE, width=1.5)
    for a in range(0, 360, 30):
        r0, r1 = (67, 74) if a % 90 else (64, 74)
        s, co = math.sin(math.radians(a)), math.cos(math.radians(a))
        c.line([(75 + r0 * s, 75 - r0 * co), (75 + r1 * s, 75 - r1 * co)], WHITE, 1.5)
    return c


def lightning():
    c = Canvas(8, 13)
    c.polygon([(5.5, 0.3), (0.8, 7.2), (3.8, 7.2), (2.3, 12.7), (7.2, 5.3), (4.2, 5.3)],
              fill=YELLOW, outline=(120, 90, 0, 255), width=0.6)
    return c


def label(w, h, text, colour=(232, 236, 240, 255)):
    """Tiny heading-page labels: capitals drawn at 1:1 for crispness."""
    from PIL import Image, ImageDraw, ImageFont
    c = Canvas(w, h)
    f = ImageFont.truetype(LIB_BOLD, 9)
    img = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(img)
    tw = d.textlength(text, font=f)
    d.text(((w - tw) / 2, h), text, fill=255, font=f, anchor="ls")
    mask = img.resize((w * 4, h * 4), Image.NEAREST)
    layer = Image.new("RGBA", mask.size, colour)
    layer.putalpha(mask)
    c.img = Image.alpha_composite(c.img, layer)
    return c


def g_pointer(colour):
    c = Canvas(15, 15)
    dark = tuple(int(v * 0.4) for v in colour[:3]) + (255,)
    c.ellipse(1.5, 1.5, 13.5, 13.5, fill=colour, outline=dark, width=1.2)
    c.ellipse(4.5, 3.5, 8.5, 6.5, fill=(255, 255, 255, 110))
    return c


def vdi_chevron():
    c = Canvas(16, 9)
    c.line([(1, 1), (8, 7.5), (15, 1)], MAGENTA, 2.2)
    return c


def heading_bug(filled):
    c = Canvas(30, 16)
    pts = [(1, 1), (11, 1), (15, 8), (19, 1), (29, 1), (29, 15), (1, 15)]
    c.polygon(pts, fill=MAGENTA if filled else None, outline=MAGENTA, width=1.6)
    return c


def arc_panel(w, h, side):
    """Side panel of the data fields, its outer edge following the round opening."""
    from PIL import Image, ImageDraw
    c = Canvas(w, h)
    mask = Image.new("L", c.img.size, 0)
    d = ImageDraw.Draw(mask)
    S = 4
    r = 150
    if side == "left":
        cx = 160 * S
        d.ellipse([(cx - r * S), (h / 2 - r) * S, (cx + r * S), (h / 2 + r) * S], fill=255)
    else:
        cx = (w - 160) * S
        d.ellipse([(cx - r * S), (h / 2 - r) * S, (cx + r * S), (h / 2 + r) * S], fill=255)
    box = Image.new("L", c.img.size, 0)
    ImageDraw.Draw(box).rounded_rectangle([0, 0, w * S - 1, h * S - 1], radius=6 * S, fill=255)
    from PIL import ImageChops
    m = ImageChops.multiply(mask, box)
    c.gradient_mask(m, 0, h, (30, 34, 40, 230), (10, 12, 14, 230))
    return c


def black_corner():
    c = Canvas(27, 23)
    c.polygon([(0, 0), (27, 0), (0, 23)], fill=BLACK)
    return c


def prompt_frame():
    c = Canvas(132, 40)
    c.gradient_rect(0, 0, 132, 40, (34, 38, 45, 255), (6, 7, 9, 255), radius=6)
    c.rect(0, 0, 132, 40, outline=EDGE, width=1.2, radius=6)
    c.rect(6, 1.2, 126, 2.2, fill=(255, 255, 255, 36))
    return c


def on_battery():
    c = Canvas(69, 18)
    c.gradient_rect(0, 0, 69, 18, (255, 196, 40, 255), (220, 140, 0, 255), radius=3)
    c.rect(0, 0, 69, 18, outline=(90, 60, 0, 255), width=1, radius=3)
    c.text(34.5, 9.5, "ON BATTERY", (0, 0, 0, 255), 9.5)
    return c


def aircraft_symbol(w, h, colour, outline, wing_y, flat=False):
    c = Canvas(w, h)
    m = w / 2
    t = 4.5  # bar thickness
    wing = w * 0.33
    # Wing bars with inner drop tabs.
    for sgn in (-1, 1):
        x_out, x_in = m + sgn * (m - 0.8), m + sgn * (m - wing)
        bar = [(x_out, wing_y - t / 2), (x_in, wing_y - t / 2), (x_in, wing_y + t * 1.6),
               (x_in - sgn * t, wing_y + t * 1.6), (x_in - sgn * t, wing_y + t / 2),
               (x_out, wing_y + t / 2)]
        c.polygon(bar, fill=colour, outline=outline, width=1.0)
    if flat:
        chev = [(m, wing_y - t / 2), (m + w * 0.16, h - 1), (m, h - 4.5), (m - w * 0.16, h - 1)]
    else:
        chev = [(m, wing_y - t / 2), (m + w * 0.2, h - 1), (m + w * 0.2 - 6, h - 1), (m, h * 0.55),
                (m - w * 0.2 + 6, h - 1), (m - w * 0.2, h - 1)]
    c.polygon(chev, fill=colour, outline=outline, width=1.0)
    c.rect(m - 2, wing_y - 2, m + 2, wing_y + 2, fill=(0, 0, 0, 255), radius=1)
    return c


def plane_top_points(w, h, s=1.0):
    """Outline of a light aircraft seen from above, nose up, in a w x h box."""
    m = w / 2
    X = lambda f: m + f * w / 2
    Y = lambda f: f * h
    half = [
        (0.0, 0.02), (0.07, 0.06), (0.10, 0.18), (0.11, 0.30), (0.95, 0.33), (0.98, 0.37),
        (0.98, 0.43), (0.11, 0.46), (0.07, 0.74), (0.38, 0.80), (0.40, 0.86), (0.05, 0.88),
        (0.02, 0.97),
    ]
    right = [(X(a), Y(b)) for a, b in half]
    left = [(X(-a), Y(b)) for a, b in reversed(half)]
    return right + [(m, Y(0.97))] + left


def ownship(style):
    c = Canvas(40, 40)
    pts = plane_top_points(36, 36)
    pts = [(x + 2, y + 2) for x, y in pts]
    if style == 0:
        c.polygon(pts, fill=WHITE, outline=(60, 60, 60, 255), width=0.8)
    else:
        c.polygon(pts, fill=None, outline=(208, 176, 78, 255), width=1.6)
    return c


def roll_pointer():
    c = Canvas(25, 22)
    c.polygon([(12.5, 0.6), (22, 14), (3, 14)], fill=WHITE, outline=(40, 40, 40, 255), width=1)
    c.polygon([(3.6, 16), (21.4, 16), (23.5, 21.4), (1.5, 21.4)], fill=WHITE,
              outline=(40, 40, 40, 255), width=1)
    return c


def slip_background():
    c = Canvas(100, 25)
    c.gradient_rect(0, 0, 100, 25, (20, 22, 26, 200), (40, 44, 50, 200), radius=12.5)
    c.rect(0, 0, 100, 25, outline=(120, 128, 138, 220), width=1, radius=12.5)
    return c


def slip_ball(phase):
    c = Canvas(16, 20)
    x0 = 0.5 + phase * 0.5
    c.ellipse(x0, 2.5, x0 + 15, 17.5, fill=(240, 242, 245, 255), outline=(60, 60, 64, 255),
              width=1)
    c.ellipse(x0 + 3.5, 5, x0 + 8, 8.5, fill=(255, 255, 255, 180))
    return c


def slip_line():
    return [[(230, 232, 236, 255)] * 2 for _ in range(16)]


def splash():
    """The ORBIS splash: a round-dial emblem with an artificial horizon and the wordmark."""
    c = Canvas(184, 76, background=(0, 0, 0, 255))
    cx, cy, r = 38, 38, 30
    c.ellipse(cx - r - 3, cy - r - 3, cx + r + 3, cy + r + 3, fill=(70, 78, 88, 255))
    c.ellipse(cx - r - 1.5, cy - r - 1.5, cx + r + 1.5, cy + r + 1.5, fill=(14, 16, 20, 255))
    # Horizon disc, banked 12 degrees.
    from PIL import Image, ImageDraw
    S = 4
    disc = Image.new("L", c.img.size, 0)
    ImageDraw.Draw(disc).ellipse([(cx - r) * S, (cy - r) * S, (cx + r) * S - 1, (cy + r) * S - 1],
                                 fill=255)
    sky = Image.new("L", c.img.size, 0)
    a = math.radians(12)
    dx, dy = math.cos(a), math.sin(a)
    far = 200
    pts = [((cx - far * dx) * S, (cy + 4 - far * dy) * S), ((cx + far * dx) * S,
                                                             (cy + 4 + far * dy) * S),
           ((cx + far * dx + far * dy) * S, (cy + 4 + far * dy - far * dx) * S),
           ((cx - far * dx + far * dy) * S, (cy + 4 - far * dy - far * dx) * S)]
    ImageDraw.Draw(sky).polygon(pts, fill=255)
    from PIL import ImageChops
    c.gradient_mask(disc, cy - r, cy + r, (116, 60, 20, 255), (70, 34, 10, 255))
    c.gradient_mask(ImageChops.multiply(disc, sky), cy - r, cy + 4, (10, 90, 200, 255),
                    (70, 160, 235, 255))
    c.line([(cx - r * dx, cy + 4 - r * dy), (cx + r * dx, cy + 4 + r * dy)], WHITE, 1.2)
    # Fixed aircraft reference.
    c.line([(cx - 17, cy + 2), (cx - 6, cy + 2), (cx, cy + 7), (cx + 6, cy + 2), (cx + 17, cy + 2)],
           SYMBOL_YELLOW, 2.2)
    c.ellipse(cx - 1.6, cy + 0.4, cx + 1.6, cy + 3.6, fill=SYMBOL_YELLOW)
    # Wordmark.
    c.text(78, 33, "ORBIS", WHITE, 30, anchor="lm", spacing=2.0)
    c.rect(79, 50, 176, 51.5, fill=CYAN)
    c.text(79, 60, "FLIGHT DISPLAY", (170, 178, 188, 255), 8.5, font=LIB_REG, anchor="lm",
           spacing=1.9)
    return c


def magenta_pointer():
    c = Canvas(10, 15)
    c.polygon([(0.5, 7.5), (9.5, 0.5), (9.5, 14.5)], fill=MAGENTA, outline=(110, 0, 110, 255))
    return c


def small_marker(kind):
    c = Canvas(12, 12)
    if kind == 0:
        c.ellipse(2, 2, 10, 10, fill=WHITE)
    elif kind == 1:
        c.rect(1, 5, 11, 7, fill=WHITE)
    elif kind == 2:
        for i in range(3):
            c.rect(1, 1 + 4 * i, 11, 2 + 4 * i, fill=WHITE)
    else:
        c.polygon([(6, 1), (11, 11), (1, 11)], outline=WHITE, width=1.2)
    return c


def star():
    c = Canvas(16, 16)
    pts = []
    for i in range(10):
        r = 7.2 if i % 2 == 0 else 3.0
        a = math.radians(i * 36)
        pts.append((8 + r * math.sin(a), 8.5 - r * math.cos(a)))
    c.polygon(pts, fill=WHITE)
    return c


def bracket():
    c = Canvas(8, 16)
    c.line([(6.5, 1), (2, 1), (2, 15), (6.5, 15)], WHITE, 1.6)
    return c


def grey_arrow():
    c = Canvas(16, 21)
    c.polygon([(8, 0.5), (15.5, 9), (10.5, 9), (10.5, 20.5), (5.5, 20.5), (5.5, 9), (0.5, 9)],
              fill=(176, 182, 190, 255), outline=(60, 64, 70, 255), width=1)
    return c


# ---------------------------------------------------------------- the catalogue

def catalogue():
    """{image number: (width, height, canvas or pixel rows, png options)}."""
    cat = {}

    def add(n, w, h, art, **opts):
        cat[n] = (w, h, art, opts)

    add(0, 320, 240, vignette_pixels(), interlace=True, gamma="srgb")
    add(1, 110, 30, banner((255, 200, 40, 255), (222, 146, 0, 255)))
    add(2, 110, 30, banner((240, 50, 44, 255), (176, 16, 16, 255)))
    add(3, 22, 110, status_tab_pixels("ALIGN"))
    for n, w, h, col in AOA:
        add(n, w, h, aoa_segment(w, h, col))
    for k in range(4):
        add(14 + k, 20, 20, small_symbol(k))
    add(18, 14, 6, white_marker())
    add(19, 39, 18, battery(), interlace=True)
    add(20, 73, 33, readout_panel(73, 33))
    add(21, 73, 33, readout_panel(73, 33, edge=(150, 160, 172, 255), left=NARROW_ALT_LEFT))
    add(22, 55, 60, readout_panel(55, 60, edge=CYAN))
    add(23, 16, 16, chevron(False))
    add(24, 8, 12, trend_arrow())
    add(25, 16, 16, diamond(False))
    add(26, 16, 16, chevron(True))
    add(27, 16, 16, diamond(True))
    add(28, 320, 25, bottom_bar(AMBER), interlace=True)
    add(29, 320, 25, bottom_bar((84, 92, 102, 255)), gamma="gama")
    add(30, 20, 10, triangle(20, 10, GREEN))
    add(31, 20, 10, triangle(20, 10, MAGENTA))
    add(32, 44, 25, key_shape())
    add(33, 100, 15, deviation_scale_h())
    add(34, 150, 150, reticle(), interlace=True)
    add(35, 8, 13, lightning(), depth=16)
    add(36, 19, 7, label(19, 7, "DG"))
    add(37, 45, 20, readout_panel(45, 20))
    add(38, 15, 15, g_pointer((240, 240, 240, 255)))
    add(39, 15, 15, g_pointer(AMBER))
    add(40, 15, 15, g_pointer(RED))
    add(41, 22, 7, label(22, 7, "GPS"))
    add(42, 14, 14, diamond(True, 14, MAGENTA))
    add(43, 16, 9, vdi_chevron())
    add(44, 30, 16, heading_bug(True))
    add(45, 25, 7, label(25, 7, "HDG"))
    add(46, 30, 16, heading_bug(False))
    add(47, 53, 33, readout_panel(53, 33))
    add(48, 78, 133, arc_panel(78, 133, "left"))
    add(49, 27, 23, black_corner())
    add(50, 22, 110, status_tab_pixels("MAG CAL"))
    add(51, 132, 40, prompt_frame(), interlace=True)
    add(52, 22, 110, status_tab_pixels("NO AP"))
    add(53, 22, 110, status_tab_pixels("NO MAG"))
    add(54, 55, 45, cyan_corners(55, 45))
    add(55, 69, 18, on_battery())
    add(56, 134, 24, aircraft_symbol(134, 24, SYMBOL_YELLOW, (0, 0, 0, 255), 6.5))
    add(57, 40, 40, ownship(0))
    add(58, 40, 40, ownship(1))
    add(59, 69, 132, arc_panel(69, 132, "right"))
    add(60, 25, 22, roll_pointer())
    add(61, 100, 25, slip_background())
    add(62, 16, 20, slip_ball(0))
    add(63, 16, 20, slip_ball(1))
    add(64, 2, 16, slip_line(), alpha=False)
    add(65, 184, 76, splash(), alpha=False, interlace=True, gamma="srgb")
    add(66, 10, 15, magenta_pointer())
    add(67, 22, 7, label(22, 7, "TRK"))
    for k in range(4):
        add(68 + k, 12, 12, small_marker(k))
    add(72, 15, 100, deviation_scale_v())
    add(73, 110, 17, aircraft_symbol(110, 17, (168, 172, 178, 255), (30, 30, 30, 255), 5,
                                     flat=True))
    add(74, 16, 16, chevron(False))
    add(75, 20, 10, triangle(20, 10, WHITE, "left"))
    add(76, 8, 16, bracket())
    add(77, 16, 21, grey_arrow())
    add(78, 16, 16, star())
    assert sorted(cat) == list(range(79)), sorted(set(range(79)) - set(cat))
    return cat
