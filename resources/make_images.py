#!/usr/bin/python3
"""Draws the program's PNG images into resources/png/<number>.png, and its application icon
into resources/icons/hicolor/<n>x<n>/apps/ (the menu's and the desktop's, installed as it is).

Run by hand after a change (needs python3-pil):  /usr/bin/python3 resources/make_images.py
The results are committed; the build only embeds them. Shapes are drawn by coverage with
4 x 4 samples per pixel, so edges are smooth at these small sizes.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "png")
ICONS = os.path.join(HERE, "icons", "hicolor")
ICON_NAME = "quorin-config"  # the desktop entry's Icon=
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
SS = 4  # samples per pixel and axis

# The window's own colours: root gradient, border and text.
SKY_TOP = (0xD1, 0xE8, 0xF5)
SKY_BOTTOM = (0xC6, 0xE0, 0xF1)
FRAME = (0x76, 0x8D, 0x9B)
INK = (0x38, 0x63, 0x82)
MAGENTA = (0xFF, 0x00, 0xFF)


def hexc(s):
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


# ---- shapes: functions of a point (x, y) in pixel units, true when inside ----

def rounded_rect(x0, y0, x1, y1, radii):
    """Rectangle [x0,x1) x [y0,y1) with corner radii (top-left, top-right, bottom-right, bottom-left)."""
    tl, tr, br, bl = radii

    def inside(x, y):
        if x < x0 or x >= x1 or y < y0 or y >= y1:
            return False
        for r, cx, cy, left, top in ((tl, x0 + tl, y0 + tl, True, True), (tr, x1 - tr, y0 + tr, False, True),
                                     (br, x1 - br, y1 - br, False, False), (bl, x0 + bl, y1 - bl, True, False)):
            if r <= 0:
                continue
            if (x < cx if left else x > cx) and (y < cy if top else y > cy):
                return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        return True

    return inside


def segment(ax, ay, bx, by, half):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= half * half

    return inside


def polygon(points):
    def inside(x, y):
        n, c = len(points), False
        for i in range(n):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
            if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                c = not c
        return c

    return inside


def arc(cx, cy, r, half, a0, a1):
    """A ring of radius r and half width `half` between angles a0..a1 (degrees, 0 = right, counter-clockwise)."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > half:
            return False
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return a0 <= a <= a1 if a0 <= a1 else (a >= a0 or a <= a1)

    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


# ---- painting ----

class Canvas:
    """Premultiplied RGBA floats; layers are painted over each other by coverage."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0.0, 0.0, 0.0, 0.0) for _ in range(w)] for _ in range(h)]

    def paint(self, shape, color, alpha=1.0, box=None):
        """color: an (r,g,b) or a function (x, y) -> (r,g,b) of the pixel's centre."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        for py in range(max(0, y0), min(self.h, y1)):
            for px in range(max(0, x0), min(self.w, x1)):
                hits = sum(shape(px + (i + 0.5) / SS, py + (j + 0.5) / SS) for i in range(SS) for j in range(SS))
                if not hits:
                    continue
                a = alpha * hits / (SS * SS)
                c = color(px + 0.5, py + 0.5) if callable(color) else color
                r, g, b, da = self.px[py][px]
                self.px[py][px] = (c[0] * a + r * (1 - a), c[1] * a + g * (1 - a), c[2] * a + b * (1 - a),
                                   a + da * (1 - a))

    def image(self):
        im = Image.new("RGBA", (self.w, self.h))
        for y in range(self.h):
            for x in range(self.w):
                r, g, b, a = self.px[y][x]
                if a <= 0:
                    im.putpixel((x, y), (0, 0, 0, 0))
                else:
                    im.putpixel((x, y), (round(r / a), round(g / a), round(b / a), round(a * 255)))
        return im

    def paste_image(self, im, x0, y0):
        for y in range(im.height):
            for x in range(im.width):
                r, g, b, a8 = im.getpixel((x, y))
                if a8 == 0 or not (0 <= x0 + x < self.w and 0 <= y0 + y < self.h):
                    continue
                a = a8 / 255
                pr, pg, pb, pa = self.px[y0 + y][x0 + x]
                self.px[y0 + y][x0 + x] = (r * a + pr * (1 - a), g * a + pg * (1 - a), b * a + pb * (1 - a),
                                           a + pa * (1 - a))


def vgrad(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, max(0.0, min(1.0, (y - y0) / max(1e-6, y1 - y0))))


def hgrad(left, right, x0, x1):
    return lambda x, y: mix(left, right, max(0.0, min(1.0, (x - x0) / max(1e-6, x1 - x0))))


