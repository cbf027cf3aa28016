#!/usr/bin/python3
"""Draws Quillane's artwork into app/res/art/ (run by hand; the outputs are committed).

    /usr/bin/python3 tools/gen_art.py

Everything is drawn here from shapes and two installed fonts (IPA Gothic for
Japanese, DejaVu Sans for the product name), so the build needs no network and
the pictures are the program's own. Shapes are drawn at four times the size and
scaled down, which gives smooth edges without anti-aliasing support in PIL.

Files: bitmap/<id>.png, icon/<id>.png, png/<id>.png, gif/<id>.gif, wave/<id>.wav.
"""
import math
import os
import struct
import wave

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "res", "art")
GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SANS_LIGHT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf"
S = 4  # supersampling factor

# A calm palette: white and pale blue grounds, teal lines, slate text.
WHITE = (255, 255, 255)
PALE = (238, 245, 249)
PALE2 = (227, 239, 247)
LINE = (185, 211, 228)
TEAL = (36, 122, 150)
TEAL_DARK = (22, 92, 116)
MINT = (77, 182, 172)
SLATE = (47, 62, 70)
GREY = (150, 160, 166)
RED = (200, 64, 64)
BLUE = (59, 125, 216)
ROSE = (217, 108, 140)


def out(kind, name):
    folder = os.path.join(ROOT, kind)
    os.makedirs(folder, exist_ok=True)
    return os.path.join(folder, name)


def save_png(img, kind, ident):
    img.save(out(kind, "%d.png" % ident), optimize=True)


def font(path, px):
    return ImageFont.truetype(path, int(round(px * S)))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def vgradient(w, h, top, bottom, y0=0, total=None):
    """A vertical gradient; rows y0.. of a gradient `total` rows high."""
    total = total or h
    img = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = (y + y0) / max(1, total - 1)
        d.line([(0, y), (w, y)], fill=mix(top, bottom, t))
    return img


def big(img):
    return img.resize((img.width * S, img.height * S), Image.NEAREST)


