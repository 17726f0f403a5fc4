#!/usr/bin/env python3
"""Draws the pictures of the message boxes, the reactive texts and the journal
under content/gui/messagebox, content/gui/reactivetext and content/gui/journal
(rewrites them), with the drawing helpers of make-content.py.
"""
import math
import os
import runpy

_helpers = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-content.py"))
write_png, mix, soft, rounded = (_helpers[name] for name in ("write_png", "mix", "soft", "rounded"))


def card(width, height, radius, top, bottom, rim):
    """A rounded card shading from `top` to `bottom` with a rim, opaque inside
    its rounded edge: what lies behind a box never shows through its words."""
    def pixel(x, y):
        d = rounded(width, height, radius, x, y)
        c = mix(top, bottom, y / float(height))
        c = mix(c, rim, soft(abs(d + 2.5) - 1.5) * soft(d))
        return c + (255 * soft(d),)
    return pixel


# The test box: a wine-red card with a gold rim (a colour the dusk scene
# lacks), a seal on it, and the buttons it offers.
WINE_TOP, WINE_BOTTOM, GOLD = (128, 28, 52), (86, 18, 36), (232, 190, 96)


def seal(x, y):
    d = math.hypot(x - 19.5, y - 19.5) - 18.0
    inner = math.hypot(x - 19.5, y - 19.5) - 11.0
    c = mix((220, 170, 60), (150, 100, 30), soft(-inner))
    return c + (255 * soft(d),)


def round_button(width, height, fill, rim):
    def pixel(x, y):
        d = rounded(width, height, 8, x, y)
        return mix(fill, rim, soft(-d - 2.0)) + (255 * soft(d),)
    return pixel


# The reactive texts: a deep teal frame with a pale rim, a small one, and a
# portrait: a rose disc with a face.
TEAL_TOP, TEAL_BOTTOM, PALE = (18, 100, 110), (10, 64, 74), (200, 240, 236)
ROSE = (232, 92, 140)


def portrait(x, y):
    d = math.hypot(x - 39.5, y - 39.5) - 38.0
    c = ROSE
    face = math.hypot((x - 39.5) / 20.0, (y - 44.0) / 24.0) - 1.0
    c = mix(c, (246, 214, 176), soft(face * 20.0))
    for ex in (31.5, 47.5):
        c = mix(c, (40, 30, 40), soft(math.hypot(x - ex, y - 40.0) - 3.0))
    c = mix(c, (120, 40, 60), soft(abs(math.hypot(x - 39.5, y - 46.0) - 9.0) - 1.0) * (1.0 if y > 50 else 0.0))
    c = mix(c, PALE, soft(abs(d + 2.0) - 1.5))
    return c + (255 * soft(d),)


# The journal: a leather-bound book open on two parchment pages, its page
# and exit buttons, the ribbon tab of the tutorial pages, and the picture of
# the glue's record: the glue pot in a sepia frame.
LEATHER, PARCHMENT, PARCHMENT_EDGE = (78, 40, 22), (236, 220, 178), (206, 182, 130)
BOOK_W, BOOK_H = 900, 620


