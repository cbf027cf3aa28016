#!/usr/bin/python3
"""Draws the images the report pages show and writes them into app/res/temp/.

Run by hand (/usr/bin/python3 tools/gen_page_images.py) after changing the
artwork; the outputs are committed and the build copies them into Temp.
Only shapes are drawn (no fonts), so the output depends on Pillow alone.

  Pagebg.jpg           page background: a white paper column on a pale desk
  YCMark1..4.jpg       legend marks, worst (1) to normal (4)
  YC01..YC10.png       level badges for the level codes 1 to 10
  Mark.jpg             the bar of the body-composition report (stretched)
"""
import os

from PIL import Image, ImageDraw

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "res", "temp")

# Level colours by severity: normal, slight, moderate, severe.
GREEN = (0x33, 0x99, 0x66)
BLUE = (0x00, 0x00, 0xFF)
ORANGE = (0xFF, 0x66, 0x00)
RED = (0xFF, 0x00, 0x00)
WHITE = (255, 255, 255)

SCALE = 4  # draw large, then shrink: smooth edges without anti-aliasing support


def shrink(img, size):
    return img.resize(size, Image.LANCZOS)


def triangle(draw, cx, cy, half, up, fill):
    if up:
        pts = [(cx - half, cy + half * 0.8), (cx + half, cy + half * 0.8), (cx, cy - half * 0.9)]
    else:
        pts = [(cx - half, cy - half * 0.8), (cx + half, cy - half * 0.8), (cx, cy + half * 0.9)]
    draw.polygon(pts, fill=fill)


def check(draw, cx, cy, size, fill, width):
    pts = [(cx - size, cy), (cx - size * 0.3, cy + size * 0.7), (cx + size, cy - size * 0.7)]
    draw.line(pts, fill=fill, width=width, joint="curve")


def badge(code):
    """A rounded pill in the level's colour. Triangles point to the side of the
    deviation, one per grade of severity; normal and in-band carry a tick."""
    w, h = 56, 18
    W, H = w * SCALE, h * SCALE
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    # (colour, kind, count): kind "up", "down", "ok", "band-low", "band-high"
    look = {
        1: (RED, "down", 3),
        2: (ORANGE, "down", 2),
        3: (BLUE, "down", 1),
        4: (GREEN, "ok", 0),
        5: (BLUE, "up", 1),
        6: (ORANGE, "up", 2),
        7: (RED, "up", 3),
        8: (GREEN, "ok", 0),
        9: (RED, "band-low", 1),
        10: (RED, "band-high", 1),
    }[code]
    colour, kind, count = look
    d.rounded_rectangle([0, 0, W - 1, H - 1], radius=H // 2, fill=colour + (255,))
    cy = H / 2
    half = H * 0.30
    if kind in ("up", "down"):
        gap = half * 2.3
        x0 = W / 2 - gap * (count - 1) / 2
        for k in range(count):
            triangle(d, x0 + gap * k, cy, half, kind == "up", WHITE)
    elif kind == "ok":
        check(d, W / 2, cy, H * 0.28, WHITE, int(SCALE * 2.2))
        if code == 8:  # inside the standard band: the tick between two band lines
            for x in (W * 0.22, W * 0.78):
                d.line([(x, H * 0.22), (x, H * 0.78)], fill=WHITE, width=int(SCALE * 1.6))
    else:
        up = kind == "band-high"
        triangle(d, W / 2, cy, half, up, WHITE)
        # the band edge the value has crossed
        y = H * 0.18 if up else H * 0.82
        d.line([(W * 0.25, y), (W * 0.75, y)], fill=WHITE, width=int(SCALE * 1.6))
    return shrink(img, (w, h))


def legend_mark(n):
    """Legend marks: 1 severe (red) to 4 normal (green), round dots with the
    same symbol as the badges of that severity, on white."""
    colour = {1: RED, 2: ORANGE, 3: BLUE, 4: GREEN}[n]
    s = 18
    S = s * SCALE
    img = Image.new("RGB", (S, S), WHITE)
    d = ImageDraw.Draw(img)
    d.ellipse([SCALE, SCALE, S - SCALE - 1, S - SCALE - 1], fill=colour)
    if n == 4:
        check(d, S / 2, S / 2, S * 0.22, WHITE, int(SCALE * 2.2))
    else:
        count = 4 - n  # severity
        half = S * 0.11 if count > 1 else S * 0.17
        gap = half * 2.2
        x0 = S / 2 - gap * (count - 1) / 2
        for k in range(count):
            triangle(d, x0 + gap * k, S / 2, half, True, WHITE)
    return shrink(img, (s, s))


def page_background():
    """A white paper column 640 pixels wide on a pale blue-grey desk; wide
    enough that a centred tile covers any window, seamless when repeated down."""
    w, h = 2560, 16
    img = Image.new("RGB", (w, h), (0xEE, 0xF3, 0xF8))
    d = ImageDraw.Draw(img)
    paper = 640
    left = (w - paper) // 2
    shadow = 10
    for k in range(shadow):
        t = k / shadow
        c = tuple(int(a + (b - a) * t) for a, b in zip((0xEE, 0xF3, 0xF8), (0xC8, 0xD3, 0xDE)))
        d.line([(left - shadow + k, 0), (left - shadow + k, h)], fill=c)
        d.line([(left + paper + shadow - 1 - k, 0), (left + paper + shadow - 1 - k, h)], fill=c)
    d.rectangle([left, 0, left + paper - 1, h], fill=WHITE)
    return img


def bar():
    """The bar of the body-composition report, drawn stretched to its width
    and 15 pixels high: a vertical gradient that looks the same at any width."""
    w, h = 64, 15
    img = Image.new("RGB", (w, h))
    top, bottom = (0x7F, 0xC4, 0xF0), (0x1F, 0x6F, 0xB8)
    for y in range(h):
        t = y / (h - 1)
        c = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
        ImageDraw.Draw(img).line([(0, y), (w, y)], fill=c)
    return img


def main():
    os.makedirs(OUT, exist_ok=True)
    for code in range(1, 11):
        badge(code).save(os.path.join(OUT, "YC%02d.png" % code), optimize=True)
    for n in range(1, 5):
        legend_mark(n).save(os.path.join(OUT, "YCMark%d.jpg" % n), quality=92)
    page_background().save(os.path.join(OUT, "Pagebg.jpg"), quality=90)
    bar().save(os.path.join(OUT, "Mark.jpg"), quality=92)


if __name__ == "__main__":
    main()
