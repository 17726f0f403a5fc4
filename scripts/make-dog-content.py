#!/usr/bin/env python3
"""Draws the loading screen of the sample episode under content/episode01/loading
(background, the eleven progress pictures 000 to 100, the two lists) and the
textures its lists preload under content/episode01/locations/textures (some in
sub-folders), and the barking-dog puzzle under
content/episode01/minigames/barkingdog (rewrites them), with the drawing helpers
of make-content.py.  The puzzle's bark sounds come from scripts/make-sample-sounds.
"""
import math
import os
import runpy

_helpers = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-content.py"))
write_png, mix, soft, rounded = (_helpers[name] for name in ("write_png", "mix", "soft", "rounded"))
_lettering = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "font-lettering.py"))
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# The loading screen: a wine-red dusk no level or menu has, and an amber
# progress bar.
PLUM_TOP, PLUM_LOW = (90, 40, 62), (130, 52, 70)
AMBER, BAR_BACK, IVORY = (240, 170, 40), (40, 14, 40), (250, 240, 220)


def write_text(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def loading_background(x, y):
    """512 x 384, drawn full screen: a wine-red sky with a pale crescent of a
    lantern's glow in the lower right, where the progress picture stands."""
    c = mix(PLUM_TOP, PLUM_LOW, y / 383.0)
    r = math.hypot(x - 390.0, y - 200.0)
    c = mix(c, (150, 70, 90), 0.5 * soft(r - 120.0, 60.0))
    return c + (255,)


def progress(frame):
    """300 x 40: a rounded amber bar filled to frame tenths."""
    def pixel(x, y):
        d = rounded(300, 40, 12, x, y)
        filled = soft(x - (10 + 28.0 * frame))
        c = mix(BAR_BACK, AMBER, filled)
        c = mix(c, IVORY, soft(abs(d + 2.5) - 1.5) * soft(d))
        return c + (255 * soft(d),)
    return pixel


def tile(hue):
    """A 32 x 32 texture of a location, tinted."""
    def pixel(x, y):
        return mix(hue, (hue[2], hue[0], hue[1]), ((x ^ y) & 8) / 8.0) + (255,)
    return pixel


def loading():
    write_png("episode01/loading/background.png", 512, 384, loading_background)
    for frame in range(11):
        write_png("episode01/loading/%02d0.png" % frame, 300, 40, progress(frame))
    # The hall and the cellar form one loading group: entering it preloads
    # the hall's folder of textures and the cellar's, one per frame, and their
    # props sub-folders at once.  The restful pines, a group of their own,
    # preload the tomb's pictures.
    for i in range(60):
        write_png("episode01/locations/textures/hall/wall_%02d.png" % i, 32, 32, tile((60 + i * 4, 90, 120)))
    for name in ("lamp", "chair"):
        write_png("episode01/locations/textures/hall/props/%s.png" % name, 32, 32, tile((160, 120, 60)))
    for i in range(10):
        write_png("episode01/locations/textures/cellar/stone_%02d.png" % i, 32, 32, tile((90, 80, 70 + i * 6)))
    write_png("episode01/locations/textures/cellar/props/racks/rack.png", 32, 32, tile((120, 60, 40)))
    write_text("episode01/loading/loadinggroups.xml",
               "<loading_groups>\n"
               "    <group><location name=\"hall\"/><location name=\"cellar\"/></group>\n"
               "    <group><location name=\"ep1_restful_pines\"/></group>\n"
               "</loading_groups>\n")
    write_text("episode01/loading/loadingscreens.xml",
               "<loading_screens>\n"
               "    <location name=\"hall\">\n"
               "        <folder path=\"episode01/locations/textures/hall\"/>\n"
               "        <folder path=\"episode01/locations/textures/cellar\"/>\n"
               "    </location>\n"
               "    <location name=\"ep1_restful_pines\">\n"
               "        <folder path=\"episode01/minigames/skeletonhieroglyph\"/>\n"
               "    </location>\n"
               "</loading_screens>\n")


# The barking-dog puzzle: a night yard of eight cells (2 x 4), the dog's
# kennel on the right, the bark pictures in sulphur yellow, a colour the yard
# lacks, so that a screen read-back finds them.  The puzzle is opened from
# the hall's kennel and its way out leads back there.
DOG = "episode01/minigames/barkingdog/"
YARD_TOP, YARD_LOW = (16, 30, 44), (30, 52, 40)
FLAG, SULPHUR, FUR, FUR_DARK = (200, 40, 40), (255, 235, 40), (150, 100, 60), (90, 60, 35)
CELL_X, CELL_Y, CELL_STEP, CELL_SIZE = 120, 250, 150, 120


# The way out: the puzzle's exit area (EXIT_W x EXIT_H at EXIT_X, EXIT_Y),
# drawn on the yard as a wooden sign with an arrow down and its words.
EXIT_X, EXIT_Y, EXIT_W, EXIT_H = 392, 600, 240, 50


def yard(x, y):
    """1024 x 768: the night yard with paving stones under the cells and the
    sign of the way out."""
    c = mix(YARD_TOP, YARD_LOW, y / 767.0)
    for row in range(2):
        for col in range(4):
            d = rounded(CELL_SIZE, CELL_SIZE, 16, x - (CELL_X + col * CELL_STEP), y - (CELL_Y + row * CELL_STEP))
            c = mix(c, (70, 76, 70), 0.8 * soft(d))
    sign = rounded(EXIT_W, EXIT_H, 10, x - EXIT_X, y - EXIT_Y)
    if sign < 1.0:
        c = mix(c, mix((120, 60, 30), (90, 44, 20), soft(abs(sign + 2.5) - 1.5)), soft(sign))
        ax, ay = x - (EXIT_X + 28.0), y - (EXIT_Y + EXIT_H / 2.0)
        arrow = min(max(abs(ax) - 4.0, abs(ay + 5.0) - 11.0), max(abs(ax) + ay - 12.0, -ay - 2.0))
        c = mix(c, IVORY, soft(arrow))
    return c + (255,)


def yard_with_sign():
    words = _lettering["Words"]("To the hall", 20, EXIT_X + (48 + EXIT_W - 8) / 2.0, EXIT_Y + 12, IVORY)
    return _lettering["lettered"](yard, [words], 1024, 768)


def shape(width, height, inside, colour):
    """A picture whose opaque part is where inside(x, y) <= 0."""
    def pixel(x, y):
        a = soft(inside(x, y))
        return colour + (255 * a,)
    return pixel


def barks(distance):
    """160 x 100: sulphur arcs spreading from the dog's side, the more the
    nearer the figure stands: 6 at distance 1, one fewer per step, 1 at
    distance 6."""
    count = 7 - distance

    def inside(x, y):
        r = math.hypot(x - 10.0, y - 50.0)
        ring = min(abs(r - (20.0 + 22.0 * k)) for k in range(count)) - 4.0
        return max(ring, abs(y - 50.0) - 40.0, 10.0 - x)
    return shape(160, 100, inside, SULPHUR)


def dog(mouth, stretch):
    """140 x 110: a dog's silhouette; barking it opens its mouth, running it
    stretches."""
    def pixel(x, y):
        body = math.hypot((x - 70.0) / (50.0 + stretch), (y - 65.0) / 24.0) - 1.0
        head = math.hypot(x - 115.0 - stretch / 2.0, y - 38.0) - 20.0
        legs = max(min(abs(x - 40.0), abs(x - 95.0)) - 6.0, y - 105.0, 70.0 - y)
        d = min(body * 20.0, head, legs)
        if mouth:
            d = max(d, -(max(abs(x - 132.0 - stretch / 2.0) - 10.0, abs(y - 44.0) - 4.0)))
        return mix(FUR, FUR_DARK, y / 110.0) + (255 * soft(d),)
    return pixel


def figure(talking):
    """120 x 120: the lantern bearer in the cell; talking he raises his arm."""
    def pixel(x, y):
        body = max(abs(x - 60.0) - 14.0, abs(y - 78.0) - 30.0)
        head = math.hypot(x - 60.0, y - 34.0) - 12.0
        arm = max(abs(x - (84.0 if talking else 78.0)) - 4.0, abs(y - (48.0 if talking else 80.0)) - 18.0)
        d = min(body, head, arm)
        return (230, 220, 200) + (255 * soft(d),)
    return pixel


def glow_disc(x, y):
    r = math.hypot(x - 60.0, y - 60.0) / 60.0
    return (255, 200, 120, 200 * max(0.0, 1.0 - r) ** 2)


def dog_puzzle():
    write_png(DOG + "background.png", 1024, 768, yard_with_sign())
    write_png(DOG + "exit_mask.png", EXIT_W, EXIT_H, lambda x, y: (255, 255, 255, 255))
    write_png(DOG + "clouds_overlay.png", 1024, 200,
              lambda x, y: (60, 70, 90, 90 * soft(y - 80.0 - 30.0 * math.sin(x * 0.02), 40.0)))
    write_png(DOG + "blood_bank_overlay.png", 100, 100,
              shape(100, 100, lambda x, y: min(max(abs(x - 50.0) - 12.0, abs(y - 50.0) - 40.0),
                                               max(abs(x - 50.0) - 40.0, abs(y - 50.0) - 12.0)), FLAG))
    write_png(DOG + "dog_found.png", 140, 110, dog(False, 0.0))
    for k in range(1, 7):
        write_png(DOG + "bark_%02d.png" % k, 160, 100, barks(k))
    write_png(DOG + "dog_idle.png", 140, 110, dog(False, 0.0))
    write_png(DOG + "dog_bark.png", 140, 110, dog(True, 0.0))
    write_png(DOG + "dog_run.png", 160, 110, dog(False, 16.0))
    write_png(DOG + "light.png", 120, 120, glow_disc)
    write_png(DOG + "figure.png", 120, 120, figure(False))
    write_png(DOG + "talk.png", 120, 120, figure(True))
    write_png(DOG + "cell_mask.png", CELL_SIZE, CELL_SIZE,
              lambda x, y: (120, 255, 120, 120 * soft(rounded(CELL_SIZE, CELL_SIZE, 16, x, y))))
    write_png(DOG + "bark_hint.png", CELL_SIZE, CELL_SIZE,
              lambda x, y: FLAG + (255 * soft(abs(math.hypot(x - 60.0, y - 60.0) - 50.0) - 4.0),))
    cells = []
    for row in range(2):
        for col in range(4):
            x, y = CELL_X + col * CELL_STEP, CELL_Y + row * CELL_STEP
            cells.append('        <cell row="%d" col="%d" fake="0">\n'
                         '            <mask path="episode01/minigames/barkingdog/cell_mask.png" x="%d" y="%d" z="2"/>\n'
                         '            <mask_pivot x="0" y="0"/>\n'
                         '        </cell>\n' % (row, col, x, y))
    pic = DOG.replace("/", "/")
    barks_xml = "".join('        <bark_%02d path="%sbark_%02d.png" x="760" y="260" z="-2"/>\n' % (k, pic, k)
                        for k in range(1, 7))
    sounds_xml = "".join('        <bark_sfx_%02d path="sfx/sfx_bark_%02d"/>\n' % (k, k) for k in range(1, 7))
    write_text(DOG + "dog.xml",
               "<?xml version=\"1.0\" ?>\n"
               "<!-- The barking-dog puzzle: a 2 x 4 yard, the kennel on the right. -->\n"
               "<barking_dog_puzzle>\n"
               '    <background path="%sbackground.png"/>\n'
               '    <exit_mask path="%sexit_mask.png" x="%d" y="%d"/>\n'
               '    <clouds_overlay path="%sclouds_overlay.png" z="1"/>\n'
               '    <blood_bank_overlay path="%sblood_bank_overlay.png" x="880" y="60" z="0"/>\n'
               '    <dog_found path="%sdog_found.png" x="0" y="0" z="-5"/>\n'
               '    <matrix_rows value="2"/>\n'
               '    <matrix_cols value="4"/>\n'
               "    <barks>\n%s    </barks>\n"
               "    <bark_sounds>\n%s    </bark_sounds>\n"
               "    <dog>\n"
               '        <dog_idle path="%sdog_idle.png" x="780" y="420" z="-1"/>\n'
               '        <dog_bark path="%sdog_bark.png" x="780" y="420" z="-1"/>\n'
               '        <dog_run path="%sdog_run.png" x="770" y="420" z="-1"/>\n'
               '        <dog_bark_time sec="1.5"/>\n'
               '        <dog_run_time sec="1.0"/>\n'
               "    </dog>\n"
               '    <light><image path="%slight.png" x="0" y="0" z="1"/><pivot x="0" y="0"/></light>\n'
               '    <corvel_figure><image path="%sfigure.png" x="0" y="0" z="-3"/><pivot x="0" y="0"/></corvel_figure>\n'
               '    <corvel_talk><image path="%stalk.png" x="0" y="0" z="-3"/><pivot x="0" y="0"/>'
               '<talk_time sec="2.0"/></corvel_talk>\n'
               '    <move_time sec="0.5"/>\n'
               '    <wrong_turns value="0"/>\n'
               "    <cells>\n%s    </cells>\n"
               "</barking_dog_puzzle>\n"
               % (pic, pic, EXIT_X, EXIT_Y, pic, pic, pic, barks_xml, sounds_xml, pic, pic, pic, pic, pic, pic, "".join(cells)))
    # The shared skip bar (make-hud-content.py): the button at (40, 64) under its gauge.
    write_text(DOG + "skip.gui", runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                              "make-hud-content.py"))["skip_gui"](40, 64))
    write_text(DOG + "gamescript.lua",
               "-- The barking-dog puzzle's script: the first close of its reward box\n"
               "-- marks the dog found and takes the player on to the cellar.\n"
               "---barkingDog\n"
               "function onEnter(value)\n"
               "  dogFinished = false\n"
               "  ShowLogWarning('barking_dog onEnter')\n"
               "end\n"
               "function onFinish(value)\n"
               "  if dogFinished then return end\n"
               "  dogFinished = true\n"
               "  ResetLastMessageBoxResult()\n"
               "  SetParameter('dog_found', 'yes')\n"
               "  ShowLogWarning('barking_dog onFinish')\n"
               "  GoToLocationByName('cellar')\n"
               "end\n")
    write_text("materials/quad_tex_add.mat", open(os.path.join(ROOT, "materials", "particle_add.mat")).read()
               .replace("Glowing particles", "Glowing sprites and particles"))
    # The yard's clouds drift across the top; the glow breathes on the light.
    particles = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-particles.py"))
    lights, box, rand, fixed3 = (particles[n] for n in ("fading_lights", "box", "rand", "fixed3"))
    folder = os.path.join(ROOT, "particles", "backgrounds")
    for k in range(1, 5):
        l = lights(box((-100 + 260 * (k - 1), 20, 0), (100 + 260 * (k - 1), 120, 0)), box((10, -2, 0), (18, 2, 0)),
                   rand(100, 150), 10.0, fixed3(0.3, 0.33, 0.42), "particles/glow.png", every=1.5, burst=(1, 1))
        l.write("ep1_barking_dog_clouds_%02d.psysl" % k, folder)
    l = lights(box((40, 40, 0), (80, 80, 0)), box((-6, -10, 0), (6, -4, 0)), rand(20, 30), 1.2,
               fixed3(1, 0.8, 0.4), "particles/glow.png", every=0.1, burst=(1, 1))
    l.write("ep1_barking_dog_glow_01.psysl", folder)


if __name__ == "__main__":
    loading()
    dog_puzzle()
