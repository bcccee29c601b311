#!/usr/bin/env python3
"""Draws Lingvaro's program icon, the updater's icon, the menu images, the popup's close pictures
and the built-in advertisement's picture, and writes them under resources/.

    python3 tools/icons/draw_icons.py              write the files
    python3 tools/icons/draw_icons.py --check      exit 1 when a written file differs
    python3 tools/icons/draw_icons.py --preview D  also write enlarged PNG copies into D

Files written (standard library only: the shapes are signed distance functions, so every size is
drawn from the same description with smooth edges; the 16-pixel program icon is set pixel by
pixel, and a menu image's pixels are either drawn or transparent):

    icons/lingvaro.ico       the program icon "IDR_MAINFRAME": 16, 24, 32 and 48 pixels, 32-bit
                             images with alpha and an AND mask
    icons/lingvaro-<n>.png   the same icon for the desktop's icon theme, at every size the
                             program draws: 16, 24, 32, 48 and 256 pixels
    icons/renovix.ico        the updater's own icon: 16, 24, 32 and 48 pixels, as the program
                             icon is made
    icons/about.bmp          the About box's picture: the icon at 128 pixels on the dialog's face
                             colour (212, 208, 200), 24 bits
    icons/menu_images.bmp    the menu image strip: twelve 16 x 16 images side by side (192 x 16
                             pixels, 24 bits), magenta (255, 0, 255) where the menu shows through
    icons/close.ico          the popup notifier's close picture, 18 pixels with alpha, and
    icons/close_hover.ico    the same under the mouse
    ad/offADen21.png         the built-in advertisement's picture, 710 x 60 pixels (its texts are
                             in the page that shows it, ad/offADen21.htm)

Menu images, from the left: 0 translate (letter A on a globe), 1 open (folder with a page),
2 save (disk with a page), 3 exit (door and arrow), 4 options (gears), 5 online help (question
mark in a speech bubble), 6 home page (house), 7 about (i in a diamond), 8 the translation
service (two language tiles), 9 show or hide the window (window), 10 font (letter A), 11 web sites
(globe with land).
"""

import math
import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUTPUT = os.path.join(ROOT, "resources")

# ---------------------------------------------------------------------------------------------
# Shapes: signed distance (negative inside) in design units, with a bounding box for culling.


class Shape:
    def __init__(self, distance, box):
        self.distance = distance
        self.box = box  # (x0, y0, x1, y1)

    def grown(self, amount):
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: self.distance(x, y) - amount,
                     (x0 - amount, y0 - amount, x1 + amount, y1 + amount))

    def minus(self, other):
        return Shape(lambda x, y: max(self.distance(x, y), -other.distance(x, y)), self.box)

    def within(self, other):
        a, b = self.box, other.box
        return Shape(lambda x, y: max(self.distance(x, y), other.distance(x, y)),
                     (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3])))


def union(*shapes):
    box = (min(s.box[0] for s in shapes), min(s.box[1] for s in shapes),
           max(s.box[2] for s in shapes), max(s.box[3] for s in shapes))
    return Shape(lambda x, y: min(s.distance(x, y) for s in shapes), box)


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse_ring(cx, cy, rx, ry, half_width):
    """The outline of an ellipse (approximate distance, good for thin rings)."""
    def distance(x, y):
        dx, dy = (x - cx) / rx, (y - cy) / ry
        k = math.hypot(dx, dy)
        if k == 0:
            return min(rx, ry) - half_width
        gradient = math.hypot(dx / rx, dy / ry) / k
        return abs((k - 1) / gradient) - half_width
    return Shape(distance, (cx - rx - half_width, cy - ry - half_width,
                            cx + rx + half_width, cy + ry + half_width))


def rect(x0, y0, x1, y1, radius=0.0):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

    def distance(x, y):
        qx = abs(x - cx) - (hx - radius)
        qy = abs(y - cy) - (hy - radius)
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius
    return Shape(distance, (x0, y0, x1, y1))


def segment_distance(x, y, ax, ay, bx, by):
    px, py, ex, ey = x - ax, y - ay, bx - ax, by - ay
    length = ex * ex + ey * ey
    h = 0.0 if length == 0 else min(1.0, max(0.0, (px * ex + py * ey) / length))
    return math.hypot(px - ex * h, py - ey * h)


