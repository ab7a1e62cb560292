#!/usr/bin/env python3
"""Draws the window's pictures and button glyphs into app/images/, and the program's icon
in the freedesktop sizes into app/icons/, as PNG files.

Only the standard library: shapes are filled on a canvas four times the final size and
averaged down, which smooths their edges. Run it again after changing a drawing and
commit the PNG files it writes.
"""

import math
import os
import struct
import zlib

SCALE = 4

TURQUOISE = (26, 160, 160, 255)
TURQUOISE_DARK = (14, 110, 112, 255)
TURQUOISE_LIGHT = (150, 222, 218, 255)
GRAY_DARK = (70, 76, 80, 255)
GRAY = (128, 134, 138, 255)
GRAY_LIGHT = (200, 204, 207, 255)
WHITE = (255, 255, 255, 255)
FOLDER = (232, 184, 72, 255)
FOLDER_DARK = (190, 138, 40, 255)
GREEN = (46, 150, 70, 255)
RED = (196, 48, 40, 255)
WOOD = (150, 100, 60, 255)


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.w = width * SCALE
        self.h = height * SCALE
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(self.w * self.h)]

    def _blend(self, x, y, color):
        r, g, b, a = color
        a /= 255.0
        p = self.pixels[y * self.w + x]
        # Straight colour "over" compositing with the colour kept premultiplied.
        p[0] = r * a + p[0] * (1 - a)
        p[1] = g * a + p[1] * (1 - a)
        p[2] = b * a + p[2] * (1 - a)
        p[3] = a + p[3] * (1 - a)

    def polygon(self, points, color):
        pts = [(x * SCALE, y * SCALE) for x, y in points]
        ys = [p[1] for p in pts]
        y0 = max(0, int(math.floor(min(ys))))
        y1 = min(self.h, int(math.ceil(max(ys))))
        n = len(pts)
        for y in range(y0, y1):
            cy = y + 0.5
            xs = []
            for i in range(n):
                ax, ay = pts[i]
                bx, by = pts[(i + 1) % n]
                if (ay <= cy < by) or (by <= cy < ay):
                    xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                start = max(0, int(math.ceil(xs[i] - 0.5)))
                end = min(self.w, int(math.floor(xs[i + 1] - 0.5)) + 1)
                for x in range(start, end):
                    self._blend(x, y, color)

    def rect(self, x, y, w, h, color):
        self.polygon([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], color)

    def ellipse(self, cx, cy, rx, ry, color, start=0.0, end=360.0):
        steps = 96
        pts = []
        for i in range(steps + 1):
            t = math.radians(start + (end - start) * i / steps)
            pts.append((cx + rx * math.cos(t), cy + ry * math.sin(t)))
        if end - start < 360:
            pts.append((cx, cy))
        self.polygon(pts, color)

    def round_rect(self, x, y, w, h, r, color):
        pts = []
        corners = [(x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)]
        for cx, cy, a0 in corners:
            for i in range(13):
                t = math.radians(a0 + 90 * i / 12)
                pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
        self.polygon(pts, color)

    def line(self, x0, y0, x1, y1, width, color):
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy)
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], color)

    def rgba(self):
        out = bytearray()
        for y in range(self.height):
            for x in range(self.width):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(SCALE):
                    row = (y * SCALE + sy) * self.w + x * SCALE
                    for sx in range(SCALE):
                        p = self.pixels[row + sx]
                        for k in range(4):
                            acc[k] += p[k]
                n = SCALE * SCALE
                a = acc[3] / n
                if a <= 0:
                    out += bytes((0, 0, 0, 0))
                else:
                    out += bytes((min(255, round(acc[0] / n / a)), min(255, round(acc[1] / n / a)),
                                  min(255, round(acc[2] / n / a)), round(a * 255)))
        return out


