#!/usr/bin/env python3
"""Writes the sample particle layouts under content/particles/ (run from
anywhere; rewrites them).  Each effect is a block graph: parameter, modifier
and function blocks, the generator, terminator and constructor, and the
connections between them by block and connector index."""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "particles")


def fixed(value):
    return '<{0} type="fixed"><fixed value="%s" /></{0}>' % value


def rand(lo, hi):
    return ('<{0} type="linear_random"><linear_random><from value="%s" /><to value="%s" />'
            '</linear_random></{0}>' % (lo, hi))


def fixed3(x, y, z):
    return '<{0} type="fixed_vector"><fixed_vector x="%s" y="%s" z="%s" /></{0}>' % (x, y, z)


def box(lo, hi):
    return ('<{0} type="box_random"><box_random><from x="%s" y="%s" z="%s" /><to x="%s" y="%s" z="%s" />'
            '</box_random></{0}>' % (tuple(lo) + tuple(hi)))


def track(name, keys, right=0):
    """keys: (time, value) pairs joined linearly."""
    text = '<%s><looped left="0" right="%d" />' % (name, right)
    for t, v in keys:
        text += ('<key type="1" corner="0" broken="0" time="%s" in="%s" out="%s" intanx="0" intany="0" '
                 'outtanx="0" outtany="0" />' % (t, v, v))
    return text + '</%s>' % name


class Layout:
    def __init__(self, world):
        self.world = world
        self.blocks = {"p": [], "m": [], "f": []}
        self.links = []
        self.generator = self.terminator = self.constructor = None

    def _add(self, kind, type_, body):
        self.blocks[kind].append((type_, body))
        return (kind, len(self.blocks[kind]) - 1)

    def param(self, type_, name, distribution=None, collective=0):
        body = '<name value="%s" />' % name
        if distribution:
            body += '<burstCollective value="%d" />%s' % (collective, distribution.format("distribution"))
        return self._add("p", type_, body)

    def modifier(self, type_, body=""):
        return self._add("m", type_, body)

    def function(self, type_, body="", attrs=""):
        return self._add("f", type_ + '"' + attrs if attrs else type_, body)

    def connect(self, to, to_index, frm, frm_index=0):
        self.links.append((to, to_index, frm, frm_index))

    def index(self, ref):
        p, m, f = (len(self.blocks[k]) for k in "pmf")
        if ref == "g":
            return p + m + f
        if ref == "t":
            return p + m + f + 1
        if ref == "c":
            return p + m + f + 2
        kind, i = ref
        return {"p": 0, "m": p, "f": p + m}[kind] + i

    def write(self, name, folder=ROOT):
        out = ['<?xml version="1.0" ?>', "<particles_layout>",
               '    <world_emitting value="%d" />' % self.world]
        for kind, list_name, element in (("p", "parameters", "parameter"), ("m", "modifiers", "modifier"),
                                         ("f", "functions", "function")):
            out.append("    <%s>" % list_name)
            for i, (type_, body) in enumerate(self.blocks[kind]):
                out.append('        <%s type="%s"><position x="%d" y="%d" />%s</%s>'
                           % (element, type_, 20 + 150 * i, 40 + 100 * "pmf".index(kind), body, element))
            out.append("    </%s>" % list_name)
        out.append('    <generator type="Generator"><position x="500" y="10" />%s</generator>' % self.generator)
        out.append('    <terminator type="Terminator: v1 &lt; v2"><position x="500" y="80" /></terminator>')
        out.append('    <constructor type="Constructor"><position x="500" y="150" />%s</constructor>'
                   % self.constructor)
        out.append("    <connections>")
        for to, ti, frm, fi in self.links:
            out.append('        <connection input_block="%d" input_index="%d" output_block="%d" output_index="%d" />'
                       % (self.index(to), ti, self.index(frm), fi))
        out.append("    </connections>")
        out.append("</particles_layout>")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "w") as f:
            f.write("\n".join(out) + "\n")


def generator(phase, time, burst):
    return phase.format("phase_distribution") + time.format("time_distribution") + burst.format("burst_distribution")


def constructor(texture, slices=(1, 1)):
    return ('<slice_tex x="%d" y="%d" /><texture src="%s" /><material src="materials/particle_add.mat" />'
            % (slices[0], slices[1], texture))


