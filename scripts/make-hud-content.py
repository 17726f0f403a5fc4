#!/usr/bin/env python3
"""Draws the game cursor's seventeen pictures under content/gui/cursors, the
HUD's pictures (strip, buttons, inventory panel and slots, arrows, bottle,
tooltip background, cinema bar) under content/gui/hud, the ten pictures of
the hint list's frame under content/gui/journal/hintlist, the puzzles' shared
skip bar under content/gui/skip and the pictures of the sample inventory items
under content/inventory/items (rewrites them), with the drawing helpers of
make-content.py.  The puzzles' scripts take their skip GUI from skip_gui().
"""
import math
import os
import runpy

_helpers = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-content.py"))
write_png, mix, soft, rounded, item_tile = (
    _helpers[name] for name in ("write_png", "mix", "soft", "rounded", "item_tile"))

# The pointer's colours: a bright amber body with a dark rim, a colour the
# sample scenes lack so that a screen read-back finds it.
AMBER, RIM = (255, 150, 20), (40, 20, 0)


def arrow_pointer(x, y):
    """The idle arrow: a triangle with its tip at (1, 1), 19 px tall."""
    px, py = x + 0.5, y + 0.5
    corners = ((1.0, 1.0), (1.0, 20.0), (14.0, 15.0))
    # Distance inside each edge (the corners run clockwise on screen).
    inside = min(edge_distance(corners[i], corners[(i + 1) % 3], px, py) for i in range(3))
    c = mix(RIM, AMBER, soft(1.5 - inside))
    return c + (255 * soft(-inside),)


def edge_distance(a, b, px, py):
    """Signed distance of the point from the line a -> b, positive on its right."""
    ex, ey = b[0] - a[0], b[1] - a[1]
    return ((px - a[0]) * ey - (py - a[1]) * ex) / math.hypot(ex, ey)


def glyph_cursor(glyph, fill):
    """A 32 x 32 disc with a glyph, hot spot at the centre."""
    def pixel(x, y):
        dx, dy = x - 15.5, y - 15.5
        d = math.hypot(dx, dy) - 14.0
        c = mix(RIM, fill, soft(d + 2.0))
        c = mix(c, (255, 250, 235), soft(-glyph(dx, dy)))
        return c + (255 * soft(d),)
    return pixel


def ring(dx, dy):
    return 2.0 - abs(math.hypot(dx, dy) - 6.0)


def dot(dx, dy):
    return 4.0 - math.hypot(dx, dy)


def chevron(direction):
    ux, uy = direction

    def mark(dx, dy):
        # Along the direction: a V pointing that way.
        along = dx * ux + dy * uy
        across = abs(dx * -uy + dy * ux)
        return 2.0 - abs(along + across * 0.9 - 4.0)
    return mark


def cross(dx, dy):
    return 2.0 - min(abs(dx - dy), abs(dx + dy)) if max(abs(dx), abs(dy)) < 8 else -1.0


def bar(dx, dy):
    return min(2.0 - abs(dy), 8.0 - abs(dx))


def eye(dx, dy):
    return max(2.0 - abs(math.hypot(dx / 1.6, dy) - 5.0), 3.0 - math.hypot(dx, dy))


def hourglass(dx, dy):
    return 2.0 - abs(abs(dx) - abs(dy) * 0.7) if abs(dy) < 9 else -1.0


CURSORS = [
    ("idle", None),
    ("interact", glyph_cursor(dot, (40, 150, 90))),
    ("view", glyph_cursor(eye, (60, 90, 170))),
    ("go_up", glyph_cursor(chevron((0, -1)), (150, 110, 40))),
    ("go_down", glyph_cursor(chevron((0, 1)), (150, 110, 40))),
    ("go_left", glyph_cursor(chevron((-1, 0)), (150, 110, 40))),
    ("go_right", glyph_cursor(chevron((1, 0)), (150, 110, 40))),
    ("interact_taking", glyph_cursor(ring, (40, 150, 90))),
    ("talk", glyph_cursor(bar, (170, 80, 140))),
    ("vstrike_idle", glyph_cursor(ring, (170, 40, 40))),
    ("vstrike_hit", glyph_cursor(dot, (220, 40, 40))),
    ("vstrike_miss", glyph_cursor(cross, (120, 40, 40))),
    ("vsmell_idle", glyph_cursor(ring, (90, 130, 60))),
    ("vsmell_over_spot", glyph_cursor(dot, (110, 170, 60))),
    ("blood_detect", glyph_cursor(ring, (150, 20, 50))),
    ("wait", glyph_cursor(hourglass, (90, 90, 100))),
    ("kukuruza", glyph_cursor(dot, (220, 200, 40))),
]

