"""Supersampled drawing surface shared by every piece of artwork.

Shapes are drawn with Pillow at SS times the final size and reduced by a box filter on
premultiplied colour, which gives clean anti-aliased edges at 1:1.
"""

import numpy as np
from PIL import Image, ImageDraw, ImageFont

SS = 4
LIB_BOLD = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
LIB_REG = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"


class Canvas:
    def __init__(self, w, h, background=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), background)
        self.draw = ImageDraw.Draw(self.img)

    # Coordinates are in final pixels (floats allowed); (0, 0) is the top-left corner of
    # the top-left pixel.
    def _p(self, pts):
        return [(x * SS, y * SS) for x, y in pts]

    def _layer(self):
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        return layer, ImageDraw.Draw(layer)

    def _over(self, layer):
        self.img = Image.alpha_composite(self.img, layer)
        self.draw = ImageDraw.Draw(self.img)

    def polygon(self, pts, fill=None, outline=None, width=1.0):
        layer, d = self._layer()
        if fill is not None:
            d.polygon(self._p(pts), fill=fill)
        if outline is not None:
            d.line(self._p(list(pts) + [pts[0]]), fill=outline, width=round(width * SS),
                   joint="curve")
        self._over(layer)

    def line(self, pts, colour, width=1.0):
        layer, d = self._layer()
        d.line(self._p(pts), fill=colour, width=max(1, round(width * SS)), joint="curve")
        self._over(layer)

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=1.0, radius=0.0):
        layer, d = self._layer()
        box = [x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1]
        d.rounded_rectangle(box, radius=radius * SS, fill=fill, outline=outline,
                            width=round(width * SS) if outline else 0)
        self._over(layer)

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=None, width=1.0):
        layer, d = self._layer()
        d.ellipse([x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1], fill=fill, outline=outline,
                  width=round(width * SS) if outline else 0)
        self._over(layer)

    def gradient_rect(self, x0, y0, x1, y1, top, bottom, radius=0.0):
        """Vertical gradient clipped to a rounded rectangle."""
        mask = Image.new("L", self.img.size, 0)
        ImageDraw.Draw(mask).rounded_rectangle(
            [x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1], radius=radius * SS, fill=255)
        self.gradient_mask(mask, y0, y1, top, bottom)

    def gradient_mask(self, mask, y0, y1, top, bottom):
        h = self.img.size[1]
        t = np.clip((np.arange(h) / SS - y0) / max(1e-6, (y1 - y0)), 0, 1)[:, None]
        grad = np.zeros((h, self.img.size[0], 4), dtype=np.float64)
        for c in range(4):
            grad[:, :, c] = top[c] + (bottom[c] - top[c]) * t
        layer = Image.fromarray(np.round(grad).astype(np.uint8), "RGBA")
        alpha = np.asarray(layer)[:, :, 3].astype(np.float64) * np.asarray(mask) / 255.0
        arr = np.asarray(layer).copy()
        arr[:, :, 3] = np.round(alpha).astype(np.uint8)
        self._over(Image.fromarray(arr, "RGBA"))

    def text(self, x, y, s, colour, size, font=LIB_BOLD, anchor="mm", spacing=0.0):
        """Text drawn supersampled (for artwork, not for the bitmap fonts)."""
        f = ImageFont.truetype(font, round(size * SS))
        layer, d = self._layer()
        if spacing == 0.0:
            d.text((x * SS, y * SS), s, fill=colour, font=f, anchor=anchor)
        else:
            total = sum(f.getlength(c) for c in s) + spacing * SS * (len(s) - 1)
            if anchor[0] == "m":
                cx = x * SS - total / 2
            else:
                cx = x * SS
            for c in s:
                d.text((cx, y * SS), c, fill=colour, font=f, anchor="l" + anchor[1])
                cx += f.getlength(c) + spacing * SS
        self._over(layer)

    def paste(self, other, x, y):
        """Composites another supersampled canvas at final-pixel offset (x, y)."""
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        layer.paste(other.img, (round(x * SS), round(y * SS)))
        self._over(layer)

    def rotated(self, degrees):
        """A copy turned clockwise about the centre (same size)."""
        c = Canvas(self.w, self.h)
        c.img = self.img.rotate(-degrees, resample=Image.BICUBIC)
        c.draw = ImageDraw.Draw(c.img)
        return c

    def pixels(self):
        """Final-size pixels as rows of (r, g, b, a), reduced on premultiplied colour."""
        a = np.asarray(self.img).astype(np.float64)
        alpha = a[:, :, 3:4] / 255.0
        pre = np.concatenate([a[:, :, :3] * alpha, alpha], axis=2)
        pre = pre.reshape(self.h, SS, self.w, SS, 4).mean(axis=(1, 3))
        out_a = pre[:, :, 3:4]
        rgb = np.where(out_a > 0, pre[:, :, :3] / np.maximum(out_a, 1e-9), 0.0)
        res = np.concatenate([rgb, out_a * 255.0], axis=2)
        res = np.clip(np.round(res), 0, 255).astype(np.uint8)
        return [[tuple(int(v) for v in res[y, x]) for x in range(self.w)] for y in range(self.h)]

    def coverage(self):
        """Final-size alpha as rows of 0..15 (the four-bit bitmap format)."""
        px = self.pixels()
        return [[round(p[3] * 15 / 255) for p in row] for row in px]
