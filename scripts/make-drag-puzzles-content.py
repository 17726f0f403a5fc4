#!/usr/bin/env python3
"""Draws the two drag-to-slot puzzles of the sample episode (rewrites them):
the skeleton hieroglyph (a tomb among pines whose lid takes ten bone figures
in ten start recesses and five code recesses, each of which takes only the
pose its diagram row shows) and the secret message (fourteen carved letter
tiles to be laid out as "candles in crypt" in the parchment's gaps, each
letter locking only where the message has it), with their files, skip bars,
background effects and the tomb and plaque objects that open them from the
sample levels.  Every picture carries its alpha,
which is its hit mask.  Uses the drawing helpers of make-content.py and the
effect recipe of make-particles.py.
"""
import math
import os
import runpy

HERE = os.path.dirname(os.path.abspath(__file__))
_helpers = runpy.run_path(os.path.join(HERE, "make-content.py"))
write_png, mix, soft, rounded, ROOT = (_helpers[n] for n in ("write_png", "mix", "soft", "rounded", "ROOT"))
_particles = runpy.run_path(os.path.join(HERE, "make-particles.py"))
fading_lights, box3, rand, fixed3 = (_particles[n] for n in ("fading_lights", "box", "rand", "fixed3"))

SKELETON = "episode01/minigames/skeletonhieroglyph"
MESSAGE = "episode01/minigames/secretmessage"

BONE, BONE_RIM = (226, 220, 196), (70, 64, 52)
GOLD = (236, 184, 48)
STONE, STONE_DARK = (112, 118, 124), (58, 62, 70)
# The message tiles' wood and the placed tiles' verdigris, which no other
# picture of the sample has: the read-backs look for it.
WOOD, WOOD_DARK = (150, 98, 52), (74, 44, 22)
VERDIGRIS = (40, 200, 170)


