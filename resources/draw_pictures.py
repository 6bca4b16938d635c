#!/usr/bin/env python3
"""Draw every picture that Tidewatch shows.

Needs Pillow (Debian: python3-pil) and the Noto Sans CJK fonts (fonts-noto-cjk).
Run with the system Python:   /usr/bin/python3 resources/draw_pictures.py

Writes into resources/ (icons, banners, glyphs, splash and About pictures)
and into data/db/image/ (the item page's button.gif and bg.jpg).
The output is the same on every run: no clock, no randomness.
See resources/README.md for the list of pictures.
"""

import math
import os
import struct

from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
IMAGE_DIR = os.path.join(ROOT, "data", "db", "image")

FONT_DIR = "/usr/share/fonts/opentype/noto"
FONT_REGULAR = os.path.join(FONT_DIR, "NotoSansCJK-Regular.ttc")
FONT_BOLD = os.path.join(FONT_DIR, "NotoSansCJK-Bold.ttc")
if not os.path.exists(FONT_BOLD):
    FONT_BOLD = FONT_REGULAR
SC_INDEX = 2  # "Noto Sans CJK SC" inside the collection

SS = 4  # supersampling factor for shapes

# Palette: calm blues and greys that sit well on the window colours
# #CBDEE7 (bars), #C4C4D9 (body) and #B9B9FF (tabs).
NAVY = (31, 63, 111)
BLUE = (58, 110, 165)
MID = (96, 146, 196)
SKY = (150, 190, 222)
PALE = (226, 238, 246)
BAR = (203, 222, 231)        # #CBDEE7
BODY = (196, 196, 217)       # #C4C4D9
TAB = (185, 185, 255)        # #B9B9FF
PAGE = (206, 223, 231)       # #CEDFE7, the item page's background
WHITE = (255, 255, 255)
INK = (40, 48, 64)
GREY = (112, 122, 138)
LIGHTGREY = (200, 205, 212)
RED = (200, 64, 48)
ORANGE = (232, 128, 40)
GOLD = (236, 182, 48)
GREEN = (60, 146, 92)


def font(size, bold=False):
    return ImageFont.truetype(FONT_BOLD if bold else FONT_REGULAR, size, index=SC_INDEX)


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