def small(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def text_center(d, cx, cy, text, fnt, fill):
    box = d.textbbox((0, 0), text, font=fnt)
    tw, th = box[2] - box[0], box[3] - box[1]
    d.text((cx - tw / 2 - box[0], cy - th / 2 - box[1]), text, font=fnt, fill=fill)


# ---------------------------------------------------------------- icons (line art)
# Each draws into a square of side `size` (already supersampled) at (x, y).

def icon_home(img, x, y, size, color, width):
    d = ImageDraw.Draw(img)
    s = size
    roof = [(x + s * 0.12, y + s * 0.50), (x + s * 0.50, y + s * 0.14), (x + s * 0.88, y + s * 0.50)]
    d.line(roof, fill=color, width=width, joint="curve")
    d.rectangle([x + s * 0.24, y + s * 0.44, x + s * 0.76, y + s * 0.88], outline=color, width=width)
    d.rectangle([x + s * 0.43, y + s * 0.62, x + s * 0.57, y + s * 0.88], fill=color)


def person(d, cx, top, s, color, width, fill=False):
    r = s * 0.13
    if fill:
        d.ellipse([cx - r, top, cx + r, top + 2 * r], fill=color)
        d.pieslice([cx - s * 0.26, top + 2.3 * r, cx + s * 0.26, top + 2.3 * r + s * 0.52], 180, 360, fill=color)
    else:
        d.ellipse([cx - r, top, cx + r, top + 2 * r], outline=color, width=width)
        d.arc([cx - s * 0.26, top + 2.3 * r, cx + s * 0.26, top + 2.3 * r + s * 0.52], 180, 360, fill=color, width=width)


def icon_people(img, x, y, size, color, width):
    d = ImageDraw.Draw(img)
    s = size
    person(d, x + s * 0.36, y + s * 0.18, s, color, width)
    person(d, x + s * 0.66, y + s * 0.26, s * 0.85, color, width)
    d.line([(x + s * 0.08, y + s * 0.86), (x + s * 0.92, y + s * 0.86)], fill=color, width=width)


def hand_mask(n):
    """A raised right hand seen from the palm side, as one shape in an n x n mask."""
    m = Image.new("L", (n, n), 0)
    d = ImageDraw.Draw(m)
    fw = n * 0.125
    gap = n * 0.018
    tops = [0.12, 0.04, 0.07, 0.17]
    for i, t in enumerate(tops):
        fx = n * 0.30 + i * (fw + gap)
        d.rounded_rectangle([fx, n * t, fx + fw, n * 0.60], radius=fw / 2, fill=255)
    d.rounded_rectangle([n * 0.29, n * 0.40, n * 0.87, n * 0.97], radius=n * 0.17, fill=255)
    # the thumb: a thick stroke with round ends, leaning out to the left, joined to the palm
    tw = n * 0.15
    tip, root = (n * 0.13, n * 0.43), (n * 0.36, n * 0.78)
    d.line([tip, root], fill=255, width=int(tw))
    for cx, cy in (tip, root):
        d.ellipse([cx - tw / 2, cy - tw / 2, cx + tw / 2, cy + tw / 2], fill=255)
    d.polygon([(n * 0.20, n * 0.50), (n * 0.30, n * 0.50), (n * 0.32, n * 0.90), (n * 0.28, n * 0.80)], fill=255)
    return m


def paste_hand(img, x, y, s, color, width=None):
    """A filled hand, or its outline `width` wide, with its box at (x, y), side s."""
    from PIL import ImageFilter
    n = int(s)
    mask = hand_mask(n)
    if width:
        k = int(width) * 2 + 1
        inner = mask.filter(ImageFilter.MinFilter(k))
        from PIL import ImageChops
        mask = ImageChops.subtract(mask, inner)
    img.paste(Image.new(img.mode, (n, n), color if img.mode == "RGB" else color + (255,)), (int(x), int(y)), mask)


def palm(img, x, y, s, color, width=None, fill=True):
    paste_hand(img, x, y, s, color, None if fill else width)


def icon_hand(img, x, y, size, color, width):
    palm(img, x + size * 0.02, y + size * 0.02, size * 0.96, color, width, fill=False)


def icon_advice(img, x, y, size, color, width):
    d = ImageDraw.Draw(img)
    s = size
    d.rounded_rectangle([x + s * 0.12, y + s * 0.14, x + s * 0.88, y + s * 0.70], radius=s * 0.12, outline=color, width=width)
    d.polygon([(x + s * 0.30, y + s * 0.68), (x + s * 0.30, y + s * 0.88), (x + s * 0.50, y + s * 0.68)], fill=color)
    # a plus for care
    d.line([(x + s * 0.50, y + s * 0.26), (x + s * 0.50, y + s * 0.58)], fill=color, width=width)
    d.line([(x + s * 0.34, y + s * 0.42), (x + s * 0.66, y + s * 0.42)], fill=color, width=width)


def icon_page(img, x, y, size, color, width):
    d = ImageDraw.Draw(img)
    s = size
    fold = s * 0.20
    pts = [(x + s * 0.20, y + s * 0.08), (x + s * 0.80 - fold, y + s * 0.08), (x + s * 0.80, y + s * 0.08 + fold),
           (x + s * 0.80, y + s * 0.92), (x + s * 0.20, y + s * 0.92), (x + s * 0.20, y + s * 0.08)]
    d.line(pts, fill=color, width=width, joint="curve")
    d.line([(x + s * 0.80 - fold, y + s * 0.08), (x + s * 0.80 - fold, y + s * 0.08 + fold), (x + s * 0.80, y + s * 0.08 + fold)],
           fill=color, width=width)
    for k, yy in enumerate([0.22, 0.40, 0.52, 0.64, 0.80]):
        right = 0.56 if k == 0 else 0.68
        d.line([(x + s * 0.32, y + s * yy), (x + s * right, y + s * yy)], fill=color, width=max(1, width * 2 // 3))


def icon_gear(img, x, y, size, color, width):
    d = ImageDraw.Draw(img)
    s = size
    cx, cy = x + s / 2, y + s / 2
    ro, ri = s * 0.40, s * 0.30
    pts = []
    teeth = 8
    for k in range(teeth * 4):
        a = 2 * math.pi * k / (teeth * 4)
        r = ro if (k % 4) in (1, 2) else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d.line(pts + [pts[0]], fill=color, width=width, joint="curve")
    r = s * 0.12
    d.ellipse([cx - r, cy - r, cx + r, cy + r], outline=color, width=width)


def cylinder(d, x, y, s, color, width):
    left, right = x + s * 0.16, x + s * 0.72
    top, bottom = y + s * 0.14, y + s * 0.84
    eh = s * 0.16
    d.ellipse([left, top, right, top + eh], outline=color, width=width)
    d.arc([left, top + s * 0.23, right, top + s * 0.23 + eh], 0, 180, fill=color, width=width)
    d.arc([left, bottom - eh, right, bottom], 0, 180, fill=color, width=width)
    d.line([(left, top + eh / 2), (left, bottom - eh / 2)], fill=color, width=width)
    d.line([(right, top + eh / 2), (right, bottom - eh / 2)], fill=color, width=width)


def icon_backup(img, x, y, size, color, width):
    d = ImageDraw.Draw(img)
    s = size
    cylinder(d, x - s * 0.06, y, s, color, width)
    ax = x + s * 0.82
    d.line([(ax, y + s * 0.86), (ax, y + s * 0.40)], fill=color, width=width)
    d.polygon([(ax - s * 0.11, y + s * 0.46), (ax + s * 0.11, y + s * 0.46), (ax, y + s * 0.30)], fill=color)


def icon_restore(img, x, y, size, color, width):
    d = ImageDraw.Draw(img)
    s = size
    cylinder(d, x - s * 0.06, y, s, color, width)
    cx, cy, r = x + s * 0.78, y + s * 0.66, s * 0.15
    d.arc([cx - r, cy - r, cx + r, cy + r], 200, 470, fill=color, width=width)
    a = math.radians(200)
    px, py = cx + r * math.cos(a), cy + r * math.sin(a)
    d.polygon([(px - s * 0.09, py - s * 0.02), (px + s * 0.05, py - s * 0.06), (px - s * 0.01, py + s * 0.09)], fill=color)


def icon_globe(img, x, y, size, color, width):
    d = ImageDraw.Draw(img)
    s = size
    cx, cy, r = x + s / 2, y + s / 2, s * 0.38
    d.ellipse([cx - r, cy - r, cx + r, cy + r], outline=color, width=width)
    d.ellipse([cx - r * 0.45, cy - r, cx + r * 0.45, cy + r], outline=color, width=width)
    d.line([(cx - r, cy), (cx + r, cy)], fill=color, width=width)
    d.line([(cx, cy - r), (cx, cy + r)], fill=color, width=width)
    for t in (-0.5, 0.5):
        half = r * math.sqrt(1 - t * t)
        d.line([(cx - half, cy + t * r), (cx + half, cy + t * r)], fill=color, width=max(1, width * 2 // 3))


COMMANDS = [
    ("ホーム", icon_home),
    ("受験者一覧", icon_people),
    ("受験", icon_hand),
    ("アドバイス", icon_advice),
    ("ページ設定", icon_page),
    ("設定", icon_gear),
    ("バックアップ", icon_backup),
    ("復元", icon_restore),
    ("ウェブサイト", icon_globe),
]

BAR_H = 99
BAR_TOP = WHITE
BAR_BOTTOM = (221, 236, 246)


def bar_ground(w, h, y0):
    return vgradient(w, h, BAR_TOP, BAR_BOTTOM, y0, BAR_H)


def command_button(label, draw_icon, hover):
    w = h = 95
    img = big(bar_ground(w, h, 1))
    d = ImageDraw.Draw(img)
    if hover:
        panel = vgradient(w * S, h * S, (255, 255, 255), (206, 230, 243))
        mask = Image.new("L", (w * S, h * S), 0)
        ImageDraw.Draw(mask).rounded_rectangle([3 * S, 3 * S, (w - 4) * S, (h - 4) * S], radius=12 * S, fill=255)
        img.paste(panel, (0, 0), mask)
        d.rounded_rectangle([3 * S, 3 * S, (w - 4) * S, (h - 4) * S], radius=12 * S, outline=(126, 182, 212), width=S)
    color = TEAL_DARK if hover else TEAL
    isz = 46 * S
    draw_icon(img, (w * S - isz) / 2, 12 * S, isz, color, int(2.6 * S))
    text_center(d, w * S / 2, 78 * S, label, font(GOTHIC, 14), TEAL_DARK if hover else SLATE)
    return small(img, w, h)


def window_button(kind, hover):
    w, h = 45, 29
    img = big(bar_ground(w, h, 0))
    d = ImageDraw.Draw(img)
    glyph = SLATE
    if hover:
        bg = (214, 69, 65) if kind == "close" else (214, 230, 240)
        d.rectangle([0, 0, w * S, h * S], fill=bg)
        if kind == "close":
            glyph = WHITE
    cx, cy = w * S / 2, h * S / 2
    r = 5 * S
    if kind == "close":
        d.line([(cx - r, cy - r), (cx + r, cy + r)], fill=glyph, width=int(1.4 * S))
        d.line([(cx - r, cy + r), (cx + r, cy - r)], fill=glyph, width=int(1.4 * S))
    else:
        d.line([(cx - r, cy + S), (cx + r, cy + S)], fill=glyph, width=int(1.4 * S))
    return small(img, w, h)


def bar_background():
    w = 256
    img = bar_ground(w, BAR_H, 0)
    d = ImageDraw.Draw(img)
    d.line([(0, BAR_H - 3), (w, BAR_H - 3)], fill=LINE)
    d.line([(0, BAR_H - 2), (w, BAR_H - 2)], fill=MINT)
    d.line([(0, BAR_H - 1), (w, BAR_H - 1)], fill=TEAL)
    return img


# ---------------------------------------------------------------- emblem, splash, home

def emblem(img, cx, cy, r, ring, fillc, handc, pulse):
    """A round badge: a hand over a pulse line."""
    d = ImageDraw.Draw(img)
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=fillc, outline=ring, width=max(1, int(r * 0.06)))
    s = r * 1.15
    palm(img, cx - s * 0.52, cy - s * 0.62, s, handc)
    pts = []
    base = cy + r * 0.42
    xs = [-0.80, -0.30, -0.18, -0.08, 0.04, 0.16, 0.26, 0.80]
    ys = [0, 0, -0.22, 0.20, -0.42, 0.10, 0, 0]
    for fx, fy in zip(xs, ys):
        pts.append((cx + fx * r, base + fy * r))
    d.line(pts, fill=pulse, width=max(1, int(r * 0.07)), joint="curve")


def splash():
    w, h = 560, 340
    img = big(vgradient(w, h, WHITE, (226, 240, 248)))
    d = ImageDraw.Draw(img)
    d.rectangle([0, (h - 44) * S, w * S, h * S], fill=TEAL)
    d.rectangle([0, (h - 47) * S, w * S, (h - 44) * S], fill=MINT)
    emblem(img, 130 * S, 140 * S, 78 * S, TEAL, WHITE, TEAL, MINT)
    d.text((238 * S, 78 * S), "Tolvaro", font=font(SANS_BOLD, 54), fill=TEAL_DARK)
    d.text((242 * S, 152 * S), "健康スクリーニングシステム", font=font(GOTHIC, 21), fill=SLATE)
    d.line([(242 * S, 190 * S), (520 * S, 190 * S)], fill=LINE, width=S)
    d.text((242 * S, 204 * S), "手のひらで、からだの声を聴く。", font=font(GOTHIC, 15), fill=GREY)
    d.text((22 * S, (h - 31) * S), "起動しています…", font=font(GOTHIC, 14), fill=WHITE)
    d.rectangle([0, 0, w * S - 1, h * S - 1], outline=LINE, width=S)
    return small(img, w, h)


def home_picture():
    w, h = 1920, 960
    sc = 2  # the picture is large: draw at twice the size only
    img = vgradient(w * sc, h * sc, (250, 252, 254), (222, 237, 246))
    d = ImageDraw.Draw(img)
    # soft circles, brighter at the centre
    for cx, cy, r, c in [(1460, 470, 520, (232, 243, 250)), (1460, 470, 400, (226, 240, 248)),
                         (1460, 470, 300, (219, 236, 246))]:
        d.ellipse([(cx - r) * sc, (cy - r) * sc, (cx + r) * sc, (cy + r) * sc], fill=c)
    # a pulse line across the picture
    base = 700
    pts = [(0, base)]
    for x0 in range(120, 1900, 420):
        pts += [(x0, base), (x0 + 30, base - 30), (x0 + 55, base + 26), (x0 + 80, base - 70), (x0 + 104, base + 14),
                (x0 + 128, base)]
    pts.append((1920, base))
    d.line([(x * sc, y * sc) for x, y in pts], fill=(160, 206, 200), width=4 * sc, joint="curve")
    r = 210
    cx, cy = 1460, 470
    d.ellipse([(cx - r) * sc, (cy - r) * sc, (cx + r) * sc, (cy + r) * sc], fill=WHITE, outline=(190, 219, 233), width=3 * sc)
    s = r * 1.2 * sc
    palm(img, cx * sc - s * 0.50, cy * sc - s * 0.56, s, (92, 160, 184))
    fs = lambda path, px: ImageFont.truetype(path, px * sc)
    d.text((200 * sc, 300 * sc), "Tolvaro", font=fs(SANS_BOLD, 120), fill=TEAL_DARK)
    d.text((208 * sc, 470 * sc), "健康スクリーニングシステム", font=fs(GOTHIC, 46), fill=SLATE)
    d.line([(208 * sc, 548 * sc), (900 * sc, 548 * sc)], fill=(176, 208, 226), width=2 * sc)
    d.text((208 * sc, 574 * sc), "受験者を選び、「受験」で測定を始めます。", font=fs(GOTHIC, 26), fill=(110, 128, 138))
    return img.resize((w, h), Image.LANCZOS)


def app_icon():
    n = 256
    img = Image.new("RGBA", (n * S, n * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    grad = vgradient(n * S, n * S, (58, 150, 178), TEAL_DARK).convert("RGBA")
    mask = Image.new("L", (n * S, n * S), 0)
    ImageDraw.Draw(mask).rounded_rectangle([8 * S, 8 * S, (n - 8) * S, (n - 8) * S], radius=52 * S, fill=255)
    img.paste(grad, (0, 0), mask)
    emblem(img, n * S / 2, 112 * S, 78 * S, WHITE, (60, 150, 176), WHITE, (170, 240, 226))
    text_center(d, n * S / 2, 218 * S, "Tolvaro", font(SANS_BOLD, 34), WHITE)
    return img.resize((n, n), Image.LANCZOS)


# ---------------------------------------------------------------- tree icons (24 x 24)

def tree_icon(kind):
    n = 24
    img = Image.new("RGBA", (n * S * 4, n * S * 4), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    s = n * S * 4
    if kind == "group":
        person(d, s * 0.36, s * 0.14, s, (88, 150, 170), 0, fill=True)
        person(d, s * 0.64, s * 0.22, s * 0.9, TEAL, 0, fill=True)
    else:
        color = BLUE if kind == "male" else ROSE
        r = s * 0.17
        cx = s / 2
        if kind == "female":
            d.ellipse([cx - r * 1.35, s * 0.06, cx + r * 1.35, s * 0.06 + 2.7 * r], fill=mix(color, (120, 60, 80), 0.35))
        d.ellipse([cx - r, s * 0.08, cx + r, s * 0.08 + 2 * r], fill=color)
        if kind == "male":
            d.pieslice([cx - s * 0.36, s * 0.48, cx + s * 0.36, s * 1.18], 180, 360, fill=color)
        else:
            d.polygon([(cx - s * 0.10, s * 0.48), (cx + s * 0.10, s * 0.48), (cx + s * 0.38, s * 0.96), (cx - s * 0.38, s * 0.96)],
                      fill=color)
    return img.resize((n, n), Image.LANCZOS)


# ---------------------------------------------------------------- scan page

PAGE = (238, 245, 249)
CARD_LINE = (201, 223, 234)


def scan_background():
    w, h = 1280, 720
    img = Image.new("RGB", (w, h), PAGE)
    d = ImageDraw.Draw(img)
    top = vgradient(w, 60, WHITE, PAGE)
    img.paste(top, (0, 0))
    bottom = vgradient(w, 80, PAGE, (224, 237, 245))
    img.paste(bottom, (0, h - 80))
    return img


def card(w, h, radius=14):
    img = big(Image.new("RGB", (w, h), PAGE))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([S, S, (w - 1) * S - 1, (h - 1) * S - 1], radius=radius * S, fill=WHITE, outline=CARD_LINE, width=S)
    return img, d


def detector(d, x, y, s, contact):
    """The hand detector seen from above at an angle: body, electrode, LEDs, digits."""
    body = [x, y + s * 0.30, x + s, y + s * 0.78]
    d.rounded_rectangle([body[0], body[1] + s * 0.04, body[2], body[3] + s * 0.04], radius=s * 0.08, fill=(200, 214, 222))
    d.rounded_rectangle(body, radius=s * 0.08, fill=WHITE, outline=(160, 186, 200), width=max(1, int(s * 0.006)))
    # electrode plate
    d.rounded_rectangle([x + s * 0.06, y + s * 0.36, x + s * 0.62, y + s * 0.72], radius=s * 0.05,
                        fill=(214, 236, 240) if contact else (226, 235, 240), outline=(140, 190, 200), width=max(1, int(s * 0.005)))
    # LED bar and digits
    for k in range(6):
        lx = x + s * (0.68 + k * 0.045)
        on = contact and k < 4
        d.rounded_rectangle([lx, y + s * 0.40, lx + s * 0.032, y + s * 0.46], radius=s * 0.008,
                            fill=(60, 130, 230) if on else (205, 215, 222))
    d.rounded_rectangle([x + s * 0.68, y + s * 0.52, x + s * 0.93, y + s * 0.66], radius=s * 0.015, fill=(40, 52, 58))
    text_center(d, x + s * 0.805, y + s * 0.59, "00", font(SANS_BOLD, s * 0.085 / S), (120, 230, 200))


def scan_centre():
    w, h = 520, 400
    img = big(Image.new("RGB", (w, h), PAGE))
    d = ImageDraw.Draw(img)
    d.ellipse([30 * S, 40 * S, 490 * S, 350 * S], fill=(228, 240, 247))
    detector(d, 60 * S, 30 * S, 400 * S, True)
    # the palm lies on the electrode, fingers towards the top
    s = 190 * S
    hx, hy = 84 * S, 92 * S
    palm(img, hx + 6 * S, hy + 8 * S, s, (196, 214, 222))
    palm(img, hx, hy, s, (238, 196, 168))
    palm(img, hx, hy, s, (190, 136, 108), width=int(1.5 * S), fill=False)
    text_center(d, w * S / 2, 374 * S, "手のひらを検出器の電極に軽くのせてください", font(GOTHIC, 17), SLATE)
    return small(img, w, h)


def scan_progress(stage):
    """Seven pictures: a figure with a scanning band moving from head to feet."""
    w, h = 200, 240
    img, d = card(w, h)
    cx = w * S / 2
    fig = (196, 214, 224)
    # a simple standing figure
    d.ellipse([cx - 17 * S, 24 * S, cx + 17 * S, 58 * S], fill=fig)
    d.rounded_rectangle([cx - 30 * S, 62 * S, cx + 30 * S, 140 * S], radius=14 * S, fill=fig)
    d.rounded_rectangle([cx - 46 * S, 66 * S, cx - 34 * S, 132 * S], radius=6 * S, fill=fig)
    d.rounded_rectangle([cx + 34 * S, 66 * S, cx + 46 * S, 132 * S], radius=6 * S, fill=fig)
    d.rounded_rectangle([cx - 26 * S, 136 * S, cx - 4 * S, 206 * S], radius=8 * S, fill=fig)
    d.rounded_rectangle([cx + 4 * S, 136 * S, cx + 26 * S, 206 * S], radius=8 * S, fill=fig)
    band = 30 + stage * 30
    overlay = Image.new("RGBA", img.size, (0, 0, 0, 0))
    o = ImageDraw.Draw(overlay)
    o.rectangle([14 * S, (band - 9) * S, (w - 14) * S, (band + 9) * S], fill=(77, 182, 172, 70))
    o.line([(14 * S, band * S), ((w - 14) * S, band * S)], fill=(36, 150, 160, 230), width=2 * S)
    img = Image.alpha_composite(img.convert("RGBA"), overlay).convert("RGB")
    return small(img, w, h)


def scan_button(state):
    w, h = 120, 33
    img = big(Image.new("RGB", (w, h), PAGE))
    d = ImageDraw.Draw(img)
    if state == "disabled":
        top, bottom, line = (236, 238, 240), (226, 229, 232), (200, 205, 210)
    elif state == "hover":
        top, bottom, line = (232, 248, 250), (190, 228, 234), (74, 160, 180)
    else:
        top, bottom, line = WHITE, (219, 235, 244), (126, 176, 200)
    grad = vgradient(w * S, h * S, top, bottom)
    mask = Image.new("L", (w * S, h * S), 0)
    ImageDraw.Draw(mask).rounded_rectangle([S, S, (w - 1) * S, (h - 1) * S], radius=8 * S, fill=255)
    img.paste(grad, (0, 0), mask)
    d.rounded_rectangle([S, S, (w - 1) * S, (h - 1) * S], radius=8 * S, outline=line, width=S)
    return small(img, w, h)


def hint_picture():
    w, h = 180, 130
    img = big(Image.new("RGB", (w, h), WHITE))
    d = ImageDraw.Draw(img)
    detector(d, 10 * S, 18 * S, 160 * S, True)
    palm(img, 22 * S, 8 * S, 92 * S, (236, 190, 160))
    palm(img, 22 * S, 8 * S, 92 * S, (196, 140, 112), width=S, fill=False)
    return small(img, w, h)


def gif_pulse():
    """A monitor with a pulse trace running across it."""
    w, h = 200, 200
    frames = []
    n = 24
    for f in range(n):
        img, d = card(w, h)
        d.rounded_rectangle([14 * S, 14 * S, 186 * S, 186 * S], radius=10 * S, fill=(30, 52, 60))
        for gx in range(35, 186, 21):
            d.line([(gx * S, 15 * S), (gx * S, 185 * S)], fill=(44, 72, 80), width=S)
        for gy in range(35, 186, 21):
            d.line([(15 * S, gy * S), (185 * S, gy * S)], fill=(44, 72, 80), width=S)
        pts = []
        shift = f * 7
        for x in range(20, 181, 2):
            p = (x + shift) % 84
            y = 108.0
            if 30 <= p < 36:
                y -= (p - 30) * 3
            elif 36 <= p < 40:
                y += -18 + (p - 36) * 18
            elif 40 <= p < 44:
                y += 54 - (p - 40) * 17
            elif 52 <= p < 62:
                y -= 8 * math.sin((p - 52) / 10 * math.pi)
            pts.append((x * S, y * S))
        d.line(pts, fill=(110, 232, 200), width=2 * S, joint="curve")
        head = pts[-1]
        d.ellipse([head[0] - 3 * S, head[1] - 3 * S, head[0] + 3 * S, head[1] + 3 * S], fill=(200, 255, 240))
        frames.append(small(img, w, h))
    return frames


def gif_signal():
    """Level bars rising and falling, as the electrode's signal."""
    w, h = 200, 120
    frames = []
    n = 16
    for f in range(n):
        img, d = card(w, h, radius=12)
        bars = 12
        for k in range(bars):
            level = 0.5 + 0.42 * math.sin(2 * math.pi * (f / n) + k * 0.7) * math.cos(k * 0.35)
            bh = 12 + level * 70
            x0 = 22 + k * 13.5
            c = mix(MINT, TEAL, k / (bars - 1))
            d.rounded_rectangle([x0 * S, (100 - bh) * S, (x0 + 9) * S, 100 * S], radius=3 * S, fill=c)
        d.line([(18 * S, 103 * S), (182 * S, 103 * S)], fill=CARD_LINE, width=S)
        frames.append(small(img, w, h))
    return frames


def save_gif(frames, ident, ms):
    pal = [f.convert("P", palette=Image.ADAPTIVE, colors=128) for f in frames]
    pal[0].save(out("gif", "%d.gif" % ident), save_all=True, append_images=pal[1:], duration=ms, loop=0,
                optimize=False, disposal=1)


def tick_sound(ident):
    rate = 22050
    n = int(rate * 0.06)
    samples = []
    for i in range(n):
        t = i / rate
        env = math.exp(-t * 70) * min(1.0, i / 40)
        v = env * (0.55 * math.sin(2 * math.pi * 1480 * t) + 0.2 * math.sin(2 * math.pi * 2960 * t))
        samples.append(int(max(-1, min(1, v)) * 26000))
    with wave.open(out("wave", "%d.wav" % ident), "wb") as wf:
        wf.setnchannels(1)
        wf.setsampwidth(2)
        wf.setframerate(rate)
        wf.writeframes(b"".join(struct.pack("<h", s) for s in samples))


# ---------------------------------------------------------------- examinee register

def register_wait_picture():
    """The report wait box: a report page with an hourglass over its corner."""
    n = 48
    img = Image.new("RGBA", (n * S, n * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([6 * S, 3 * S, 34 * S, 43 * S], radius=3 * S, fill=WHITE, outline=TEAL, width=2 * S)
    for k in range(5):
        y = (12 + k * 6) * S
        d.line([(11 * S, y), ((29 - (k % 2) * 6) * S, y)], fill=LINE, width=2 * S)
    cx, top, bottom, w = 36 * S, 22 * S, 45 * S, 9 * S
    mid = (top + bottom) / 2
    d.polygon([(cx - w, top), (cx + w, top), (cx, mid), (cx + w, bottom), (cx - w, bottom), (cx, mid)],
              fill=(255, 250, 236), outline=TEAL_DARK)
    d.line([(cx - w - S, top), (cx + w + S, top)], fill=TEAL_DARK, width=2 * S)
    d.line([(cx - w - S, bottom), (cx + w + S, bottom)], fill=TEAL_DARK, width=2 * S)
    d.polygon([(cx - w * 0.55, bottom - S), (cx + w * 0.55, bottom - S), (cx, mid + 3 * S)], fill=(232, 176, 64))
    d.polygon([(cx - w * 0.45, top + 2 * S), (cx + w * 0.45, top + 2 * S), (cx, mid - 2 * S)], fill=(240, 200, 110))
    return img.resize((n, n), Image.LANCZOS)


def register_sex_picture(male):
    """The examinee editor's left band: a tall panel with a figure of the chosen sex."""
    w, h = 150, 520
    color = BLUE if male else ROSE
    img = vgradient(w, h, WHITE, mix(color, WHITE, 0.72)).convert("RGBA")
    layer = Image.new("RGBA", (w * S, h * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    cx = w * S / 2
    r = 26 * S
    top = 120 * S
    if not male:
        d.ellipse([cx - r * 1.35, top - 4 * S, cx + r * 1.35, top - 4 * S + 2.8 * r], fill=mix(color, (120, 60, 80), 0.35))
    d.ellipse([cx - r, top, cx + r, top + 2 * r], fill=color)
    body = top + 2 * r + 10 * S
    if male:
        d.rounded_rectangle([cx - 48 * S, body, cx + 48 * S, body + 150 * S], radius=36 * S, fill=color)
    else:
        d.polygon([(cx - 22 * S, body), (cx + 22 * S, body), (cx + 58 * S, body + 150 * S), (cx - 58 * S, body + 150 * S)],
                  fill=color)
        d.ellipse([cx - 24 * S, body - 8 * S, cx + 24 * S, body + 26 * S], fill=color)
    d.line([(18 * S, (h - 60) * S), ((w - 18) * S, (h - 60) * S)], fill=mix(color, WHITE, 0.4), width=2 * S)
    img.alpha_composite(layer.resize((w, h), Image.LANCZOS))
    text_center(ImageDraw.Draw(img), w / 2, h - 36, "男性" if male else "女性", ImageFont.truetype(GOTHIC, 22),
                mix(color, SLATE, 0.5))
    return img.convert("RGB")


def register_art():
    save_png(register_wait_picture(), "bitmap", 111)
    save_png(register_sex_picture(True), "bitmap", 212)
    save_png(register_sex_picture(False), "bitmap", 213)


# ---------------------------------------------------------------- report and comparison pages

def report_button_face(w, h, state, radius=8):
    """A raised button face without text: normal, hover or pressed."""
    img = big(Image.new("RGB", (w, h), (240, 240, 240)))
    d = ImageDraw.Draw(img)
    if state == "pressed":
        top, bottom, line = (190, 222, 232), (226, 242, 247), TEAL_DARK
    elif state == "hover":
        top, bottom, line = (240, 251, 252), (184, 226, 234), (74, 160, 180)
    else:
        top, bottom, line = WHITE, (212, 231, 242), (126, 176, 200)
    grad = vgradient(w * S, h * S, top, bottom)
    mask = Image.new("L", (w * S, h * S), 0)
    box = [S, S, (w - 1) * S - 1, (h - 1) * S - 1]
    ImageDraw.Draw(mask).rounded_rectangle(box, radius=radius * S, fill=255)
    img.paste(grad, (0, 0), mask)
    d.rounded_rectangle(box, radius=radius * S, outline=line, width=S)
    return small(img, w, h)


def report_page_sheet(d, x, y, s, color, width, fill=WHITE):
    """A report sheet with a folded corner and text lines, in a square of side s."""
    fold = s * 0.24
    left, right, top, bottom = x + s * 0.18, x + s * 0.82, y + s * 0.06, y + s * 0.94
    d.polygon([(left, top), (right - fold, top), (right, top + fold), (right, bottom), (left, bottom)],
              fill=fill, outline=color)
    d.line([(left, top), (right - fold, top), (right, top + fold), (right, bottom), (left, bottom), (left, top)],
           fill=color, width=width, joint="curve")
    d.line([(right - fold, top), (right - fold, top + fold), (right, top + fold)], fill=color, width=width)
    for k in range(4):
        ly = top + s * (0.34 + k * 0.13)
        d.line([(left + s * 0.10, ly), (right - s * (0.10 + (k % 2) * 0.14), ly)], fill=color, width=max(1, width // 2 + 1))


def report_tree_icon():
    """The tree's report icon: a small sheet."""
    n = 32
    img = Image.new("RGBA", (n * S, n * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    report_page_sheet(d, 0, 0, n * S, TEAL, int(2.2 * S), fill=(246, 251, 253))
    return img.resize((n, n), Image.LANCZOS)


def report_list_title():
    """The picture above the report tree: a teal band titled with the report list."""
    w, h = 208, 45
    img = big(vgradient(w, h, (64, 150, 176), TEAL_DARK))
    d = ImageDraw.Draw(img)
    d.line([(0, (h - 2) * S), (w * S, (h - 2) * S)], fill=MINT, width=2 * S)
    report_page_sheet(d, 8 * S, 6 * S, 32 * S, WHITE, int(1.6 * S), fill=(64, 150, 176))
    d.text((48 * S, 11 * S), "レポート一覧", font=font(GOTHIC, 18), fill=WHITE)
    return small(img, w, h)


def comparison_date_picture():
    """Behind a side's date: a teal band for the white caption over a pale panel for the red date."""
    w, h = 129, 59
    img = big(Image.new("RGB", (w, h), (240, 240, 240)))
    d = ImageDraw.Draw(img)
    box = [S, S, (w - 1) * S - 1, (h - 1) * S - 1]
    mask = Image.new("L", (w * S, h * S), 0)
    ImageDraw.Draw(mask).rounded_rectangle(box, radius=8 * S, fill=255)
    face = Image.new("RGB", (w * S, h * S), WHITE)
    band = vgradient(w * S, 29 * S, (64, 150, 176), TEAL_DARK)
    face.paste(band, (0, 0))
    img.paste(face, (0, 0), mask)
    d.rounded_rectangle(box, radius=8 * S, outline=TEAL_DARK, width=S)
    return small(img, w, h)


def icon_printer(img, x, y, size, color, width):
    d = ImageDraw.Draw(img)
    s = size
    d.rectangle([x + s * 0.28, y + s * 0.10, x + s * 0.72, y + s * 0.36], outline=color, width=width)
    d.rounded_rectangle([x + s * 0.08, y + s * 0.36, x + s * 0.92, y + s * 0.72], radius=s * 0.06, outline=color,
                        width=width)
    d.rectangle([x + s * 0.28, y + s * 0.58, x + s * 0.72, y + s * 0.90], fill=WHITE, outline=color, width=width)
    for k in range(2):
        ly = y + s * (0.70 + k * 0.09)
        d.line([(x + s * 0.36, ly), (x + s * 0.64, ly)], fill=color, width=max(1, width // 2))
    d.ellipse([x + s * 0.76, y + s * 0.44, x + s * 0.84, y + s * 0.52], fill=MINT)


def icon_save(img, x, y, size, color, width):
    d = ImageDraw.Draw(img)
    s = size
    d.line([(x + s * 0.50, y + s * 0.08), (x + s * 0.50, y + s * 0.58)], fill=color, width=width)
    d.line([(x + s * 0.30, y + s * 0.40), (x + s * 0.50, y + s * 0.60), (x + s * 0.70, y + s * 0.40)], fill=color,
           width=width, joint="curve")
    d.line([(x + s * 0.12, y + s * 0.62), (x + s * 0.12, y + s * 0.88), (x + s * 0.88, y + s * 0.88),
            (x + s * 0.88, y + s * 0.62)], fill=color, width=width, joint="curve")


def icon_back(img, x, y, size, color, width):
    d = ImageDraw.Draw(img)
    s = size
    d.line([(x + s * 0.40, y + s * 0.18), (x + s * 0.14, y + s * 0.42), (x + s * 0.40, y + s * 0.66)], fill=color,
           width=width, joint="curve")
    d.line([(x + s * 0.16, y + s * 0.42), (x + s * 0.66, y + s * 0.42)], fill=color, width=width)
    d.arc([x + s * 0.44, y + s * 0.42, x + s * 0.88, y + s * 0.86], 270, 90, fill=color, width=width)
    d.line([(x + s * 0.66, y + s * 0.86), (x + s * 0.36, y + s * 0.86)], fill=color, width=width)


def button_icon(draw_icon):
    n = 32
    img = Image.new("RGBA", (n * S, n * S), (0, 0, 0, 0))
    draw_icon(img, 0, 0, n * S, TEAL_DARK, int(2.4 * S))
    return img.resize((n, n), Image.LANCZOS)


def report_pages_art():
    save_png(report_list_title(), "bitmap", 113)
    save_png(report_button_face(188, 36, "normal"), "bitmap", 216)
    save_png(report_button_face(188, 36, "hover"), "bitmap", 217)
    save_png(report_button_face(188, 36, "pressed"), "bitmap", 218)
    save_png(report_tree_icon(), "icon", 121)
    save_png(comparison_date_picture(), "bitmap", 220)
    save_png(button_icon(icon_printer), "icon", 221)
    save_png(button_icon(icon_save), "icon", 222)
    save_png(button_icon(icon_back), "icon", 223)
    save_png(report_button_face(65, 73, "normal", 10), "bitmap", 224)
    save_png(report_button_face(65, 73, "hover", 10), "bitmap", 225)
    save_png(report_button_face(65, 73, "pressed", 10), "bitmap", 226)


# ---------------------------------------------------------------- backup and restore pictures

def database_drum(d, cx, top, w, h, body, rim, line):
    """A filled database drum: three stacked discs, centred at cx, from `top`, w wide and h high."""
    eh = w * 0.30
    left, right, bottom = cx - w / 2, cx + w / 2, top + h
    d.rectangle([left, top + eh / 2, right, bottom - eh / 2], fill=body)
    d.ellipse([left, bottom - eh, right, bottom], fill=body, outline=line, width=S)
    d.rectangle([left + S, top + eh / 2, right - S, bottom - eh / 2], fill=body)
    d.line([(left, top + eh / 2), (left, bottom - eh / 2)], fill=line, width=S)
    d.line([(right, top + eh / 2), (right, bottom - eh / 2)], fill=line, width=S)
    for k in (1, 2):
        y = top + (h - eh) * k / 3
        d.arc([left, y, right, y + eh], 0, 180, fill=rim, width=2 * S)
    d.ellipse([left, top, right, top + eh], fill=mix(body, WHITE, 0.45), outline=line, width=S)


def zip_box(d, cx, top, w, h):
    """A closed archive box with a zipper down its front."""
    left, right = cx - w / 2, cx + w / 2
    lid = h * 0.26
    d.rounded_rectangle([left, top + lid * 0.6, right, top + h], radius=4 * S, fill=(250, 236, 204),
                        outline=(176, 132, 70), width=S)
    d.rounded_rectangle([left - 3 * S, top, right + 3 * S, top + lid], radius=4 * S, fill=(242, 218, 170),
                        outline=(176, 132, 70), width=S)
    zx = cx
    y = top + lid + 3 * S
    k = 0
    while y < top + h - 6 * S:
        off = 3 * S if k % 2 else -3 * S
        d.line([(zx, y), (zx + off, y)], fill=(120, 96, 60), width=2 * S)
        y += 4 * S
        k += 1
    d.rounded_rectangle([zx - 4 * S, top + lid - 2 * S, zx + 4 * S, top + lid + 8 * S], radius=2 * S,
                        fill=(150, 120, 80))


def flow_arrow(d, cx, y0, y1, color):
    """A broad arrow from y0 to y1 (pointing down when y1 > y0)."""
    sign = 1 if y1 > y0 else -1
    head = 14 * S
    d.rectangle([cx - 6 * S, min(y0, y1 - sign * head), cx + 6 * S, max(y0, y1 - sign * head)], fill=color)
    d.polygon([(cx - 16 * S, y1 - sign * head), (cx + 16 * S, y1 - sign * head), (cx, y1)], fill=color)


def transfer_picture(restore):
    """The picture at the left of the backup (database into a zip) and restore (zip into the database) dialogs."""
    w, h = 120, 190
    img = big(vgradient(w, h, WHITE, PALE2))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([S, S, (w - 1) * S - 1, (h - 1) * S - 1], radius=10 * S, outline=LINE, width=S)
    cx = w * S / 2
    drum = (TEAL, (170, 220, 228), TEAL_DARK)
    if restore:
        zip_box(d, cx, 18 * S, 64 * S, 50 * S)
        flow_arrow(d, cx, 76 * S, 110 * S, MINT)
        database_drum(d, cx, 116 * S, 62 * S, 58 * S, *drum)
    else:
        database_drum(d, cx, 14 * S, 62 * S, 58 * S, *drum)
        flow_arrow(d, cx, 80 * S, 114 * S, MINT)
        zip_box(d, cx, 122 * S, 64 * S, 50 * S)
    return small(img, w, h)


def backup_restore_art():
    save_png(transfer_picture(False), "bitmap", 110)
    save_png(transfer_picture(True), "bitmap", 114)


def main():
    for i, (label, draw_icon) in enumerate(COMMANDS):
        save_png(command_button(label, draw_icon, False), "bitmap", 275 + i)
        save_png(command_button(label, draw_icon, True), "bitmap", 284 + i)
    save_png(window_button("minimize", False), "bitmap", 250)
    save_png(window_button("minimize", True), "bitmap", 251)
    save_png(window_button("close", False), "bitmap", 252)
    save_png(window_button("close", True), "bitmap", 253)
    save_png(bar_background(), "bitmap", 143)
    save_png(home_picture(), "bitmap", 117)
    save_png(splash(), "png", 108)
    save_png(app_icon(), "icon", 106)
    save_png(tree_icon("female"), "icon", 118)
    save_png(tree_icon("group"), "icon", 119)
    save_png(tree_icon("male"), "icon", 120)
    save_png(scan_background(), "bitmap", 142)
    save_png(scan_centre(), "bitmap", 116)
    for stage in range(7):
        save_png(scan_progress(stage), "bitmap", 254 + stage)
    save_png(scan_button("normal"), "bitmap", 145)
    save_png(scan_button("hover"), "bitmap", 227)
    save_png(scan_button("disabled"), "bitmap", 228)
    save_png(hint_picture(), "bitmap", 115)
    save_gif(gif_pulse(), 148, 60)
    save_gif(gif_signal(), 149, 90)
    tick_sound(147)
    backup_restore_art()
    register_art()
    report_pages_art()


if __name__ == "__main__":
    main()
