#!/usr/bin/env python3
"""Draws the guillotine board game's pictures under
content/episode01/minigames/guillotine (rewrites them): the board with its
six boxes and the front of each box, the nineteen creatures, the seven
victims, the phrases (a pictogram of the enemy attribute), the level
numbers as seven-segment digits, the screens, the guillotine and its blade,
the rewards, the hit masks and the buttons; and the three glow effects of
the board under content/particles/backgrounds.  Drawn with the helpers of
make-content.py (pictures) and make-particles.py (effects).
"""
import math
import os
import runpy

_here = os.path.dirname(os.path.abspath(__file__))
_pictures = runpy.run_path(os.path.join(_here, "make-content.py"))
write_png, mix, soft, rounded = (_pictures[name] for name in ("write_png", "mix", "soft", "rounded"))
_effects = runpy.run_path(os.path.join(_here, "make-particles.py"))
_lettering = runpy.run_path(os.path.join(_here, "font-lettering.py"))
lettered, Words, over = _lettering["lettered"], _lettering["Words"], _lettering["over"]

FOLDER = "episode01/minigames/guillotine/"

WOOD, WOOD_DARK, FELT = (120, 74, 40), (70, 40, 20), (34, 70, 52)
IRON, STEEL, GOLD = (60, 60, 70), (200, 210, 225), (235, 190, 70)
IVORY, INK = (250, 240, 220), (30, 20, 30)
RED, GREEN = (200, 40, 40), (60, 170, 60)

# Holes: overlay x, y; anchor x, y (where a risen creature's pivot stands);
# hit mask x, y.  Must match the board's hole table in the game.
HOLES = [
    ((192, 259), (282, 284), (202, 108)), ((349, 225), (442, 250), (354, 108)),
    ((506, 266), (600, 287), (525, 108)), ((182, 456), (291, 478), (213, 305)),
    ((337, 400), (438, 423), (369, 271)), ((499, 448), (595, 476), (534, 305)),
]
BOX_DEPTH = 160
# The exit strip's top (the game places "exit_mask" at y 649; the HUD covers
# it from y 684) and the centre of its words.
EXIT_TOP, EXIT_WORDS_X = 649, 512
EXIT_WORDS = "To the hall"


# Signed distances (negative inside).
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * min(rx, ry)


def rect(x0, y0, x1, y1, radius=0):
    w, h = x1 - x0, y1 - y0
    return lambda x, y: rounded(w, h, radius, x - x0, y - y0) if radius else max(x0 - x, x - x1, y0 - y, y - y1)


def segment(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1.0

    def d(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        return math.hypot(x - x0 - t * dx, y - y0 - t * dy) - width / 2.0
    return d


def polygon(points):
    def d(x, y):
        inside = False
        best = 1e9
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey or 1.0)))
            best = min(best, math.hypot(x - ax - t * ex, y - ay - t * ey))
        return -best if inside else best
    return d


def lower(shape, line):
    """Only the part of the shape below y = line."""
    return lambda x, y: max(shape(x, y), line - y)


def paint(layers, background=(0, 0, 0, 0)):
    """A picture of layers (distance, (r, g, b[, a])) drawn in order over the
    background."""
    def pixel(x, y):
        r, g, b, a = background if not callable(background) else background(x, y)
        for shape, colour in layers:
            d = shape(x + 0.5, y + 0.5)
            if d > 1.0:
                continue
            cover = soft(d) * (colour[3] / 255.0 if len(colour) > 3 else 1.0)
            if cover <= 0:
                continue
            r, g, b, a = over((r, g, b, a), colour, cover)
        return (r, g, b, a)
    return pixel


def scaled(layers, k, dx, dy):
    """The layers drawn k times their size, then moved by (dx, dy)."""
    return [((lambda s: lambda x, y: s((x - dx) / k, (y - dy) / k) * k)(shape), colour) for shape, colour in layers]


def shifted(layers, dx, dy):
    return [((lambda s: lambda x, y: s(x + dx, y + dy))(shape), colour) for shape, colour in layers]