def framed(c, x0, y0, x1, y1, radii, border, fill, inner_radii=None):
    """A 1-pixel border of colour `border` around a fill (a colour or a gradient function)."""
    outer = rounded_rect(x0, y0, x1, y1, radii)
    ir = inner_radii if inner_radii else tuple(max(0, r - 1) for r in radii)
    inner = rounded_rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, ir)
    c.paint(minus(outer, inner), border)
    c.paint(inner, fill)


def save(im, number):
    os.makedirs(OUT, exist_ok=True)
    im.save(os.path.join(OUT, "%d.png" % number), optimize=True)


def save_icon(im):
    folder = os.path.join(ICONS, "%dx%d" % im.size, "apps")
    os.makedirs(folder, exist_ok=True)
    im.save(os.path.join(folder, ICON_NAME + ".png"), optimize=True)


# ---- the images ----

def title_button(w, h, radii, state, glyph):
    """Title bar buttons: transparent when normal, a coloured plate under the mouse and pressed."""
    c = Canvas(w, h)
    plate = rounded_rect(0, 0, w, h, radii)
    if glyph == "cross":
        plates = {"hot": (hexc("E5484D"), hexc("C9302C")), "pushed": (hexc("B52B27"), hexc("9A1F1C"))}
    else:
        plates = {"hot": (hexc("EAF5FC"), hexc("B9DAF0")), "pushed": (hexc("A4CBE6"), hexc("C3DFF2"))}
    if state in plates:
        c.paint(plate, vgrad(*plates[state], 0, h))
    # The close cross is red at rest and white on its red plate.
    if glyph == "cross":
        ink = (255, 255, 255) if state != "normal" else hexc("D0343A")
    else:
        ink = INK
    cx, cy = w / 2, h / 2
    if glyph == "cross":
        d = 3.6
        c.paint(union(segment(cx - d, cy - d, cx + d, cy + d, 0.85), segment(cx - d, cy + d, cx + d, cy - d, 0.85)), ink)
    else:
        c.paint(rounded_rect(cx - 4.5, cy + 1.5, cx + 4.5, cy + 3.5, (0.5, 0.5, 0.5, 0.5)), ink)
    return c.image()


def scrollbar_sprite():
    """70 x 177, magenta where nothing is drawn. Columns: normal, hot, pushed, disabled at x 0, 18,
    36, 54 (16 wide); rows: up arrow 90, down arrow 108, thumb 126, rail 144, track 162 (16 high;
    the track row has only 15 rows inside the sprite)."""
    w, h = 70, 177
    states = [
        # plate top, plate bottom, border, arrow
        (hexc("F4FAFE"), hexc("DCEBF5"), hexc("9BB6C8"), INK),
        (hexc("FFFFFF"), hexc("C8E3F5"), hexc("5F96BC"), hexc("24506F")),
        (hexc("B4D5EB"), hexc("D3E7F4"), hexc("4D7FA3"), hexc("1D4560")),
        (hexc("F1F3F5"), hexc("E6E9EC"), hexc("C3CBD1"), hexc("A7B3BB")),
    ]
    c = Canvas(w, h)
    for col, (top, bottom, border, arrow) in enumerate(states):
        x0 = col * 18
        # Arrow buttons.
        for row, up in ((90, True), (108, False)):
            framed(c, x0, row, x0 + 16, row + 16, (2, 2, 2, 2), border, vgrad(top, bottom, row, row + 16))
            mx = x0 + 8
            if up:
                tri = polygon([(mx - 4, row + 10), (mx + 4, row + 10), (mx, row + 5.5)])
            else:
                tri = polygon([(mx - 4, row + 6), (mx + 4, row + 6), (mx, row + 10.5)])
            c.paint(tri, arrow)
        # Thumb: shaded across, as a vertical bar is lit from the left.
        framed(c, x0, 126, x0 + 16, 142, (2, 2, 2, 2), border, hgrad(top, bottom, x0, x0 + 16))
        # Rail, drawn over the thumb: a thin groove down its middle; stretched it stays a line.
        c.paint(rounded_rect(x0 + 7, 146, x0 + 9, 158, (1, 1, 1, 1)), mix(border, (255, 255, 255), 0.2))
        # Track: a pale channel with faint side lines.
        track = mix(top, SKY_TOP, 0.5) if col < 3 else hexc("EEF0F2")
        side = mix(border, track, 0.55)
        c.paint(rounded_rect(x0, 162, x0 + 16, 178, (2, 2, 2, 2)), side)
        c.paint(rounded_rect(x0 + 1, 163, x0 + 15, 177, (1, 1, 1, 1)), track)
    # Flatten: what is drawn sits on the window's blue; what is (nearly) not drawn is the mask colour,
    # so that no pink fringe survives the mask.
    im = Image.new("RGB", (w, h), MAGENTA)
    src = c.image()
    for y in range(h):
        for x in range(w):
            r, g, b, a = src.getpixel((x, y))
            if a >= 90:
                t = a / 255
                im.putpixel((x, y), tuple(round(v * t + s * (1 - t)) for v, s in zip((r, g, b), SKY_TOP)))
    return im