def stroke(points, half_width):
    """A line through the points with round ends and joins."""
    pairs = list(zip(points, points[1:])) or [(points[0], points[0])]

    def distance(x, y):
        return min(segment_distance(x, y, a[0], a[1], b[0], b[1]) for a, b in pairs) - half_width
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Shape(distance, (min(xs) - half_width, min(ys) - half_width,
                            max(xs) + half_width, max(ys) + half_width))


def polygon(points):
    n = len(points)

    def distance(x, y):
        best = (x - points[0][0]) ** 2 + (y - points[0][1]) ** 2
        sign = 1.0
        j = n - 1
        for i in range(n):
            vx, vy = points[i]
            wx, wy = points[j]
            ex, ey = wx - vx, wy - vy
            px, py = x - vx, y - vy
            h = min(1.0, max(0.0, (px * ex + py * ey) / (ex * ex + ey * ey)))
            bx, by = px - ex * h, py - ey * h
            best = min(best, bx * bx + by * by)
            above, below, left = y >= vy, y < wy, ex * py > ey * px
            if (above and below and left) or (not above and not below and not left):
                sign = -sign
            j = i
        return sign * math.sqrt(best)
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Shape(distance, (min(xs), min(ys), max(xs), max(ys)))


def gear(cx, cy, body, tip, teeth, tooth_half_width, hole, turn=0.0):
    parts = [circle(cx, cy, body)]
    for k in range(teeth):
        angle = turn + 2 * math.pi * k / teeth
        dx, dy = math.cos(angle), math.sin(angle)
        reach = tip - tooth_half_width
        parts.append(stroke([(cx + dx * body * 0.5, cy + dy * body * 0.5),
                             (cx + dx * reach, cy + dy * reach)], tooth_half_width))
    return union(*parts).minus(circle(cx, cy, hole))


# ---------------------------------------------------------------------------------------------
# Painting: premultiplied RGBA floats; each fill covers a pixel by its distance to the edge.


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) / 255 for i in (1, 3, 5))


def vertical_gradient(top, bottom, y0, y1):
    a, b = hex_colour(top), hex_colour(bottom)

    def colour(x, y):
        t = min(1.0, max(0.0, (y - y0) / (y1 - y0)))
        return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))
    return colour


class Canvas:
    """`pixels` wide and `height` high (square when not given); `design` units span the width."""

    def __init__(self, pixels, design, height=None):
        self.size = pixels
        self.height = pixels if height is None else height
        self.scale = pixels / design  # pixels per design unit
        self.data = [[0.0, 0.0, 0.0, 0.0] for _ in range(pixels * self.height)]

    def fill(self, shape, paint, opacity=1.0):
        colour = paint if callable(paint) else (lambda x, y, c=hex_colour(paint): c)
        s = self.scale
        x0, y0, x1, y1 = shape.box
        i0, j0 = max(0, int(math.floor(x0 * s)) - 1), max(0, int(math.floor(y0 * s)) - 1)
        i1 = min(self.size, int(math.ceil(x1 * s)) + 1)
        j1 = min(self.height, int(math.ceil(y1 * s)) + 1)
        for j in range(j0, j1):
            y = (j + 0.5) / s
            for i in range(i0, i1):
                x = (i + 0.5) / s
                cover = 0.5 - shape.distance(x, y) * s
                if cover <= 0:
                    continue
                a = min(1.0, cover) * opacity
                r, g, b = colour(x, y)
                p = self.data[j * self.size + i]
                keep = 1 - a
                p[0] = r * a + p[0] * keep
                p[1] = g * a + p[1] * keep
                p[2] = b * a + p[2] * keep
                p[3] = a + p[3] * keep

    def set_pixel(self, x, y, colour, alpha):
        self.data[y * self.size + x] = [colour[0] * alpha, colour[1] * alpha, colour[2] * alpha,
                                        alpha]

    def shade(self, paint):
        """Every pixel opaque in the colour that `paint` gives at its centre (a backdrop)."""
        for j in range(self.height):
            for i in range(self.size):
                r, g, b = paint((i + 0.5) / self.scale, (j + 0.5) / self.scale)
                self.data[j * self.size + i] = [r, g, b, 1.0]

    def paste(self, other, left, top):
        """Another canvas drawn over this one with its top left corner at (left, top) pixels."""
        for j in range(other.height):
            for i in range(other.size):
                src = other.data[j * other.size + i]
                if src[3] <= 0:
                    continue
                p = self.data[(top + j) * self.size + left + i]
                keep = 1 - src[3]
                for k in range(4):
                    p[k] = src[k] + p[k] * keep

    def pixel_art(self, left, top, rows, paint):
        """Sets the pixels marked '#' in rows of text, opaque."""
        colour = hex_colour(paint)
        for y, row in enumerate(rows):
            for x, key in enumerate(row):
                if key == "#":
                    self.set_pixel(left + x, top + y, colour, 1.0)

    def outlined(self, shape, line, paint, width):
        """The shape in the line colour with its inside, `width` design units in, in `paint`."""
        self.fill(shape, line)
        self.fill(shape.grown(-width), paint)

    def straight_rgba(self):
        """Rows of (r, g, b, a) bytes, colour not premultiplied."""
        out = []
        for p in self.data:
            a = p[3]
            if a <= 0:
                out.append((0, 0, 0, 0))
                continue
            out.append(tuple(min(255, int(round(p[k] / a * 255))) for k in range(3)) +
                       (int(round(a * 255)),))
        return out