# --------------------------------------------------------------------------
# Drawing helpers
# --------------------------------------------------------------------------
class Pen:
    """Draws on a supersampled RGBA canvas in the final picture's units."""

    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), bg)
        self.d = ImageDraw.Draw(self.img)

    @staticmethod
    def _p(v):
        return v * SS

    def _box(self, box):
        x0, y0, x1, y1 = box
        return [x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1]

    def rect(self, box, fill=None, outline=None, width=1.0, radius=0):
        w = max(1, int(round(width * SS))) if outline else 0
        if radius:
            self.d.rounded_rectangle(self._box(box), radius * SS, fill=fill, outline=outline, width=w)
        else:
            self.d.rectangle(self._box(box), fill=fill, outline=outline, width=w)

    def ellipse(self, box, fill=None, outline=None, width=1.0):
        w = max(1, int(round(width * SS))) if outline else 0
        self.d.ellipse(self._box(box), fill=fill, outline=outline, width=w)

    def poly(self, pts, fill=None, outline=None, width=1.0):
        pts = [(x * SS, y * SS) for x, y in pts]
        self.d.polygon(pts, fill=fill)
        if outline:
            self.line(pts + [pts[0]], outline, width, scaled=True)

    def line(self, pts, fill, width=1.0, scaled=False, round_caps=True):
        if not scaled:
            pts = [(x * SS, y * SS) for x, y in pts]
        w = max(1, int(round(width * SS)))
        self.d.line(pts, fill=fill, width=w, joint="curve")
        if round_caps:
            r = w / 2.0
            for x, y in (pts[0], pts[-1]):
                self.d.ellipse([x - r, y - r, x + r, y + r], fill=fill)

    def arc(self, box, start, end, fill, width=1.0):
        self.d.arc(self._box(box), start, end, fill=fill, width=max(1, int(round(width * SS))))

    def paste(self, im, xy):
        self.img.alpha_composite(im, (int(xy[0] * SS), int(xy[1] * SS)))

    def result(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def vgradient(w, h, top, bottom):
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for y in range(h):
        c = rgba(mix(top, bottom, y / max(1, h - 1)))
        for x in range(w):
            px[x, y] = c
    return img


def hgradient(w, h, left, right):
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for x in range(w):
        c = rgba(mix(left, right, x / max(1, w - 1)))
        for y in range(h):
            px[x, y] = c
    return img


def rounded_mask(w, h, radius):
    m = Image.new("L", (w * SS, h * SS), 0)
    ImageDraw.Draw(m).rounded_rectangle([0, 0, w * SS - 1, h * SS - 1], radius * SS, fill=255)
    return m.resize((w, h), Image.LANCZOS)


def car_points(x, y, w, h):
    """Side view of a small saloon facing right, in the box (x, y, w, h)."""
    rel = [(0.02, 0.80), (0.02, 0.56), (0.06, 0.47), (0.20, 0.42), (0.32, 0.16),
           (0.60, 0.14), (0.75, 0.40), (0.93, 0.46), (0.99, 0.56), (0.99, 0.80)]
    return [(x + px * w, y + py * h) for px, py in rel]


def draw_car(pen, x, y, w, h, body, window=None, wheel=None, hub=None):
    pen.poly(car_points(x, y, w, h), fill=body)
    if window:
        win = [(0.27, 0.43), (0.36, 0.22), (0.46, 0.21), (0.46, 0.43)]
        win2 = [(0.50, 0.43), (0.50, 0.21), (0.58, 0.21), (0.69, 0.43)]
        for poly in (win, win2):
            pen.poly([(x + px * w, y + py * h) for px, py in poly], fill=window)
    r = 0.125 * w
    for cx in (0.23, 0.79):
        X, Y = x + cx * w, y + 0.80 * h
        pen.ellipse((X - r, Y - r, X + r, Y + r), fill=wheel or body)
        if hub:
            q = r * 0.45
            pen.ellipse((X - q, Y - q, X + q, Y + q), fill=hub)


def draw_wave(pen, x0, x1, y, amp, period, colour, width, phase=0.0):
    pts = []
    steps = int((x1 - x0) * 4) + 2
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i / steps
        pts.append((x, y + amp * math.sin((x - x0) / period * 2 * math.pi + phase)))
    pen.line(pts, colour, width)


def text(draw, xy, s, size, fill, bold=False, anchor="la"):
    draw.text(xy, s, font=font(size, bold), fill=fill, anchor=anchor)


def text_width(s, size, bold=False):
    return font(size, bold).getlength(s)


def shadow_text(draw, xy, s, size, fill, shade, bold=False, anchor="la", off=1):
    draw.text((xy[0] + off, xy[1] + off), s, font=font(size, bold), fill=shade, anchor=anchor)
    draw.text(xy, s, font=font(size, bold), fill=fill, anchor=anchor)


# --------------------------------------------------------------------------
# Saving
# --------------------------------------------------------------------------
WRITTEN = []


def out_path(name):
    return os.path.join(IMAGE_DIR if name in ("button.gif", "bg.jpg") else HERE, name)


def save_png(img, name, colours=None):
    """PNG; opaque pictures with many colours are reduced to a palette."""
    path = out_path(name)
    if colours:
        img = img.convert("RGB").quantize(colours, method=Image.MEDIANCUT, dither=Image.NONE)
    img.save(path, "PNG", optimize=True)
    WRITTEN.append(path)


def save_jpg(img, name, quality=88):
    path = out_path(name)
    img.convert("RGB").save(path, "JPEG", quality=quality, optimize=True, progressive=False)
    WRITTEN.append(path)


def save_gif(img, name):
    path = out_path(name)
    img.convert("RGB").quantize(64, method=Image.MEDIANCUT, dither=Image.NONE).save(path, "GIF", optimize=True)
    WRITTEN.append(path)


# --------------------------------------------------------------------------
# Program icon
# --------------------------------------------------------------------------
def program_icon(size):
    p = Pen(size, size)
    u = size / 32.0
    grad = vgradient(size * SS, size * SS, (104, 156, 206), (28, 66, 122))
    mask = Image.new("L", grad.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, grad.size[0] - 1, grad.size[1] - 1], 6 * u * SS, fill=255)
    p.img.paste(grad, (0, 0), mask)
    p.rect((0, 0, size, size), outline=rgba((22, 50, 96)), width=max(0.75, u), radius=6 * u)
    if size >= 24:
        draw_car(p, 6 * u, 6.5 * u, 20 * u, 13 * u, rgba(WHITE), window=rgba((70, 120, 178)),
                 wheel=rgba((22, 50, 96)), hub=rgba(LIGHTGREY))
        draw_wave(p, 5 * u, 27 * u, 22.5 * u, 1.2 * u, 7.5 * u, rgba(SKY), 1.7 * u)
        draw_wave(p, 5 * u, 27 * u, 26.5 * u, 1.2 * u, 7.5 * u, rgba((120, 170, 214)), 1.5 * u, phase=1.2)
    else:
        draw_car(p, 2.2, 2.6, 11.6, 8, rgba(WHITE), wheel=rgba((22, 50, 96)))
        draw_wave(p, 2.5, 13.5, 12.6, 0.8, 5.5, rgba(SKY), 1.3)
    return p.result()