# The HUD: a dusky plum strip with pewter rims (no brass: the level's key is brass).
PLUM_TOP, PLUM_BOTTOM, PEWTER = (70, 40, 72), (38, 20, 42), (196, 192, 210)


def strip(width, height):
    def pixel(x, y):
        d = rounded(width, height, 16, x, y)
        c = mix(PLUM_TOP, PLUM_BOTTOM, y / float(height))
        c = mix(c, PEWTER, soft(abs(d + 3.0) - 1.5) * soft(d))
        return c + (235 * soft(d),)
    return pixel


# The hidden-object scenes' strip: only its two ends, under the buttons at
# the left (journal, map) and at the right (bottle, menu, trophies).  The
# scene writes its list of what is left to find between them, its first
# baseline just below the strip's top, on the scene's own picture: the strip
# never covers the list's words.
HOB_STRIP_LEFT, HOB_STRIP_RIGHT = 166, 812


def hob_strip(width, height):
    left, right = strip(HOB_STRIP_LEFT, height), strip(width - HOB_STRIP_RIGHT, height)

    def pixel(x, y):
        if x < HOB_STRIP_LEFT:
            return left(x, y)
        if x >= HOB_STRIP_RIGHT:
            return right(x - HOB_STRIP_RIGHT, y)
        return (0, 0, 0, 0)
    return pixel


def round_button(size, fill, glyph):
    def pixel(x, y):
        dx, dy = x - (size - 1) / 2.0, y - (size - 1) / 2.0
        d = math.hypot(dx, dy) - (size / 2.0 - 1.0)
        c = mix(PEWTER, fill, soft(d + 3.0))
        c = mix(c, (250, 240, 220), soft(-glyph(dx, dy)))
        return c + (255 * soft(d),)
    return pixel


def book_glyph(dx, dy):
    """A closed book with a dark spine."""
    cover = min(9.0 - abs(dx), 11.0 - abs(dy))
    return cover if abs(dx + 6.0) > 1.0 else -1.0


def map_glyph(dx, dy):
    """A compass ring with its needle."""
    needle = min(2.0 - abs(dx), 8.0 - abs(dy))
    return max(2.0 - abs(math.hypot(dx, dy) - 9.0), needle)


def menu_glyph(dx, dy):
    return max(min(2.0 - abs(dy - k), 10.0 - abs(dx)) for k in (-6, 0, 6))


def cup_glyph(dx, dy):
    cup = min(9.0 - abs(dx) - max(0.0, dy) * 0.4, 8.0 - abs(dy + 2.0))
    stem = min(2.0 - abs(dx), 12.0 - dy, dy - 5.0)
    return max(cup, stem)


def checked(pixel):
    """The same picture with a bright ring: the button's checked look."""
    def out(x, y):
        r, g, b, a = pixel(x, y)
        return (min(255, r + 60), min(255, g + 50), b, a)
    return out


def panel(width, height, wells=()):
    """A dark rounded board; each (x, y) of `wells` is the corner of a sunken
    64 x 64 well where a slot shows its item."""
    def pixel(x, y):
        d = rounded(width, height, 12, x, y)
        c = mix((52, 36, 30), (30, 20, 18), y / float(height))
        c = mix(c, PEWTER, soft(abs(d + 2.5) - 1.5) * soft(d))
        for wx, wy in wells:
            if wx - 2 <= x < wx + 66 and wy - 2 <= y < wy + 66:
                w = rounded(64, 64, 8, x - wx, y - wy)
                c = mix(c, (18, 12, 12), soft(w))
                c = mix(c, (120, 110, 130), soft(abs(w) - 1.0))
        return c + (240 * soft(d),)
    return pixel


# The hint list's frame: a dark sepia ground under the list's cream labels
# with a pewter border, in pieces that the HUD stretches around the list.
# BORDER is the border's thickness.  The HUD puts the list's close mark left
# of the rows and below the last one's baseline: the left and bottom pieces
# reach that far (GUTTER, FOOT), their inner part sepia ground, so that the
# mark sits inside the frame.  The right pieces are as wide as the left: the
# HUD centres the title over the rows, which then stand in the frame's middle
# however wide the list grows.
BORDER = 10
GUTTER = 72
FOOT = 40
SEPIA, INK = (58, 38, 34), (24, 16, 14)
# The sample items' parchment.
PARCHMENT = (236, 222, 186)