# The boxes the creatures rise from: the dark opening is part of the board,
# the front (body and lip) is drawn again by the hole's overlay over the
# creature.
def box_front(overlay, anchor):
    (ox, oy), (ax, ay) = overlay, anchor
    half = ax - ox
    body = rect(ax - half + 2, ay, ax + half - 2, ay + BOX_DEPTH - 6, 6)
    lip = lower(ellipse(ax, ay, half - 2, 22), ay)
    return [(body, WOOD), (rect(ax - half + 10, ay + 30, ax + half - 10, ay + 36), WOOD_DARK),
            (rect(ax - half + 10, ay + 90, ax + half - 10, ay + 96), WOOD_DARK), (lip, (150, 96, 52))]


def box_opening(overlay, anchor):
    (ox, oy), (ax, ay) = overlay, anchor
    half = ax - ox
    return [(ellipse(ax, ay, half - 2, 22), (150, 96, 52)), (ellipse(ax, ay, half - 12, 15), (12, 8, 10))]


def board():
    # The board reaches under the guillotine's stand, so that the glass
    # (680 x 560 at (172, 94)) and the screens under it lie on its felt.
    layers = [(rect(150, 70, 880, 690, 24), WOOD_DARK), (rect(164, 84, 866, 676, 16), FELT)]
    for overlay, anchor, _ in HOLES:
        layers += box_opening(overlay, anchor) + box_front(overlay, anchor)
    # A stand for the guillotine.
    layers += [(rect(690, 420, 960, 470, 8), WOOD_DARK)]
    # The way out: the board's exit strip (EXIT_TOP down to the HUD) drawn as
    # a band with arrows down either side of its words.
    layers += [(rect(-20, EXIT_TOP, 1044, 700), (52, 30, 18)), (rect(-20, EXIT_TOP, 1044, EXIT_TOP + 3), GOLD)]
    for cx in (EXIT_WORDS_X - 110, EXIT_WORDS_X + 110):
        layers += [(rect(cx - 4, EXIT_TOP + 7, cx + 4, EXIT_TOP + 19), IVORY),
                   (polygon([(cx - 11, EXIT_TOP + 17), (cx + 11, EXIT_TOP + 17), (cx, EXIT_TOP + 30)]), IVORY)]

    def sky(x, y):
        return mix((30, 24, 44), (70, 50, 60), y / 767.0) + (255,)
    return paint(layers, sky)


def overlay_picture(index):
    overlay, anchor, _ = HOLES[index]
    (ox, oy), (ax, ay) = overlay, anchor
    width, height = 2 * (ax - ox), ay - oy + BOX_DEPTH
    return width, height, paint(shifted(box_front(overlay, anchor), ox, oy))


def mask_picture(index):
    _, (ax, ay), (mx, my) = HOLES[index]
    width, height = 2 * (ax - mx), ay - my + 12
    return width, height, paint([(rect(0, 0, width, height, 10), (255, 255, 255))])


# Pictograms of the seven attributes, in a box of side s centred at (cx, cy).
def attribute_icon(attribute, cx, cy, s):
    r = s / 2.0
    if attribute == "red":
        return [(circle(cx, cy, r * 0.8), RED)]
    if attribute == "green":
        return [(circle(cx, cy, r * 0.8), GREEN)]
    if attribute == "humanoid":
        return [(circle(cx, cy - r * 0.45, r * 0.3), IVORY),
                (rect(cx - r * 0.5, cy - r * 0.1, cx + r * 0.5, cy + r * 0.8, r * 0.2), IVORY)]
    if attribute == "single-eyed":
        return [(ellipse(cx, cy, r * 0.85, r * 0.5), IVORY), (circle(cx, cy, r * 0.3), (40, 90, 200)),
                (circle(cx, cy, r * 0.12), INK)]
    if attribute == "plant":
        return [(segment(cx, cy + r * 0.8, cx, cy - r * 0.2, r * 0.15), GREEN),
                (ellipse(cx - r * 0.35, cy - r * 0.1, r * 0.35, r * 0.18), GREEN),
                (ellipse(cx + r * 0.35, cy - r * 0.4, r * 0.35, r * 0.18), GREEN)]
    if attribute == "knife":
        return [(polygon([(cx - r * 0.2, cy - r * 0.85), (cx + r * 0.2, cy - r * 0.85), (cx + r * 0.12, cy + r * 0.2),
                          (cx - r * 0.12, cy + r * 0.2)]), STEEL),
                (rect(cx - r * 0.35, cy + r * 0.2, cx + r * 0.35, cy + r * 0.3), IRON),
                (rect(cx - r * 0.1, cy + r * 0.3, cx + r * 0.1, cy + r * 0.85), WOOD)]
    # undead: a skull
    return [(circle(cx, cy - r * 0.15, r * 0.6), IVORY), (rect(cx - r * 0.3, cy + r * 0.2, cx + r * 0.3, cy + r * 0.75),
                                                           IVORY),
            (circle(cx - r * 0.25, cy - r * 0.15, r * 0.16), INK), (circle(cx + r * 0.25, cy - r * 0.15, r * 0.16), INK)]


