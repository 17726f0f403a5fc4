#!/usr/bin/env python3
"""Draws the pictures of the options panel under content/gui/options
(rewrites them), with the drawing helpers of make-content.py.
"""
import math
import os
import runpy

_helpers = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-content.py"))
write_png, mix, soft, rounded = (_helpers[name] for name in ("write_png", "mix", "soft", "rounded"))

# The panel: a flat cobalt card with a silver rim (a colour no other screen
# uses, so a read-back finds it), dark slide tracks, silver knobs, check
# boxes with a gold tick, and a crimson plate behind the exit button.
COBALT, SILVER, TRACK = (28, 40, 120), (208, 212, 226), (10, 14, 48)
GOLD, CRIMSON = (236, 196, 80), (150, 30, 40)
PANEL_W, PANEL_H = 440, 420


def card(width, height, radius, fill, rim):
    def pixel(x, y):
        d = rounded(width, height, radius, x, y)
        c = mix(fill, rim, soft(abs(d + 3.0) - 1.5))
        return c + (255 * soft(d),)
    return pixel


def knob(x, y):
    d = math.hypot(x - 11.5, y - 11.5) - 11.0
    c = mix(SILVER, (120, 124, 140), soft(-d - 3.0))
    return c + (255 * soft(d),)


def check_box(checked, dim=False):
    def pixel(x, y):
        d = rounded(28, 28, 5, x, y)
        c = mix(TRACK, SILVER, soft(abs(d + 2.0) - 1.0))
        if checked:
            # A gold square inside the rim.
            c = mix(c, GOLD, soft(rounded(14, 14, 3, x - 7, y - 7)))
        if dim:
            c = mix(c, COBALT, 0.6)
        return c + (255 * soft(d),)
    return pixel


def button(fill, rim):
    def pixel(x, y):
        d = rounded(120, 36, 9, x, y)
        return mix(fill, rim, soft(-d - 2.0)) + (255 * soft(d),)
    return pixel


def main():
    write_png("gui/options/panel.png", PANEL_W, PANEL_H, card(PANEL_W, PANEL_H, 20, COBALT, SILVER))
    write_png("gui/options/track.png", 224, 8, card(224, 8, 4, TRACK, TRACK))
    write_png("gui/options/knob.png", 24, 24, knob)
    write_png("gui/options/check_off.png", 28, 28, check_box(False))
    write_png("gui/options/check_on.png", 28, 28, check_box(True))
    write_png("gui/options/check_off_disabled.png", 28, 28, check_box(False, True))
    write_png("gui/options/check_on_disabled.png", 28, 28, check_box(True, True))
    write_png("gui/options/exit_back.png", 136, 48, card(136, 48, 12, CRIMSON, CRIMSON))
    for name, fill, rim in (("close", (60, 130, 90), (200, 240, 210)),
                            ("exit", (200, 140, 40), (255, 230, 170))):
        write_png("gui/options/button_%s.png" % name, 120, 36, button(fill, rim))
        write_png("gui/options/button_%s_hover.png" % name, 120, 36,
                  button(mix(fill, (255, 255, 255), 0.25), rim))
        write_png("gui/options/button_%s_disabled.png" % name, 120, 36,
                  button(mix(fill, (90, 90, 90), 0.6), rim))


if __name__ == "__main__":
    main()
