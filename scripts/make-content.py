#!/usr/bin/env python3
"""Draws the sample pictures under content/ (run from anywhere; rewrites them).

Everything here is drawn by this script: plain shapes, gradients and soft
edges written as RGBA PNG files with zlib, no imaging library needed.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), 0..255 each, y from the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixel(x, y)
            rows += bytes((clamp(r), clamp(g), clamp(b), clamp(a)))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(png)


def clamp(v):
    return max(0, min(255, int(v)))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def soft(d, edge=1.0):
    """Coverage of a shape at signed distance d (negative inside)."""
    return max(0.0, min(1.0, 0.5 - d / edge))


# The hall (episode01/hall): a hillside at dusk.
def background(x, y):
    t = y / 767.0
    sky = mix((18, 22, 58), (236, 140, 78), t ** 1.6)
    # moon
    d = math.hypot(x - 780, y - 150) - 46
    sky = mix(sky, (250, 244, 214), soft(d, 2.0))
    sky = mix(sky, (250, 230, 180), 0.25 * max(0.0, 1.0 - (d + 46) / 160.0) * (d > 0))
    # two rows of hills
    far = 520 + 40 * math.sin(x / 140.0) + 18 * math.sin(x / 37.0 + 1.0)
    near = 610 + 55 * math.sin(x / 210.0 + 2.0) + 12 * math.sin(x / 23.0)
    if y > far:
        sky = mix(sky, (58, 46, 74), soft(far - y, 2.0))
    if y > near:
        sky = mix(sky, (28, 24, 38), soft(near - y, 2.0))
    return sky + (255,)


def lantern_look(lit):
    def pixel(x, y):
        cx = 48.0
        glow = max(0.0, 1.0 - math.hypot(x - cx, y - 70) / 48.0) ** 2
        colour = (255, 200, 90, 200 * glow) if lit else (0, 0, 0, 0)
        # body: a rounded box with a warm pane (dark when the lantern is out)
        body = max(abs(x - cx) - 22, abs(y - 72) - 34)
        if body < 1:
            pane = max(abs(x - cx) - 15, abs(y - 72) - 26)
            lit_pane = (255, 214, 120) if lit else (40, 36, 44)
            inside = lit_pane if pane < 0 else (70, 52, 40)
            colour = mix(colour, inside + (255,), soft(body))
        # handle: a ring above the body
        ring = abs(math.hypot(x - cx, y - 30) - 14) - 3
        if y < 38:
            colour = mix(colour, (70, 52, 40, 255), soft(ring))
        return colour
    return pixel


lantern = lantern_look(True)


def key(x, y):
    bow = abs(math.hypot(x - 20, y - 20) - 13) - 5
    shaft = max(abs(x - 62) - 30, abs(y - 20) - 4)
    bit1 = max(abs(x - 84) - 4, abs(y - 29) - 7)
    bit2 = max(abs(x - 72) - 3, abs(y - 28) - 5)
    d = min(bow, shaft, bit1, bit2)
    shade = 1.0 - 0.35 * (y / 40.0)
    return (224 * shade, 178 * shade, 64 * shade, 255 * soft(d))


def dimmed(picture, alpha):
    def pixel(x, y):
        r, g, b, a = picture(x, y)
        return (r, g, b, a * alpha)
    return pixel


def key_over(x, y):
    # the key lit up under the pointer: paler brass
    r, g, b, a = key(x, y)
    return (min(255, r + 30), min(255, g + 50), min(255, b + 110), a)


def lantern_mask(x, y):
    # where the lantern takes clicks: its body only, not its glow
    body = max(abs(x - 48.0) - 22, abs(y - 72) - 34)
    return (255, 255, 255, 255 if body < 0 else 0)


def feather(x, y):
    # an ellipse leaning along the diagonal with a dark quill
    u = (x - 30) * 0.8 + (y - 60) * 0.6
    v = -(x - 30) * 0.6 + (y - 60) * 0.8
    d = math.hypot(u / 14.0, v / 52.0) - 1.0
    quill = abs(u) - 1.2 if abs(v) < 56 else 9.0
    colour = (120, 170, 210, 255 * soft(d * 14.0))
    return mix(colour, (60, 60, 80, 255), soft(quill))


def candle(flame_height):
    def pixel(x, y):
        h = 40 + flame_height
        top = h - 40
        wax = max(abs(x - 16) - 8, abs(y - (top + 22)) - 18)
        colour = (0, 0, 0, 0)
        if wax < 1:
            colour = mix(colour, (236, 226, 200, 255), soft(wax))
        fy = (y - (top - flame_height * 0.5 + 4)) / (flame_height * 0.5 + 1)
        d = math.hypot((x - 16) / 5.0, fy) - 1.0
        flame = mix((255, 250, 200), (255, 140, 30), max(0.0, min(1.0, fy * 0.5 + 0.5)))
        return mix(colour, flame + (255,), soft(d * 5.0))
    return pixel


def candle_out(x, y):
    # the candle of the shortest flame, blown out: wax only
    wax = max(abs(x - 16) - 8, abs(y - 36) - 18)
    return mix((0, 0, 0, 0), (236, 226, 200, 255), soft(wax)) if wax < 1 else (0, 0, 0, 0)


def star(x, y):
    """A four-pointed spark in mint green, a colour the dusk sky never has."""
    dx, dy = abs(x - 7.5), abs(y - 7.5)
    core = math.hypot(dx, dy) - 2.2
    rays = min(max(dx - 0.9, dy - 7.0), max(dy - 0.9, dx - 7.0))
    d = min(core, rays)
    return (60, 255, 160, 255 * soft(d, 1.2))


# Particle pictures are white: the particles' vertex colours tint them.  Rows
# count downwards in particle texture coordinates, so in the y-down scenes a
# particle picture shows upside down; these are symmetric top to bottom.
def spark(x, y):
    """A bright point with four short rays and a soft falloff."""
    dx, dy = abs(x - 15.5), abs(y - 15.5)
    r = math.hypot(dx, dy)
    core = max(0.0, 1.0 - r / 6.0)
    halo = max(0.0, 1.0 - r / 15.5) ** 2
    rays = max(0.0, 1.0 - min(dx, dy) / 1.5) * max(0.0, 1.0 - max(dx, dy) / 15.5)
    return (255, 255, 255, 255 * min(1.0, core + 0.6 * halo + 0.7 * rays))


def glow(x, y):
    """A wide soft disc."""
    r = math.hypot(x - 31.5, y - 31.5) / 31.5
    return (255, 255, 255, 255 * max(0.0, 1.0 - r) ** 1.5)


def rounded(width, height, radius, px, py):
    """Signed distance from (px, py) to a rounded rectangle's edge."""
    qx = abs(px - (width - 1) / 2.0) - ((width - 1) / 2.0 - radius)
    qy = abs(py - (height - 1) / 2.0) - ((height - 1) / 2.0 - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


# Inventory pictures: the item drawn on a 64 x 64 tile, a dark rounded
# square with a sky-blue rim that nothing else on the screen has.
TILE_FILL = (28, 44, 78, 235)
TILE_RIM = (90, 200, 255, 255)


def item_tile(icon, width, height):
    scale = max(width, height) / 52.0

    def pixel(x, y):
        # a square of 61 pixels with corners of radius 6, centred on the tile
        d = rounded(61, 61, 6, x - 1.5, y - 1.5)
        colour = (TILE_FILL[0], TILE_FILL[1], TILE_FILL[2], TILE_FILL[3] * soft(d))
        colour = mix(colour, TILE_RIM, soft(abs(d + 1.5) - 1.5) * soft(d))
        ix = (x - 32) * scale + width / 2.0
        iy = (y - 32) * scale + height / 2.0
        if 0 <= ix < width and 0 <= iy < height:
            r, g, b, a = icon(ix, iy)
            colour = mix(colour, (r, g, b, 255), a / 255.0)
        return colour
    return pixel


# The sample episode's levels (episode01/locations/): a door in the hall that
# leads down to the cellar, a bell that calls up two wisps, and a wine barrel
# in the cellar whose colour appears nowhere else.
def door(lit):
    """An arched plank door, 120 x 200; lit, it glows at the rim."""
    def pixel(x, y):
        cx = 59.5
        # a rectangle below an arch of radius 56 centred at y 60
        arch = math.hypot(x - cx, y - 60) - 56 if y < 60 else abs(x - cx) - 56
        d = max(arch, y - 196)
        planks = 0.85 + 0.15 * math.cos((x - 4) / 28.0 * 2 * math.pi)
        wood = (120 * planks, 72 * planks, 36 * planks)
        rim = (250, 210, 120) if lit else (60, 36, 20)
        colour = mix(wood, rim, soft(-(d + 5.0), 1.5))
        knob = math.hypot(x - 92, y - 120) - 6
        colour = mix(colour, (230, 190, 80), soft(knob))
        return colour + (255 * soft(d),)
    return pixel


def door_mask(x, y):
    """Where the door takes clicks: the whole door, arch and planks."""
    cx = 59.5
    arch = math.hypot(x - cx, y - 60) - 56 if y < 60 else abs(x - cx) - 56
    d = max(arch, y - 196)
    return (255, 255, 255, 255 * soft(d))


def bell(x, y):
    """A brass bell, 64 x 72."""
    half = 10 + 20 * min(1.0, max(0.0, (y - 8) / 52.0)) ** 0.7
    d = max(abs(x - 31.5) - half, abs(y - 36) - 28)
    clapper = math.hypot(x - 31.5, y - 66) - 5
    shade = 1.0 - 0.4 * abs(x - 31.5) / 32.0
    colour = (230 * shade, 180 * shade, 60 * shade, 255 * soft(d))
    return mix(colour, (120, 90, 40, 255), soft(clapper))


def wisp(x, y):
    """A pale cyan light, 40 x 40."""
    r = math.hypot(x - 19.5, y - 19.5) / 19.5
    return (150, 255, 250, 255 * max(0.0, 1.0 - r) ** 1.2)


def barrel(x, y):
    """A wine barrel, 90 x 110, in a deep magenta with teal hoops."""
    bulge = 30 + 12 * math.cos((y - 55) / 55.0 * math.pi / 2)
    d = max(abs(x - 44.5) - bulge, abs(y - 55) - 52)
    colour = (170, 40, 110)
    if abs(y - 22) < 4 or abs(y - 88) < 4:
        colour = (40, 170, 160)
    return colour + (255 * soft(d),)


# The attic's hidden objects (episode01/hiddenobjects/attic): copper coins
# found by clicking them, each flashing a gold ring, and a vase mended from
# two shards carried onto its outline.  Coins and shards are a rose red that
# the dusk location has nowhere, so a test can tell them from it; the
# outline is drawn in a pale chalk that nothing else in the attic has.
def coin(x, y):
    d = math.hypot(x - 15.5, y - 15.5) - 14.0
    rim = abs(d + 3.0) - 1.2
    colour = mix((226, 40, 120), (255, 150, 200), soft(rim))
    return colour + (255 * soft(d),)


def coin_fx(x, y):
    """A gold ring with a soft glow, shown where a coin was found."""
    r = math.hypot(x - 23.5, y - 23.5)
    ring = abs(r - 16.0) - 2.5
    glow = max(0.0, 1.0 - r / 24.0) ** 2
    return (255, 220, 90, 255 * max(soft(ring), 0.6 * glow))


def vase_outline(x, y):
    """Signed distance to the vase: a round belly under a narrow neck."""
    belly = math.hypot((x - 39.5) / 36.0, (y - 66.0) / 30.0) - 1.0
    neck = max(abs(x - 39.5) - 12.0, abs(y - 24.0) - 20.0)
    return min(belly * 30.0, neck)


def vase_mask(x, y):
    """A mask-only drop target in the vase's shape (the test HOB's jar and
    its custom click area): only its alpha matters, it is never shown."""
    return (255, 255, 255, 255 * soft(vase_outline(x, y)))


def vase_target(x, y):
    """Where the shards go: the vase's place on the floor, a dusty shadow of
    its shape ringed by a dashed chalk line just inside its edge, so the
    mended vase covers it whole.  The shadow keeps the whole shape a drop
    target (every texel with some alpha answers a hit)."""
    d = vase_outline(x, y)
    inside = soft(d)
    # dashes of 7 pixels with gaps of 3, measured along the line: round the
    # belly, down the neck's sides, across its mouth
    if y >= 40:
        along = (math.atan2((y - 66.0) / 30.0, (x - 39.5) / 36.0) + math.pi) * 33.0
    elif y < 8:
        along = x
    else:
        along = y
    line = soft(abs(d + 2.5) - 1.5) * (along % 10.0 < 7.0)
    colour = mix((20, 12, 8), (236, 228, 206), line)
    return colour + (255 * inside * max(0.45, line),)


def shard(left):
    """One half of the vase, in the coins' rose red."""
    def pixel(x, y):
        d = vase_outline(x, y)
        if (x < 39.5) != left:
            d = max(d, 1.0)
        return (214, 36, 110, 255 * soft(d))
    return pixel


def shard_placed(left):
    """A placed half: the same shape in a calm glazed blue."""
    def pixel(x, y):
        r, g, b, a = shard(left)(x, y)
        return (70, 120, 200, a)
    return pixel


def shard_fx(x, y):
    """A soft gold disc (the test HOB's carried jar shards)."""
    r = math.hypot(x - 23.5, y - 23.5) / 23.5
    return (255, 230, 140, 200 * max(0.0, 1.0 - r) ** 1.2)


SHARD_LIFT = 8


def shard_carried(left):
    """A half on the cursor: the half itself, lifted in a soft gold glow that
    fades over 8 pixels, on a picture 8 pixels wider on each side."""
    half = shard(left)

    def pixel(x, y):
        hx, hy = x - SHARD_LIFT, y - SHARD_LIFT
        r, g, b, a = half(hx, hy)
        cut = hx - 39.5 if left else 39.5 - hx
        d = max(vase_outline(hx, hy), cut)
        glow = (255, 214, 120, 150 * max(0.0, 1.0 - d / SHARD_LIFT) ** 1.5)
        return mix(glow, (r, g, b, 255), a / 255.0)
    return pixel


# The program's icon (icon 101 of the game): a crescent moon over a dusk sky
# in a rounded tile, readable at 16 pixels as well as at 48.
def program_icon(x, y):
    d = rounded(48, 48, 10, x, y)
    sky = mix((236, 140, 78), (18, 22, 58), (47 - y) / 47.0)
    moon = math.hypot(x - 24, y - 22) - 15
    bite = math.hypot(x - 31, y - 17) - 13
    lit = soft(max(moon, -bite), 1.2)
    colour = mix(sky, (250, 236, 190), lit)
    return colour + (255 * soft(d),)


def coat_button(x, y):
    """A coat button: a rose red disc with four holes."""
    d = math.hypot(x - 13.5, y - 13.5) - 12.0
    holes = min(math.hypot(x - 13.5 + dx, y - 13.5 + dy) - 1.8
                for dx in (-3.5, 3.5) for dy in (-3.5, 3.5))
    return (200, 30, 100, 255 * soft(d) * (1.0 - soft(holes)))


def bead(x, y):
    """A glass bead: a small rose red ball with a highlight."""
    d = math.hypot(x - 11.5, y - 11.5) - 10.0
    shine = soft(math.hypot(x - 8.0, y - 8.0) - 2.5)
    return mix((236, 50, 130), (255, 220, 235), shine) + (255 * soft(d),)


def thimble(x, y):
    """A thimble, 28 x 32: a pewter cup standing on its open end, its dome
    pitted with rows of dimples above a rolled rose red rim; taller than wide
    and grey, where the glass bead is a small round rose red ball."""
    cx = 13.5
    # The cup narrows from 11 at the rim (y 29) to 8 under the dome (y 10).
    half = 8.0 + 3.0 * max(0.0, min(1.0, (y - 10.0) / 19.0))
    side = abs(x - cx) - half
    dome = math.hypot((x - cx) / 8.0, (y - 10.0) / 8.0) - 1.0
    body = max(side, y - 30.0) if y >= 10 else dome * 8.0
    if body > 1.0:
        return (0, 0, 0, 0)
    shade = 0.75 + 0.35 * (1.0 - abs(x - cx - 3.0) / 12.0)
    colour = (150 * shade, 154 * shade, 166 * shade)
    # dimples in offset rows
    row = int((y - 2) // 4)
    dx = (x - cx + (2 if row % 2 else 0)) % 4 - 2
    dy = (y - 2) % 4 - 2
    if y < 25 and math.hypot(dx, dy) < 1.1:
        colour = (70, 72, 82)
    if y >= 25:
        colour = (200, 40, 100)
    return colour + (255 * soft(body),)


def attic_frame(x, y):
    """The attic scene's frame: a dark wooden border 12 pixels wide."""
    edge = min(x, y, 1023 - x, 767 - y)
    if edge >= 12:
        return (0, 0, 0, 0)
    grain = 0.5 + 0.5 * math.sin(x * 0.11 + y * 0.07)
    return (int(70 + 20 * grain), int(45 + 12 * grain), 25, 255)


def attic_picture(x, y):
    """The attic itself, under its objects: dark rafters slanting over plank
    walls and a plank floor, the frame's wooden border around it all.  Deep
    browns only, so the rose red objects and the gold rings stand out."""
    edge = min(x, y, 1023 - x, 767 - y)
    if edge < 12:
        return attic_frame(x, y)
    grain = 0.5 + 0.5 * math.sin(x * 0.05 + 3.0 * math.sin(y * 0.02))
    if y > 540:
        # floor boards, 40 pixels deep, with dark joints
        joint = (y - 540) % 40 < 2
        shade = 0.55 + 0.15 * grain - 0.25 * joint
        return (int(96 * shade), int(64 * shade), int(38 * shade), 255)
    # wall planks, 64 pixels wide, lit from a window at the top left
    light = 0.75 - 0.35 * math.hypot(x - 200, y - 120) / 900.0
    joint = x % 64 < 2
    shade = light * (0.8 + 0.2 * grain) - 0.2 * joint
    colour = (int(78 * shade), int(54 * shade), int(36 * shade), 255)
    # two rafters falling from the ridge
    for ridge_x, slope in ((512, 0.55), (512, -0.55)):
        d = abs((y - 20) - slope * (x - ridge_x)) / math.hypot(1.0, slope)
        if d < 14 and (x - ridge_x) * slope >= 0:
            colour = (46, 30, 20, 255)
    return colour


def hatch(over):
    """The hall's hatch up to the attic: a trapdoor of four planks in the
    grass with an iron ring, 96 x 64; under the pointer its edge glows."""
    def pixel(x, y):
        d = rounded(96, 64, 6, x, y)
        plank = (x // 24) % 2
        gap = x % 24 < 2
        wood = (150, 104, 58) if plank else (138, 94, 52)
        if gap:
            wood = (60, 40, 24)
        ring = abs(math.hypot(x - 48, y - 40) - 7) - 1.6
        colour = mix(wood, (40, 40, 46), soft(ring))
        if over and d > -4:
            colour = (250, 210, 120)
        return colour + (255 * soft(d),)
    return pixel


def exit_sign(x, y):
    """The attic's exit sign: a brown board with a white arrow to the left."""
    inside = x >= 2 and y >= 2 and x < 110 and y < 46
    if not inside:
        return (0, 0, 0, 0)
    shaft = 30 <= x <= 92 and 19 <= y <= 29
    head = 14 <= x < 36 and abs(y - 24) <= (x - 14)
    if shaft or head:
        return (255, 255, 255, 255)
    return (120, 60, 30, 255)


def cellar_sign(x, y):
    """The cellar's way back up: a brown board like the attic's exit sign,
    with a white arrow pointing up on its left; the level writes its words
    on the rest of it."""
    inside = x >= 2 and y >= 2 and x < 148 and y < 54
    if not inside:
        return (0, 0, 0, 0)
    shaft = 25 <= x <= 35 and 22 <= y <= 46
    head = 10 <= y < 26 and abs(x - 30) <= (y - 10)
    if shaft or head:
        return (255, 255, 255, 255)
    rim = x < 5 or y < 5 or x >= 145 or y >= 51
    return (90, 44, 20, 255) if rim else (120, 60, 30, 255)


def main():
    write_png("episode01/hall/background.png", 1024, 768, background)
    write_png("episode01/hall/lantern.png", 96, 112, lantern)
    write_png("episode01/hall/key.png", 96, 40, key)
    write_png("episode01/hall/feather.png", 60, 120, feather)
    # The looks of the sample location's objects beside the plain pictures.
    write_png("episode01/hall/key_over.png", 96, 40, key_over)
    write_png("episode01/hall/key_dim.png", 96, 40, dimmed(key, 0.35))
    write_png("episode01/hall/lantern_dim.png", 96, 112, lantern_look(False))
    write_png("episode01/hall/lantern_mask.png", 96, 112, lantern_mask)
    write_png("episode01/hall/candle_out.png", 32, 54, candle_out)
    for i, flame in enumerate((14, 20, 26)):
        write_png("episode01/hall/candle_%d.png" % i, 32, 40 + flame, candle(flame))
    with open(os.path.join(ROOT, "episode01/hall/candle.ifl"), "w") as f:
        f.write("candle_0.png 3\ncandle_1.png 3\ncandle_2.png 3\ncandle_1.png 3\n")
    write_png("episode01/hall/star.png", 16, 16, star)
    write_png("particles/spark.png", 32, 32, spark)
    write_png("particles/glow.png", 64, 64, glow)
    # The inventory of the sample location ("inventory/_items.xml").
    write_png("inventory/items/key.png", 64, 64, item_tile(key, 96, 40))
    write_png("inventory/items/feather.png", 64, 64, item_tile(feather, 60, 120))
    write_png("inventory/candle.png", 64, 64, item_tile(candle(20), 32, 60))
    # The sample episode's levels.
    write_png("episode01/pictures/door.png", 120, 200, door(False))
    write_png("episode01/pictures/door_over.png", 120, 200, door(True))
    write_png("episode01/pictures/door_mask.png", 120, 200, door_mask)
    write_png("episode01/pictures/bell.png", 64, 72, bell)
    write_png("episode01/pictures/wisp.png", 40, 40, wisp)
    write_png("episode01/pictures/barrel.png", 90, 110, barrel)
    write_png("episode01/pictures/cellar_sign.png", 150, 56, cellar_sign)
    write_png("episode01/pictures/hatch.png", 96, 64, hatch(False))
    write_png("episode01/pictures/hatch_over.png", 96, 64, hatch(True))
    attic = "episode01/hiddenobjects/attic/"
    write_png(attic + "coin.png", 32, 32, coin)
    write_png(attic + "coin_fx.png", 48, 48, coin_fx)
    write_png(attic + "vase_mask.png", 80, 100, vase_mask)
    write_png(attic + "vase_target.png", 80, 100, vase_target)
    for i, left in enumerate((True, False)):
        write_png(attic + "shard_%d.png" % i, 80, 100, shard(left))
        write_png(attic + "shard_%d_placed.png" % i, 80, 100, shard_placed(left))
        write_png(attic + "shard_%d_carried.png" % i, 80 + 2 * SHARD_LIFT, 100 + 2 * SHARD_LIFT,
                  shard_carried(left))
    write_png(attic + "shard_fx.png", 48, 48, shard_fx)
    write_png("icons/gloamwick.png", 48, 48, program_icon)
    write_png(attic + "button.png", 28, 28, coat_button)
    write_png(attic + "bead.png", 24, 24, bead)
    write_png(attic + "thimble.png", 28, 32, thimble)
    write_png(attic + "attic.png", 1024, 768, attic_picture)
    write_png(attic + "exit_sign.png", 112, 48, exit_sign)


if __name__ == "__main__":
    main()
