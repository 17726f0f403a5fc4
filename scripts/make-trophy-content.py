#!/usr/bin/env python3
"""Writes the trophy room, the social cards album and the episodes list of the
sample content (rewrites them): content/trophies (the room's layout and
pictures), content/socialcards (the album's layout, settings, teeth and three
cards), content/gui/episodesmenu, and the room's particle layouts under
content/particles/backgrounds.  Uses the drawing helpers of make-content.py
and the particle recipes of make-particles.py.
"""
import math
import os
import runpy

HERE = os.path.dirname(os.path.abspath(__file__))
_helpers = runpy.run_path(os.path.join(HERE, "make-content.py"))
write_png, mix, soft, rounded = (_helpers[name] for name in ("write_png", "mix", "soft", "rounded"))
_particles = runpy.run_path(os.path.join(HERE, "make-particles.py"))
fading_lights, box, rand, fixed3 = (_particles[name] for name in ("fading_lights", "box", "rand", "fixed3"))
CONTENT = os.path.join(HERE, "..", "content")

# Colours no other screen shows, so that a read-back tells the screens apart:
# the room's wine-red walls, the album's green leather, the list's slate.
WALL, WALL_DARK, FLOOR = (112, 28, 44), (64, 14, 26), (58, 34, 22)
WALNUT, PLANK = (70, 44, 28), (122, 80, 46)
LEATHER, PAGE, INK = (30, 72, 50), (236, 226, 200), (60, 40, 24)
SLATE = (34, 44, 66)
IVORY = (250, 240, 220)

# The trophies: widget id and the colour of its cup.  No cup is at once
# green and blue above 200, the colour of the sparkle over a trophy.
TROPHIES = [
    ("silver_death_head_ring", (176, 176, 186)), ("diamond_button", (150, 190, 230)),
    ("nurse_outfit", (236, 236, 170)), ("marsh_blood_shake", (150, 30, 40)),
    ("moonlight_alarm_clock", (200, 200, 120)), ("fireproof_steel_mesh_bracelets", (120, 124, 130)),
    ("ornamental_crystal_blue_eyeball", (60, 90, 220)), ("mechanical_heart_fluid", (200, 60, 90)),
    ("blue_ribbon", (40, 70, 190)), ("golden_spoon", (230, 180, 50)),
    ("veldravia_crest", (150, 110, 60)), ("purple_eye_shadow", (130, 60, 160)),
    ("black_pirate_hat", (36, 36, 40)),
]
# What each trophy's box says; the guillotine board's two rewards keep the
# boxes it shows when it awards them (content/gui/messagebox).
TROPHY_TITLES = {
    "silver_death_head_ring": None, "diamond_button": "A diamond button",
    "nurse_outfit": "The night nurse's outfit", "marsh_blood_shake": "A marsh blood shake",
    "moonlight_alarm_clock": "A moonlight alarm clock",
    "fireproof_steel_mesh_bracelets": "Steel mesh bracelets",
    "ornamental_crystal_blue_eyeball": None, "mechanical_heart_fluid": "Mechanical heart fluid",
    "blue_ribbon": "The blue ribbon", "golden_spoon": "The golden spoon",
    "veldravia_crest": "The Veldravia crest", "purple_eye_shadow": "Purple eye shadow",
    "black_pirate_hat": "A black pirate hat",
}
TROPHY_LINE = "Earned, and kept\\non this shelf."
TROPHY_SIZE = 96
# Where each trophy stands: five on the top shelf, four on each below.
SHELF_X, SHELF_Y, SHELF_W, SHELF_H = 72, 120, 880, 420