def push_button(h, top, bottom, border):
    c = Canvas(5, h)
    framed(c, 0, 0, 5, h, (1.6, 1.6, 1.6, 1.6), border, vgrad(top, bottom, 1, h - 1))
    return c.image()


def edit_frame(h, inside, border):
    c = Canvas(5, h)
    framed(c, 0, 0, 5, h, (1.2, 1.2, 1.2, 1.2), border, inside)
    return c.image()


def window_icon():
    """21 x 20: a mast with its base and radio waves on both sides, an orange tip."""
    c = Canvas(21, 20)
    cx, cy = 10.5, 6.5
    c.paint(polygon([(cx - 0.9, cy + 1), (cx + 0.9, cy + 1), (cx + 4.2, 18.5), (cx + 2.4, 18.5), (cx, 9.5),
                     (cx - 2.4, 18.5), (cx - 4.2, 18.5)]), INK)
    c.paint(segment(cx - 2.6, 14.2, cx + 2.6, 14.2, 0.6), INK)
    for r, alpha in ((3.6, 1.0), (6.6, 0.8), (9.4, 0.55)):
        c.paint(arc(cx, cy, r, 0.75, 325, 35), hexc("2C7FB8"), alpha)
        c.paint(arc(cx, cy, r, 0.75, 145, 215), hexc("2C7FB8"), alpha)
    c.paint(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= 1.9 ** 2, hexc("F39A1E"))
    return c.image()


def app_icon(size):
    """The window icon's mast and waves in white on a blue tile, on a 64-unit grid. Strokes
    keep at least 0.7 pixel's half width, and the smallest sizes drop the outer wave, so that
    the mast still reads at 16 pixels."""
    c = Canvas(size, size)
    s = size / 64
    margin = 2 * s if size >= 32 else 0.5
    radius = 12 * s
    tile = rounded_rect(margin, margin, size - margin, size - margin, (radius,) * 4)
    # A darker rim, then the tile's face: lit from above as the window's gradient.
    c.paint(tile, hexc("1B5E8F"))
    rim = max(1.0, 1.4 * s)
    c.paint(rounded_rect(margin + rim, margin + rim, size - margin - rim, size - margin - rim,
                         (max(0.0, radius - rim),) * 4),
            vgrad(hexc("5AB0E4"), hexc("2474AE"), margin, size - margin))
    half = max(0.7, 1.9 * s)
    cx, cy = 32 * s, 23 * s
    white = (255, 255, 255)
    foot = 54 * s
    c.paint(polygon([(cx - 2.2 * s, cy + 2 * s), (cx + 2.2 * s, cy + 2 * s), (cx + 11 * s, foot),
                     (cx + 6.2 * s, foot), (cx, cy + 8 * s), (cx - 6.2 * s, foot), (cx - 11 * s, foot)]), white)
    # A bar and a cross brace between the legs: a lattice mast, not a letter.
    c.paint(union(segment(cx - 4 * s, 38 * s, cx + 4 * s, 38 * s, half),
                  segment(cx - 4 * s, 38 * s, cx + 8 * s, 52 * s, half * 0.8),
                  segment(cx + 4 * s, 38 * s, cx - 8 * s, 52 * s, half * 0.8)), white)
    waves = ((9.5, 1.0), (16.5, 0.8), (23.5, 0.55)) if size >= 24 else ((10.5, 1.0), (20, 0.75))
    for r, alpha in waves:
        c.paint(arc(cx, cy, r * s, half, 320, 40), white, alpha)
        c.paint(arc(cx, cy, r * s, half, 140, 220), white, alpha)
    c.paint(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= (max(1.3, 4.6 * s)) ** 2, hexc("F39A1E"))
    return c.image()


def highlight(w, h, radius, top, bottom, border):
    c = Canvas(w, h)
    framed(c, 0, 0, w, h, (radius,) * 4, border, vgrad(top, bottom, 1, h - 1))
    return c.image()