def write_ico(images, name):
    """An icon file with one 32 x 32 picture per colour depth (8, 24, 32 bits)."""
    entries = []
    for bits, img in images:
        w, h = img.size
        rgba_img = img.convert("RGBA")
        alpha = rgba_img.getchannel("A")
        # AND mask: 1 bit per pixel, rows padded to 4 bytes, bottom-up, 1 = transparent
        mask_stride = ((w + 31) // 32) * 4
        mask = bytearray()
        for y in range(h - 1, -1, -1):
            row = bytearray(mask_stride)
            for x in range(w):
                if alpha.getpixel((x, y)) < 128:
                    row[x // 8] |= 0x80 >> (x % 8)
            mask += row
        header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, bits, 0, 0, 0, 0,
                             256 if bits == 8 else 0, 0)
        body = bytearray()
        if bits == 8:
            solid = Image.new("RGB", (w, h), BAR)
            solid.paste(rgba_img.convert("RGB"), (0, 0), alpha.point(lambda a: 255 if a >= 128 else 0))
            pal_img = solid.quantize(256, method=Image.MEDIANCUT, dither=Image.NONE)
            palette = pal_img.getpalette()[:768]
            palette += [0] * (768 - len(palette))
            for i in range(256):
                r, g, b = palette[3 * i:3 * i + 3]
                body += bytes((b, g, r, 0))
            stride = (w + 3) // 4 * 4
            for y in range(h - 1, -1, -1):
                row = bytearray(stride)
                for x in range(w):
                    row[x] = pal_img.getpixel((x, y))
                body += row
        elif bits == 24:
            stride = (w * 3 + 3) // 4 * 4
            for y in range(h - 1, -1, -1):
                row = bytearray(stride)
                for x in range(w):
                    r, g, b, a = rgba_img.getpixel((x, y))
                    if a < 128:
                        r, g, b = 0, 0, 0
                    row[3 * x:3 * x + 3] = bytes((b, g, r))
                body += row
        else:
            for y in range(h - 1, -1, -1):
                for x in range(w):
                    r, g, b, a = rgba_img.getpixel((x, y))
                    body += bytes((b, g, r, a))
        entries.append((w, h, bits, header + bytes(body) + bytes(mask)))
    data = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    blobs = b""
    for w, h, bits, blob in entries:
        data += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, bits, len(blob), offset + len(blobs))
        blobs += blob
    path = out_path(name)
    with open(path, "wb") as f:
        f.write(data + blobs)
    WRITTEN.append(path)


def icons():
    big = program_icon(32)
    save_png(big, "tidewatch.png")
    small = program_icon(16)
    save_png(small, "tidewatch-16.png")
    # 24-bit: opaque on the top bar colour; 8-bit: 256-colour palette.
    flat = Image.new("RGBA", big.size, rgba(BAR))
    flat.alpha_composite(big)
    save_png(flat.convert("RGB"), "tidewatch-24bit.png")
    pal = flat.convert("RGB").quantize(256, method=Image.MEDIANCUT, dither=Image.NONE)
    save_png(pal, "tidewatch-8bit.png")
    write_ico([(8, big), (24, big), (32, big)], "tidewatch.ico")
    # The desktop's icon theme also wants the larger sizes of the same picture.
    for size in (48, 128):
        save_png(program_icon(size), "tidewatch-%d.png" % size)


# --------------------------------------------------------------------------
# 16 x 16 icons
# --------------------------------------------------------------------------
OUTLINE = rgba((36, 64, 104))


def icon16():
    return Pen(16, 16)


def ic_pin(p, colour):
    # a map pin
    p.ellipse((3.5, 1, 12.5, 10), fill=rgba(colour))
    p.poly([(4.6, 7.5), (11.4, 7.5), (8, 15)], fill=rgba(colour))
    p.ellipse((6, 3.5, 10, 7.5), fill=rgba(WHITE))


def ic_book(p):
    p.poly([(1, 3), (7.5, 4.2), (7.5, 14.5), (1, 13.3)], fill=rgba(BLUE))
    p.poly([(15, 3), (8.5, 4.2), (8.5, 14.5), (15, 13.3)], fill=rgba(MID))
    for y in (6.3, 8.6, 10.9):
        p.line([(2.6, y - 0.3), (6.2, y + 0.3)], rgba(PALE), 0.8)
        p.line([(9.8, y + 0.3), (13.4, y - 0.3)], rgba(PALE), 0.8)
    p.poly([(10.5, 1), (13, 1), (13, 6), (11.75, 5), (10.5, 6)], fill=rgba(RED))


def ic_star(p, colour=GOLD):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 7.3 if i % 2 == 0 else 3.2
        pts.append((8 + r * math.cos(a), 8.6 + r * math.sin(a)))
    p.poly(pts, fill=rgba(colour), outline=rgba((176, 120, 20)), width=0.8)


def ic_shield(p):
    pts = [(8, 1), (14, 3), (13.4, 9), (8, 15), (2.6, 9), (2, 3)]
    p.poly(pts, fill=rgba(NAVY))
    inner = [(8, 2.8), (12.4, 4.3), (11.9, 8.6), (8, 13), (4.1, 8.6), (3.6, 4.3)]
    p.poly(inner, fill=rgba(MID))
    ic_small_star(p, 8, 7.6, 3.2, rgba(WHITE))


def ic_small_star(p, cx, cy, r, fill):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    p.poly(pts, fill=fill)


def bubble(p, colour, box=(1, 1.5, 15, 11.5), tail_left=True):
    x0, y0, x1, y1 = box
    p.rect(box, fill=rgba(colour), radius=3)
    if tail_left:
        p.poly([(x0 + 3, y1 - 1), (x0 + 7, y1 - 1), (x0 + 2.5, y1 + 3.5)], fill=rgba(colour))
    else:
        p.poly([(x1 - 3, y1 - 1), (x1 - 7, y1 - 1), (x1 - 2.5, y1 + 3.5)], fill=rgba(colour))