# ---------------------------------------------------------------------------------------------
# The program icon: a blue speech bubble with a Latin "A" and, in front of it, an orange one with
# the Chinese character for writing, the two languages a translator stands between. Drawn in a
# 256-unit square; below 32 pixels the character would be a blur and the orange bubble holds two
# lines of text instead, and 16 pixels are drawn pixel by pixel.

BLUE_TOP, BLUE_BOTTOM = "#4A90F0", "#1F5FCC"
ORANGE_TOP, ORANGE_BOTTOM = "#FFB13B", "#F0711A"


def letter_a(cx, top, bottom, half_width):
    half = (bottom - top) * 0.40
    bar = top + (bottom - top) * 0.68
    return union(stroke([(cx - half, bottom), (cx, top), (cx + half, bottom)], half_width),
                 stroke([(cx - half * 0.62, bar), (cx + half * 0.62, bar)], half_width))


def character_wen(cx, top, bottom, half_width):
    """文: a dot, a long bar and two strokes that cross below it."""
    h = bottom - top
    w = h * 0.52
    bar = top + h * 0.3
    return union(stroke([(cx, top), (cx + h * 0.04, top + h * 0.12)], half_width),
                 stroke([(cx - w, bar), (cx + w, bar)], half_width),
                 stroke([(cx - w * 0.5, bar + h * 0.14), (cx + w * 0.9, bottom)], half_width),
                 stroke([(cx + w * 0.5, bar + h * 0.14), (cx - w * 0.9, bottom)], half_width))


def draw_program_icon(pixels):
    if pixels == 16:
        return draw_program_icon_16()
    canvas = Canvas(pixels, 256)
    unit = 256 / pixels  # one pixel in design units
    back = union(rect(8, 14, 176, 150, 34), polygon([(34, 140), (82, 140), (24, 190)]))
    front = union(rect(90, 104, 248, 226, 32), polygon([(178, 216), (224, 216), (240, 252)]))
    canvas.fill(back.minus(front.grown(max(10, 1.2 * unit))),
                vertical_gradient(BLUE_TOP, BLUE_BOTTOM, 14, 190))
    canvas.fill(letter_a(92, 38, 124, max(12, 1.0 * unit)), "#FFFFFF")
    canvas.fill(front, vertical_gradient(ORANGE_TOP, ORANGE_BOTTOM, 104, 252))
    if pixels >= 32:
        canvas.fill(character_wen(169, 120, 208, max(10, 0.8 * unit)), "#FFFFFF")
    else:
        # Too small for the character: two lines of text.
        lines = union(stroke([(126, 146), (212, 146)], unit),
                      stroke([(126, 186), (184, 186)], unit))
        canvas.fill(lines, "#FFFFFF")
    return canvas


# 16 pixels, drawn pixel by pixel: B blue, O orange, W white, b and o their half-covered edge
# pixels, '.' transparent.
PROGRAM_ICON_16 = [
    ".bBBBBBBBBb.....",
    "bBBBBWWBBBBb....",
    "BBBBWWWWBBBB....",
    "BBBBWBBWBBBB....",
    "BBBWWWWWWBBB....",
    "BBBWBBBBWBBB....",
    "BBBWBBBBWBBb....",
    "BBBBBB..........",
    "bBBBBb.oOOOOOOOo",
    ".BBBB..OOOOOOOOO",
    ".BBB...OOWWWWWOO",
    ".BB....OOOOOOOOO",
    ".B.....OOWWWWOOO",
    ".......OOOOOOOOO",
    ".......oOOOOOOOo",
    ".............OO.",
]


