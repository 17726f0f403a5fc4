#!/usr/bin/env python3
"""Draws the main menu's and the profiles screen's pictures under
content/gui/mainmenu and content/gui/profiles, and writes the main menu's
four episode layouts (rewrites them), with the drawing helpers of
make-content.py.

The menu is a marsh at night in layers, back to front: the sky with its
moon, the third layer (far hills, tinted per episode), the second layer (a
crooked house), the front layer (reeds and a dead tree; a second cut of it
for a menu without the episodes button), then the buttons on the right and
the profile's name on a plate at the top left.
"""
import math
import os
import runpy

_helpers = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-content.py"))
write_png, mix, soft, rounded, ROOT = (_helpers[n] for n in ("write_png", "mix", "soft", "rounded", "ROOT"))

# Where the layers stand; the background effects are placed in their space
# (make-particles.py).
THIRD_Y, SECOND_Y, FRONT_Y = 330, 470, 600
# A plum sky no other screen uses, so a read-back finds the menu.
SKY_TOP, SKY_BOTTOM = (54, 18, 78), (118, 52, 110)
THIRD_TINTS = {1: (46, 84, 72), 2: (84, 70, 46), 3: (52, 62, 96), 4: (90, 50, 60)}
SECOND = (26, 34, 30)
FRONT = (10, 12, 10)
PARCHMENT, INK = (222, 204, 160), (70, 50, 30)
BUTTONS = ["main_menu_play", "main_menu_options", "main_menu_continue", "main_menu_credits",
           "main_menu_episodes", "main_menu_exit"]
CAPTIONS = {"main_menu_play": "play", "main_menu_options": "options", "main_menu_continue": "profiles",
            "main_menu_credits": "credits", "main_menu_episodes": "episodes", "main_menu_exit": "exit"}
BUTTON_X, BUTTON_Y, BUTTON_STEP, BUTTON_W, BUTTON_H = 740, 190, 64, 240, 48


def sky(x, y):
    c = mix(SKY_TOP, SKY_BOTTOM, (y / 767.0) ** 1.3)
    d = math.hypot(x - 250, y - 150) - 52
    c = mix(c, (240, 232, 210), soft(d, 2.0))
    return c + (255,)


def hills(tint, height, seed):
    def pixel(x, y):
        top = 70 + 30 * math.sin(x / 120.0 + seed) + 14 * math.sin(x / 41.0 + 2 * seed)
        return tint + (255 * soft(top - y, 2.0),)
    return pixel


def house(x, y):
    ground = 110 + 16 * math.sin(x / 170.0 + 1.0)
    a = soft(ground - y, 2.0)
    # a crooked house with a lit window on the hill
    body = max(abs(x - 300) - 60, abs(y - 70) - 45)
    roof = (y - 25) + abs(x - 300 + 0.2 * (y - 25)) * 0.8
    shape = min(body, roof if y < 30 else 99)
    a = max(a, soft(shape))
    c = SECOND
    window = max(abs(x - 285) - 9, abs(y - 75) - 11)
    if window < 1:
        c = mix(c, (240, 190, 90), soft(window))
    return c + (255 * a,)


def reeds(with_tree):
    def pixel(x, y):
        ground = 100 + 10 * math.sin(x / 60.0)
        a = soft(ground - y, 2.0)
        blade = abs(((x * 7) % 23) - 11) - 1.5 + 0.02 * (y - 168) ** 2 / 10.0
        if y > 40 + 30 * math.sin(x * 1.7):
            a = max(a, soft(blade) * (y > 50))
        if with_tree:
            trunk = abs(x - 90 - 0.25 * (168 - y)) - 9 + 0.03 * (168 - y)
            branch = abs(y - 20 - 0.5 * (x - 90)) - 4 if 90 < x < 170 else 99
            a = max(a, soft(min(trunk, branch)))
        return FRONT + (255 * a,)
    return pixel


def plate(width, height, fill, rim):
    def pixel(x, y):
        d = rounded(width, height, 10, x, y)
        return mix(fill, rim, soft(-d - 2.0)) + (255 * soft(d),)
    return pixel


def menu_pictures():
    write_png("gui/mainmenu/sky.png", 1024, 768, sky)
    for episode, tint in THIRD_TINTS.items():
        write_png("gui/mainmenu/third_plan_ep%d.png" % episode, 1024, 200, hills(tint, 200, episode))
    write_png("gui/mainmenu/second_plan.png", 1024, 170, house)
    write_png("gui/mainmenu/first_plan.png", 1024, 168, reeds(True))
    write_png("gui/mainmenu/first_plan_no_episodes.png", 1024, 168, reeds(False))
    write_png("gui/mainmenu/button.png", BUTTON_W, BUTTON_H, plate(BUTTON_W, BUTTON_H, PARCHMENT, INK))
    write_png("gui/mainmenu/button_hover.png", BUTTON_W, BUTTON_H,
              plate(BUTTON_W, BUTTON_H, mix(PARCHMENT, (255, 255, 255), 0.3), INK))
    write_png("gui/mainmenu/button_disabled.png", BUTTON_W, BUTTON_H,
              plate(BUTTON_W, BUTTON_H, mix(PARCHMENT, (90, 90, 90), 0.6), INK))
    write_png("gui/mainmenu/name_plate.png", 300, 50, plate(300, 50, PARCHMENT, INK))