def frame_piece(width, height, outward):
    """A border or corner piece: sepia ground up to the last BORDER pixels on
    its outer sides, where it turns to a pewter edge with an ink line
    (`outward` is the direction (dx, dy) away from the list; a corner, with
    both set, is rounded toward it)."""
    ox, oy = outward

    def pixel(x, y):
        # How far into the outer BORDER pixels, along each outward axis.
        px = ((x + 0.5 if ox > 0 else width - x - 0.5) - (width - BORDER)) if ox else 0.0
        py = ((y + 0.5 if oy > 0 else height - y - 0.5) - (height - BORDER)) if oy else 0.0
        if px <= 0 and py <= 0:
            return SEPIA + (255,)
        t = math.hypot(max(px, 0.0), max(py, 0.0))
        c = mix(SEPIA, PEWTER, min(1.0, max(0.0, (t - 4.0) / 3.0)))
        c = mix(c, INK, soft(abs(t - (BORDER - 2.0)) - 1.0))
        return c + (255 * soft(t - BORDER + 0.5),)
    return pixel


# The sample items' icons, drawn in their own w x h box (x, y from the top
# left); each answers (r, g, b, a).
def glue_tube(x, y):
    """A squat white tube with a violet band and a blue cap."""
    body = min(14.0 - abs(x - 20.0), 26.0 - abs(y - 32.0))
    cap = min(6.0 - abs(x - 20.0), 5.0 - abs(y - 2.0))
    if cap > -1.0 and y < 8:
        return (70, 110, 210, 255 * soft(-cap))
    c = (235, 235, 240) if abs(y - 34.0) > 6.0 else (150, 90, 200)
    return c + (255 * soft(-body),)


def diagram(x, y):
    """A sheet of parchment with a stick skeleton drawn in ink."""
    sheet = min(27.0 - abs(x - 28.0), 27.0 - abs(y - 28.0))
    head = abs(math.hypot(x - 28.0, y - 12.0) - 5.0) - 1.0
    spine = max(abs(x - 28.0) - 1.0, abs(y - 28.0) - 11.0)
    ribs = max(abs(x - 28.0) - 8.0, min(abs(y - k) for k in (21.0, 26.0, 31.0)) - 0.8)
    legs = max(abs(abs(x - 28.0) - (y - 39.0) * 0.5) - 1.0, abs(y - 46.0) - 7.0)
    ink = min(head, spine, ribs, legs)
    c = mix(PARCHMENT, INK, soft(ink))
    return c + (255 * soft(-sheet),)


def bell_icon(x, y):
    """A small silver hand bell."""
    dx, dy = x - 24.0, y - 24.0
    cup = max(abs(dx) - (6.0 + max(0.0, dy + 10.0) * 0.55), abs(dy) - 14.0)
    knob = math.hypot(dx, dy + 18.0) - 4.0
    clapper = math.hypot(dx, dy - 16.0) - 3.5
    d = min(cup, knob, clapper)
    c = mix((210, 214, 226), (120, 124, 140), max(0.0, min(1.0, (dx + 12.0) / 24.0)))
    return c + (255 * soft(d),)


def seal(x, y):
    """A round red wax seal with a pressed ring."""
    d = math.hypot(x - 24.0, y - 24.0)
    c = mix((196, 40, 40), (120, 20, 24), soft(abs(d - 13.0) - 1.5))
    return c + (255 * soft(d - 22.0 + 4.0 * math.sin(math.atan2(y - 24.0, x - 24.0) * 7.0) * 0.3),)


def slot(size):
    def pixel(x, y):
        d = rounded(size, size, 8, x, y)
        c = mix((24, 18, 16), PEWTER, soft(abs(d + 2.0) - 1.0))
        return c + (220 * soft(d),)
    return pixel


def side_arrow(width, height, right):
    def pixel(x, y):
        px = (x + 0.5) if right else (width - x - 0.5)
        t = px / float(width)
        half = (1.0 - t) * height / 2.0
        d = min(half - abs(y + 0.5 - height / 2.0), px - 1.0)
        return mix(PEWTER, (250, 220, 150), 0.3) + (255 * soft(-d),)
    return pixel


def bottle(width, height, fill_level):
    def pixel(x, y):
        dx = x - (width - 1) / 2.0
        body = min(width / 2.0 - 1.0 - abs(dx), height - 2.0 - y, y - 14.0)
        neck = min(5.0 - abs(dx), y - 2.0, 16.0 - y)
        d = max(body, neck)
        liquid = (y > height - 2 - (height - 16) * fill_level)
        c = (150, 20, 40) if liquid else (70, 60, 80)
        c = mix(c, (230, 220, 240), soft(d - 1.5))
        return c + (255 * soft(-d),)
    return pixel