def draw_icon_16(rows, blue_rows, orange_rows):
    """A 16-pixel icon set pixel by pixel from rows of text: B blue, O orange, W white, their
    lower-case letters half covered, '.' transparent; the blue and orange run from the top to
    the bottom of the rows given as (first, end) pixel rows."""
    canvas = Canvas(16, 16)
    paints = {"B": vertical_gradient(BLUE_TOP, BLUE_BOTTOM, *blue_rows),
              "O": vertical_gradient(ORANGE_TOP, ORANGE_BOTTOM, *orange_rows),
              "W": lambda x, y: (1.0, 1.0, 1.0)}
    for y, row in enumerate(rows):
        for x, key in enumerate(row):
            if key != ".":
                colour = paints[key.upper()](x + 0.5, y + 0.5)
                canvas.set_pixel(x, y, colour, 1.0 if key.isupper() else 0.5)
    return canvas


def draw_program_icon_16():
    return draw_icon_16(PROGRAM_ICON_16, (0, 13), (8, 16))


# ---------------------------------------------------------------------------------------------
# The updater's icon: a blue disc with a white arrow that turns round it (the program renews
# itself) and an orange arrow down in its middle (the new version arriving), so that it reads as
# the translator's updater beside the translator's bubbles, and never as the translator. Drawn in
# a 256-unit square; 16 pixels are drawn pixel by pixel.


def arc(cx, cy, r, half_width, start, sweep):
    """A line along a circle from the angle `start` (radians, y down) turning by `sweep`, with
    round ends."""
    ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (start, start + sweep)]

    def distance(x, y):
        turned = (math.atan2(y - cy, x - cx) - start) % (2 * math.pi)
        if turned <= sweep:
            return abs(math.hypot(x - cx, y - cy) - r) - half_width
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - half_width
    return Shape(distance, (cx - r - half_width, cy - r - half_width,
                            cx + r + half_width, cy + r + half_width))


def arc_arrow_head(cx, cy, r, end, length, half_base):
    """The head of an arrow that turns along a circle: its point on the circle at the angle
    `end`, its base across the circle `length` units back."""
    base = end - length / r
    bx, by = cx + r * math.cos(base), cy + r * math.sin(base)
    ux, uy = math.cos(base), math.sin(base)
    return polygon([(cx + r * math.cos(end), cy + r * math.sin(end)),
                    (bx + ux * half_base, by + uy * half_base),
                    (bx - ux * half_base, by - uy * half_base)])


UPDATER_TURN_START = math.radians(-30)
UPDATER_TURN_SWEEP = math.radians(270)


def draw_updater_icon(pixels):
    return draw_updater_icon_16() if pixels == 16 else draw_updater_icon_smooth(pixels)


def draw_updater_icon_smooth(pixels):
    canvas = Canvas(pixels, 256)
    unit = 256 / pixels
    disc = circle(128, 128, 122)
    canvas.fill(disc, vertical_gradient(BLUE_TOP, BLUE_BOTTOM, 6, 250))
    radius, half_width = 74, max(13, 1.0 * unit)
    head_length = 62
    turn = arc(128, 128, radius, half_width, UPDATER_TURN_START,
               UPDATER_TURN_SWEEP - head_length / radius)
    head = arc_arrow_head(128, 128, radius, UPDATER_TURN_START + UPDATER_TURN_SWEEP, head_length,
                          40)
    canvas.fill(union(turn, head), "#FFFFFF")
    down = union(rect(114, 84, 142, 136), polygon([(90, 130), (166, 130), (128, 176)]))
    canvas.fill(down.grown(max(4, 0.6 * unit)), BLUE_BOTTOM)
    canvas.fill(down, vertical_gradient(ORANGE_TOP, ORANGE_BOTTOM, 78, 182))
    return canvas


# 16 pixels, drawn pixel by pixel (see draw_icon_16).
UPDATER_ICON_16 = [
    ".....bBBBBb.....",
    "...bBBBBBBBBb...",
    "..BBBBBBBBBBBB..",
    ".BBWBBBBBBBBBBB.",
    ".BWWWBBOOBBWWBB.",
    "bWWWWWBOOBBBWWBb",
    "BBBWBBBOOBBBBWBB",
    "BBBWBBBOOBBBBWBB",
    "BBBWBOOOOOOBBWBB",
    "BBBWBBOOOOBBBWBB",
    "bBBWWBBOOBBBWWBb",
    ".BBBWWBBBBBWWBB.",
    ".BBBBWWWWWWWBBB.",
    "..BBBBBBBBBBBB..",
    "...bBBBBBBBBb...",
    ".....bBBBBb.....",
]