def sparks():
    """Embers thrown up from the candle's flame, falling back and fading;
    world-emitting, so they stay where they were thrown."""
    l = Layout(1)
    spawn = l.param("Spawn Global Position", "spawn")
    offset = l.param("Vector3", "offset", fixed3(0, 0, 0))
    velocity = l.param("Vector3", "velocity", box((-45, -230, 0), (45, -150, 0)))
    age = l.param("Float", "age", fixed(0))
    size = l.param("Float", "size", rand(14, 24))
    angle = l.param("Float", "angle", rand(0, 90))
    gravity = l.modifier("Gravity", '<gravity x="0" y="260" z="0" />')
    move = l.modifier("Move")
    ageing = l.modifier("Linear addition", '<speed value="1" />')
    position = l.function("Add (vector)")
    life = l.function("Distribution", fixed(1.5).format("distribution"))
    colour = l.function("Distribution3", fixed3(1, 0.3, 0.1).format("distribution"))
    alpha = l.function("InterpTrack", track("track", [(0, 1), (1.5, 0)]))
    l.connect(gravity, 0, velocity)
    l.connect(velocity, 0, gravity)
    l.connect(move, 0, offset)
    l.connect(move, 1, velocity)
    l.connect(offset, 0, move)
    l.connect(ageing, 0, age)
    l.connect(age, 0, ageing)
    l.connect(position, 0, spawn)
    l.connect(position, 1, offset)
    l.connect(alpha, 0, age)
    l.connect("t", 0, life)
    l.connect("t", 1, age)
    for i, source in enumerate((position, size, colour, alpha, angle)):
        l.connect("c", i, source)
    l.generator = generator(fixed(1), rand(0.03, 0.09), rand(1, 3))
    l.constructor = constructor("particles/spark.png")
    l.write("sparks.psysl")


def dust():
    """Motes drifting slowly up over the whole picture, in the space of the
    background picture's node (its top-left corner)."""
    l = Layout(0)
    start = l.param("Vector3", "position", box((0, 0, 0), (1024, 768, 0)))
    velocity = l.param("Vector3", "velocity", box((-12, -22, 0), (12, -6, 0)))
    age = l.param("Float", "age", fixed(0))
    size = l.param("Float", "size", rand(5, 10))
    move = l.modifier("Move")
    ageing = l.modifier("Linear addition", '<speed value="1" />')
    life = l.function("Distribution", fixed(4).format("distribution"))
    colour = l.function("Distribution3", fixed3(0.1, 1, 0.6).format("distribution"))
    alpha = l.function("InterpTrack", track("track", [(0, 0), (0.8, 0.9), (3, 0.9), (4, 0)]))
    spin = l.function("Distribution", fixed(0).format("distribution"))
    l.connect(move, 0, start)
    l.connect(move, 1, velocity)
    l.connect(start, 0, move)
    l.connect(ageing, 0, age)
    l.connect(age, 0, ageing)
    l.connect(alpha, 0, age)
    l.connect("t", 0, life)
    l.connect("t", 1, age)
    for i, source in enumerate((start, size, colour, alpha, spin)):
        l.connect("c", i, source)
    l.generator = generator(fixed(0), fixed(0.025), rand(1, 3))
    l.constructor = constructor("particles/glow.png")
    l.write("dust.psysl")


def glow():
    """A warm, breathing halo around the lantern's pane."""
    l = Layout(0)
    place = l.param("Vector3", "place", box((-4, -4, 0), (4, 4, 0)))
    age = l.param("Float", "age", fixed(0))
    size = l.param("Float", "size", rand(80, 110))
    ageing = l.modifier("Linear addition", '<speed value="1" />')
    life = l.function("Distribution", fixed(1.6).format("distribution"))
    colour = l.function("Distribution3", fixed3(1, 0.75, 0.35).format("distribution"))
    alpha = l.function("InterpTrack", track("track", [(0, 0), (0.6, 0.3), (1.6, 0)]))
    # The alpha, limited to at most 0.25 so the halo never hides the pane.
    limit = l.function("Clamp", attrs=' min="0" max="0.25')
    spin = l.function("Distribution", fixed(0).format("distribution"))
    l.connect(ageing, 0, age)
    l.connect(age, 0, ageing)
    l.connect(alpha, 0, age)
    l.connect(limit, 0, alpha)
    l.connect("t", 0, life)
    l.connect("t", 1, age)
    for i, source in enumerate((place, size, colour, limit, spin)):
        l.connect("c", i, source)
    l.generator = generator(fixed(0), fixed(0.3), fixed(1))
    l.constructor = constructor("particles/glow.png")
    l.write("glow.psysl")