def ic_flame(p, cx, cy, s, colour, inner):
    pts = []
    for i in range(41):
        t = i / 40 * 2 * math.pi
        # teardrop pointing up
        x = math.sin(t) * (1 - 0.55 * (1 + math.cos(t)) / 2) * s * 0.55
        y = -math.cos(t) * s * 0.62
        pts.append((cx + x, cy + y))
    p.poly(pts, fill=rgba(colour))
    pts2 = [(cx + (x - cx) * 0.5, cy + s * 0.25 + (y - cy) * 0.45) for x, y in pts]
    p.poly(pts2, fill=rgba(inner))


def ic_heart(p, cx, cy, s, colour):
    pts = []
    for i in range(60):
        t = i / 60 * 2 * math.pi
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((cx + x * s / 34, cy + y * s / 34))
    p.poly(pts, fill=rgba(colour))


def ic_newspaper(p):
    p.rect((1, 2, 15, 14.5), fill=rgba(WHITE), outline=OUTLINE, width=0.9, radius=1)
    p.rect((3, 4, 13, 6.6), fill=rgba(NAVY))
    p.rect((3, 8, 7.5, 12.5), fill=rgba(SKY))
    for y in (8.6, 10.6, 12.4):
        p.line([(9, y), (13, y)], rgba(GREY), 0.9, round_caps=False)
    p.ellipse((10.5, 0, 15.5, 5), fill=rgba(RED))


def ic_wheel(p):
    p.ellipse((1, 1, 15, 15), fill=rgba(INK))
    p.ellipse((3, 3, 13, 13), fill=(0, 0, 0, 0))
    # punch the hole by drawing the background transparent again
    p.d.ellipse([3 * SS, 3 * SS, 13 * SS - 1, 13 * SS - 1], fill=(0, 0, 0, 0))
    p.ellipse((6, 6, 10, 10), fill=rgba(BLUE))
    p.line([(3.2, 8), (6.2, 8)], rgba(INK), 1.8, round_caps=False)
    p.line([(9.8, 8), (12.8, 8)], rgba(INK), 1.8, round_caps=False)
    p.line([(8, 9.8), (8, 12.8)], rgba(INK), 1.8, round_caps=False)


def ic_newcar(p):
    draw_car(p, 0.5, 4, 15, 10, rgba(BLUE), window=rgba(PALE), wheel=rgba(INK))
    ic_small_star(p, 12.6, 3.4, 3.3, rgba(GOLD))


def ic_wrench(p):
    # handle from lower left to upper right, open jaw at the top
    p.line([(3, 13), (10, 6)], rgba(GREY), 3.0)
    p.ellipse((7.5, 1, 15, 8.5), fill=rgba(GREY))
    p.d.polygon([(x * SS, y * SS) for x, y in [(11.2, 4.8), (13.8, -0.5), (16.5, 2.2)]], fill=(0, 0, 0, 0))
    p.d.ellipse([9.9 * SS, 3.4 * SS, 12.6 * SS, 6.1 * SS], fill=(0, 0, 0, 0))
    p.ellipse((2, 12, 4, 14), fill=rgba((80, 88, 100)))


def ic_tag(p):
    pts = [(1, 6.5), (6.5, 1), (15, 1), (15, 9.5), (9.5, 15)]
    pts = [(1.2, 8), (8, 1.2), (14.8, 1.2), (14.8, 8), (8, 14.8)]
    p.poly(pts, fill=rgba(ORANGE))
    p.ellipse((10.4, 3.4, 12.6, 5.6), fill=rgba(WHITE))


def ic_char(ch, colour, size=11):
    """A rounded tile holding one Chinese character."""
    p = icon16()
    p.rect((0.5, 0.5, 15.5, 15.5), fill=rgba(colour), radius=3)
    img = p.result()
    d = ImageDraw.Draw(img)
    d.text((8, 8.2), ch, font=font(size, True), fill=rgba(WHITE), anchor="mm")
    return img


def ic_globe(p):
    p.ellipse((1, 1, 15, 15), fill=rgba(MID))
    p.ellipse((1, 1, 15, 15), outline=OUTLINE, width=0.9)
    p.arc((4.5, 1, 11.5, 15), 0, 360, rgba(WHITE), 0.9)
    p.line([(8, 1.5), (8, 14.5)], rgba(WHITE), 0.9, round_caps=False)
    p.line([(1.5, 8), (14.5, 8)], rgba(WHITE), 0.9, round_caps=False)
    p.arc((2, 3.5, 14, 9), 200, 340, rgba(WHITE), 0.8)
    p.arc((2, 7, 14, 12.5), 20, 160, rgba(WHITE), 0.8)