def draw_updater_icon_16():
    return draw_icon_16(UPDATER_ICON_16, (0, 16), (4, 11))


# ---------------------------------------------------------------------------------------------
# The menu images: 16 x 16, drawn in pixel units; a dark outline keeps each one readable on the
# light and the coloured menu backgrounds of every style.

OUTLINE = "#1E3A5F"


def globe_grid(canvas, cx, cy, r):
    ball = circle(cx, cy, r)
    canvas.outlined(ball, OUTLINE, vertical_gradient("#6FB2F2", "#2F78D0", cy - r, cy + r), 1)
    lines = union(ellipse_ring(cx, cy, r * 0.45, r - 1, 0.4),
                  stroke([(cx - r + 1, cy), (cx + r - 1, cy)], 0.4),
                  stroke([(cx, cy - r + 1), (cx, cy + r - 1)], 0.4))
    canvas.fill(lines.within(circle(cx, cy, r - 1)), "#D8ECFF")


def image_translate(canvas):
    globe_grid(canvas, 6.5, 6.5, 6)
    a = union(stroke([(8.3, 15), (11.8, 6.2), (15.3, 15)], 0.9),
              stroke([(9.8, 12), (13.8, 12)], 0.8))
    canvas.fill(a.grown(1.1), OUTLINE)
    canvas.fill(a, "#FFD54A")


def image_open(canvas):
    folder = union(rect(1, 3, 14, 14, 0.5), rect(1, 2, 6.5, 5, 0.5))
    canvas.outlined(folder, "#7A5A10", "#E3B341", 1)
    page = rect(4, 1, 12, 10)
    canvas.outlined(page, "#6B7280", "#FFFFFF", 1)
    canvas.fill(union(rect(6, 3, 10, 4), rect(6, 5, 10, 6)), "#9CA3AF")
    flap = polygon([(3.5, 7), (15.5, 7), (13, 14), (1, 14)])
    canvas.outlined(flap, "#7A5A10", vertical_gradient("#FFE27A", "#F2B93B", 7, 14), 1)


def image_save(canvas):
    body = rect(1, 1, 15, 15, 1.5)
    canvas.outlined(body, OUTLINE, vertical_gradient("#5B8FE0", "#2D5DB8", 1, 15), 1)
    canvas.outlined(rect(3.5, 1, 12.5, 8), "#6B7280", "#FFFFFF", 1)
    canvas.fill(union(rect(5, 3, 11, 4), rect(5, 5, 11, 6)), "#9CA3AF")
    canvas.fill(rect(4.5, 10, 11.5, 15), "#D7DCE2")
    canvas.fill(rect(8.5, 11, 10.5, 14), "#4B5563")


def image_exit(canvas):
    canvas.fill(rect(1, 1, 10, 15.5), "#4B3621")
    canvas.fill(rect(2, 2, 9, 15.5), "#1F2937")
    door = polygon([(2, 2), (7.5, 3.5), (7.5, 16), (2, 15.5)])
    canvas.outlined(door, "#4B3621", vertical_gradient("#C8894A", "#9A5B26", 2, 16), 1)
    canvas.fill(circle(6.2, 9.5, 0.7), "#FDE68A")
    arrow = union(stroke([(9, 8.5), (13, 8.5)], 1.1),
                  polygon([(15.8, 8.5), (11.5, 4.2), (11.5, 12.8)]))
    canvas.fill(arrow.grown(0.9), "#14532D")
    canvas.fill(arrow, "#34C46A")


def image_options(canvas):
    big = gear(6, 6, 4.0, 5.8, 8, 1.15, 1.6, math.pi / 8)
    small = gear(12.6, 12.6, 2.2, 3.4, 6, 0.9, 0.9)
    canvas.fill(small.minus(big.grown(1)), "#2F6FD0")
    canvas.fill(big, vertical_gradient("#7B8794", "#3E4A57", 0, 13))


