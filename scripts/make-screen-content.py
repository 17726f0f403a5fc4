#!/usr/bin/env python3
"""Draws the pictures of the tutorial popups under content/gui/tutorial and
the save-and-exit picture content/gui/mainmenu/loading_background.png
(rewrites them), with the drawing helpers of make-content.py.
"""
import math
import os
import runpy

_helpers = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-content.py"))
write_png, mix, soft, rounded = (_helpers[name] for name in ("write_png", "mix", "soft", "rounded"))

# The loading picture: a night-blue field brightening towards a moss-green
# band in the middle, with an amber hourglass (colours the other screens lack,
# so a read-back tells it apart).
NIGHT, MOSS, AMBER = (14, 20, 52), (36, 92, 60), (236, 150, 34)


def loading_background(x, y):
    band = math.exp(-((y - 384.0) / 150.0) ** 2)
    c = mix(NIGHT, MOSS, band)
    # The hourglass: two triangles meeting at (512, 384), 80 high each.
    dy = abs(y - 383.5)
    if 4.0 <= dy <= 80.0:
        half = dy * 0.6
        c = mix(c, AMBER, soft(abs(x - 511.5) - half))
    return c + (255,)


# The tutorial popup: a dim layer over the screen, a parchment card with a
# dark rim and a red arrow pointing up.
PARCHMENT_TOP, PARCHMENT_BOTTOM, INK = (244, 228, 188), (226, 204, 150), (70, 44, 24)
ARROW = (200, 30, 40)


def gray_layer(x, y):
    return (30, 30, 36, 150)


def card(width, height, radius):
    def pixel(x, y):
        d = rounded(width, height, radius, x, y)
        c = mix(PARCHMENT_TOP, PARCHMENT_BOTTOM, y / float(height))
        c = mix(c, INK, soft(abs(d + 3.0) - 2.0) * soft(d))
        return c + (255 * soft(d),)
    return pixel


def arrow(x, y):
    # A head (triangle, tip at the top) on a shaft, 64 x 64.
    cx = 31.5
    head = y <= 30 and abs(x - cx) <= (y - 2.0) * 0.9
    shaft = 28 <= y <= 61 and abs(x - cx) <= 7.0
    return ARROW + (255 if head or shaft else 0,)


def main():
    write_png("gui/mainmenu/loading_background.png", 1024, 768, loading_background)
    write_png("gui/tutorial/gray_background.png", 1024, 768, gray_layer)
    write_png("gui/tutorial/frame.png", 380, 150, card(380, 150, 16))
    write_png("gui/tutorial/arrow.png", 64, 64, arrow)


if __name__ == "__main__":
    main()