def category_icons():
    made = {}

    p = icon16(); ic_pin(p, BLUE); p.rect((1, 13.5, 15, 15), fill=rgba(SKY), radius=0.7)
    made[0] = p.result()                                   # 各地车市
    p = icon16(); ic_book(p); made[1] = p.result()         # 购车指南
    p = icon16(); ic_star(p); made[2] = p.result()         # 精华速递
    p = icon16(); ic_shield(p); made[3] = p.result()       # 品牌故事
    p = icon16(); bubble(p, BLUE); ic_flame(p, 8, 7.2, 7.5, ORANGE, GOLD)
    made[4] = p.result()                                   # 热门帖子
    p = icon16(); ic_newspaper(p); made[5] = p.result()    # 热门新闻
    p = icon16(); bubble(p, MID); ic_heart(p, 8, 6.2, 8.5, RED)
    made[6] = p.result()                                   # 人气帖子
    p = icon16(); ic_wheel(p); made[7] = p.result()        # 试车报告
    p = icon16(); ic_newcar(p); made[8] = p.result()       # 新车上市
    p = icon16(); ic_wrench(p); made[9] = p.result()       # 学车用车
    p = icon16(); ic_tag(p); made[10] = p.result()         # 最新报价
    made[11] = ic_char("沪", (52, 104, 168))                # 上海汽车新闻
    p = icon16(); ic_globe(p); made[12] = p.result()       # spare: regional news in general
    made[13] = ic_char("浙", (46, 128, 132))                # 浙江汽车新闻
    made[14] = ic_char("苏", (92, 92, 168))                 # 江苏汽车新闻
    p = icon16(); bubble(p, GREY); made[15] = p.result()   # spare: forum in general
    p = icon16(); bubble(p, GREEN, tail_left=False)
    p.line([(11, 4.5), (11, 7), (5, 7)], rgba(WHITE), 1.5)
    p.poly([(3.2, 7), (6.2, 4.5), (6.2, 9.5)], fill=rgba(WHITE))
    made[16] = p.result()                                  # 最新回帖

    for i in range(17):
        save_png(made[i], "category%02d.png" % i)

    # Icons of the four tabs of the category panel
    p = icon16(); ic_newspaper(p); save_png(p.result(), "tab_news.png")
    p = icon16(); draw_car(p, 0.5, 3.5, 15, 10.5, rgba(BLUE), window=rgba(PALE), wheel=rgba(INK))
    save_png(p.result(), "tab_models.png")
    p = icon16(); ic_tag(p); save_png(p.result(), "tab_buy.png")
    p = icon16(); bubble(p, MID, (0.5, 1, 11.5, 9)); bubble(p, BLUE, (5, 5.5, 15.5, 12.5), tail_left=False)
    save_png(p.result(), "tab_bbs.png")


def row_icons():
    # unread: a closed envelope in blue with a bright dot; read: an open envelope in grey
    p = icon16()
    p.rect((1, 3.5, 15, 13.5), fill=rgba(WHITE), outline=rgba(BLUE), width=1.0, radius=1)
    p.line([(1.8, 4.3), (8, 9.2), (14.2, 4.3)], rgba(BLUE), 1.0)
    p.ellipse((10.5, 0.5, 15.5, 5.5), fill=rgba(ORANGE))
    save_png(p.result(), "unread.png")

    p = icon16()
    p.poly([(1.5, 7), (8, 2), (14.5, 7)], fill=rgba((236, 238, 242)), outline=rgba(GREY), width=1.0)
    p.rect((1, 7, 15, 14.5), fill=rgba((236, 238, 242)), outline=rgba(GREY), width=1.0, radius=1)
    p.line([(1.8, 7.6), (8, 11.4), (14.2, 7.6)], rgba(GREY), 1.0)
    save_png(p.result(), "read.png")

    # Sort arrows for the list's column header (9 x 5)
    for name, pts in (("sort_up.png", [(0.5, 5), (4.5, 0.5), (8.5, 5)]),
                      ("sort_down.png", [(0.5, 0), (4.5, 4.5), (8.5, 0)])):
        p = Pen(9, 5)
        p.poly(pts, fill=rgba(GREY))
        save_png(p.result(), name)


# --------------------------------------------------------------------------
# Button glyphs: 32 x 16, the normal state left, the disabled state right
# --------------------------------------------------------------------------
def glyph_update(p):
    p.arc((2, 2, 14, 14), 200, 340 + 360 - 360, rgba(GREEN), 2.0)
    p.arc((2, 2, 14, 14), 20, 160, rgba(GREEN), 2.0)
    p.poly([(13.8, 2.6), (14.6, 8.4), (9.6, 6.2)], fill=rgba(GREEN))
    p.poly([(2.2, 13.4), (1.4, 7.6), (6.4, 9.8)], fill=rgba(GREEN))


def glyph_help(p):
    p.ellipse((1, 1, 15, 15), fill=rgba(BLUE))


def glyph_share(p):
    # two people side by side
    p.ellipse((2, 2, 7, 7), fill=rgba(MID))
    p.rect((0.8, 7.8, 8.2, 14.5), fill=rgba(MID), radius=3)
    p.ellipse((8.5, 1, 14, 6.5), fill=rgba(BLUE))
    p.rect((7.2, 7.2, 15.2, 14.8), fill=rgba(BLUE), radius=3.2)


def glyph_feedback(p):
    p.rect((1, 3, 13, 12), fill=rgba(WHITE), outline=rgba(BLUE), width=1.0, radius=1)
    p.line([(1.8, 3.8), (7, 8), (12.2, 3.8)], rgba(BLUE), 1.0)
    # pencil
    p.line([(9, 14), (15, 8)], rgba(ORANGE), 2.4, round_caps=False)
    p.poly([(7.6, 15.4), (8.2, 12.9), (10.1, 14.8)], fill=rgba(INK))