def image_help(canvas):
    bubble = union(rect(0.5, 0.5, 15.5, 12.5, 3), polygon([(3.5, 11), (8, 11), (2.5, 15.8)]))
    canvas.outlined(bubble, OUTLINE, vertical_gradient("#5AA0F2", "#2563C9", 0, 16), 1)
    mark = union(stroke([(5.8, 4.8), (6.6, 3.4), (8, 2.9), (9.5, 3.4), (10.2, 4.8), (9.6, 6.1),
                         (8.1, 7.0), (8.0, 7.9)], 1.0),
                 circle(8, 10, 1.1))
    canvas.fill(mark, "#FFFFFF")


def image_home(canvas):
    canvas.outlined(rect(11, 1.5, 13.5, 7), "#5B2A1A", "#A0522D", 1)
    canvas.outlined(rect(2.5, 7, 13.5, 15.5), "#5B4630", "#F3E3C3", 1)
    canvas.fill(rect(6.5, 10, 9.5, 15.5), "#8B5A2B")
    roof = polygon([(8, 0.5), (15.8, 8.5), (0.2, 8.5)])
    canvas.outlined(roof, "#7F1D1D", vertical_gradient("#F26B5B", "#C0392B", 0, 9), 1.2)


def image_about(canvas):
    diamond = polygon([(8, 0.2), (15.8, 8), (8, 15.8), (0.2, 8)])
    canvas.outlined(diamond, OUTLINE, vertical_gradient("#5AA0F2", "#2563C9", 0, 16), 1.3)
    canvas.fill(union(circle(8, 4.6, 1.2), rect(7, 6.8, 9, 12, 0.4)), "#FFFFFF")


# 文 on the pixel grid.
CHARACTER_WEN_7 = [
    "...#...",
    "#######",
    ".#...#.",
    "..#.#..",
    "...#...",
    "..#.#..",
    "##...##",
]


def image_service(canvas):
    front = rect(5.5, 5.5, 15.5, 15.5, 1.5)
    back = rect(0.5, 0.5, 10.5, 10.5, 1.5).minus(front.grown(1))
    canvas.fill(back, vertical_gradient("#5AA0F2", "#2563C9", 0, 11))
    canvas.fill(union(stroke([(2, 8), (4.5, 2), (7, 8)], 0.75), stroke([(3, 6), (6, 6)], 0.6)),
                "#FFFFFF")
    canvas.fill(front, vertical_gradient("#FFB13B", "#F0711A", 5.5, 15.5))
    canvas.pixel_art(7, 7, CHARACTER_WEN_7, "#FFFFFF")


def image_window(canvas):
    canvas.fill(rect(0, 1, 16, 15, 1), OUTLINE)
    canvas.fill(rect(1, 2, 15, 5), vertical_gradient("#6AAEF5", "#2563C9", 2, 5))
    canvas.fill(rect(1, 5, 15, 14), "#FFFFFF")
    canvas.fill(union(rect(12, 3, 14, 4), rect(9, 3, 11, 4)), "#E5EEF9")
    canvas.fill(union(rect(3, 7, 11, 8), rect(3, 9, 13, 10), rect(3, 11, 9, 12)), "#9CA3AF")


def image_font(canvas):
    glyph = union(stroke([(3.2, 14.2), (8, 1.8)], 0.9), stroke([(8, 1.8), (12.8, 14.2)], 1.3),
                  stroke([(5.2, 10), (10.9, 10)], 0.7),
                  stroke([(1.5, 14.3), (5, 14.3)], 0.6), stroke([(11, 14.3), (14.5, 14.3)], 0.6))
    canvas.fill(glyph, "#1F2A44")


def image_web(canvas):
    ball = circle(8, 8, 7.3)
    canvas.outlined(ball, OUTLINE, vertical_gradient("#7CC0F5", "#2F78D0", 0.7, 15.3), 1)
    land = union(polygon([(3, 4), (6.5, 3), (8, 5), (7, 7.5), (5, 8.5), (5.5, 11), (3.5, 10.5),
                          (2.2, 7.5)]),
                 polygon([(9.5, 8), (12.5, 7), (14, 9.5), (12.5, 13), (10, 13.5), (9.5, 11)]),
                 polygon([(9.5, 2.5), (12, 2.2), (13.2, 4.3), (11, 5)]))
    canvas.fill(land.within(circle(8, 8, 6.3)), vertical_gradient("#7BD67B", "#2E9E4F", 2, 14))


# ---------------------------------------------------------------------------------------------
# The popup's close picture, 18 x 18: a white cross, and on hover the cross on a red disc.