def sparkle_trail(life, colour, sizes, texture):
    """Sparkles left behind where the node passes; world-emitting, so they
    stay where they were born while the node moves on."""
    l = Layout(1)
    spawn = l.param("Spawn Global Position", "spawn")
    age = l.param("Float", "age", fixed(0))
    angle = l.param("Float", "angle", rand(0, 90))
    ageing = l.modifier("Linear addition", '<speed value="1" />')
    life_function = l.function("Distribution", fixed(life).format("distribution"))
    colour = l.function("Distribution3", colour.format("distribution"))
    alpha = l.function("InterpTrack", track("track", [(0, 0.9), (life, 0)]))
    size = l.function("InterpTrack", track("track", [(0, sizes[0]), (life, sizes[1])]))
    l.connect(ageing, 0, age)
    l.connect(age, 0, ageing)
    l.connect(alpha, 0, age)
    l.connect(size, 0, age)
    l.connect("t", 0, life_function)
    l.connect("t", 1, age)
    for i, source in enumerate((spawn, size, colour, alpha, angle)):
        l.connect("c", i, source)
    l.generator = generator(fixed(0), fixed(0.02), fixed(1))
    l.constructor = constructor(texture)
    return l


def trail():
    """Sparkles left behind where the pointer passes."""
    sparkle_trail(0.8, fixed3(0.55, 0.7, 1), (16, 4), "particles/spark.png").write("trail.psysl")


def item_found():
    """The gold trail of an item flying to the inventory bar."""
    l = sparkle_trail(0.5, fixed3(1, 0.85, 0.4), (22, 6), "particles/glow.png")
    l.write("item_found.psysl", os.path.join(ROOT, "gui"))


def fading_lights(start, velocity, size, life, colour, texture, every=0.02, burst=(1, 3)):
    """Lights born at `start` moving at `velocity`, of `size` and `colour`,
    fading out over `life` seconds, `burst` (from, to) at a time every
    `every` seconds."""
    l = Layout(0)
    start = l.param("Vector3", "position", start)
    velocity = l.param("Vector3", "velocity", velocity)
    age = l.param("Float", "age", fixed(0))
    size = l.param("Float", "size", size)
    angle = l.param("Float", "angle", rand(0, 90))
    move = l.modifier("Move")
    ageing = l.modifier("Linear addition", '<speed value="1" />')
    life_function = l.function("Distribution", fixed(life).format("distribution"))
    colour = l.function("Distribution3", colour.format("distribution"))
    alpha = l.function("InterpTrack", track("track", [(0, 1), (life, 0)]))
    l.connect(move, 0, start)
    l.connect(move, 1, velocity)
    l.connect(start, 0, move)
    l.connect(ageing, 0, age)
    l.connect(age, 0, ageing)
    l.connect(alpha, 0, age)
    l.connect("t", 0, life_function)
    l.connect("t", 1, age)
    for i, source in enumerate((start, size, colour, alpha, angle)):
        l.connect("c", i, source)
    l.generator = generator(fixed(0), fixed(every), rand(*burst))
    l.constructor = constructor(texture)
    return l


def found():
    """The burst of a found hidden object: gold sparks flying out from the
    fx picture's centre and fading, in the node's space."""
    l = fading_lights(fixed3(0, 0, 0), box((-90, -90, 0), (90, 90, 0)), rand(10, 18), 0.7,
                      fixed3(1, 0.85, 0.35), "particles/spark.png")
    l.write("found.psysl", os.path.join(ROOT, "..", "episode01", "hiddenobjects", "attic"))


def hint_circle(k):
    """One fifth of the hint's circle: soft gold lights born on a ring of
    radius 44 around the node, each fifth on its own arc, drifting round
    the ring and fading."""
    import math
    a0 = 2 * math.pi * (k - 1) / 5.0
    a1 = 2 * math.pi * k / 5.0
    # the arc's two ends bound the box the lights are born in
    xs = [44 * math.cos(a0 + (a1 - a0) * t / 4.0) for t in range(5)]
    ys = [44 * math.sin(a0 + (a1 - a0) * t / 4.0) for t in range(5)]
    mid = (a0 + a1) / 2.0
    l = fading_lights(box((min(xs), min(ys), 0), (max(xs), max(ys), 0)),
                      fixed3(round(-30 * math.sin(mid), 2), round(30 * math.cos(mid), 2), 0), rand(20, 28), 0.8,
                      fixed3(1, 0.9, 0.4), "particles/glow.png")
    l.write("hint_circle_%02d.psysl" % k, os.path.join(ROOT, "gui"))


# The main menu's background effects, in the space of the picture layer each
# hangs on (its top-left corner): where the lights are born (a box), how they
# drift, their size, life and colour, and how often one comes.  Layers: the
# sky covers the screen; the third layer starts at y 330, the second at 470,
# the front at 600 (see make-menu-content.py).
def menu_lights(where, drift, size, life, colour, every):
    return dict(where=where, drift=drift, size=size, life=life, colour=colour, every=every)


