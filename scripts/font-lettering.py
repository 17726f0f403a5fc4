#!/usr/bin/env python3
"""Letters words into the content scripts' pictures with the game's own font
(content/fonts/dejavusans.ttf): a small TrueType outline reader (cmap format
4, simple and compound glyphs, advance widths) and a scanline rasteriser
with sub-scanlines for smooth edges.  No imaging library is needed: a
lettering is a coverage grid laid over a picture's pixel function.

Loaded by the other scripts with runpy, like make-content.py:
    lettering = runpy.run_path(".../font-lettering.py")
    pixel = lettering["lettered"](pixel, [Words("To the hall", 20, 512, 670, IVORY)])
"""
import os
import struct

FONT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "fonts", "dejavusans.ttf")
SUBLINES = 5  # sub-scanlines per pixel row


class Font:
    """The outlines and advance widths of one TrueType file."""

    def __init__(self, path=FONT):
        with open(path, "rb") as f:
            self.data = data = f.read()
        count = struct.unpack_from(">H", data, 4)[0]
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack_from(">4sIII", data, 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = (offset, length)
        head = self.tables["head"][0]
        self.units = struct.unpack_from(">H", data, head + 18)[0]
        self.long_loca = struct.unpack_from(">h", data, head + 50)[0] == 1
        hhea = self.tables["hhea"][0]
        self.ascender, self.descender = struct.unpack_from(">hh", data, hhea + 4)
        self.metrics = struct.unpack_from(">H", data, hhea + 34)[0]
        self.glyph_count = struct.unpack_from(">H", data, self.tables["maxp"][0] + 4)[0]
        self.cmap = self._read_cmap()
        self.cache = {}

    def _read_cmap(self):
        data = self.data
        base = self.tables["cmap"][0]
        count = struct.unpack_from(">H", data, base + 2)[0]
        for i in range(count):
            platform, encoding, offset = struct.unpack_from(">HHI", data, base + 4 + 8 * i)
            sub = base + offset
            if (platform, encoding) in ((3, 1), (0, 3)) and struct.unpack_from(">H", data, sub)[0] == 4:
                return self._read_format4(sub)
        raise ValueError("no Unicode BMP character map in " + FONT)

    def _read_format4(self, sub):
        data = self.data
        segments = struct.unpack_from(">H", data, sub + 6)[0] // 2
        ends = sub + 14
        starts = ends + 2 * segments + 2
        deltas = starts + 2 * segments
        ranges = deltas + 2 * segments
        table = {}
        for s in range(segments):
            end = struct.unpack_from(">H", data, ends + 2 * s)[0]
            start = struct.unpack_from(">H", data, starts + 2 * s)[0]
            delta = struct.unpack_from(">h", data, deltas + 2 * s)[0]
            range_offset = struct.unpack_from(">H", data, ranges + 2 * s)[0]
            for code in range(start, min(end, 0x24FF) + 1):
                if range_offset == 0:
                    glyph = (code + delta) & 0xFFFF
                else:
                    at = ranges + 2 * s + range_offset + 2 * (code - start)
                    glyph = struct.unpack_from(">H", data, at)[0]
                    if glyph:
                        glyph = (glyph + delta) & 0xFFFF
                if glyph:
                    table[code] = glyph
        return table

    def glyph_index(self, char):
        return self.cmap.get(ord(char), 0)

    def advance(self, glyph):
        hmtx = self.tables["hmtx"][0]
        return struct.unpack_from(">H", self.data, hmtx + 4 * min(glyph, self.metrics - 1))[0]

    def _glyph_range(self, glyph):
        loca = self.tables["loca"][0]
        if self.long_loca:
            start, end = struct.unpack_from(">II", self.data, loca + 4 * glyph)
        else:
            start, end = (2 * v for v in struct.unpack_from(">HH", self.data, loca + 2 * glyph))
        return self.tables["glyf"][0] + start, end - start

    def contours(self, glyph):
        """The glyph's closed outlines in font units, each a list of
        (x, y, on_curve) points."""
        if glyph in self.cache:
            return self.cache[glyph]
        at, length = self._glyph_range(glyph)
        result = []
        if length > 0:
            count = struct.unpack_from(">h", self.data, at)[0]
            result = self._simple(at, count) if count >= 0 else self._compound(at)
        self.cache[glyph] = result
        return result

    def _simple(self, at, count):
        data = self.data
        p = at + 10
        ends = list(struct.unpack_from(">%dH" % count, data, p))
        p += 2 * count
        points = ends[-1] + 1 if ends else 0
        p += 2 + struct.unpack_from(">H", data, p)[0]
        flags = []
        while len(flags) < points:
            flag = data[p]
            p += 1
            flags.append(flag)
            if flag & 8:
                repeat = data[p]
                p += 1
                flags += [flag] * repeat
        coords = []
        for short, same in ((2, 16), (4, 32)):
            value, values = 0, []
            for flag in flags:
                if flag & short:
                    step = data[p]
                    p += 1
                    value += step if flag & same else -step
                elif not flag & same:
                    value += struct.unpack_from(">h", data, p)[0]
                    p += 2
                values.append(value)
            coords.append(values)
        out, first = [], 0
        for end in ends:
            out.append([(coords[0][i], coords[1][i], bool(flags[i] & 1)) for i in range(first, end + 1)])
            first = end + 1
        return out

    def _compound(self, at):
        data = self.data
        p = at + 10
        out = []
        while True:
            flags, glyph = struct.unpack_from(">HH", data, p)
            p += 4
            if flags & 1:
                dx, dy = struct.unpack_from(">hh", data, p)
                p += 4
            else:
                dx, dy = struct.unpack_from(">bb", data, p)
                p += 2
            if not flags & 2:
                dx = dy = 0  # point matching: not used by the font's Latin letters
            a, b, c, d = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = d = struct.unpack_from(">h", data, p)[0] / 16384.0
                p += 2
            elif flags & 0x40:
                a, d = (v / 16384.0 for v in struct.unpack_from(">hh", data, p))
                p += 4
            elif flags & 0x80:
                a, b, c, d = (v / 16384.0 for v in struct.unpack_from(">hhhh", data, p))
                p += 8
            for contour in self.contours(glyph):
                out.append([(a * x + c * y + dx, b * x + d * y + dy, on) for x, y, on in contour])
            if not flags & 0x20:
                return out


def _flatten(contour, steps=6):
    """A closed outline of on- and off-curve points as a polygon."""
    n = len(contour)
    if n == 0:
        return []
    start = next((i for i in range(n) if contour[i][2]), None)
    if start is None:
        # All off-curve: start at the midpoint of the first two.
        (x0, y0, _), (x1, y1, _) = contour[0], contour[1 % n]
        contour = [((x0 + x1) / 2.0, (y0 + y1) / 2.0, True)] + contour[1:] + contour[:1]
        start, n = 0, len(contour)
    points = contour[start:] + contour[:start]
    polygon = [(points[0][0], points[0][1])]
    control = None
    for x, y, on in points[1:] + points[:1]:
        if on:
            if control is None:
                polygon.append((x, y))
            else:
                _curve(polygon, control, (x, y), steps)
                control = None
        else:
            if control is not None:
                middle = ((control[0] + x) / 2.0, (control[1] + y) / 2.0)
                _curve(polygon, control, middle, steps)
            control = (x, y)
    return polygon


def _curve(polygon, control, end, steps):
    x0, y0 = polygon[-1]
    for k in range(1, steps + 1):
        t = k / float(steps)
        u = 1.0 - t
        polygon.append((u * u * x0 + 2 * u * t * control[0] + t * t * end[0],
                        u * u * y0 + 2 * u * t * control[1] + t * t * end[1]))


_FONT = []


def font():
    if not _FONT:
        _FONT.append(Font())
    return _FONT[0]


def text_width(text, size):
    """The advance of a line of text at a pixel size (the em's height)."""
    f = font()
    return sum(f.advance(f.glyph_index(ch)) for ch in text) * size / float(f.units)


def coverage(lines, size, width, height, x, y, align="center", leading=1.25):
    """A height x width grid of coverage (0..1) of the lines of text at a
    pixel size: the first line's baseline at y + the font's ascent; x is the
    left edge, the centre or the right edge of each line for align "left",
    "center" or "right"."""
    f = font()
    scale = size / float(f.units)
    edges = []
    for row, line in enumerate(lines):
        baseline = y + f.ascender * scale + row * size * leading
        left = x - {"left": 0.0, "center": 0.5, "right": 1.0}[align] * text_width(line, size)
        pen = left
        for ch in line:
            glyph = f.glyph_index(ch)
            for contour in f.contours(glyph):
                polygon = [(pen + px * scale, baseline - py * scale) for px, py in _flatten(contour)]
                for i in range(len(polygon)):
                    (x0, y0), (x1, y1) = polygon[i], polygon[(i + 1) % len(polygon)]
                    if y0 != y1:
                        edges.append((x0, y0, x1, y1))
            pen += f.advance(glyph) * scale
    grid = [[0.0] * width for _ in range(height)]
    if not edges:
        return grid
    top = max(0, int(min(min(e[1], e[3]) for e in edges)))
    bottom = min(height, int(max(max(e[1], e[3]) for e in edges)) + 1)
    for row in range(top, bottom):
        cells = grid[row]
        for sub in range(SUBLINES):
            sy = row + (sub + 0.5) / SUBLINES
            crossings = []
            for x0, y0, x1, y1 in edges:
                if (y0 <= sy < y1) or (y1 <= sy < y0):
                    crossings.append((x0 + (sy - y0) * (x1 - x0) / (y1 - y0), 1 if y1 > y0 else -1))
            crossings.sort()
            winding = 0
            for i in range(len(crossings) - 1):
                winding += crossings[i][1]
                if winding != 0:
                    _span(cells, crossings[i][0], crossings[i + 1][0], 1.0 / SUBLINES, width)
    return grid


def _span(cells, x0, x1, weight, width):
    x0, x1 = max(0.0, x0), min(float(width), x1)
    if x1 <= x0:
        return
    first, last = int(x0), int(x1)
    if first == last:
        cells[first] += (x1 - x0) * weight
        return
    cells[first] += (first + 1 - x0) * weight
    for i in range(first + 1, min(last, width)):
        cells[i] += weight
    if last < width:
        cells[last] += (x1 - last) * weight


class Words:
    """One lettering of a picture: lines of text (a string, "\\n" between
    lines), the pixel size, the anchor (x, y: the top of the first line),
    the colour, the alignment, and an optional halo colour drawn 2 pixels
    round the letters so that they read on any ground."""

    def __init__(self, text, size, x, y, colour, align="center", halo=None, leading=1.25):
        self.text, self.size, self.x, self.y = text, size, x, y
        self.colour, self.align, self.halo, self.leading = colour, align, halo, leading


def _dilated(grid, radius):
    height, width = len(grid), len(grid[0]) if grid else 0
    out = [[0.0] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            v = grid[y][x]
            if v <= 0.0:
                continue
            for dy in range(-radius, radius + 1):
                for dx in range(-radius, radius + 1):
                    if dx * dx + dy * dy <= radius * radius + 1:
                        yy, xx = y + dy, x + dx
                        if 0 <= yy < height and 0 <= xx < width and out[yy][xx] < v:
                            out[yy][xx] = v
    return out


def over(pixel, colour, cover):
    """The pixel (r, g, b, a) with the colour laid over it at cover (above 0,
    at most 1)."""
    r, g, b, a = pixel
    total = a / 255.0 * (1 - cover) + cover
    r = (r * a / 255.0 * (1 - cover) + colour[0] * cover) / total
    g = (g * a / 255.0 * (1 - cover) + colour[1] * cover) / total
    b = (b * a / 255.0 * (1 - cover) + colour[2] * cover) / total
    return (r, g, b, total * 255.0)


def lettered(pixel, words, width, height):
    """The picture pixel(x, y) -> (r, g, b, a) with the words laid over it."""
    layers = []
    for w in words:
        grid = coverage(w.text.split("\n"), w.size, width, height, w.x, w.y, w.align, w.leading)
        for row in grid:
            for i, v in enumerate(row):
                row[i] = min(1.0, v)
        if w.halo is not None:
            layers.append((_dilated(grid, 2), w.halo))
        layers.append((grid, w.colour))

    def out(x, y):
        r, g, b, a = pixel(x, y)
        for grid, colour in layers:
            cover = grid[y][x] * (colour[3] / 255.0 if len(colour) > 3 else 1.0)
            if cover <= 0.0:
                continue
            r, g, b, a = over((r, g, b, a), colour, cover)
        return (r, g, b, a)
    return out
