#!/usr/bin/env python3
"""Draws the pictures of the message boxes and the reactive texts under
content/gui/messagebox and content/gui/reactivetext (rewrites them), with the
drawing helpers of make-content.py.
"""
import math
import os
import runpy

_helpers = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-content.py"))
write_png, mix, soft, rounded = (_helpers[name] for name in ("write_png", "mix", "soft", "rounded"))


def card(width, height, radius, top, bottom, rim, alpha=240):
    """A rounded card shading from `top` to `bottom` with a rim."""
    def pixel(x, y):
        d = rounded(width, height, radius, x, y)
        c = mix(top, bottom, y / float(height))
        c = mix(c, rim, soft(abs(d + 2.5) - 1.5) * soft(d))
        return c + (alpha * soft(d),)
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


if __name__ == "__main__":
    main()