ATTRIBUTES = ["red", "humanoid", "single-eyed", "green", "plant", "knife", "undead"]
PLATE = (60, 36, 80)


# What each attribute's banner calls the creatures to hit.
MARK_WORDS = {"red": "RED", "humanoid": "PERSON-SHAPED", "single-eyed": "ONE-EYED", "green": "GREEN",
              "plant": "A PLANT", "knife": "HOLDING A KNIFE", "undead": "UNDEAD"}


def phrase(attribute, width, height):
    """The enemy's banner: its pictogram on the left and the words naming
    what to hit.  The large one (shown before a game) says it in full, the
    small one (over the board while playing) in short."""
    layers = [(rect(0, 0, width, height, 14), GOLD), (rect(4, 4, width - 4, height - 4, 11), PLATE)]
    side = min(height * 0.7, 112)
    layers += attribute_icon(attribute, 12 + side / 2.0, height / 2.0, side)
    text_x = (24 + side + width - 8) / 2.0
    if height >= 100:
        words = [Words("Hit every creature that is", 20, text_x, height * 0.5 - 46, IVORY),
                 Words(MARK_WORDS[attribute], 30 if len(MARK_WORDS[attribute]) < 12 else 24, text_x,
                       height * 0.5 - 12, GOLD),
                 Words("and nothing else.", 18, text_x, height * 0.5 + 28, IVORY)]
    else:
        words = [Words("Hit: " + MARK_WORDS[attribute], 18 if len(MARK_WORDS[attribute]) < 12 else 16,
                       (side + width) / 2.0, height / 2.0 - 12, IVORY)]
    return lettered(paint(layers), words, width, height)


