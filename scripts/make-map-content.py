#!/usr/bin/env python3
"""Draws the map overlay's pictures under content/gui/mini-map (rewrites them):
the ochre chart of the main page, the region headers, the moss and slate
region panels, the location check boxes (a pin at the left, the layouts write
the names beside it), the region switch buttons and the
close button, with the drawing helpers of make-content.py.
"""
import math
import os
import runpy

_helpers = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-content.py"))
write_png, mix, soft, rounded = (_helpers[name] for name in ("write_png", "mix", "soft", "rounded"))

# Colours the sample levels lack, so that a screen read-back tells the pages
# apart: an ochre chart, a moss region, a slate region.
OCHRE, SEPIA = (200, 160, 90), (90, 60, 30)
MOSS, SLATE, SEA = (70, 120, 60), (70, 90, 150), (40, 130, 140)
IVORY = (250, 240, 220)


def chart(width, height):
    """The main page: ochre paper with a sepia rim and faint coast lines."""
    def pixel(x, y):
        d = rounded(width, height, 18, x, y)
        wave = math.sin(x * 0.045 + math.sin(y * 0.03) * 2.0) * math.sin(y * 0.05)
        c = mix(OCHRE, SEPIA, 0.12 * soft(abs(wave) * 40.0 - 36.0))
        c = mix(c, SEPIA, soft(abs(d + 5.0) - 3.0) * soft(d))
        return c + (255 * soft(d),)
    return pixel


def plate(width, height, fill, lit, glyph=None, glyph_x=None):
    """A rounded plate with an ivory rim; lit brightens it (the checked look).
    The glyph stands at glyph_x (the middle when None), leaving the rest of
    the plate to the name the layout writes on it."""
    gx = (width - 1) / 2.0 if glyph_x is None else glyph_x

    def pixel(x, y):
        d = rounded(width, height, 10, x, y)
        c = tuple(min(255, v + 70) for v in fill) if lit else fill
        c = mix(c, IVORY, soft(abs(d + 3.0) - 1.5) * soft(d))
        if glyph is not None:
            c = mix(c, IVORY, soft(-glyph(x - gx, y - (height - 1) / 2.0)))
        return c + (255 * soft(d),)
    return pixel


def panel(width, height, fill):
    """A region's page: its colour, darker to the bottom, with a sepia rim."""
    def pixel(x, y):
        d = rounded(width, height, 14, x, y)
        c = mix(fill, tuple(v * 0.8 for v in fill), y / float(height))
        c = mix(c, SEPIA, soft(abs(d + 4.0) - 2.5) * soft(d))
        return c + (255 * soft(d),)
    return pixel


def pin(dx, dy):
    """A map pin: a ring over a short stem."""
    return max(2.0 - abs(math.hypot(dx, dy + 3.0) - 7.0), min(1.5 - abs(dx), 14.0 - dy, dy - 3.0))


def cross(dx, dy):
    return 3.0 - min(abs(dx - dy), abs(dx + dy)) if max(abs(dx), abs(dy)) < 12 else -1.0


def arrow(dx, dy):
    return 2.5 - abs(abs(dy) * 1.2 + dx - 6.0) if abs(dy) < 10 else -1.0


def close_button(size):
    def pixel(x, y):
        dx, dy = x - (size - 1) / 2.0, y - (size - 1) / 2.0
        d = math.hypot(dx, dy) - (size / 2.0 - 1.0)
        c = mix(IVORY, (150, 40, 40), soft(d + 3.0))
        c = mix(c, IVORY, soft(-cross(dx, dy)))
        return c + (255 * soft(d),)
    return pixel


def main():
    write_png("gui/mini-map/chart.png", 800, 560, chart(800, 560))
    for name, fill in (("old_marrow", MOSS), ("brindle", SLATE)):
        write_png("gui/mini-map/header_%s.png" % name, 200, 56, plate(200, 56, fill, False, pin, 24))
        write_png("gui/mini-map/header_%s_checked.png" % name, 200, 56, plate(200, 56, fill, True, pin, 24))
        write_png("gui/mini-map/flag_%s.png" % name, 24, 24, plate(24, 24, fill, True))
        write_png("gui/mini-map/region_%s.png" % name, 490, 470, panel(490, 470, fill))
    write_png("gui/mini-map/location.png", 180, 50, plate(180, 50, SEPIA, False, pin, 22))
    write_png("gui/mini-map/location_checked.png", 180, 50, plate(180, 50, (150, 110, 30), True, pin, 22))
    for name, fill in (("to_old_marrow", MOSS), ("to_brindle", SLATE), ("to_saltmarshe", SEA)):
        write_png("gui/mini-map/%s.png" % name, 150, 40, plate(150, 40, tuple(v * 0.7 for v in fill), False, arrow, 134))
    write_png("gui/mini-map/close.png", 48, 48, close_button(48))


if __name__ == "__main__":
    main()