CLOSE_CROSS = union(stroke([(5.5, 5.5), (12.5, 12.5)], 1.25), stroke([(12.5, 5.5), (5.5, 12.5)], 1.25))


def draw_close(hover):
    canvas = Canvas(18, 18)
    if hover:
        canvas.outlined(circle(9, 9, 8.6), "#8E1F17", vertical_gradient("#F0695E", "#C9362B", 0, 18),
                        1)
    else:
        canvas.fill(CLOSE_CROSS.grown(1.1), "#1E3A5F", 0.55)
    canvas.fill(CLOSE_CROSS, "#FFFFFF")
    return canvas


# ---------------------------------------------------------------------------------------------
# The built-in advertisement's picture, 710 x 60: a light sky backdrop with the lines of a large
# globe, the program icon at the left and an orange button at the right. The page that shows it
# writes the texts over it (resources/ad/offADen21.htm), so the picture holds no text.

AD_WIDTH, AD_HEIGHT = 710, 60


def draw_advertisement():
    canvas = Canvas(AD_WIDTH, AD_WIDTH, AD_HEIGHT)
    canvas.shade(vertical_gradient("#F6FAFF", "#D3E5FA", 0, AD_HEIGHT))
    globe = circle(612, 96, 110)
    canvas.fill(globe, vertical_gradient("#E9F2FD", "#C6DCF6", -14, AD_HEIGHT), 0.9)
    lines = union(ellipse_ring(612, 96, 56, 110, 0.7), ellipse_ring(612, 96, 14, 110, 0.7),
                  stroke([(500, 44), (724, 44)], 0.7), stroke([(500, 14), (724, 14)], 0.7))
    canvas.fill(lines.within(globe), "#A5C6EC", 0.9)
    canvas.fill(circle(612, 96, 111).minus(globe), "#8FB6E6")
    canvas.paste(draw_program_icon(48), 8, 6)
    button = rect(566, 14, 694, 46, 16)
    canvas.outlined(button, "#C8580F", vertical_gradient(ORANGE_TOP, ORANGE_BOTTOM, 14, 46), 1)
    canvas.fill(rect(0, AD_HEIGHT - 1, AD_WIDTH, AD_HEIGHT), "#9DBFE8")
    return canvas


MENU_IMAGES = [image_translate, image_open, image_save, image_exit, image_options, image_help,
               image_home, image_about, image_service, image_window, image_font, image_web]

MAGENTA = (255, 0, 255)


