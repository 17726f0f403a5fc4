#!/usr/bin/env python3
"""Draws the pictures of the cut-scene skip button and of the cut-scene viewer
under content/gui/cutscenegui and content/gui/trophycutsceneviewer (rewrites
them), with the drawing helpers of make-content.py.  The videos and their
sounds come from scripts/make-sample-videos and scripts/make-sample-sounds.
"""
import os
import runpy

_helpers = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-content.py"))
write_png, mix, soft, rounded = (_helpers[name] for name in ("write_png", "mix", "soft", "rounded"))


def plate(width, height, fill, rim):
    """A rounded plate with a rim, opaque inside."""
    def pixel(x, y):
        d = rounded(width, height, 10, x, y)
        c = mix(fill, rim, soft(-d - 3.0))
        return c + (255 * soft(d),)
    return pixel


def viewer_background(x, y):
    # A dim stage curtain: dark wine red with soft vertical folds.
    import math
    fold = 0.5 + 0.5 * math.sin(x / 23.0)
    c = mix((52, 14, 22), (84, 24, 34), fold * 0.6 + 0.4 * (y / 767.0))
    return c + (255,)


def main():
    # The skip button: a charcoal plate with an ivory rim; ivory when hovered.
    write_png("gui/cutscenegui/skip.png", 140, 44, plate(140, 44, (34, 34, 38), (236, 228, 206)))
    write_png("gui/cutscenegui/skip_hover.png", 140, 44, plate(140, 44, (70, 66, 60), (250, 244, 226)))
    # The viewer: its curtain, the scene buttons (slate, locked ones grey)
    # and the close button.
    write_png("gui/trophycutsceneviewer/background.png", 1024, 768, viewer_background)
    write_png("gui/trophycutsceneviewer/scene.png", 200, 56, plate(200, 56, (40, 70, 110), (210, 190, 120)))
    write_png("gui/trophycutsceneviewer/scene_hover.png", 200, 56, plate(200, 56, (60, 100, 150), (240, 220, 150)))
    write_png("gui/trophycutsceneviewer/scene_locked.png", 200, 56, plate(200, 56, (70, 70, 74), (110, 110, 114)))
    write_png("gui/trophycutsceneviewer/close.png", 140, 44, plate(140, 44, (34, 34, 38), (236, 228, 206)))
    write_png("gui/trophycutsceneviewer/close_hover.png", 140, 44, plate(140, 44, (70, 66, 60), (250, 244, 226)))


if __name__ == "__main__":
    main()