def book(x, y):
    d = rounded(BOOK_W, BOOK_H, 24, x, y)
    c = LEATHER
    # Each page a parchment card inside the cover, darker towards the spine.
    for left in (26, BOOK_W // 2 + 6):
        page = rounded(BOOK_W // 2 - 32, BOOK_H - 44, 10, x - left, y - 22)
        spine = abs(x - BOOK_W / 2.0) / (BOOK_W / 2.0)
        paper = mix(PARCHMENT_EDGE, PARCHMENT, min(1.0, spine * 6.0))
        c = mix(c, paper, soft(page))
    return c + (255 * soft(d),)


def arrow(width, height, pointing_right):
    def pixel(x, y):
        u = x if pointing_right else width - 1 - x
        body = max(abs(y - height / 2.0) - (height / 2.0 - 4) * (1 - u / float(width)), u - width + 4, 4 - u)
        return mix((120, 70, 30), (250, 220, 150), soft(-body - 2)) + (255 * soft(body),)
    return pixel


def exit_button(x, y):
    d = math.hypot(x - 19.5, y - 19.5) - 18.0
    cross = min(abs((x - 19.5) - (y - 19.5)), abs((x - 19.5) + (y - 19.5))) / 1.414 - 2.0
    c = mix((150, 40, 30), (250, 230, 200), soft(cross) * (1.0 if d < -5 else 0.0))
    return c + (255 * soft(d),)


def ribbon(width, height, fill):
    def pixel(x, y):
        notch = (height / 2.0 - abs(y - height / 2.0)) - (width - 1 - x)
        d = max(rounded(width, height, 4, x, y), notch)
        return mix(fill, (250, 230, 180), soft(abs(d + 2.0) - 1.0)) + (255 * soft(d),)
    return pixel


def glue_record(width, height):
    """The glue pot of the cellar on parchment: a squat jar with a violet
    label and a brush standing in it, framed in sepia."""
    cx = (width - 1) / 2.0
    sepia = (110, 70, 36)

    def pixel(x, y):
        frame = rounded(width, height, 12, x, y)
        c = mix(PARCHMENT, PARCHMENT_EDGE, y / float(height) * 0.6)
        brush = max(abs(x - cx - 16 + (y - 30) * 0.25) - 3.0, abs(y - 52) - 24)
        c = mix(c, (120, 80, 40), soft(brush))
        jar = max(abs(x - cx) - 44, abs(y - 110) - 38)
        jar = min(jar, max(abs(x - cx) - 50, abs(y - 72) - 6))
        c = mix(c, (236, 236, 244), soft(jar))
        band = max(abs(x - cx) - 44, abs(y - 114) - 12)
        c = mix(c, (150, 90, 200), soft(band))
        c = mix(c, sepia, soft(abs(jar + 1.5) - 1.5))
        c = mix(c, sepia, soft(abs(frame + 4.0) - 2.0) * soft(frame))
        return c + (255 * soft(frame),)
    return pixel


def main():
    write_png("gui/messagebox/test_bg.png", 300, 150, card(300, 150, 14, WINE_TOP, WINE_BOTTOM, GOLD))
    write_png("gui/messagebox/reward_bg.png", 360, 220, card(360, 220, 18, (40, 70, 40), (20, 40, 24), GOLD))
    write_png("gui/messagebox/round_bg.png", 320, 160, card(320, 160, 18, (50, 50, 90), (28, 28, 56), GOLD))
    write_png("gui/messagebox/seal.png", 40, 40, seal)
    for name, fill, rim in (("apply", (60, 150, 90), (200, 240, 200)),
                            ("close", (196, 72, 56), (250, 200, 180)),
                            ("skip", (110, 110, 150), (210, 210, 240)),
                            ("publish", (200, 160, 50), (255, 236, 180))):
        write_png("gui/messagebox/button_%s.png" % name, 110, 32, round_button(110, 32, fill, rim))
        write_png("gui/messagebox/button_%s_hover.png" % name, 110, 32,
                  round_button(110, 32, mix(fill, (255, 255, 255), 0.25), rim))
    write_png("gui/reactivetext/frame.png", 300, 96, card(300, 96, 12, TEAL_TOP, TEAL_BOTTOM, PALE))
    write_png("gui/reactivetext/frame_small.png", 220, 64, card(220, 64, 10, TEAL_TOP, TEAL_BOTTOM, PALE))
    write_png("gui/reactivetext/avatars/corvel.png", 80, 80, portrait)
    write_png("gui/reactivetext/dialog_next.png", 80, 26, round_button(80, 26, (40, 130, 140), PALE))
    write_png("gui/reactivetext/dialog_close.png", 80, 26, round_button(80, 26, (140, 60, 70), PALE))
    write_png("gui/journal/book.png", BOOK_W, BOOK_H, book)
    write_png("gui/journal/prev_page.png", 48, 36, arrow(48, 36, False))
    write_png("gui/journal/next_page.png", 48, 36, arrow(48, 36, True))
    write_png("gui/journal/exit.png", 40, 40, exit_button)
    write_png("gui/journal/tab_off.png", 110, 32, ribbon(110, 32, (110, 60, 40)))
    write_png("gui/journal/tab_on.png", 110, 32, ribbon(110, 32, (170, 40, 50)))
    write_png("gui/journal/records/glue.png", 160, 160, glue_record(160, 160))


if __name__ == "__main__":
    main()