def tooltip(width, height):
    def pixel(x, y):
        d = rounded(width, height, 10, x, y)
        c = mix((250, 238, 206), (226, 206, 160), y / float(height))
        c = mix(c, (120, 80, 40), soft(abs(d + 2.0) - 1.0))
        return c + (255 * soft(d),)
    return pixel


# The skip bar every puzzle shares (content/gui/skip): a button that says
# "Skip", dimmed until its gauge is full, and the gauge right above it, as
# wide as the button: a dark trough in a pale frame whose right end is a
# bright mark, the "full" line, which a gold bar reaches from the left over
# the puzzle's two minutes.  The bar lies in the trough, drawn over the frame
# (a lower z), and stops at the mark, which stays in sight.
SKIP_W, SKIP_H = 100, 36
GAUGE_FRAME_H, GAUGE_GAP = 18, 6
# The bar's place in the frame and its full size: the frame's rim (3 px) on
# three sides, the mark (4 px) at the right.
GAUGE_INSET, GAUGE_MARK = 3, 4
GAUGE_W, GAUGE_H = SKIP_W - 2 * GAUGE_INSET - GAUGE_MARK, GAUGE_FRAME_H - 2 * GAUGE_INSET


def skip_face(fill):
    def pixel(x, y):
        d = rounded(SKIP_W, SKIP_H, 9, x, y)
        return mix(fill, (250, 240, 210), soft(abs(d + 2.0) - 1.2)) + (255 * soft(d),)
    return pixel


def skip_gauge(x, y):
    return mix((255, 236, 150), (214, 170, 50), y / float(GAUGE_H)) + (255,)


def skip_gauge_frame(x, y):
    d = rounded(SKIP_W, GAUGE_FRAME_H, 5, x, y)
    c = (28, 24, 30)
    # The full mark: a bright line across the trough's right end.
    mark_left = GAUGE_INSET + GAUGE_W
    if mark_left <= x < mark_left + GAUGE_MARK - 1:
        c = (250, 246, 232)
    c = mix(c, (236, 228, 206), soft(abs(d + 1.5) - 1.5))
    return c + (255 * soft(d),)


def skip_pictures():
    write_png("gui/skip/skip_button.png", SKIP_W, SKIP_H, skip_face((80, 120, 70)))
    write_png("gui/skip/skip_button_hover.png", SKIP_W, SKIP_H, skip_face((110, 160, 90)))
    write_png("gui/skip/skip_button_disabled.png", SKIP_W, SKIP_H, skip_face((70, 70, 70)))
    write_png("gui/skip/skip_gauge.png", GAUGE_W, GAUGE_H, skip_gauge)
    write_png("gui/skip/skip_gauge_frame.png", SKIP_W, GAUGE_FRAME_H, skip_gauge_frame)


def skip_gui(button_x, button_y):
    """A puzzle's skip GUI: "skip_button" at (button_x, button_y) in the shared
    look, the button's word centred on it (a label stands at its first
    baseline), and "skip_progress" in its frame right above the button."""
    frame_x, frame_y = button_x, button_y - GAUGE_GAP - GAUGE_FRAME_H
    view = "".join('            <%s src="/gui/skip/skip_button%s.png" />\n' % (state, suffix)
                   for state, suffix in (("normal", ""), ("hover", "_hover"), ("clicked", "_hover"),
                                         ("disabled", "_disabled")))
    return ('<?xml version="1.0" ?>\n'
            '<!-- The skip bar: 20 steps of 6 seconds fill the gauge up to its full\n'
            '     mark; then the button under it opens the reward.  Written by\n'
            '     scripts/make-hud-content.py\'s skip_gui. -->\n'
            '<gui>\n'
            '    <image id="skip_gauge_frame">\n'
            '        <position x="%d" y="%d" />\n'
            '        <file src="/gui/skip/skip_gauge_frame.png" />\n'
            '    </image>\n'
            '    <progress id="skip_progress">\n'
            '        <position x="%d" y="%d" z="-0.5" />\n'
            '        <size height="%d" />\n'
            '        <file src="/gui/skip/skip_gauge.png" />\n'
            '        <views default="lerp">\n'
            '            <view progress="0" width="0" />\n'
            '            <view progress="20" width="%d" />\n'
            '        </views>\n'
            '    </progress>\n'
            '    <button id="skip_button">\n'
            '        <position x="%d" y="%d" />\n'
            '        <view>\n%s        </view>\n'
            '        <label id="skip_caption">\n'
            '            <position x="0" y="24" />\n'
            '            <size width="%d" />\n'
            '            <align hor="center" vert="top" />\n'
            '            <text font="/fonts/dejavu_sans_16.font" color="FFFFF6E6">$(puzzles/skip)$</text>\n'
            '        </label>\n'
            '    </button>\n'
            '</gui>\n' % (frame_x, frame_y, frame_x + GAUGE_INSET, frame_y + GAUGE_INSET, GAUGE_H, GAUGE_W,
                           button_x, button_y, view, SKIP_W))