def trophy_places():
    places = []
    for row, count in enumerate((5, 4, 4)):
        step = SHELF_W // count
        for i in range(count):
            places.append((SHELF_X + step * i + (step - TROPHY_SIZE) // 2, SHELF_Y + 24 + 136 * row))
    return places


def write_text(path, text):
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def room(x, y):
    if y >= 620:
        return mix(FLOOR, WALL_DARK, (y - 620) / 148.0) + (255,)
    # Wainscot stripes on the wine-red wall.
    stripe = 0.12 * soft(30 - abs((x % 64) - 32))
    return mix(mix(WALL, WALL_DARK, y / 900.0), WALL_DARK, stripe) + (255,)


def shelves(x, y):
    d = rounded(SHELF_W, SHELF_H, 12, x, y)
    c = WALNUT
    for row in range(3):
        plank = 120 + 136 * row
        if plank <= y < plank + 12:
            c = PLANK
    return c + (255 * soft(d),)


def cup(colour):
    """A cup on a foot: a bowl, a stem and a base, with a light edge."""
    def pixel(x, y):
        cx = (TROPHY_SIZE - 1) / 2.0
        bowl = 34.0 - math.hypot((x - cx) * 0.9, (y - 30) * 1.2) if y <= 50 else -1.0
        stem = min(6.0 - abs(x - cx), y - 48.0, 72.0 - y)
        base = min(26.0 - abs(x - cx), y - 70.0, 84.0 - y)
        d = max(bowl, stem, base)
        c = mix(colour, IVORY, 0.35 * soft(abs(d - 1.5) - 1.0))
        return c + (255 * soft(-d),)
    return pixel


def plate_button(width, height, fill, lit):
    def pixel(x, y):
        d = rounded(width, height, 10, x, y)
        c = tuple(min(255, v + 50) for v in fill) if lit else fill
        c = mix(c, IVORY, soft(abs(d + 3.0) - 1.5) * soft(d))
        return c + (255 * soft(d),)
    return pixel


def album_book(lit):
    """The album's button: a closed green book with a gold clasp."""
    def pixel(x, y):
        d = rounded(140, 96, 8, x, y)
        c = tuple(min(255, v + 40) for v in LEATHER) if lit else LEATHER
        if 60 <= x <= 80 and 38 <= y <= 58:
            c = (220, 180, 60)
        c = mix(c, IVORY, soft(abs(d + 3.0) - 1.5) * soft(d))
        return c + (255 * soft(d),)
    return pixel


# A caption's label stands on its baseline: 16-pixel capitals centred in a
# button of height h have it 6 below the middle.
CAPTION_LIGHT, CAPTION_DARK = "FFF4EEDC", "FF46321E"


def button_xml(id_, x, y, normal, hover, disabled=None, caption=None, width=160, height=56, ink=CAPTION_LIGHT):
    text = ""
    if caption:
        text = ('        <label id="%s_caption">\n            <position x="0" y="%d" />\n'
                '            <size width="%d" />\n            <align hor="center" vert="top" />\n'
                '            <text font="/fonts/dejavu_sans_16.font" color="%s">%s</text>\n'
                '        </label>\n' % (id_, height // 2 + 6, width, ink, caption))
    return ('    <button id="%s">\n        <position x="%d" y="%d" />\n        <view>\n'
            '            <normal src="%s" />\n            <hover src="%s" />\n            <clicked src="%s" />\n'
            '            <disabled src="%s" />\n        </view>\n%s    </button>\n'
            % (id_, x, y, normal, hover, normal, disabled or normal, text))


def trophy_room():
    write_png("trophies/room.png", 1024, 768, room)
    write_png("trophies/shelves.png", SHELF_W, SHELF_H, shelves)
    for name, colour in TROPHIES:
        write_png("trophies/%s.png" % name, TROPHY_SIZE, TROPHY_SIZE, cup(colour))
    write_png("trophies/plate.png", 160, 56, plate_button(160, 56, (96, 52, 30), False))
    write_png("trophies/plate_hover.png", 160, 56, plate_button(160, 56, (96, 52, 30), True))
    write_png("trophies/album.png", 140, 96, album_book(False))
    write_png("trophies/album_hover.png", 140, 96, album_book(True))
    out = ['<?xml version="1.0" ?>',
           '<!-- The trophy room: the wall, the shelves (the glow hangs on them), the',
           '     thirteen trophies (shown when owned), the album with its smoke, the',
           '     cut-scene viewer and the exit.  Written by scripts/make-trophy-content.py. -->',
           "<gui>",
           '    <image id="room_background">\n        <position x="0" y="0" />\n'
           '        <file src="room.png" />\n    </image>',
           '    <image id="trophy_back">\n        <position x="%d" y="%d" />\n'
           '        <file src="shelves.png" />\n    </image>' % (SHELF_X, SHELF_Y),
           '    <group id="trophies">']
    for (name, _), (x, y) in zip(TROPHIES, trophy_places()):
        out.append("    " + button_xml(name, x, y, name + ".png", name + ".png").rstrip("\n").replace("\n", "\n    "))
    out.append("    </group>")
    out.append(button_xml("social_cards", 40, 650, "album.png", "album_hover.png").rstrip("\n"))
    out.append(button_xml("cut_scenes_viewer", 432, 670, "plate.png", "plate_hover.png", caption="Cut scenes")
               .rstrip("\n"))
    out.append(button_xml("exit_room", 840, 670, "plate.png", "plate_hover.png", caption="Exit").rstrip("\n"))
    out.append("</gui>")
    write_text("trophies/trophy_room.gui", "\n".join(out) + "\n")


def replace_between(path, begin, end, lines):
    """Rewrites the lines between the marker lines `begin` and `end` of a file
    kept by hand otherwise."""
    full = os.path.join(CONTENT, path)
    with open(full) as f:
        text = f.read().split("\n")
    first = next(i for i, line in enumerate(text) if line.strip() == begin)
    last = next(i for i, line in enumerate(text) if line.strip() == end)
    with open(full, "w") as f:
        f.write("\n".join(text[:first + 1] + lines + text[last:]))


def box_type(name):
    # The room opens the blue ribbon under a name of its own.
    return name + "_trophy_room" if name == "blue_ribbon" else name


TROPHY_BOX = """    <box type="%s">
        <background src="gui/messagebox/reward_bg.png" x="332" y="274" z="0" />
        <texts>
            <text>
                <key value="trophies/%s/title" />
                <font name="box_title" />
                <position x="352" y="310" z="-1" />
                <size width="320" height="28" />
            </text>
            <text>
                <key value="trophies/%s/line" />
                <font name="box_body" />
                <position x="352" y="350" z="-1" />
                <size width="200" height="60" />
            </text>
        </texts>
        <pictures>
            <picture src="trophies/%s.png" x="568" y="318" z="-1" />
        </pictures>
        <buttons>
            <button id="button_close_big" />
        </buttons>
    </box>"""


def trophy_boxes():
    """A box for each trophy the room shows, opened by a click on it: its
    title, a line, its cup and the close button."""
    boxes, strings = [], []
    for name, _ in TROPHIES:
        title = TROPHY_TITLES[name]
        if title is None:
            continue
        strings.append('        <%s>\n            <title text="%s" />\n            <line text="%s" />\n'
                       '        </%s>' % (name, title, TROPHY_LINE, name))
        boxes.append(TROPHY_BOX % (box_type(name), name, name, name))
    replace_between("gui/messagebox/message_boxes_list.xml", "<!-- trophies -->", "<!-- end of trophies -->",
                    "\n".join(boxes).split("\n"))
    replace_between("strings.xml", "<!-- trophies -->", "<!-- end of trophies -->",
                    ["    <trophies>"] + "\n".join(strings).split("\n") + ["    </trophies>"])


def room_particles():
    folder = os.path.join(CONTENT, "particles", "backgrounds")
    # The sparkle of a trophy under the pointer: cyan-white stars over its
    # picture (the widget's top-left corner is the node's origin).
    files = ["01_02", "02_01", "02_02"] + ["%02d" % k for k in range(3, 14)]
    for k in files:
        l = fading_lights(box((8, 8, 0), (88, 88, 0)), box((-10, -30, 0), (10, -10, 0)), rand(14, 22), 0.8,
                          fixed3(0.2, 1, 1), "particles/spark.png", every=0.02, burst=(1, 2))
        l.write("trophy_room_object%s.psysl" % k, folder)
    # A warm glow breathing over the shelves, and grey smoke over the album.
    fading_lights(box((40, 20, 0), (840, 380, 0)), box((-4, -8, 0), (4, -2, 0)), rand(60, 90), 3.0,
                  fixed3(1, 0.6, 0.3), "particles/glow.png", every=0.25, burst=(1, 1)).write(
        "trophy_room_glow01.psysl", folder)
    fading_lights(box((50, 10, 0), (90, 30, 0)), box((-6, -40, 0), (6, -20, 0)), rand(30, 50), 2.5,
                  fixed3(0.4, 0.4, 0.45), "particles/glow.png", every=0.15, burst=(1, 1)).write(
        "trophy_room_smoke_01.psysl", folder)


def album_page(x, y):
    book = rounded(800, 600, 16, x - 112, y - 84)
    if book <= 0:
        fold = soft(abs(x - 511.5) - 3.0)
        return mix(PAGE, INK, 0.5 * fold) + (255,)
    return mix(LEATHER, (18, 44, 30), y / 768.0) + (255,)


def teeth(x, y):
    """A row of five teeth on a dark gum."""
    if y < 12:
        return (120, 40, 50, 255)
    tooth = (x % 24) - 11.5
    d = min(10.0 - abs(tooth), 36.0 - y)
    return (250, 246, 230, 255 * soft(-d))


def card_picture(colour):
    def pixel(x, y):
        d = rounded(240, 300, 14, x, y)
        c = mix(colour, tuple(v * 0.6 for v in colour), y / 300.0)
        c = mix(c, IVORY, soft(abs(d + 5.0) - 3.0) * soft(d))
        return c + (255 * soft(d),)
    return pixel


CARDS = [
    ("moth_keeper", (60, 60, 160), "The moth keeper", "Tends the lamps of the marsh road."),
    ("lantern_girl", (230, 150, 40), "The lantern girl", "Never walks home in the dark."),
    ("marsh_hound", (110, 130, 50), "The marsh hound", "Barks at what others cannot see."),
]


def social_cards():
    write_png("socialcards/album.png", 1024, 768, album_page)
    write_png("socialcards/teeth.png", 120, 40, teeth)
    write_png("socialcards/button.png", 120, 48, plate_button(120, 48, (40, 96, 66), False))
    write_png("socialcards/button_hover.png", 120, 48, plate_button(120, 48, (40, 96, 66), True))
    write_png("socialcards/button_disabled.png", 120, 48, plate_button(120, 48, (90, 96, 92), False))
    gui = ['<?xml version="1.0" ?>',
           '<!-- The social cards album: the open book and its three buttons.',
           '     Written by scripts/make-trophy-content.py. -->',
           "<gui>",
           '    <image id="album_background">\n        <position x="0" y="0" />\n'
           '        <file src="album.png" />\n    </image>',
           button_xml("prev_page", 130, 700, "button.png", "button_hover.png", "button_disabled.png", "Back", 120, 48)
           .rstrip("\n"),
           button_xml("exit_album", 452, 700, "button.png", "button_hover.png", "button_disabled.png", "Close",
                      120, 48).rstrip("\n"),
           button_xml("next_page", 774, 700, "button.png", "button_hover.png", "button_disabled.png", "Next", 120, 48)
           .rstrip("\n"),
           "</gui>"]
    write_text("socialcards/social_cards.gui", "\n".join(gui) + "\n")
    write_text("socialcards/album_settings.xml",
               '<?xml version="1.0" ?>\n<!-- Where the cards of an album page stand. -->\n'
               '<album_settings>\n'
               '    <page_one_card_pos x="190" y="120" />\n    <page_two_card_pos x="594" y="120" />\n'
               '    <page_one_text_pos x="180" y="440" />\n    <page_two_text_pos x="584" y="440" />\n'
               '    <page_width width="260" />\n    <angle degrees="2" />\n'
               '    <teeth_pos x="452" y="24" />\n</album_settings>\n')
    for name, colour, title, line in CARDS:
        write_png("socialcards/cards/%s.png" % name, 240, 300, card_picture(colour))
        # The title takes its font and colour from the font table; the line
        # keeps the font and colour written here.
        write_text("socialcards/cards/%s.gui" % name,
                   '<?xml version="1.0" ?>\n<gui>\n'
                   '    <image id="image_card">\n        <file src="%s.png" />\n    </image>\n'
                   '    <group id="labels">\n'
                   '        <label id="card_title">\n            <position x="0" y="0" />\n'
                   '            <align hor="center" vert="top" />\n'
                   '            <text font="journal_title">%s</text>\n        </label>\n'
                   '        <label id="card_line">\n            <position x="0" y="40" />\n'
                   '            <align hor="center" vert="top" />\n'
                   '            <text font="../../fonts/dejavu_sans_16.font" color="FF3C2A1A">%s</text>\n'
                   '        </label>\n    </group>\n</gui>\n' % (name, title, line))


def episodes_menu(x, y):
    return mix(SLATE, (14, 18, 30), y / 768.0) + (255,)


def episodes_list():
    write_png("gui/episodesmenu/background.png", 1024, 768, episodes_menu)
    gui = ['<?xml version="1.0" ?>',
           '<!-- The episodes list: one button per episode and the close button.',
           '     Written by scripts/make-trophy-content.py. -->',
           "<gui>",
           '    <image id="episodes_background">\n        <position x="0" y="0" />\n'
           '        <file src="background.png" />\n    </image>']
    for n in range(1, 5):
        gui.append(button_xml("episode%02d_button" % n, 392, 180 + 80 * (n - 1), "../mainmenu/button.png",
                              "../mainmenu/button_hover.png", "../mainmenu/button_disabled.png",
                              "Episode %d" % n, 240, 48, CAPTION_DARK).rstrip("\n"))
    gui.append(button_xml("close_button", 392, 560, "../mainmenu/button.png", "../mainmenu/button_hover.png",
                          "../mainmenu/button_disabled.png", "Close", 240, 48, CAPTION_DARK).rstrip("\n"))
    gui.append("</gui>")
    write_text("gui/episodesmenu/base.gui", "\n".join(gui) + "\n")


def main():
    trophy_room()
    trophy_boxes()
    room_particles()
    social_cards()
    episodes_list()


if __name__ == "__main__":
    main()
