#!/usr/bin/env python3
"""Draws the splash screens' studio picture under content/splashscreens and
the credits' background and overlay under content/gui/credits (rewrites
them), with the drawing helpers of make-content.py.  The splash reel video
comes from scripts/make-sample-videos, its sounds from scripts/make-sample-sounds.
"""
import math
import os
import runpy

_helpers = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-content.py"))
write_png, mix, soft = (_helpers[name] for name in ("write_png", "mix", "soft"))

NIGHT_TOP, NIGHT_LOW = (10, 12, 40), (36, 22, 70)
GOLD, GOLD_DARK = (250, 200, 70), (150, 100, 30)
HILL_NEAR, HILL_FAR = (14, 10, 24), (30, 24, 52)


def studio(x, y):
    """The studio picture, 512 x 384 (drawn full screen): a night sky, a gold
    ring around a crescent moon, and two dark hills."""
    t = y / 383.0
    c = mix(NIGHT_TOP, NIGHT_LOW, t)
    # The ring: a band 10 px wide around the centre of the upper half.
    dx, dy = x - 256.0, y - 168.0
    r = math.hypot(dx, dy)
    ring = soft(abs(r - 92.0) - 5.0)
    c = mix(c, mix(GOLD, GOLD_DARK, soft(92.0 - r, 6.0)), ring)
    # The crescent: a disc with a darker disc bitten out of it.
    moon = soft(r - 60.0) * soft(52.0 - math.hypot(dx - 26.0, dy + 14.0))
    c = mix(c, GOLD, moon)
    # Hills in front of everything.
    far = 300.0 - 40.0 * math.sin(x / 90.0 + 0.6)
    near = 330.0 - 26.0 * math.sin(x / 60.0 + 2.0)
    c = mix(c, HILL_FAR, soft(far - y))
    c = mix(c, HILL_NEAR, soft(near - y))
    return c + (255,)


def credits_background(x, y):
    """Deep plum at the edges, a little lighter behind the text column."""
    centre = 1.0 - min(1.0, abs(x - 511.5) / 512.0)
    c = mix((16, 8, 20), (44, 26, 46), centre * centre)
    return c + (255,)


def credits_fade(top):
    """The overlay's band, 1024 x 120: opaque at the screen's edge, clear
    towards the middle, so the text comes out of and goes into the dark."""
    def pixel(x, y):
        t = y / 119.0 if top else 1.0 - y / 119.0
        return (16, 8, 20, 255 * (1.0 - t) ** 1.5)
    return pixel


def main():
    write_png("splashscreens/studio_logo.png", 512, 384, studio)
    write_png("gui/credits/background.png", 1024, 768, credits_background)
    write_png("gui/credits/fade_top.png", 1024, 120, credits_fade(True))
    write_png("gui/credits/fade_bottom.png", 1024, 120, credits_fade(False))


if __name__ == "__main__":
    main()