def main():
    for name, picture in CURSORS:
        if picture is None:
            write_png("gui/cursors/%s.png" % name, 24, 24, arrow_pointer)
        else:
            write_png("gui/cursors/%s.png" % name, 32, 32, picture)
    write_png("gui/hud/strip.png", 1024, 84, strip(1024, 84))
    write_png("gui/hud/strip_hob.png", 1024, 84, hob_strip(1024, 84))
    buttons = {
        "journal": round_button(60, (120, 60, 40), book_glyph),
        "map": round_button(60, (40, 90, 110), map_glyph),
        "menu": round_button(60, (90, 70, 110), menu_glyph),
        "trophies": round_button(60, (130, 110, 30), cup_glyph),
    }
    for name, picture in buttons.items():
        write_png("gui/hud/%s.png" % name, 60, 60, picture)
        if name in ("journal", "map"):
            write_png("gui/hud/%s_checked.png" % name, 60, 60, checked(picture))
    # The wells under the seven slots of hud.gui (44 + 69 i, 16).
    write_png("gui/hud/panel.png", 620, 96, panel(620, 96, [(44 + 69 * i, 16) for i in range(7)]))
    write_png("gui/hud/slot.png", 64, 64, slot(64))
    write_png("gui/hud/arrow_left.png", 28, 48, side_arrow(28, 48, False))
    write_png("gui/hud/arrow_right.png", 28, 48, side_arrow(28, 48, True))
    write_png("gui/hud/handle.png", 120, 14, panel(120, 14))
    write_png("gui/hud/bottle.png", 44, 72, bottle(44, 72, 0.0))
    write_png("gui/hud/bottle_full.png", 44, 72, bottle(44, 72, 1.0))
    write_png("gui/hud/hint_button.png", 240, 24, lambda x, y: (0, 0, 0, 0))
    # The hint buttons show only their labels: an opaque click mask, which the HUD
    # sizes to each label, gives them their place under the pointer.
    write_png("gui/hud/hint_mask.png", 8, 8, lambda x, y: (255, 255, 255, 255))
    write_png("gui/hud/close_hint_list.png", 24, 24, round_button(24, (140, 60, 70), cross))
    write_png("gui/hud/tooltip_background.png", 270, 80, tooltip(270, 80))
    write_png("gui/hud/black_cinema_line.png", 1024, 96, lambda x, y: (0, 0, 0, 255))
    skip_pictures()
    hints = "gui/journal/hintlist/"
    write_png(hints + "ttips_texture.png", 16, 16, lambda x, y: SEPIA + (255,))
    write_png(hints + "ttips_t.png", 16, BORDER, frame_piece(16, BORDER, (0, -1)))
    write_png(hints + "ttips_b.png", 16, FOOT, frame_piece(16, FOOT, (0, 1)))
    write_png(hints + "ttips_l.png", GUTTER, 16, frame_piece(GUTTER, 16, (-1, 0)))
    write_png(hints + "ttips_r.png", GUTTER, 16, frame_piece(GUTTER, 16, (1, 0)))
    write_png(hints + "ttips_t_l.png", GUTTER, BORDER, frame_piece(GUTTER, BORDER, (-1, -1)))
    write_png(hints + "ttips_t_r.png", GUTTER, BORDER, frame_piece(GUTTER, BORDER, (1, -1)))
    write_png(hints + "ttips_b_l.png", GUTTER, FOOT, frame_piece(GUTTER, FOOT, (-1, 1)))
    write_png(hints + "ttips_b_r.png", GUTTER, FOOT, frame_piece(GUTTER, FOOT, (1, 1)))
    # The list is its own box beside the bottle: no knot or ring is drawn
    # on its border, which would read as a mark of the list.
    write_png(hints + "connection.png", 30, 30, lambda x, y: (0, 0, 0, 0))
    # The sample items of "inventory/_items.xml" beside the level's own.
    write_png("inventory/items/invisi_glue.png", 64, 64, item_tile(glue_tube, 40, 60))
    write_png("inventory/items/skeleton_diagram.png", 64, 64, item_tile(diagram, 56, 56))
    write_png("inventory/items/silver_bell.png", 64, 64, item_tile(bell_icon, 48, 48))
    write_png("inventory/items/wax_seal.png", 64, 64, item_tile(seal, 48, 48))


if __name__ == "__main__":
    main()