# Seven-segment digits: segments a to g.
SEGMENTS = {"0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg", "5": "acdfg", "6": "acdefg",
            "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def digit_layers(d, x0, w, h):
    t = 5
    ends = {"a": ((0, 0), (1, 0)), "b": ((1, 0), (1, 0.5)), "c": ((1, 0.5), (1, 1)), "d": ((0, 1), (1, 1)),
            "e": ((0, 0.5), (0, 1)), "f": ((0, 0), (0, 0.5)), "g": ((0, 0.5), (1, 0.5))}
    layers = []
    for s in "abcdefg":
        (u0, v0), (u1, v1) = ends[s]
        lit = s in SEGMENTS[d]
        layers.append((segment(x0 + t + u0 * (w - 2 * t), t + v0 * (h - 2 * t), x0 + t + u1 * (w - 2 * t),
                               t + v1 * (h - 2 * t), t), (255, 80, 40) if lit else (80, 30, 30, 120)))
    return layers


def number(text):
    w, h = 30, 44
    width = len(text) * (w + 4) + 8
    layers = [(rect(0, 0, width, h + 8, 6), (20, 10, 10, 220))]
    for i, d in enumerate(text):
        layers += shifted(digit_layers(d, 0, w, h), -(4 + i * (w + 4)), -4)
    return width, h + 8, paint(layers)


# Creatures: width 2 * pivot x, height pivot y + 4, standing on the pivot
# (bottom centre).  Colour from the attributes, one eye or two, a knife, a
# plant's leaves, an undead's stitches.
CREATURES = [
    ("slime", 41, 147, "blob", ()), ("cat", 67, 123, "cat", ()), ("scientist", 65, 118, "human", ("humanoid",)),
    ("bunny", 58, 150, "bunny", ("knife",)), ("snake", 48, 119, "snake", ("green",)),
    ("tree", 79, 153, "tree", ("green", "plant")), ("vampire", 66, 143, "human", ("red", "humanoid", "undead")),
    ("worm_1", 81, 130, "worm", ("red",)), ("worm_2", 82, 105, "worm", ("single-eyed",)),
    ("zombie", 64, 119, "human", ("humanoid", "green", "undead")),
    ("zombieRed", 64, 119, "human", ("red", "humanoid", "green", "undead")),
    ("bunnyRed", 58, 150, "bunny", ("red", "knife")), ("catOneEye", 67, 123, "cat", ("single-eyed",)),
    ("flowGreen", 56, 96, "flower", ("green", "plant")), ("plantGreen", 54, 109, "plant", ("green", "plant")),
    ("plantKnife", 54, 146, "plant", ("green", "plant", "knife")),
    ("scientistKnife", 64, 119, "human", ("humanoid", "knife")), ("slimeGreen", 41, 147, "blob", ("green",)),
    ("snakeOneEye", 59, 119, "snake", ("single-eyed", "green")),
]
NEUTRAL = {"blob": (150, 120, 200), "cat": (150, 150, 160), "human": (230, 230, 235), "bunny": (210, 200, 190),
           "snake": (180, 150, 60), "tree": (120, 90, 50), "worm": (220, 150, 160), "flower": (240, 200, 60),
           "plant": (90, 140, 70)}


def creature(kind, attributes, px, py):
    w, h = 2 * px, py
    cx = px
    colour = NEUTRAL[kind]
    if "red" in attributes and "green" in attributes:
        colour = (150, 110, 40)
    elif "red" in attributes:
        colour = RED
    elif "green" in attributes:
        colour = GREEN
    layers = []
    head_y = h * 0.3
    if kind == "blob":
        layers.append((ellipse(cx, h * 0.7, w * 0.45, h * 0.45), colour))
        head_y = h * 0.55
    elif kind == "cat":
        layers += [(ellipse(cx, h * 0.65, w * 0.38, h * 0.35), colour),
                   (polygon([(cx - w * 0.3, h * 0.3), (cx - w * 0.22, h * 0.05), (cx - w * 0.08, h * 0.25)]), colour),
                   (polygon([(cx + w * 0.3, h * 0.3), (cx + w * 0.22, h * 0.05), (cx + w * 0.08, h * 0.25)]), colour),
                   (circle(cx, h * 0.35, w * 0.24), colour)]
        head_y = h * 0.35
    elif kind == "human":
        layers += [(rect(cx - w * 0.38, h * 0.45, cx + w * 0.38, h, 14), colour), (circle(cx, h * 0.28, w * 0.22),
                                                                                     (230, 200, 170) if "green"
                                                                                     not in attributes else colour)]
        if "undead" in attributes:
            layers.append((rect(cx - w * 0.2, h * 0.15, cx + w * 0.2, h * 0.18), INK))
        if "red" in attributes:
            layers.append((polygon([(cx - w * 0.45, h * 0.5), (cx, h * 0.45), (cx + w * 0.45, h * 0.5), (cx, h)]),
                           (120, 10, 20, 200)))
        head_y = h * 0.28
    elif kind == "bunny":
        layers += [(ellipse(cx - w * 0.15, h * 0.2, w * 0.08, h * 0.2), colour),
                   (ellipse(cx + w * 0.15, h * 0.2, w * 0.08, h * 0.2), colour),
                   (ellipse(cx, h * 0.7, w * 0.35, h * 0.3), colour), (circle(cx, h * 0.45, w * 0.25), colour)]
        head_y = h * 0.45
    elif kind == "snake":
        layers += [(segment(cx, h, cx - w * 0.2, h * 0.6, w * 0.25), colour),
                   (segment(cx - w * 0.2, h * 0.6, cx + w * 0.15, h * 0.3, w * 0.25), colour),
                   (circle(cx + w * 0.15, h * 0.25, w * 0.2), colour)]
        head_y = h * 0.25
        cx = cx + w * 0.15
    elif kind == "tree":
        layers += [(rect(cx - w * 0.1, h * 0.5, cx + w * 0.1, h), (110, 70, 30)),
                   (circle(cx, h * 0.35, min(w * 0.42, h * 0.34)), colour)]
        head_y = h * 0.35
    elif kind == "worm":
        layers += [(segment(cx, h, cx, h * 0.25, w * 0.35), colour)]
        head_y = h * 0.25
    elif kind == "flower":
        layers += [(segment(cx, h, cx, h * 0.4, 8), (40, 120, 40))]
        for k in range(6):
            a = k * math.pi / 3
            layers.append((circle(cx + math.cos(a) * w * 0.25, h * 0.35 + math.sin(a) * w * 0.25, w * 0.16), colour))
        layers.append((circle(cx, h * 0.35, w * 0.16), GOLD))
        head_y = h * 0.35
    elif kind == "plant":
        layers += [(segment(cx, h, cx, h * 0.2, 9), (40, 110, 40)),
                   (ellipse(cx - w * 0.25, h * 0.55, w * 0.25, h * 0.08), colour),
                   (ellipse(cx + w * 0.25, h * 0.4, w * 0.25, h * 0.08), colour),
                   (circle(cx, h * 0.2, w * 0.22), colour)]
        head_y = h * 0.2
    # Eyes.
    if "single-eyed" in attributes:
        layers += [(circle(cx, head_y, 11), IVORY), (circle(cx, head_y, 5), INK)]
    else:
        for side in (-1, 1):
            layers += [(circle(cx + side * 10, head_y, 6), IVORY), (circle(cx + side * 10, head_y, 3), INK)]
    if "knife" in attributes:
        layers += attribute_icon("knife", w * 0.82, h * 0.6, min(w * 0.35, 44))
    if "undead" in attributes:
        layers.append((segment(cx - 14, head_y + 16, cx + 14, head_y + 16, 2), INK))
    return w, h + 4, paint(layers)


def victim(attribute):
    """The one waiting under the blade: a head in the lunette, of the enemy's
    look."""
    colour = {"red": RED, "green": GREEN}.get(attribute, (220, 200, 180))
    layers = [(rect(0, 30, 200, 130, 16), WOOD_DARK), (circle(100, 60, 44), colour),
              (circle(84, 52, 6), INK), (circle(116, 52, 6), INK)]
    layers += attribute_icon(attribute, 170, 100, 40)
    return paint(layers)


def guillotine():
    return paint([(rect(0, 0, 24, 430), WOOD), (rect(166, 0, 190, 430), WOOD), (rect(0, 0, 190, 26, 4), WOOD_DARK),
                  (rect(0, 300, 190, 330), WOOD_DARK), (rect(10, 410, 180, 430), WOOD_DARK)])


# The blade hangs by its rope at the foot of a taller picture: the game
# lifts the picture 20 pixels a level from y -10, so the blade rests just
# above the lunette (y 300) at level 0 and just under the crossbeam (y 26)
# at level 10, and the fall from there ends on the lunette.
BLADE_W, BLADE_H, BLADE_PICTURE_H = 148, 60, 300


def blade():
    top = BLADE_PICTURE_H - BLADE_H
    return paint([(rect(BLADE_W / 2.0 - 2, 0, BLADE_W / 2.0 + 2, top + 2), (150, 118, 76)),
                  (polygon([(0, top), (BLADE_W, top), (BLADE_W, top + 36), (0, top + BLADE_H)]), STEEL),
                  (rect(0, top, BLADE_W, top + 10), IRON)])


def bang():
    points = []
    for k in range(24):
        r = 95 if k % 2 == 0 else 45
        a = k * math.pi / 12
        points.append((130 + math.cos(a) * r * 1.3, 100 + math.sin(a) * r))
    return paint([(polygon(points), (255, 200, 40)), (circle(130, 100, 36), (255, 250, 220))])


def screen(fill, glyph):
    w, h = 660, 480
    layers = [(rect(0, 0, w, h, 24), GOLD), (rect(8, 8, w - 8, h - 8, 18), fill)]
    return w, h, paint(layers + glyph)


def start_glyph():
    """A small guillotine: the board's own play button beside the stand
    starts the game, so the card draws no button of its own."""
    return shifted([(rect(0, 0, 12, 200), WOOD), (rect(88, 0, 100, 200), WOOD), (rect(0, 0, 100, 14), WOOD_DARK),
                    (polygon([(12, 30), (88, 30), (88, 60), (12, 80)]), STEEL)], -280, -90)


START_WORDS = [Words("The guillotine board", 28, 330, 40, GOLD),
               Words("Press Play beside the board for the rules.", 18, 330, 320, IVORY),
               Words("The way out is the sign at the bottom.", 16, 330, 400, IVORY)]


def mini_box(cx, top):
    return [(rect(cx - 40, top, cx + 40, top + 30, 5), WOOD), (ellipse(cx, top, 40, 8), (150, 96, 52)),
            (ellipse(cx, top, 32, 5), (12, 8, 10))]


def tick(cx, cy):
    return [(segment(cx - 12, cy, cx - 3, cy + 10, 7), IVORY), (segment(cx - 3, cy + 10, cx + 14, cy - 12, 7), IVORY)]


def cross_mark(cx, cy):
    return [(segment(cx - 11, cy - 11, cx + 11, cy + 11, 7), RED), (segment(cx + 11, cy - 11, cx - 11, cy + 11, 7), RED)]


# The rules card's rows: top of the row, its picture, its words.  They say
# what the board counts: a hit on the mark raises the level; a wrong hit
# lowers it at once from level 3, and below 3 on every third one, ending the
# game at 0; the third escaped marked creature (the fourth from level 3, the
# fifth from level 7) lowers it, any click clearing that count, and falling
# to 0 that way loses; 10 wins.  The mark changes from round to round: the
# game lays the round's own banner (a "topphrase" picture, 340 x 44) on the
# card at BANNER_AT, so the card names no mark of its own, and its rows show
# signs (a tick, a cross, a creature's box sinking away) rather than
# creatures, whose looks would speak for one mark only.
RULE_TOP, RULE_STEP, RULE_TEXT_X = 150, 70, 168
BANNER_AT = (290, 54)


def banner_slot():
    """The dark recess the round's banner fills."""
    x, y = BANNER_AT
    return [(rect(x - 4, y - 4, x + 344, y + 48, 14), (12, 50, 58))]


def rule_pictures():
    layers = banner_slot()
    # A hit on the mark: a tick.
    top = RULE_TOP
    layers += tick(106, top + 30)
    # A wrong hit: a cross.
    top += RULE_STEP
    layers += cross_mark(106, top + 30)
    # A marked one gets away: an empty box, an arrow down into it.
    top += RULE_STEP
    layers += mini_box(106, top + 46)
    layers += [(segment(106, top + 4, 106, top + 30, 6), IVORY),
               (polygon([(94, top + 26), (118, top + 26), (106, top + 42)]), IVORY)]
    # The counter at 10 under the blade.
    top += RULE_STEP
    for i, d in enumerate("10"):
        layers += shifted([(shape, colour) for shape, colour in digit_layers(d, 0, 24, 40)], -(36 + i * 28),
                          -(top + 8))
    layers += [(polygon([(100, top + 4), (150, top + 4), (150, top + 24), (100, top + 36)]), STEEL),
               (rect(100, top + 4, 150, top + 9), IRON)]
    return layers


RULE_WORDS = [
    "Has the mark: +1 on the counter,\nand the blade rises a notch.",
    "No mark: \u22121 at once from level 3 up. Below 3,\nevery third wrong click costs 1; at 0 it loses.",
    "A marked one gets away: the 3rd escape costs 1\n(the 4th from level 3, the 5th from 7). A click\n"
    "clears that count; dropping to 0 this way loses.",
    "Reach 10: the blade falls and the prize is yours.\nLost? Play starts again, Reset draws a new mark.",
]


def instructions_card():
    w, h, pixel = screen((20, 90, 100), rule_pictures())
    words = [Words("How the board counts", 24, w / 2.0, 14, GOLD),
             Words("This round's mark:", 18, (24 + BANNER_AT[0] - 8) / 2.0, BANNER_AT[1] + 10, IVORY),
             Words("Click every creature that has this mark:", 17, w / 2.0, 110, IVORY)]
    for row, text in enumerate(RULE_WORDS):
        lines = text.count("\n") + 1
        top = RULE_TOP + row * RULE_STEP + 30 - lines * 10
        words.append(Words(text, 16, RULE_TEXT_X, top, IVORY, align="left", leading=1.25))
    words.append(Words("Click anywhere to begin.", 18, w / 2.0, h - 40, GOLD))
    return w, h, lettered(pixel, words, w, h)


# The win screen's plate names the prize and sends the player to it: the
# ring lies on its cushion below the plate (reward_mask at (452, 534), under
# the plate at (251, 138)), and the pointer over it shows the taking hand.
WIN_WORDS = [Words("You won the board game!", 26, 260, 30, IVORY),
             Words("Your prize: a silver\ndeath-head ring.", 22, 340, 96, IVORY, leading=1.3),
             Words("Click the ring below\nto take it.", 22, 340, 180, INK, leading=1.3)]


def win_plate():
    glyph = attribute_icon("undead", 110, 170, 130)
    glyph += [(rect(256, 264, 264, 280), GOLD), (polygon([(246, 278), (274, 278), (260, 294)]), GOLD)]
    return lettered(plate(520, 300, (150, 110, 20), glyph), WIN_WORDS, 520, 300)


def plate(width, height, fill, glyph):
    return paint([(rect(0, 0, width, height, 12), GOLD), (rect(4, 4, width - 4, height - 4, 9), fill)] + glyph)


def button(fill, glyph):
    return plate(120, 40, fill, glyph)


def ring_mask():
    """The reward in the win screen: the ring on a dark cushion."""
    return paint([(rect(0, 0, 120, 100, 14), (90, 20, 40))] + shifted(ring_layers(), -0, 6))


def ring_layers():
    return [(ellipse(60, 50, 38, 36), (200, 205, 215)), (ellipse(60, 50, 26, 24), (90, 20, 40)),
            (circle(60, 16, 16), (230, 232, 240)), (circle(54, 14, 4), INK), (circle(66, 14, 4), INK)]


def eye_mask():
    return paint([(rect(0, 0, 100, 100, 14), (20, 30, 80)), (circle(50, 50, 36), (220, 235, 255)),
                  (circle(50, 50, 18), (40, 110, 230)), (circle(50, 50, 8), INK)])


def glass():
    def pixel(x, y):
        streak = soft(abs((x - y * 0.6) % 260 - 40) - 14, 20.0)
        return (220, 235, 255, 14 + 22 * streak)
    return pixel


def board_game_box(lit):
    """A wooden box with a small guillotine painted on its lid."""
    fill = (170, 110, 60) if lit else WOOD
    return paint([(rect(0, 8, 80, 72, 6), WOOD_DARK), (rect(4, 12, 76, 68, 4), fill),
                  (rect(26, 18, 30, 62), IVORY), (rect(50, 18, 54, 62), IVORY), (rect(26, 18, 54, 22), IVORY),
                  (polygon([(30, 26), (50, 26), (50, 34), (30, 40)]), STEEL)])


def glow_effects():
    folder = os.path.join(_effects["ROOT"], "backgrounds")
    box, rand, fixed3 = _effects["box"], _effects["rand"], _effects["fixed3"]
    warm = (1, 0.7, 0.3)
    for name, where in (("ep1_vr_street_1_inset_glow_01", ((700, 10), (900, 40))),
                        ("ep1_vr_street_1_inset_glow_04", ((160, 660), (260, 690))),
                        ("ep1_vr_street_1_inset_glow_05", ((600, 660), (700, 690)))):
        (x0, y0), (x1, y1) = where
        layout = _effects["fading_lights"](box((x0, y0, 0), (x1, y1, 0)), box((-6, -14, 0), (6, -4, 0)), rand(20, 34),
                                           2.5, fixed3(*warm), "particles/glow.png", every=0.3, burst=(1, 1))
        layout.write(name + ".psysl", folder)


def main():
    # The board is opened from the hall's board-game box; its way out leads
    # back there.
    write_png(FOLDER + "background.png", 1024, 768,
              lettered(board(), [Words(EXIT_WORDS, 20, EXIT_WORDS_X, EXIT_TOP + 6, IVORY)], 1024, 768))
    for i in range(6):
        w, h, pixel = overlay_picture(i)
        write_png(FOLDER + "slot_%d_overlay.png" % (i + 1), w, h, pixel)
        w, h, pixel = mask_picture(i)
        write_png(FOLDER + "slot_%d_mask.png" % (i + 1), w, h, pixel)
    for name, px, py, kind, attributes in CREATURES:
        w, h, pixel = creature(kind, attributes, px, py)
        write_png(FOLDER + name.lower() + ".png", w, h, pixel)
    for attribute in ATTRIBUTES:
        write_png(FOLDER + "victim_%s.png" % attribute, 200, 130, victim(attribute))
        write_png(FOLDER + "screenphrase/%s.png" % attribute, 440, 160, phrase(attribute, 440, 160))
        write_png(FOLDER + "topphrase/%s.png" % attribute, 340, 44, phrase(attribute, 340, 44))
    # The board names a level's picture "0" followed by the level in
    # decimal ("010" for 10); each picture shows the level in two digits.
    for level in range(11):
        w, h, pixel = number("%02d" % level)
        write_png(FOLDER + "numbers/0%d.png" % level, w, h, pixel)
    w, h, pixel = screen((50, 30, 90), start_glyph())
    write_png(FOLDER + "start_screen.png", w, h, lettered(pixel, START_WORDS, w, h))
    w, h, pixel = instructions_card()
    write_png(FOLDER + "instructions_screen.png", w, h, pixel)
    write_png(FOLDER + "go.png", 260, 120, plate(260, 120, (30, 130, 50),
                                                 [(polygon([(100, 25), (170, 60), (100, 95)]), IVORY)]))
    write_png(FOLDER + "win.png", 520, 300, win_plate())
    write_png(FOLDER + "lose.png", 340, 160, plate(340, 160, (120, 20, 30), [(segment(130, 40, 210, 120, 18), IVORY),
                                                                              (segment(210, 40, 130, 120, 18), IVORY)]))
    write_png(FOLDER + "bang.png", 260, 200, bang())
    write_png(FOLDER + "blade_overlay.png", BLADE_W, BLADE_PICTURE_H, blade())
    write_png(FOLDER + "guillotine_overlay.png", 190, 430, guillotine())
    write_png(FOLDER + "guillotine_4.png", 8, 8, lambda x, y: (0, 0, 0, 0))
    write_png(FOLDER + "reward_mask.png", 120, 100, ring_mask())
    write_png(FOLDER + "reward_eye_mask.png", 100, 100, eye_mask())
    # The ring in its reward box: between the title and the close button
    # (content/gui/messagebox/message_boxes_list.xml places it).
    write_png(FOLDER + "ring.png", 90, 70, paint(scaled(ring_layers(), 0.75, 0.0, 4.0)))
    write_png(FOLDER + "exit_mask.png", 1024, 50, lambda x, y: (40, 30, 30, 255))
    write_png(FOLDER + "glass.png", 680, 560, glass())
    # The glyph at the left, the word (a label of hud_buttons.gui) beside it.
    play = [(polygon([(16, 10), (40, 20), (16, 30)]), IVORY)]
    write_png(FOLDER + "button_play.png", 120, 40, button((30, 110, 50), play))
    write_png(FOLDER + "button_play_hover.png", 120, 40, button((50, 150, 70), play))
    reset = [(lower(lambda x, y: abs(math.hypot(x - 27, y - 20) - 10) - 2.5, 12), IVORY),
             (polygon([(32, 5), (42, 12), (30, 16)]), IVORY)]
    write_png(FOLDER + "button_reset.png", 120, 40, button((110, 40, 40), reset))
    write_png(FOLDER + "button_reset_hover.png", 120, 40, button((150, 60, 60), reset))
    # The hall's box that opens the board.
    write_png("episode01/pictures/board_game.png", 80, 72, board_game_box(False))
    write_png("episode01/pictures/board_game_over.png", 80, 72, board_game_box(True))
    glow_effects()


if __name__ == "__main__":
    main()