def glyph_about(p):
    p.ellipse((1, 1, 15, 15), fill=rgba(NAVY))
    p.ellipse((7, 3.3, 9, 5.3), fill=rgba(WHITE))
    p.rect((7, 6.6, 9, 12.6), fill=rgba(WHITE), radius=0.6)


def glyph_home(p):
    ic_globe(p)


def make_glyph(draw_fn, char=None):
    p = icon16()
    draw_fn(p)
    img = p.result()
    if char:
        ImageDraw.Draw(img).text((8, 8.3), char, font=font(11, True), fill=rgba(WHITE), anchor="mm")
    # disabled state: grey, lighter, with the shape kept
    grey = img.convert("LA").convert("RGBA")
    r, g, b, a = grey.split()
    lift = lambda v: int(150 + v * 0.35)
    disabled = Image.merge("RGBA", (r.point(lift), g.point(lift), b.point(lift), a))
    sheet = Image.new("RGBA", (32, 16), (0, 0, 0, 0))
    sheet.paste(img, (0, 0))
    sheet.paste(disabled, (16, 0))
    return sheet


def glyphs():
    save_png(make_glyph(glyph_update), "glyph_update.png")
    save_png(make_glyph(glyph_help, "?"), "glyph_help.png")
    save_png(make_glyph(glyph_share), "glyph_share.png")
    save_png(make_glyph(glyph_feedback), "glyph_feedback.png")
    save_png(make_glyph(glyph_about), "glyph_about.png")
    save_png(make_glyph(glyph_home), "glyph_home.png")


def bigtitle_icon():
    # a red round badge with a white arrow: "go to the item"
    p = Pen(18, 18)
    p.ellipse((1, 1, 17, 17), fill=rgba(RED))
    p.poly([(7, 4.8), (13.2, 9), (7, 13.2)], fill=rgba(WHITE))
    save_png(p.result(), "bigtitle.png")


# --------------------------------------------------------------------------
# Banners
# --------------------------------------------------------------------------
def framed(img, colour=(92, 120, 160)):
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, img.size[0] - 1, img.size[1] - 1], outline=rgba(colour))
    return img


def banner_top():
    """Image5, 448 x 37, the top bar: the software's home site."""
    w, h = 448, 37
    img = hgradient(w, h, (238, 245, 250), (176, 204, 226))
    p = Pen(w, h)
    for i, (y, c) in enumerate(((25, (160, 196, 224, 150)), (30, (130, 176, 214, 150)))):
        draw_wave(p, 0, w, y, 2.0, 60, c, 1.6, phase=i * 1.3)
    draw_car(p, 372, 5, 58, 25, rgba(NAVY, 230), window=rgba(SKY), wheel=rgba(INK), hub=rgba(LIGHTGREY))
    img.alpha_composite(p.result())
    img.alpha_composite(program_icon(32), (6, 2))
    d = ImageDraw.Draw(img)
    shadow_text(d, (46, 18), "Tidewatch", 20, rgba(NAVY), rgba(WHITE), bold=True, anchor="lm")
    x = 46 + text_width("Tidewatch", 20, True) + 12
    text(d, (x, 11), "汽车资讯阅读器", 12, rgba(BLUE), bold=True, anchor="lm")
    x2 = x + text_width("汽车资讯阅读器", 12, True) + 10
    text(d, (x2, 11), "免费下载最新版本 ›", 11, rgba((214, 106, 24)), bold=True, anchor="lm")
    text(d, (x, 26), "新车、报价、买车、新闻尽在Rodavia", 11, rgba(INK), anchor="lm")
    return framed(img)


def panel_bg(w, h, top, bottom):
    return vgradient(w, h, top, bottom)


def banner_mall_tall():
    """Image7, 136 x 175, tab 新闻: the car mall."""
    w, h = 136, 175
    img = panel_bg(w, h, (244, 248, 252), (196, 214, 234))
    p = Pen(w, h)
    p.rect((0, 0, w, 44), fill=rgba(NAVY))
    draw_wave(p, 0, w, 44, 2.0, 45, rgba(MID), 2.0)
    p.ellipse((14, 118, 122, 130), fill=(40, 60, 90, 40))
    draw_car(p, 14, 82, 108, 44, rgba(BLUE), window=rgba(PALE), wheel=rgba(INK), hub=rgba(LIGHTGREY))
    p.rect((24, 140, 112, 162), fill=rgba(ORANGE), radius=11)
    img.alpha_composite(p.result())
    d = ImageDraw.Draw(img)
    text(d, (68, 15), "Rodavia", 12, rgba(SKY), bold=True, anchor="mm")
    text(d, (68, 32), "汽车商城", 17, rgba(WHITE), bold=True, anchor="mm")
    text(d, (68, 59), "中国最大的", 12, rgba(NAVY), bold=True, anchor="mm")
    text(d, (68, 75), "汽车交易平台", 12, rgba(NAVY), bold=True, anchor="mm")
    text(d, (68, 151), "进入商城 ›", 12, rgba(WHITE), bold=True, anchor="mm")
    return framed(img)