def write_png(path, width, height, rgba):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)
        raw += rgba[y * stride:(y + 1) * stride]
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def disabled(rgba):
    """The disabled look of a glyph: grey, lighter and half transparent."""
    out = bytearray(rgba)
    for i in range(0, len(out), 4):
        r, g, b, a = out[i:i + 4]
        grey = round(0.3 * r + 0.59 * g + 0.11 * b)
        grey = grey + (255 - grey) // 2
        out[i:i + 4] = bytes((grey, grey, grey, a // 2 + a // 4))
    return out


def cylinder(c, cx, top, rx, ry, height, body, rim):
    c.rect(cx - rx, top, 2 * rx, height, body)
    c.ellipse(cx, top + height, rx, ry, body)
    for band in (height / 3, 2 * height / 3):
        c.ellipse(cx, top + band, rx, ry, rim, 0, 180)
        c.ellipse(cx, top + band - 1.2, rx, ry, body, 0, 180)
    c.ellipse(cx, top, rx, ry, rim)


def logo():
    # A database with a product box being completed: what the tool repairs.
    c = Canvas(137, 64)
    cylinder(c, 34, 10, 24, 7, 40, TURQUOISE, TURQUOISE_LIGHT)
    c.round_rect(64, 20, 40, 34, 3, GRAY)
    c.rect(64, 20, 40, 9, GRAY_DARK)
    c.rect(80, 20, 8, 34, GRAY_LIGHT)
    c.ellipse(112, 22, 14, 14, WHITE)
    c.ellipse(112, 22, 12, 12, GREEN)
    c.line(105, 22, 110, 28, 3.2, WHITE)
    c.line(110, 28, 119, 16, 3.2, WHITE)
    return c


# The sizes of the hicolor icon theme that menus and task bars ask for.
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def icon(size):
    # The logo's drawing fitted into a square: the database, the product box in front of
    # it and the tick of a completed product. Drawn on a 64-unit grid and scaled, so each
    # size is drawn afresh rather than shrunk from a larger picture.
    k = size / 64
    c = Canvas(size, size)
    cylinder(c, 25 * k, 9 * k, 20 * k, 6 * k, 40 * k, TURQUOISE, TURQUOISE_LIGHT)
    c.round_rect(30 * k, 30 * k, 30 * k, 28 * k, 2.5 * k, WHITE)
    c.round_rect(32 * k, 32 * k, 26 * k, 24 * k, 2 * k, GRAY)
    c.rect(32 * k, 32 * k, 26 * k, 7 * k, GRAY_DARK)
    c.rect(42 * k, 32 * k, 6 * k, 24 * k, GRAY_LIGHT)
    c.ellipse(50 * k, 16 * k, 12 * k, 12 * k, WHITE)
    c.ellipse(50 * k, 16 * k, 10 * k, 10 * k, GREEN)
    c.line(44.5 * k, 16 * k, 48.5 * k, 20.5 * k, 3 * k, WHITE)
    c.line(48.5 * k, 20.5 * k, 55.5 * k, 11 * k, 3 * k, WHITE)
    return c


def computer():
    c = Canvas(132, 71)
    c.round_rect(28, 2, 76, 52, 4, GRAY_DARK)
    c.rect(33, 7, 66, 42, TURQUOISE_DARK)
    # A table on the screen: rows of product data.
    c.rect(37, 11, 58, 6, TURQUOISE_LIGHT)
    for i in range(4):
        c.rect(37, 20 + i * 7, 58, 4, TURQUOISE if i % 2 else (40, 140, 142, 255))
    c.polygon([(58, 54), (74, 54), (78, 61), (54, 61)], GRAY)
    c.round_rect(18, 62, 96, 8, 2, GRAY_DARK)
    for i in range(11):
        c.rect(22 + i * 8, 64, 6, 2, GRAY_LIGHT)
    return c


def glyph_abrir():
    c = Canvas(16, 16)
    c.polygon([(1, 3), (6, 3), (7.5, 4.5), (14, 4.5), (14, 13), (1, 13)], FOLDER_DARK)
    c.polygon([(3, 7), (15.5, 7), (13.5, 13), (1, 13)], FOLDER)
    return c


def glyph_converter():
    c = Canvas(16, 16)
    # Two arrows chasing each other: one sweep that turns the data around.
    for a0, a1, head in ((200, 350, 350), (20, 170, 170)):
        for i in range(24):
            t0 = math.radians(a0 + (a1 - a0) * i / 24)
            t1 = math.radians(a0 + (a1 - a0) * (i + 1) / 24)
            c.line(8 + 5.3 * math.cos(t0), 8 + 5.3 * math.sin(t0), 8 + 5.3 * math.cos(t1),
                   8 + 5.3 * math.sin(t1), 2.2, TURQUOISE_DARK)
        t = math.radians(head)
        tip = (8 + 5.3 * math.cos(t), 8 + 5.3 * math.sin(t))
        # Tangent direction at the arrow's end.
        tx, ty = -math.sin(t), math.cos(t)
        nx, ny = math.cos(t), math.sin(t)
        c.polygon([(tip[0] + tx * 3.2, tip[1] + ty * 3.2), (tip[0] + nx * 2.8, tip[1] + ny * 2.8),
                   (tip[0] - nx * 2.8, tip[1] - ny * 2.8)], TURQUOISE)
    return c


def glyph_sair():
    c = Canvas(16, 16)
    c.rect(2, 1, 8, 14, WOOD)
    c.rect(3, 2, 6, 12, (186, 134, 86, 255))
    c.ellipse(7.5, 8.5, 0.8, 0.8, GRAY_DARK)
    c.line(8, 8, 13, 8, 2.2, RED)
    c.polygon([(15.5, 8), (12, 4.5), (12, 11.5)], RED)
    return c


def glyph_historico():
    # A clock face: the runs gone by.
    c = Canvas(16, 16)
    c.ellipse(8, 8, 7, 7, TURQUOISE_DARK)
    c.ellipse(8, 8, 5.6, 5.6, WHITE)
    c.line(8, 8, 8, 3.8, 1.6, GRAY_DARK)
    c.line(8, 8, 11.2, 9.6, 1.6, GRAY_DARK)
    c.ellipse(8, 8, 1, 1, RED)
    return c


def check_mark():
    # The tick of the ticked check box, drawn white over the style's turquoise box.
    c = Canvas(11, 11)
    c.line(2, 5.5, 4.5, 8, 1.8, WHITE)
    c.line(4.5, 8, 9, 2.5, 1.8, WHITE)
    return c


def main():
    app = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app")
    folder = os.path.join(app, "images")
    os.makedirs(folder, exist_ok=True)
    for name, canvas in (("logo", logo()), ("computador", computer()), ("marca", check_mark())):
        write_png(os.path.join(folder, name + ".png"), canvas.width, canvas.height, canvas.rgba())
    for name, draw in (("abrir", glyph_abrir), ("converter", glyph_converter), ("sair", glyph_sair),
                       ("historico", glyph_historico)):
        canvas = draw()
        pixels = canvas.rgba()
        write_png(os.path.join(folder, name + ".png"), 16, 16, pixels)
        write_png(os.path.join(folder, name + "-desabilitado.png"), 16, 16, disabled(pixels))
    icons = os.path.join(app, "icons")
    os.makedirs(icons, exist_ok=True)
    for size in ICON_SIZES:
        canvas = icon(size)
        write_png(os.path.join(icons, "corrige-detalhes-%d.png" % size), size, size, canvas.rgba())


if __name__ == "__main__":
    main()