def logo():
    """123 x 24: a wave mark and the word QUORIN."""
    w, h = 123, 24
    c = Canvas(w, h)
    # The mark: a filled circle with a sine wave across it.
    blue = hexc("2C7FB8")
    c.paint(lambda x, y: (x - 11.5) ** 2 + (y - 12) ** 2 <= 10.5 ** 2, vgrad(hexc("4FA3D9"), blue, 1, 23), box=(0, 0, 24, 24))
    wave = [segment(2.5 + i * 0.5, 12 - 4.2 * math.sin((2.5 + i * 0.5 - 2.5) / 18 * 2 * math.pi),
                    3.0 + i * 0.5, 12 - 4.2 * math.sin((3.0 + i * 0.5 - 2.5) / 18 * 2 * math.pi), 1.1) for i in range(36)]
    c.paint(union(*wave), (255, 255, 255), box=(0, 0, 24, 24))
    c.paint(lambda x, y: (x - 11.5) ** 2 + (y - 12) ** 2 <= 2.0 ** 2, hexc("F39A1E"), box=(0, 0, 24, 24))
    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 17)
    text = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(text)
    x = 29
    for ch in "QUORIN":
        d.text((x, 12), ch, font=font, fill=INK + (255,), anchor="lm")
        x += font.getlength(ch) + 0.8
    c.paste_image(text, 0, 0)
    # An orange underline under the word, as the window's highlight.
    c.paint(rounded_rect(30, 21, min(w - 1, x - 2), 22.6, (0.8,) * 4), hexc("F39A1E"))
    return c.image()


def list_frame(state):
    """24 x 18: white field with a frame; the rightmost 21 pixels hold the arrow button."""
    w, h = 24, 18
    look = {
        "normal": (hexc("7F9DB9"), (255, 255, 255), hexc("F3F8FC"), hexc("D9E8F3"), INK),
        "hot": (hexc("4F89B3"), (255, 255, 255), hexc("E8F4FC"), hexc("B5D8F1"), hexc("1D4560")),
        "disabled": (hexc("C0C9D0"), hexc("F0F2F4"), hexc("EDEFF1"), hexc("E2E5E8"), hexc("A7B3BB")),
    }[state]
    border, field, btop, bbottom, arrow = look
    c = Canvas(w, h)
    framed(c, 0, 0, w, h, (1.2,) * 4, border, field)
    bx0 = 7  # the button's left edge; 3 + 21 = 24: inside the unstretched right part
    c.paint(rounded_rect(bx0, 1, w - 1, h - 1, (0, 0.8, 0.8, 0)), vgrad(btop, bbottom, 1, h - 1))
    c.paint(rounded_rect(bx0, 1, bx0 + 1, h - 1, (0, 0, 0, 0)), mix(border, field, 0.45))
    mx = (bx0 + 1 + w - 1) / 2
    c.paint(polygon([(mx - 3.5, 7.5), (mx + 3.5, 7.5), (mx, 11.3)]), arrow)
    return c.image()


def placeholder(w, h, color):
    c = Canvas(w, h)
    framed(c, 0, 0, w, h, (1,) * 4, mix(color, FRAME, 0.5), color)
    return c.image()


def main():
    for number, state in ((144, "normal"), (145, "hot"), (146, "pushed")):
        save(title_button(45, 17, (0, 0, 4, 0), state, "cross"), number)
    for number, state in ((150, "normal"), (151, "hot"), (152, "pushed")):
        save(title_button(26, 17, (0, 0, 0, 4), state, "bar"), number)
    for number, state in ((185, "normal"), (186, "hot"), (187, "pushed")):
        save(title_button(45, 17, (0, 0, 4, 4), state, "cross"), number)

    save(scrollbar_sprite(), 159)

    save(push_button(29, hexc("FBFDFF"), hexc("D4E7F4"), hexc("8AAAC0")), 160)
    save(push_button(31, hexc("FFFFFF"), hexc("BEDDF3"), hexc("5C95BD")), 161)
    save(push_button(30, hexc("B2D2E9"), hexc("DCECF7"), hexc("4D7FA3")), 162)
    save(push_button(29, hexc("F0F2F4"), hexc("E1E4E7"), hexc("B9C2C8")), 169)

    save(edit_frame(11, (255, 255, 255), hexc("7F9DB9")), 164)
    save(edit_frame(9, hexc("F0F2F4"), hexc("C0C9D0")), 170)

    save(window_icon(), 174)
    save(highlight(9, 20, 3, hexc("FFE3B0"), hexc("FFB347"), hexc("E59A2F")), 175)
    save(highlight(5, 20, 2, hexc("C9E4F6"), hexc("A6CEEB"), hexc("6E9FC2")), 184)
    save(logo(), 179)

    save(list_frame("normal"), 180)
    save(list_frame("hot"), 181)
    save(list_frame("disabled"), 183)

    # In the set, named by no image string.
    save(placeholder(16, 16, hexc("E4F1F9")), 171)
    save(placeholder(9, 20, hexc("FFE9C4")), 176)
    save(placeholder(5, 20, hexc("DDEDF8")), 177)
    save(placeholder(16, 16, SKY_BOTTOM), 178)

    for size in ICON_SIZES:
        save_icon(app_icon(size))


if __name__ == "__main__":
    main()