def banner_buy_tall():
    """Image8, 136 x 276, tab 买车: buying a car (opens the car mall)."""
    w, h = 136, 276
    img = panel_bg(w, h, (250, 250, 255), (200, 208, 240))
    p = Pen(w, h)
    p.rect((0, 0, w, 62), fill=rgba((70, 86, 160)))
    draw_wave(p, 0, w, 62, 2.2, 50, rgba(TAB), 2.4)
    items_y = [96, 126, 156, 186]
    for y in items_y:
        p.ellipse((14, y - 5, 24, y + 5), fill=rgba(MID))
    draw_car(p, 18, 206, 100, 40, rgba(NAVY), window=rgba(SKY), wheel=rgba(INK), hub=rgba(LIGHTGREY))
    img.alpha_composite(p.result())
    d = ImageDraw.Draw(img)
    text(d, (68, 20), "买车", 20, rgba(WHITE), bold=True, anchor="mm")
    text(d, (68, 45), "先上Rodavia", 13, rgba(WHITE), bold=True, anchor="mm")
    for y, s in zip(items_y, ("车型大全", "经销商报价", "购车指南", "在线询价")):
        d.text((19, y), "✓", font=font(8, True), fill=rgba(WHITE), anchor="mm")
        text(d, (32, y), s, 12, rgba(INK), anchor="lm")
    text(d, (68, 262), "新车·报价·买车·新闻", 11, rgba((70, 86, 160)), anchor="mm")
    return framed(img)


def banner_small(title, line, colours, motif):
    """Image1 to Image4, 120 x 60, tab BBS."""
    w, h = 120, 60
    top, bottom, accent = colours
    img = panel_bg(w, h, top, bottom)
    p = Pen(w, h)
    draw_wave(p, 0, w, 55, 1.4, 40, rgba(accent, 150), 1.4)
    motif(p)
    img.alpha_composite(p.result())
    d = ImageDraw.Draw(img)
    text(d, (8, 8), "Rodavia", 10, rgba(accent), bold=True, anchor="lt")
    shadow_text(d, (8, 22), title, 15, rgba(NAVY), rgba(WHITE), bold=True, anchor="lt")
    text(d, (8, 40), line, 11, rgba(INK), anchor="lt")
    return framed(img)


def motif_home(p):
    # a little house
    p.poly([(88, 16), (104, 4), (120, 16)], fill=rgba(BLUE))
    p.rect((92, 15, 116, 32), fill=rgba(MID))
    p.rect((101, 22, 107, 32), fill=rgba(WHITE))


def motif_mall(p):
    draw_car(p, 80, 8, 36, 18, rgba(BLUE), window=rgba(PALE), wheel=rgba(INK))


def motif_news(p):
    p.rect((90, 6, 114, 32), fill=rgba(WHITE), outline=rgba(GREY), width=1, radius=1.5)
    p.rect((93, 9, 111, 14), fill=rgba(NAVY))
    for y in (18, 22, 26):
        p.line([(94, y), (110, y)], rgba(GREY), 1, round_caps=False)


def motif_forum(p):
    bubble_box = (84, 5, 106, 21)
    p.rect(bubble_box, fill=rgba(MID), radius=4)
    p.poly([(88, 20), (94, 20), (86, 26)], fill=rgba(MID))
    p.rect((96, 14, 116, 28), fill=rgba(BLUE), radius=4)
    p.poly([(112, 27), (106, 27), (114, 32)], fill=rgba(BLUE))


def banners():
    save_png(banner_top(), "banner_Image5.png", colours=128)
    save_png(banner_mall_tall(), "banner_Image7.png", colours=96)
    save_png(banner_buy_tall(), "banner_Image8.png", colours=96)
    save_png(banner_small("汽车网", "新车·报价·买车",
                          ((244, 248, 252), (204, 222, 238), BLUE), motif_home),
             "banner_Image1.png", colours=64)
    save_png(banner_small("汽车商城", "汽车交易平台",
                          ((250, 246, 240), (236, 218, 196), ORANGE), motif_mall),
             "banner_Image2.png", colours=64)
    save_png(banner_small("汽车新闻", "汽车新闻网站",
                          ((246, 248, 250), (208, 216, 228), NAVY), motif_news),
             "banner_Image3.png", colours=64)
    save_png(banner_small("车迷论坛", "侃车之余灌灌水",
                          ((244, 250, 250), (200, 227, 227), (46, 128, 132)), motif_forum),
             "banner_Image4.png", colours=64)