WISP = (0.55, 1, 0.45)
EYE = (1, 0.85, 0.2)
MENU_BACKGROUNDS = {
    # Will-o'-wisps over the far marsh.
    "mm_glow_01": menu_lights(((120, 120), (180, 150)), ((-8, -14), (8, -4)), (26, 40), 2.5, WISP, 0.3),
    "mm_glow_02": menu_lights(((420, 100), (470, 140)), ((-8, -14), (8, -4)), (26, 40), 2.5, WISP, 0.35),
    "mm_glow_06": menu_lights(((640, 130), (700, 160)), ((-8, -14), (8, -4)), (22, 34), 2.5, WISP, 0.4),
    "mm_glow_07": menu_lights(((260, 160), (300, 190)), ((-6, -10), (6, -2)), (20, 30), 3.0, WISP, 0.5),
    "mm_glow_08": menu_lights(((880, 110), (930, 150)), ((-6, -10), (6, -2)), (20, 30), 3.0, WISP, 0.5),
    "mm_spiders_01": menu_lights(((40, 0), (90, 10)), ((0, 20), (0, 40)), (6, 9), 3.0, (0.8, 0.8, 0.9), 0.6),
    # Eyes blinking in the dark of the nearer layers.
    "mm_eyes_10": menu_lights(((300, 120), (304, 122)), ((0, 0), (0, 0)), (7, 9), 1.2, EYE, 0.9),
    "mm_bottle_01": menu_lights(((560, 90), (580, 110)), ((-3, -12), (3, -6)), (16, 24), 1.8, (0.4, 1, 0.7), 0.4),
    "mm_glow_03": menu_lights(((150, 40), (190, 70)), ((-5, -12), (5, -4)), (24, 36), 2.0, (1, 0.6, 0.25), 0.4),
    "mm_glow_04": menu_lights(((470, 50), (510, 80)), ((-5, -12), (5, -4)), (24, 36), 2.0, (1, 0.6, 0.25), 0.45),
    "mm_glow_05": menu_lights(((700, 40), (740, 70)), ((-5, -12), (5, -4)), (24, 36), 2.0, (1, 0.6, 0.25), 0.5),
    # A slow cloud across the moon, two bats.
    "mm_clouds_01": menu_lights(((-60, 60), (200, 160)), ((18, -2), (26, 2)), (120, 170), 16.0, (0.25, 0.22, 0.3), 1.2),
    "mm_bat_01": menu_lights(((-20, 140), (0, 220)), ((90, -20), (130, 10)), (8, 11), 9.0, (0.75, 0.65, 0.85), 2.5),
    "mm_bat_02": menu_lights(((1024, 90), (1044, 160)), ((-130, -10), (-90, 20)), (8, 11), 9.0, (0.75, 0.65, 0.85), 3.0),
}
for k in range(1, 10):
    x = 60 + 105 * (k - 1)
    y = 20 + 30 * (k % 3)
    MENU_BACKGROUNDS["mm_eyes_%02d" % k] = menu_lights(((x, y), (x + 2, y + 1)), ((0, 0), (0, 0)), (6, 8), 1.0,
                                                        EYE, 0.8 + 0.1 * (k % 4))
# The menu glow: a cyan shimmer beside each of the first five buttons, which
# stand at x 740 .. 980 from y 190, 64 apart (600 above the front layer's
# corner), over the sky.
for k in range(1, 6):
    y = 190 + 64 * (k - 1) + 14 - 600
    MENU_BACKGROUNDS["mm_menu_glow_%02d" % k] = menu_lights(((694, y), (722, y + 20)), ((-4, -10), (4, -4)),
                                                             (14, 22), 1.0, (0.3, 1, 0.9), 0.05)


def menu_backgrounds():
    """Every background effect of the main menu: one recipe of fading lights."""
    for name, e in MENU_BACKGROUNDS.items():
        (x0, y0), (x1, y1) = e["where"]
        (vx0, vy0), (vx1, vy1) = e["drift"]
        l = fading_lights(box((x0, y0, 0), (x1, y1, 0)), box((vx0, vy0, 0), (vx1, vy1, 0)), rand(*e["size"]),
                          e["life"], fixed3(*e["colour"]), "particles/glow.png", every=e["every"], burst=(1, 1))
        l.write(name + ".psysl", os.path.join(ROOT, "backgrounds"))


def main():
    menu_backgrounds()
    for k in range(1, 6):
        hint_circle(k)
    found()
    sparks()
    dust()
    glow()
    trail()
    item_found()


if __name__ == "__main__":
    main()