def menu_strip():
    """Rows of (r, g, b), 192 x 16: a pixel at least half covered is drawn opaque, the others
    are magenta (a menu image has no partial transparency)."""
    width = 16 * len(MENU_IMAGES)
    rows = [[MAGENTA] * width for _ in range(16)]
    for index, draw in enumerate(MENU_IMAGES):
        canvas = Canvas(16, 16)
        draw(canvas)
        for k, (r, g, b, a) in enumerate(canvas.straight_rgba()):
            if a >= 128:
                colour = (r, g, b)
                if colour == MAGENTA:  # never the transparent colour by accident
                    colour = (254, 0, 254)
                rows[k // 16][index * 16 + k % 16] = colour
    return rows


# ---------------------------------------------------------------------------------------------
# File formats.


def png_bytes(width, height, rgba):
    raw = b"".join(b"\x00" + bytes(v for p in rgba[y * width:(y + 1) * width] for v in p)
                   for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def png_pixels(data):
    """The RGBA bytes of a PNG written by png_bytes (8-bit RGBA, no filters), for --check."""
    at, idat, width = 8, b"", 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width = struct.unpack(">I", body[:4])[0]
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + width * 4
    return b"".join(raw[y * stride + 1:(y + 1) * stride] for y in range(len(raw) // stride))


def ico_image(size, rgba):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for y in reversed(range(size))
                      for (r, g, b, a) in rgba[y * size:(y + 1) * size])
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(size)):
        row = bytearray(mask_stride)
        for x in range(size):
            if rgba[y * size + x][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return header + colour + bytes(mask)


def ico_bytes(images):
    """images: (size, rgba) pairs, smallest first."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    bodies = []
    for size, rgba in images:
        body = ico_image(size, rgba)
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(body),
                                 offset)
        offset += len(body)
        bodies.append(body)
    return directory + b"".join(bodies)


def bmp_bytes(rows):
    """A bottom-up 24-bit BMP of rows of (r, g, b)."""
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) // 4 * 4
    pixels = b"".join(bytes(v for (r, g, b) in row for v in (b, g, r)).ljust(stride, b"\x00")
                      for row in reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + \
        info + pixels


# ---------------------------------------------------------------------------------------------


def enlarged_png(width, height, rgba, factor, backdrop):
    """A copy `factor` times larger over a backdrop colour, for looking at the images."""
    out = []
    for y in range(height * factor):
        for x in range(width * factor):
            r, g, b, a = rgba[(y // factor) * width + x // factor]
            out.append(tuple(int(round((c * a + d * (255 - a)) / 255)) for c, d in
                             zip((r, g, b), backdrop)) + (255,))
    return png_bytes(width * factor, height * factor, out)


DIALOG_FACE = (212, 208, 200)


def on_backdrop(size, rgba, backdrop):
    """Rows of (r, g, b): the image blended over a plain colour."""
    return [[tuple(int(round((c * a + d * (255 - a)) / 255)) for c, d in zip((r, g, b), backdrop))
             for (r, g, b, a) in rgba[y * size:(y + 1) * size]] for y in range(size)]


# The sizes of the program icon in the desktop's icon theme (installed by app/CMakeLists.txt).
THEME_ICON_SIZES = (16, 24, 32, 48, 256)


def build():
    icons = {size: draw_program_icon(size).straight_rgba() for size in (16, 24, 32, 48, 128, 256)}
    updater_icons = {size: draw_updater_icon(size).straight_rgba() for size in (16, 24, 32, 48)}
    strip = menu_strip()
    advertisement = draw_advertisement().straight_rgba()
    files = {
        "icons/lingvaro.ico": ico_bytes([(s, icons[s]) for s in (16, 24, 32, 48)]),
        **{"icons/lingvaro-%d.png" % size: png_bytes(size, size, icons[size])
           for size in THEME_ICON_SIZES},
        "icons/renovix.ico": ico_bytes([(s, updater_icons[s]) for s in (16, 24, 32, 48)]),
        "icons/menu_images.bmp": bmp_bytes(strip),
        "icons/about.bmp": bmp_bytes(on_backdrop(128, icons[128], DIALOG_FACE)),
        "icons/close.ico": ico_bytes([(18, draw_close(False).straight_rgba())]),
        "icons/close_hover.ico": ico_bytes([(18, draw_close(True).straight_rgba())]),
        "ad/offADen21.png": png_bytes(AD_WIDTH, AD_HEIGHT, advertisement),
    }
    return files, icons, updater_icons, strip, advertisement


def same_file(name, data, path):
    if not os.path.exists(path):
        return False
    with open(path, "rb") as f:
        old = f.read()
    if name.endswith(".png"):  # compressed bytes may differ between zlib versions
        return png_pixels(old) == png_pixels(data)
    return old == data


def main(argv):
    check = "--check" in argv
    preview = argv[argv.index("--preview") + 1] if "--preview" in argv else None
    files, icons, updater_icons, strip, advertisement = build()
    stale = []
    for name, data in files.items():
        path = os.path.join(OUTPUT, name)
        if check:
            if not same_file(name, data, path):
                stale.append(name)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if preview:
        os.makedirs(preview, exist_ok=True)
        for name, drawn in (("icon", icons), ("updater", updater_icons)):
            for size, rgba in drawn.items():
                factor = max(1, 256 // size)
                for label, backdrop in (("light", (240, 240, 240)), ("dark", (40, 44, 52))):
                    with open(os.path.join(preview, "%s-%d-%s.png" % (name, size, label)),
                              "wb") as f:
                        f.write(enlarged_png(size, size, rgba, factor, backdrop))
        flat = [(r, g, b, 255) for row in strip for (r, g, b) in row]
        with open(os.path.join(preview, "menu-strip-x8.png"), "wb") as f:
            f.write(enlarged_png(192, 16, flat, 8, (0, 0, 0)))
        with open(os.path.join(preview, "advertisement-x2.png"), "wb") as f:
            f.write(enlarged_png(AD_WIDTH, AD_HEIGHT, advertisement, 2, (255, 255, 255)))
        for name in ("close", "close_hover"):
            rgba = draw_close(name == "close_hover").straight_rgba()
            with open(os.path.join(preview, name + "-x8.png"), "wb") as f:
                f.write(enlarged_png(18, 18, rgba, 8, (30, 178, 239)))
    if stale:
        print("out of date (run python3 tools/icons/draw_icons.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