# --------------------------------------------------------------------------
# Splash and About pictures
# --------------------------------------------------------------------------
def splash():
    w, h = 320, 241
    img = vgradient(w, h, (112, 160, 206), (24, 56, 104))
    p = Pen(w, h)
    # road and waves
    for i in range(4):
        draw_wave(p, 0, w, 172 + i * 9, 3.0, 90 - i * 8, rgba(mix(SKY, NAVY, i / 4.0), 170), 2.2, phase=i * 0.9)
    p.ellipse((150, 157, 300, 171), fill=(10, 24, 48, 90))
    draw_car(p, 156, 104, 136, 62, rgba(WHITE), window=rgba((72, 118, 172)), wheel=rgba((18, 30, 52)),
             hub=rgba(LIGHTGREY))
    img.alpha_composite(p.result())
    # the small icon beside the name
    img.alpha_composite(program_icon(32), (22, 26))
    d = ImageDraw.Draw(img)
    shadow_text(d, (62, 42), "Tidewatch", 28, rgba(WHITE), rgba((16, 36, 72)), bold=True, anchor="lm", off=2)
    text(d, (24, 74), "汽车资讯阅读器", 16, rgba(PALE), bold=True, anchor="lm")
    text(d, (24, 96), "新车、报价、买车、新闻尽在Rodavia", 11, rgba(PALE), anchor="lm")
    text(d, (24, 222), "正在启动，请稍候……", 11, rgba(PALE), anchor="lm")
    text(d, (300, 222), "Rodavia", 11, rgba(SKY), bold=True, anchor="rm")
    d.rectangle([0, 0, w - 1, h - 1], outline=rgba((16, 36, 72)))
    return img


def about_picture():
    w, h = 97, 209
    img = vgradient(w, h, (232, 242, 250), (150, 190, 222))
    p = Pen(w, h)
    for i in range(3):
        draw_wave(p, 0, w, 160 + i * 10, 2.4, 40, rgba(mix(MID, NAVY, i / 3.0), 180), 2.0, phase=i)
    draw_car(p, 8, 118, 81, 36, rgba(NAVY), window=rgba(SKY), wheel=rgba(INK), hub=rgba(LIGHTGREY))
    img.alpha_composite(p.result())
    img.alpha_composite(program_icon(32), (32, 16))
    d = ImageDraw.Draw(img)
    text(d, (48, 63), "Tidewatch", 14, rgba(NAVY), bold=True, anchor="mm")
    text(d, (48, 82), "汽车资讯", 11, rgba(BLUE), bold=True, anchor="mm")
    text(d, (48, 97), "阅读器", 11, rgba(BLUE), bold=True, anchor="mm")
    text(d, (48, 196), "Rodavia", 10, rgba(WHITE), bold=True, anchor="mm")
    d.rectangle([0, 0, w - 1, h - 1], outline=rgba((92, 120, 160)))
    return img


# --------------------------------------------------------------------------
# The item page's pictures
# --------------------------------------------------------------------------
def item_button():
    """button.gif, 80 x 22: "查看原文", on the page colour #CEDFE7."""
    w, h = 80, 22
    img = Image.new("RGBA", (w, h), rgba(PAGE))
    face = vgradient(w, h, (96, 146, 196), (40, 86, 146))
    img.paste(face, (0, 0), rounded_mask(w, h, 5))
    p = Pen(w, h)
    p.rect((0, 0, w, h), outline=rgba((28, 60, 110)), width=1, radius=5)
    p.poly([(64, 7), (70, 11), (64, 15)], fill=rgba(WHITE))
    img.alpha_composite(p.result())
    d = ImageDraw.Draw(img)
    text(d, (35, 11), "查看原文", 12, rgba(WHITE), bold=True, anchor="mm")
    return img


def item_strip():
    """bg.jpg, 240 x 60: a quiet strip at the foot of the item page."""
    w, h = 240, 60
    img = hgradient(w, h, PAGE, (178, 204, 224))
    p = Pen(w, h)
    for i in range(3):
        draw_wave(p, 0, w, 44 + i * 6, 2.0, 50, rgba(mix(PAGE, BLUE, 0.25 + i * 0.2), 200), 1.6, phase=i)
    draw_car(p, 160, 12, 66, 28, rgba(mix(PAGE, NAVY, 0.55)), window=rgba(PAGE),
             wheel=rgba(mix(PAGE, INK, 0.7)))
    shapes = p.result()
    ramp = Image.linear_gradient("L").rotate(90).resize((w, h)).point(lambda v: min(255, v * 2))
    r, g, b, a = shapes.split()
    a = Image.composite(a, Image.new("L", (w, h), 0), ramp)
    img.alpha_composite(Image.merge("RGBA", (r, g, b, a)))
    d = ImageDraw.Draw(img)
    text(d, (150, 18), "Rodavia汽车网", 12, rgba(mix(PAGE, NAVY, 0.8)), bold=True, anchor="rm")
    text(d, (150, 33), "Tidewatch", 10, rgba(mix(PAGE, BLUE, 0.8)), anchor="rm")
    return img


def main():
    os.makedirs(IMAGE_DIR, exist_ok=True)
    icons()
    category_icons()
    row_icons()
    glyphs()
    bigtitle_icon()
    banners()
    save_jpg(splash(), "splash.jpg")
    save_jpg(about_picture(), "about.jpg")
    save_gif(item_button(), "button.gif")
    save_jpg(item_strip(), "bg.jpg")
    for path in WRITTEN:
        with Image.open(path) as im:
            print("%-28s %4d x %-4d %6d bytes" % (os.path.relpath(path, ROOT), im.size[0], im.size[1],
                                                 os.path.getsize(path)))


if __name__ == "__main__":
    main()