def write_text(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def strokes_distance(segments, px, py):
    return min(segment_distance(px, py, *s) for s in segments)


def noise(x, y):
    """A cheap, repeatable grain in [0, 1)."""
    v = math.sin(x * 12.9898 + y * 78.233) * 43758.5453
    return v - math.floor(v)


# ---- Skeleton hieroglyph ---------------------------------------------------

FIGURE_W, FIGURE_H = 56, 84
SLOT_W, SLOT_H = 70, 100
# Left arm, right arm (0 down, 90 out, 135 raised) and the legs' spread, per
# id: no two alike, each told apart at a glance by an arm or the legs.
POSES = [(135, 135, 15), (0, 0, 15), (90, 90, 15), (135, 0, 15), (0, 135, 15),
         (135, 45, 32), (45, 135, 5), (135, 90, 32), (90, 135, 5), (45, 45, 32)]
# The poses the five code recesses expect, left to right: the diagram's code.
# A figure's id is its pose, so each recess takes exactly one figure.  The
# diagram numbers its rows with one to five pips, and the tomb marks the
# recesses alike, so the code is read off the two.
CODE = [3, 7, 1, 8, 5]
PIP = 3.2
START_X = [212 + 124 * k for k in range(5)]
START_Y = [120, 240]
FINISH_Y = 430


def figure_strokes(pose, scale=1.0, ox=0.0, oy=0.0):
    left, right, spread = pose

    def at(x, y):
        return (ox + x * scale, oy + y * scale)

    # The arms hang from the ends of a shoulder bar, clear of the spine, so
    # that an arm held up or down shows as plainly as one held out.
    hip = (28, 52)
    segments = [(*at(28, 20), *at(*hip)), (*at(17, 26), *at(39, 26))]
    for k in range(3):
        y = 32 + 6 * k
        segments.append((*at(21, y), *at(35, y)))
    for sign, angle in ((-1, left), (1, right)):
        a = math.radians(angle)
        shoulder = (28 + sign * 11, 26)
        hand = (shoulder[0] + sign * 14 * math.sin(a), shoulder[1] + 14 * math.cos(a))
        segments.append((*at(*shoulder), *at(*hand)))
        b = math.radians(spread)
        foot = (hip[0] + sign * 30 * math.sin(b), hip[1] + 30 * math.cos(b))
        segments.append((*at(*hip), *at(*foot)))
    return segments, at(28, 12), 8 * scale


def figure_picture(pose, look):
    """One figure: bone strokes and a skull on clear ground; hover glows,
    dragged casts a shadow, placed is gold."""
    segments, head, radius = figure_strokes(pose)
    fill = {"normal": BONE, "hover": (255, 246, 214), "dragged": BONE, "placed": GOLD}[look]

    def pixel(x, y):
        d = min(strokes_distance(segments, x, y) - 2.6, math.hypot(x - head[0], y - head[1]) - radius)
        c = mix(fill, BONE_RIM, soft(-d - 1.4))
        a = 255 * soft(d)
        if look == "hover":
            a = max(a, 110 * max(0.0, 1.0 - (d + 2.0) / 7.0))
        elif look == "dragged" and a < 255:
            ds = min(strokes_distance(segments, x - 4, y - 5) - 2.6,
                     math.hypot(x - 4 - head[0], y - 5 - head[1]) - radius)
            shadow = 120 * soft(ds, 3.0)
            if shadow > a:
                return (10, 10, 14, shadow)
        return c + (a,)
    return pixel


def slot_picture(finish):
    rim = GOLD if finish else (200, 200, 210)

    def pixel(x, y):
        d = rounded(SLOT_W, SLOT_H, 10, x, y)
        return mix((40, 40, 60), rim, soft(-d - 3.0) * 0 + soft(abs(d + 2.5) - 1.5)) + (150 * soft(d),)
    return pixel


def pines_background(x, y):
    """Night over the restful pines: a deep blue sky, a pale moon and two
    rows of pine silhouettes."""
    t = y / 767.0
    c = mix((14, 20, 46), (40, 62, 84), t)
    d = math.hypot(x - 880, y - 90) - 34
    c = mix(c, (226, 232, 214), soft(d, 2.0))
    for row, (base, shade, step) in enumerate(((430, (18, 40, 36), 70), (560, (10, 26, 22), 96))):
        cx = (x + 37 * row) % step - step / 2.0
        peak = base - 150 + 30 * math.sin((x + 37 * row) // step * 1.7)
        height = base - peak
        if y > peak and abs(cx) < (y - peak) / height * step * 0.45:
            c = mix(c, shade, 0.9)
        if y > base:
            c = mix(c, shade, 0.95)
    return c + (255,)


TOMB = (150, 90, 874, 560)


def pips(count, cx, cy, step, x, y, vertical=False):
    """Signed distance to a row (or column) of `count` round pips centred
    on (cx, cy), `step` apart."""
    best = 99.0
    for k in range(count):
        off = (k - (count - 1) / 2.0) * step
        px, py = (cx, cy + off) if vertical else (cx + off, cy)
        best = min(best, math.hypot(x - px, y - py) - PIP)
    return best


def tomb_picture(x, y):
    """The tomb's lid: grained stone with the ten start recesses, the five
    gold-rimmed code recesses, one to five gold pips above each of them (the
    diagram's row numbers) and clear ground around it."""
    x0, y0, x1, y1 = TOMB
    w, h = x1 - x0, y1 - y0
    d = rounded(w, h, 18, x - x0, y - y0)
    if d > 1.0:
        return (0, 0, 0, 0)
    c = mix(STONE, STONE_DARK, 0.25 * noise(x // 3, y // 3) + 0.2 * (y - y0) / h)
    c = mix(c, STONE_DARK, soft(abs(d + 6.0) - 2.0))
    for sx in START_X:
        for sy in START_Y + [FINISH_Y]:
            r = rounded(SLOT_W + 8, SLOT_H + 8, 12, x - sx + 4, y - sy + 4)
            if r < 1.0:
                c = mix(c, (34, 36, 44), soft(r))
                if sy == FINISH_Y:
                    c = mix(c, GOLD, soft(abs(r + 2.0) - 1.2))
    if FINISH_Y - 30 < y < FINISH_Y - 6:
        for k, sx in enumerate(START_X):
            c = mix(c, GOLD, soft(pips(k + 1, sx + SLOT_W / 2.0, FINISH_Y - 18, 11, x, y)))
    return c + (255 * soft(d),)


def exit_band(width, height, ground, caption, opacity=200):
    """The way out, above the HUD's strip: a dark rounded plate with a down
    arrow on its left and the words saying where it leads."""
    def pixel(x, y):
        t = y / float(height - 1)
        c = mix(ground, (0, 0, 0), 0.4 * t)
        ax, ay = x - 30.0, y - height / 2.0
        arrow = min(max(abs(ax) - 6, abs(ay + 6) - 12), max(abs(ax) + ay - 14, -ay - 2))
        c = mix(c, (230, 220, 190), soft(arrow))
        d = rounded(width, height, 16, x, y)
        c = mix(c, (200, 180, 120), soft(abs(d + 2.0) - 1.0) * soft(d))
        return c + (opacity * soft(d),)
    lettering = runpy.run_path(os.path.join(HERE, "font-lettering.py"))
    size = 18
    while size > 12 and lettering["text_width"](caption, size) > width - 64:
        size -= 1
    words = lettering["Words"](caption, size, (54 + width - 8) / 2.0, height / 2.0 - size * 0.6, (240, 230, 200))
    return lettering["lettered"](pixel, [words], width, height)


# Where both puzzles' exit areas lie (their files place them; the areas are
# never drawn, so the backgrounds draw the signs there).
EXIT_X, EXIT_Y, EXIT_W, EXIT_H = 412, 600, 200, 80


def laid_over(background, picture, area):
    """The background with the picture laid over it in the area (left, top,
    width, height)."""
    left, top, width, height = area

    def pixel(x, y):
        c = background(x, y)
        if not (left <= x < left + width and top <= y < top + height):
            return c
        s = picture(x - left, y - top)
        a = s[3] / 255.0
        return tuple(c[i] * (1 - a) + s[i] * a for i in range(3)) + (c[3],)
    return pixel


def with_exit_sign(background, sign):
    """The background with the way out's sign laid over it where the exit
    area lies."""
    return laid_over(background, sign, (EXIT_X, EXIT_Y, EXIT_W, EXIT_H))


def diagram_picture(x, y):
    """The code on a scrap of parchment: the five expected poses, top down,
    each numbered by a column of pips as the tomb numbers its recesses."""
    d = rounded(120, 330, 10, x, y)
    c = mix((226, 204, 150), (150, 110, 60), 0.3 * noise(x // 2, y // 2))
    for k, pose in enumerate(CODE):
        top = 12 + 64 * k
        segments, head, radius = figure_strokes(POSES[pose], 0.7, 52, top)
        f = min(strokes_distance(segments, x, y) - 1.6, math.hypot(x - head[0], y - head[1]) - radius)
        f = min(f, pips(k + 1, 24, top + 28, 10, x, y, vertical=True))
        c = mix(c, (60, 40, 20), soft(f))
    return c + (255 * soft(d),)


NEEDLES_W, NEEDLES_H = 260, 120


def ivy(x, y):
    """Pine needles hanging into the top-left corner."""
    best = 99.0
    for k in range(7):
        bx = 20 + 34 * k
        best = min(best, segment_distance(x, y, bx, 0, bx + 12, 60 + 14 * (k % 3)) - 2.0)
        for n in range(6):
            ny = 10 + 9 * n
            best = min(best, segment_distance(x, y, bx + 2 * n * 0.2, ny, bx - 10, ny + 8) - 1.0)
    return (30, 70, 48, 255 * soft(best))


def candle_stub(x, y):
    body = rounded(24, 90, 4, x - 18, y - 100)
    flame = math.hypot((x - 30) * 1.6, y - 84) - 10
    glow = max(0.0, 1.0 - math.hypot(x - 30, y - 84) / 40.0)
    if body < 1.0:
        return mix((230, 220, 190), (150, 140, 110), (x - 18) / 24.0) + (255 * soft(body),)
    if flame < 1.0:
        return (255, 200, 90, 255 * soft(flame))
    return (255, 190, 90, 120 * glow * glow)


def skip_gui(x, y):
    """The shared skip bar (make-hud-content.py): the button at (x, y) under
    its gauge."""
    return runpy.run_path(os.path.join(HERE, "make-hud-content.py"))["skip_gui"](x, y)


def skeleton():
    folder = SKELETON
    # The way out leads back among the pines, where the tomb stands; the
    # exit picture is its hit area.  The fog drifts over the background, so
    # the sign is the first decoration, in front of the fog (z -2, where the
    # figures lie, which are made after it and so drawn over it), opaque so
    # that it hides what lies behind it.  The pine needles hanging into the
    # corner, behind the fog as before, are part of the background.
    sign = exit_band(EXIT_W, EXIT_H, (22, 28, 24), "To Restful Pines", opacity=255)
    write_png(folder + "/background.png", 1024, 768,
              laid_over(pines_background, ivy, (0, 0, NEEDLES_W, NEEDLES_H)))
    write_png(folder + "/tomb.png", 1024, 768, tomb_picture)
    write_png(folder + "/exit.png", EXIT_W, EXIT_H, sign)
    write_png(folder + "/way_out_sign.png", EXIT_W, EXIT_H, sign)
    write_png(folder + "/candle.png", 60, 190, candle_stub)
    write_png(folder + "/diagram.png", 120, 330, diagram_picture)
    write_png(folder + "/start_slot.png", SLOT_W, SLOT_H, slot_picture(False))
    write_png(folder + "/finish_slot.png", SLOT_W, SLOT_H, slot_picture(True))
    for i, pose in enumerate(POSES):
        for look in ("normal", "hover", "dragged", "placed"):
            write_png("%s/figure_%02d_%s.png" % (folder, i, look), FIGURE_W, FIGURE_H, figure_picture(pose, look))
    write_text(folder + "/skip.gui", skip_gui(906, 44))

    p = "Episode01/Minigames/SkeletonHieroglyph/"
    lines = ['<?xml version="1.0" ?>',
             '<!-- The tomb\'s code lock, read by position: background; exit (x, y); two decorations',
             '     and the diagram (x, y, z); the ten figures (normal, hover, dragged, placed, id: the',
             '     pose, dragged pivot); ten start slots (picture; x, y; rotation; size; rest point);',
             '     five finish slots (picture; x, y; rotation; size; expected pose; rest point). -->',
             '<skeleton_puzzle>',
             '    <background path="%sbackground"/>' % p,
             '    <exit path="%sexit" x="%d" y="%d"/>' % (p, EXIT_X, EXIT_Y),
             '    <decoration path="%sway_out_sign" x="%d" y="%d" z="-2"/>' % (p, EXIT_X, EXIT_Y),
             '    <decoration path="%scandle" x="930" y="380" z="2"/>' % p,
             '    <diagram path="%sdiagram" x="16" y="190" z="-3"/>' % p,
             '    <figures>']
    for i in range(10):
        lines.append('        <figure><normal path="%sfigure_%02d_normal"/><hover path="%sfigure_%02d_hover"/>'
                     '<dragged path="%sfigure_%02d_dragged"/><placed path="%sfigure_%02d_placed"/>'
                     '<id value="%d"/><pivot x="28" y="42"/></figure>' % (p, i, p, i, p, i, p, i, i))
    lines.append('    </figures>')
    lines.append('    <start_slots>')
    for sy in START_Y:
        for sx in START_X:
            lines.append('        <slot><picture path="%sstart_slot"/><position x="%d" y="%d"/>'
                         '<rotation x="0" y="0" z="0"/><size width="%d" height="%d"/><rest x="%d" y="%d"/></slot>'
                         % (p, sx, sy, FIGURE_W, FIGURE_H, sx + 7, sy + 8))
    lines.append('    </start_slots>')
    lines.append('    <finish_slots>')
    for k, sx in enumerate(START_X):
        lines.append('        <slot><picture path="%sfinish_slot"/><position x="%d" y="%d"/>'
                     '<rotation x="0" y="0" z="0"/><size width="%d" height="%d"/><id value="%d"/>'
                     '<rest x="%d" y="%d"/></slot>' % (p, sx, FINISH_Y, FIGURE_W, FIGURE_H, CODE[k], sx + 7,
                                                     FINISH_Y + 8))
    lines.append('    </finish_slots>')
    lines.append('</skeleton_puzzle>')
    write_text(folder + "/skeleton.xml", "\n".join(lines) + "\n")
    write_text(folder + "/gamescript.lua",
               "-- The tomb's code lock.  The first close of its reward box opens the lid,\n"
               "-- whose passage leads the player back up to the hall.\n"
               "---skeletonHieroglyph\n"
               "function onEnter(value)\n"
               "  tombFinished = false\n"
               "  ShowLogWarning('skeleton_hieroglyph onEnter')\n"
               "end\n"
               "function onFinish(value)\n"
               "  if tombFinished then return end\n"
               "  tombFinished = true\n"
               "  ResetLastMessageBoxResult()\n"
               "  SetParameter('tomb_opened', 'yes')\n"
               "  ShowLogWarning('skeleton_hieroglyph onFinish')\n"
               "  GoToLocationByName('hall')\n"
               "end\n")


# ---- Secret message ---------------------------------------------------------

TILE_W, TILE_H = 56, 64
# A letter's four pictures and every slot's hit picture share one frame: the
# tile in the middle of a CELL_W x CELL_H picture.  The letter lands where the
# slot's frame lies, and the frame's clear margin is the reach of a drop: a
# letter let go half a tile off its gap still lands in it.  The gaps lie
# CELL_W apart, so the frames of neighbouring gaps meet and never overlap.
CELL_W, CELL_H = 58, 128
TILE_X, TILE_Y = (CELL_W - TILE_W) // 2, (CELL_H - TILE_H) // 2
MESSAGE_TEXT = "candles in crypt"
GLYPHS = {
    "c": [(4, 1, 3, 0), (3, 0, 1, 0), (1, 0, 0, 1), (0, 1, 0, 5), (0, 5, 1, 6), (1, 6, 3, 6), (3, 6, 4, 5)],
    "a": [(0, 6, 0, 2), (0, 2, 2, 0), (2, 0, 4, 2), (4, 2, 4, 6), (0, 3, 4, 3)],
    "n": [(0, 6, 0, 0), (0, 0, 4, 6), (4, 6, 4, 0)],
    "d": [(0, 0, 0, 6), (0, 0, 2, 0), (2, 0, 4, 2), (4, 2, 4, 4), (4, 4, 2, 6), (2, 6, 0, 6)],
    "l": [(0, 0, 0, 6), (0, 6, 4, 6)],
    "e": [(4, 0, 0, 0), (0, 0, 0, 6), (0, 6, 4, 6), (0, 3, 3, 3)],
    "s": [(4, 1, 3, 0), (3, 0, 1, 0), (1, 0, 0, 1), (0, 1, 0, 2), (0, 2, 1, 3), (1, 3, 3, 3), (3, 3, 4, 4),
          (4, 4, 4, 5), (4, 5, 3, 6), (3, 6, 1, 6), (1, 6, 0, 5)],
    "i": [(1, 0, 3, 0), (2, 0, 2, 6), (1, 6, 3, 6)],
    "r": [(0, 6, 0, 0), (0, 0, 3, 0), (3, 0, 4, 1), (4, 1, 4, 2), (4, 2, 3, 3), (3, 3, 0, 3), (2, 3, 4, 6)],
    "y": [(0, 0, 2, 3), (4, 0, 2, 3), (2, 3, 2, 6)],
    "p": [(0, 6, 0, 0), (0, 0, 3, 0), (3, 0, 4, 1), (4, 1, 4, 2), (4, 2, 3, 3), (3, 3, 0, 3)],
    "t": [(0, 0, 4, 0), (2, 0, 2, 6)],
}
LETTERS = [c for c in MESSAGE_TEXT if c != " "]


def letter_code(c):
    """The code a letter tile carries and a gap of that letter expects: the
    letter's place in the alphabet, so that equal letters are interchangeable
    and a letter locks only where the message has it."""
    return ord(c) - ord("a") + 1


def glyph_segments(letter, ox, oy):
    return [(ox + 16 + 6 * ax, oy + 12 + 6.6 * ay, ox + 16 + 6 * bx, oy + 12 + 6.6 * by)
            for ax, ay, bx, by in GLYPHS[letter]]


def tile_picture(letter, look):
    segments = glyph_segments(letter, TILE_X, TILE_Y)
    face = {"normal": WOOD, "highlighted": (196, 136, 76), "dragged": WOOD, "placed": VERDIGRIS}[look]
    ink = (250, 236, 200) if look == "placed" else (40, 22, 8)

    def pixel(x, y):
        d = rounded(TILE_W, TILE_H, 8, x - TILE_X, y - TILE_Y)
        c = mix(face, WOOD_DARK if look != "placed" else (10, 90, 80), soft(abs(d + 3.0) - 1.5))
        c = mix(c, ink, soft(strokes_distance(segments, x, y) - 2.4))
        a = 255 * soft(d)
        if look == "dragged" and d > 0:
            return (0, 0, 0, 90 * soft(rounded(TILE_W, TILE_H, 8, x - TILE_X - 3, y - TILE_Y - 4), 3.0))
        return c + (a,)
    return pixel


def letter_slot(x, y):
    """A slot's hit picture (shown only by the cheat keys): the tile's place
    and, fainter, the reach around it; no texel is clear."""
    d = rounded(TILE_W, TILE_H, 8, x - TILE_X, y - TILE_Y)
    if d < 0:
        return mix((60, 40, 30), (230, 200, 140), soft(abs(d + 2.0) - 1.2)) + (140,)
    return (230, 200, 140, 40)


GAP_GROUND, GAP_RIM, GAP_INK = (188, 162, 114), (120, 92, 58), (136, 108, 70)


def final_slot_places():
    """Each gap's tile corner and letter, the words centred on the parchment."""
    words = MESSAGE_TEXT.split(" ")
    width = CELL_W * len(LETTERS) + 30 * (len(words) - 1) - (CELL_W - TILE_W)
    places, x = [], (1024 - width) // 2
    for word in words:
        for c in word:
            places.append((x, 488, c))
            x += CELL_W
        x += 30
    return places


GAPS = final_slot_places()


def desk(x, y):
    """A dark oak desk with a sheet of parchment for the message: a gap for
    each of its letters, the letter worn faintly into the gap's ground."""
    grain = 0.5 + 0.5 * math.sin(y * 0.09 + 3.0 * math.sin(x * 0.004 + y * 0.01))
    c = mix((54, 34, 20), (84, 54, 30), grain * 0.7 + 0.3 * noise(x // 4, y))
    d = rounded(960, 160, 14, x - 32, y - 440)
    c = mix(c, (222, 200, 150), soft(d))
    for gx, gy, letter in GAPS:
        if gx - 2 <= x < gx + TILE_W + 2 and gy - 2 <= y < gy + TILE_H + 2:
            g = rounded(TILE_W, TILE_H, 8, x - gx, y - gy)
            c = mix(c, GAP_GROUND, soft(g))
            c = mix(c, GAP_RIM, soft(abs(g + 1.5) - 1.2))
            c = mix(c, GAP_INK, soft(strokes_distance(glyph_segments(letter, gx, gy), x, y) - 2.0) * soft(g + 3))
    return c + (255,)


def vignette(x, y):
    e = min(x, y, 1023 - x, 767 - y)
    return (0, 0, 0, 160 * max(0.0, 1.0 - e / 60.0))


def start_places():
    """The tiles' corners above the parchment, scattered."""
    return [(100 + 118 * (k % 7) + (17 * k) % 23, 90 + 150 * (k // 7) + (29 * k) % 37) for k in range(14)]


def secret_message():
    folder = MESSAGE
    # The plaque hangs in the cellar, where the way out leads back; the exit
    # picture is its hit area, the background shows it.
    sign = exit_band(EXIT_W, EXIT_H, (60, 36, 20), "To the cellar")
    write_png(folder + "/background.png", 1024, 768, with_exit_sign(desk, sign))
    write_png(folder + "/overlay.png", 1024, 768, vignette)
    write_png(folder + "/exit.png", EXIT_W, EXIT_H, sign)
    write_png(folder + "/slot.png", CELL_W, CELL_H, letter_slot)
    for c in sorted(set(LETTERS)):
        for look in ("normal", "highlighted", "dragged", "placed"):
            write_png("%s/letter_%s_%s.png" % (folder, c, look), CELL_W, CELL_H, tile_picture(c, look))
    write_text(folder + "/skip.gui", skip_gui(906, 44))

    p = "Episode01/Minigames/SecretMessage/"
    lines = ['<?xml version="1.0" ?>',
             '<!-- The secret message, read by position: background; exit (x, y); overlay (x, y, z);',
             '     fourteen letters (normal, highlighted, dragged, placed, dragged pivot, code);',
             '     fourteen start slots (picture; x, y; rotation); fourteen final slots (picture;',
             '     x, y; code; rotation).  A code is the letter\'s place in the alphabet: a letter',
             '     locks only in a gap of its own letter. -->',
             '<secret_message_puzzle>',
             '    <background path="%sbackground"/>' % p,
             '    <exit path="%sexit" x="%d" y="%d"/>' % (p, EXIT_X, EXIT_Y),
             '    <overlay path="%soverlay" x="0" y="0" z="2"/>' % p,
             '    <letters>']
    for c in LETTERS:
        lines.append('        <letter><normal path="%sletter_%s_normal"/><highlighted path="%sletter_%s_highlighted"/>'
                     '<dragged path="%sletter_%s_dragged"/><placed path="%sletter_%s_placed"/>'
                     '<pivot x="%d" y="%d"/><code value="%d"/></letter>'
                     % (p, c, p, c, p, c, p, c, CELL_W // 2, CELL_H // 2, letter_code(c)))
    lines.append('    </letters>')
    lines.append('    <start_slots>')
    for x, y in start_places():
        lines.append('        <slot><picture path="%sslot"/><position x="%d" y="%d"/><rotation x="0" y="0" z="0"/>'
                     '</slot>' % (p, x - TILE_X, y - TILE_Y))
    lines.append('    </start_slots>')
    lines.append('    <final_slots>')
    for x, y, c in GAPS:
        lines.append('        <slot><picture path="%sslot"/><position x="%d" y="%d"/><code value="%d"/>'
                     '<rotation x="0" y="0" z="0"/></slot>' % (p, x - TILE_X, y - TILE_Y, letter_code(c)))
    lines.append('    </final_slots>')
    lines.append('</secret_message_puzzle>')
    write_text(folder + "/secretmessage.xml", "\n".join(lines) + "\n")
    write_text(folder + "/gamescript.lua",
               "-- The secret message on the cellar's plaque: once read, the player knows\n"
               "-- where the candles are and copies the tomb's diagram (back in the cellar,\n"
               "-- levels.lua); the puzzle itself goes back to the cellar.\n"
               "-- Each event is logged once per visit.\n"
               "---secretMessage\n"
               "function onEnter(value)\n"
               "  messageFinished = false\n"
               "  ShowLogWarning('secret_message onEnter')\n"
               "end\n"
               "function onFinish(value)\n"
               "  if messageFinished then return end\n"
               "  messageFinished = true\n"
               "  SetParameter('secret_message_read', 'yes')\n"
               "  ShowLogWarning('secret_message onFinish')\n"
               "end\n")


# ---- Effects and the sample levels' ways in -------------------------------

def effects():
    folder = os.path.join(ROOT, "particles", "backgrounds")
    recipes = {
        # name: (area, drift, size, life, colour)
        "ep1_skeleton_hieroglyph_clouds_01": (((0, 0), (1024, 200)), ((4, -1), (12, 1)), (60, 90), 8.0, (0.5, 0.55, 0.7)),
        "ep1_skeleton_hieroglyph_flys_01": (((200, 100), (850, 550)), ((-30, -20), (30, 20)), (4, 7), 3.0, (1, 0.9, 0.4)),
        "ep1_skeleton_hieroglyph_flys_02": (((150, 300), (900, 650)), ((-25, -25), (25, 10)), (3, 6), 3.5, (0.8, 1, 0.4)),
        "ep1_skeleton_hieroglyph_fog_01": (((0, 560), (1024, 700)), ((6, -2), (14, 0)), (90, 130), 9.0, (0.4, 0.5, 0.5)),
        "ep1_skeleton_hieroglyph_fog_02": (((0, 600), (1024, 740)), ((-14, -2), (-6, 0)), (90, 130), 9.0, (0.35, 0.45, 0.45)),
        "ep1_skeleton_hieroglyph_fog_03": (((0, 640), (1024, 768)), ((3, -3), (8, 0)), (100, 140), 10.0, (0.3, 0.4, 0.4)),
        "ep1_skeleton_hieroglyph_glow_01": (((940, 440), (960, 470)), ((-2, -6), (2, -2)), (30, 40), 2.0, (1, 0.7, 0.3)),
        "ep1_skeleton_hieroglyph_spider_01": (((40, 20), (220, 110)), ((-3, 2), (3, 8)), (3, 5), 4.0, (0.8, 0.8, 0.8)),
        "ep1_secret_message_spider_01": (((10, 10), (200, 90)), ((-3, 2), (3, 8)), (3, 5), 4.0, (0.8, 0.8, 0.8)),
        "ep1_secret_message_spider_02": (((820, 10), (1010, 90)), ((-3, 2), (3, 8)), (3, 5), 4.0, (0.8, 0.8, 0.8)),
        "ep1_secret_message_glow": (((0, 0), (1024, 420)), ((-6, -8), (6, -2)), (10, 18), 4.0, (1, 0.8, 0.4)),
    }
    for name, ((x0, y0), (x1, y1)), ((vx0, vy0), (vx1, vy1)), size, life, colour in (
            (n,) + r for n, r in recipes.items()):
        layout = fading_lights(box3((x0, y0, 0), (x1, y1, 0)), box3((vx0, vy0, 0), (vx1, vy1, 0)), rand(*size),
                               life, fixed3(*colour), "particles/glow.png", every=0.2, burst=(1, 1))
        layout.write(name + ".psysl", folder)


def plaque(x, y):
    """The cellar's plaque, carved with letters: it opens the message."""
    d = rounded(120, 90, 10, x, y)
    c = mix(WOOD, WOOD_DARK, soft(abs(d + 4.0) - 2.0))
    for k, ch in enumerate("cand"):
        segs = [(14 + 26 * k + 3 * ax, 30 + 4 * ay, 14 + 26 * k + 3 * bx, 30 + 4 * by)
                for ax, ay, bx, by in GLYPHS[ch]]
        c = mix(c, VERDIGRIS, soft(strokes_distance(segs, x, y) - 1.6))
    return c + (255 * soft(d),)


PLAQUE_READ_W, PLAQUE_READ_H = 150, 110


def plaque_read(x, y):
    """The plaque once the message is read: the whole of it, a word a line."""
    d = rounded(PLAQUE_READ_W, PLAQUE_READ_H, 10, x, y)
    c = mix(WOOD, WOOD_DARK, soft(abs(d + 4.0) - 2.0))
    for row, word in enumerate(MESSAGE_TEXT.split(" ")):
        left = (PLAQUE_READ_W - 19 * len(word) + 7) / 2.0
        for k, ch in enumerate(word):
            segs = [(left + 19 * k + 3 * ax, 12 + 32 * row + 4 * ay, left + 19 * k + 3 * bx, 12 + 32 * row + 4 * by)
                    for ax, ay, bx, by in GLYPHS[ch]]
            c = mix(c, VERDIGRIS, soft(strokes_distance(segs, x, y) - 1.6))
    return c + (255 * soft(d),)


def tomb_object(x, y):
    """The grave in the restful pines: it opens the code lock."""
    d = rounded(160, 110, 14, x, y)
    c = mix(STONE, STONE_DARK, 0.3 * noise(x // 3, y // 3) + 0.3 * y / 110.0)
    return mix(c, GOLD, soft(abs(d + 5.0) - 1.5)) + (255 * soft(d),)


def levels():
    write_png("episode01/pictures/message_plaque.png", 120, 90, plaque)
    write_png("episode01/pictures/message_plaque_read.png", PLAQUE_READ_W, PLAQUE_READ_H, plaque_read)
    write_png("episode01/pictures/pines_tomb.png", 160, 110, tomb_object)
    # The pines themselves, without the puzzle's sign: they are the place it
    # leads to, and the map is their way out.
    write_png("episode01/pictures/restful_pines.png", 1024, 768, pines_background)
    write_text("episode01/scripts/message_plaque.lua",
               "-- The cellar's plaque: its carved letters open the secret message; once\n"
               "-- the message is read (levels.lua) the plaque shows the whole of it, and\n"
               "-- opens it again.\n"
               "---carved\n"
               "function onLMouseUp(object, x, y)\n"
               "  PlaySfx('sfx/sfx_button_click')\n"
               "  GoToPuzzle('pz_secret_message')\n"
               "end\n"
               "---read\n"
               "function onLMouseUp(object, x, y)\n"
               "  PlaySfx('sfx/sfx_button_click')\n"
               "  GoToPuzzle('pz_secret_message')\n"
               "end\n")
    write_text("episode01/scripts/pines_tomb.lua",
               "-- The grave among the restful pines: its lid is the skeleton code lock.\n"
               "---closed\n"
               "function onLMouseUp(object, x, y)\n"
               "  PlaySfx('sfx/sfx_button_click')\n"
               "  GoToPuzzle('pz_skeleton_hieroglyph')\n"
               "end\n")
    write_text("episode01/locations/restful_pines.xml",
               "<!-- The restful pines: the grave whose lid is the skeleton code lock. -->\n"
               "<level>\n"
               "    <background>\n"
               "        <layer texture=\"episode01/pictures/restful_pines.png\">\n"
               "            <position x=\"0\" y=\"0\" z=\"0\"/>\n"
               "        </layer>\n"
               "    </background>\n"
               "    <object name=\"pines_tomb\">\n"
               "        <states>\n"
               "            <state name=\"closed\">\n"
               "                <state_texture path=\"episode01/pictures/pines_tomb.png\"/>\n"
               "                <state_cursor name=\"Interact\"/>\n"
               "            </state>\n"
               "        </states>\n"
               "        <start state=\"closed\"/>\n"
               "        <position x=\"432\" y=\"470\" z=\"5\"/>\n"
               "        <script path=\"episode01/scripts/pines_tomb.lua\"/>\n"
               "    </object>\n"
               "</level>\n")


def main():
    skeleton()
    secret_message()
    effects()
    levels()


if __name__ == "__main__":
    main()