def profile_pictures():
    # A dark oak panel with a parchment rim; parchment slots and buttons.
    oak, rim = (60, 38, 24), PARCHMENT
    write_png("gui/profiles/panel.png", 520, 470, plate(520, 470, oak, rim))
    write_png("gui/profiles/dialog.png", 460, 260, plate(460, 260, oak, rim))
    write_png("gui/profiles/slot.png", 300, 50, plate(300, 50, PARCHMENT, INK))
    write_png("gui/profiles/slot_hover.png", 300, 50, plate(300, 50, mix(PARCHMENT, (255, 255, 255), 0.3), INK))
    write_png("gui/profiles/field.png", 320, 44, plate(320, 44, (248, 240, 220), INK))
    for name, fill in (("button", (150, 110, 60)), ("small", (110, 130, 80))):
        w = 160 if name == "button" else 70
        write_png("gui/profiles/%s.png" % name, w, 40, plate(w, 40, fill, PARCHMENT))
        write_png("gui/profiles/%s_hover.png" % name, w, 40, plate(w, 40, mix(fill, (255, 255, 255), 0.25), PARCHMENT))
        write_png("gui/profiles/%s_disabled.png" % name, w, 40, plate(w, 40, mix(fill, (60, 60, 60), 0.7), PARCHMENT))


def image(id_, x, y, src):
    return ('        <image id="%s">\n            <position x="%d" y="%d" />\n'
            '            <file src="%s" />\n        </image>\n' % (id_, x, y, src))


def menu_layout(episode):
    third = "third_plan" if episode == 1 else "third_plan_ep%d" % episode
    out = ['<?xml version="1.0" ?>',
           "<!-- The main menu of episode %d, back to front: the sky, the third, second" % episode,
           '     and front layers (the front twice: with and without the episodes',
           '     button), the buttons and the profile\'s name.  Written by',
           '     scripts/make-menu-content.py. -->',
           "<gui>", '    <group id="main_menu">']
    out.append(image("sky", 0, 0, "sky.png").rstrip("\n"))
    out.append(image(third, 0, THIRD_Y, "third_plan_ep%d.png" % episode).rstrip("\n"))
    out.append(image("second_plan", 0, SECOND_Y, "second_plan.png").rstrip("\n"))
    out.append(image("first_plan_no_episodes", 0, FRONT_Y, "first_plan_no_episodes.png").rstrip("\n"))
    out.append(image("first_plan", 0, FRONT_Y, "first_plan.png").rstrip("\n"))
    for i, button in enumerate(BUTTONS):
        out.append('        <button id="%s">' % button)
        out.append('            <position x="%d" y="%d" />' % (BUTTON_X, BUTTON_Y + BUTTON_STEP * i))
        out.append('            <view>')
        out.append('                <normal src="button.png" />')
        out.append('                <hover src="button_hover.png" />')
        out.append('                <clicked src="button.png" />')
        out.append('                <disabled src="button_disabled.png" />')
        out.append('            </view>')
        out.append('            <label id="%s_caption">' % button)
        out.append('                <position x="0" y="34" />')
        out.append('                <size width="%d" />' % BUTTON_W)
        out.append('                <align hor="center" vert="top" />')
        out.append('                <text font="../../fonts/dejavu_sans_24.font" color="FF46321E">'
                   '$(mainmenu/%s)$</text>' % CAPTIONS[button])
        out.append('            </label>')
        out.append('        </button>')
    out.append(image("profile_name_plate", 24, 24, "name_plate.png").rstrip("\n"))
    out.append('        <label id="profile_name">')
    out.append('            <position x="24" y="58" />')
    out.append('            <size width="300" />')
    out.append('            <align hor="center" vert="top" />')
    out.append('            <text font="../../fonts/dejavu_sans_24.font" color="FF46321E"></text>')
    out.append('        </label>')
    out += ["    </group>", "</gui>"]
    path = os.path.join(ROOT, "gui", "mainmenu", "main_menu_ep%d_all.gui" % episode)
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def main():
    menu_pictures()
    profile_pictures()
    for episode in range(1, 5):
        menu_layout(episode)


if __name__ == "__main__":
    main()
