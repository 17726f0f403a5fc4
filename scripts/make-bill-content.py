#!/usr/bin/env python3
"""Draws the five-dollar-bill puzzle (content/episode01/minigames/fivedollarbill)
and the plague-rat panel (content/gui/rat) and writes their files (rewrites
them): the felt table with the way out's sign, the glue hint, the board and
exit masks, the torn bill
in four pieces and the mended bill, the label banner, the exit and skip GUIs;
the rat panel with its words, its four ingredients, their sticks and the
close button.
Uses the drawing helpers of make-content.py and the way-out sign of
make-drag-puzzles-content.py.
"""
import math
import os
import runpy

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
_helpers = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-content.py"))
write_png, mix, soft, rounded, item_tile = (_helpers[name] for name in ("write_png", "mix", "soft", "rounded",
                                                                       "item_tile"))

BILL = os.path.join(ROOT, "content", "episode01", "minigames", "fivedollarbill")
RAT = os.path.join(ROOT, "content", "gui", "rat")

# Colours the other sample screens lack, so that a read-back tells them
# apart: a violet felt table, a mint bill with dark green ink.
FELT, FELT_DARK = (70, 40, 90), (45, 25, 60)
MINT, INK = (170, 215, 170), (30, 80, 45)
GOLD, CREAM = (220, 180, 60), (245, 235, 210)

# The bill's place: 480 x 220 at (272, 200), torn into four 240 x 110 pieces.
BILL_X, BILL_Y, BILL_W, BILL_H = 272, 200, 480, 220
PIECE_W, PIECE_H = BILL_W // 2, BILL_H // 2
# Each corner of the bill carries a seal of its own colour (top left, top
# right, bottom left, bottom right), and its quarter on the table shows a
# ring of that colour where the seal goes: that is how a player tells which
# piece goes where and which way up.
SEALS = [(210, 40, 50), (40, 80, 220), (240, 130, 0), (0, 170, 180)]
SEAL_INSET, SEAL_R = 40, 16
# Quarters drawn on the table: each one outlined on its own, a gap between.
QUARTER_INSET = 3
# The way out: the exit area (its mask is the sign's own picture) under the
# bill, above the HUD's strip, drawn on the table as the other puzzles draw
# theirs; the bill lies on the cellar's table, where leaving goes back.
EXIT_X, EXIT_Y, EXIT_W, EXIT_H = 392, 620, 240, 56


def seal_centre(quarter):
    """Where quarter `quarter`'s seal lies on the whole bill."""
    col, row = quarter % 2, quarter // 2
    return (SEAL_INSET if col == 0 else BILL_W - SEAL_INSET, SEAL_INSET if row == 0 else BILL_H - SEAL_INSET)


def table(x, y):
    """The felt table with the bill's four quarters outlined where the pieces
    belong, each with a ring of its seal's colour where the seal goes."""
    c = mix(FELT, FELT_DARK, 0.5 + 0.5 * math.sin(x * 0.02) * math.sin(y * 0.03))
    bx, by = x - BILL_X, y - BILL_Y
    if not (0 <= bx < BILL_W and 0 <= by < BILL_H):
        return c + (255,)
    col, row = int(bx >= PIECE_W), int(by >= PIECE_H)
    qx, qy = bx - col * PIECE_W, by - row * PIECE_H
    edge = min(qx, qy, PIECE_W - 1 - qx, PIECE_H - 1 - qy)
    if edge < QUARTER_INSET:
        return c + (255,)
    c = mix(c, FELT_DARK, 0.4)
    if edge < QUARTER_INSET + 2:
        c = CREAM
    sx, sy = seal_centre(row * 2 + col)
    if abs(math.hypot(bx - sx, by - sy) - SEAL_R) < 1.6:
        c = SEALS[row * 2 + col]
    return c + (255,)


def bill(x, y):
    """The whole bill: mint paper, an ink frame, a portrait oval and a 5."""
    d = rounded(BILL_W, BILL_H, 10, x, y)
    c = MINT
    frame = min(x, y, BILL_W - 1 - x, BILL_H - 1 - y)
    if 8 <= frame <= 11:
        c = INK
    oval = ((x - BILL_W / 2.0) / 70.0) ** 2 + ((y - BILL_H / 2.0) / 80.0) ** 2
    if abs(oval - 1.0) < 0.08:
        c = INK
    for quarter, colour in enumerate(SEALS):
        sx, sy = seal_centre(quarter)
        r = math.hypot(x - sx, y - sy)
        if r < SEAL_R:
            c = colour
        elif r < SEAL_R + 3:
            c = INK
    return c + (255 * soft(d),)


def piece(col, row):
    """One quarter of the bill, with a ragged tear along its inner edges."""
    def pixel(x, y):
        r, g, b, a = bill(x + col * PIECE_W, y + row * PIECE_H)
        tear = 3 + 2 * math.sin((x + y) * 0.7)
        inner_x = PIECE_W - 1 - x if col == 0 else x
        inner_y = PIECE_H - 1 - y if row == 0 else y
        if inner_x < tear or inner_y < tear:
            a = 0
        return (r, g, b, a)
    return pixel


_drag = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-drag-puzzles-content.py"))


def exit_sign():
    """The sign of the way out, drawn like the other puzzles' signs."""
    return _drag["exit_band"](EXIT_W, EXIT_H, FELT_DARK, "To the cellar", opacity=255)


def with_sign(background, sign):
    """The background with the sign laid over it where the exit area lies."""
    return _drag["with_exit_sign"](background, sign, (EXIT_X, EXIT_Y, EXIT_W, EXIT_H))


def glue_hint(x, y):
    """A golden ring that says "something goes here"."""
    d = abs(math.hypot(x - 40, y - 40) - 30)
    return GOLD + (220 * soft(d - 4.0),)


def opaque(x, y):
    return (255, 255, 255, 255)


def banner(x, y):
    """The overlay: a dark band at the top that carries the label."""
    c = mix(FELT_DARK, (20, 10, 30), y / 56.0)
    return c + (235,)


def plate(width, height, fill, glyph=None):
    def pixel(x, y):
        d = rounded(width, height, 8, x, y)
        c = mix(fill, CREAM, soft(abs(d + 2.5) - 1.5) * soft(d))
        if glyph is not None:
            c = mix(c, CREAM, soft(-glyph(x - (width - 1) / 2.0, y - (height - 1) / 2.0)))
        return c + (255 * soft(d),)
    return pixel


def cross(dx, dy):
    return 2.5 - min(abs(dx - dy), abs(dx + dy)) if max(abs(dx), abs(dy)) < 9 else -1.0


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def bill_puzzle():
    pics = os.path.join(BILL, "pictures")
    os.makedirs(pics, exist_ok=True)
    sign = exit_sign()
    write_png(os.path.join(pics, "table.png"), 1024, 768, with_sign(table, sign))
    write_png(os.path.join(pics, "glue_hint.png"), 80, 80, glue_hint)
    write_png(os.path.join(pics, "board.png"), BILL_W, BILL_H, opaque)
    write_png(os.path.join(pics, "exit.png"), EXIT_W, EXIT_H, sign)
    write_png(os.path.join(pics, "bill.png"), BILL_W, BILL_H, bill)
    write_png(os.path.join(pics, "banner.png"), 1024, 56, banner)
    for row in range(2):
        for col in range(2):
            write_png(os.path.join(pics, "piece_%d.png" % (row * 2 + col + 1)), PIECE_W, PIECE_H, piece(col, row))
    write_png(os.path.join(BILL, "exit_button.png"), 120, 40, plate(120, 40, INK))

    # Off the bill, left and right, with room for a piece turned upright.
    positions = [(140, 185), (876, 185), (140, 490), (876, 490)]
    pieces = []
    for index in range(4):
        col, row = index % 2, index // 2
        dest_x = BILL_X + col * PIECE_W + PIECE_W // 2
        dest_y = BILL_Y + row * PIECE_H + PIECE_H // 2
        pieces.append(
            '        <piece>\n'
            '            <texture path="Episode01/Minigames/FiveDollarBill/pictures/piece_%d" />\n'
            '            <pivot x="%d" y="%d" />\n'
            '            <destination x="%d" y="%d" />\n'
            '        </piece>\n' % (index + 1, PIECE_W // 2, PIECE_H // 2, dest_x, dest_y))
    write(os.path.join(BILL, "five_dollar_bill.xml"),
          '<?xml version="1.0" ?>\n'
          '<!-- The bill puzzle, read by position: the first ten elements are, in this\n'
          '     order, the table, the glue hint, the board mask, the exit mask, the\n'
          '     mended bill, the overlay, the tolerance, the rotation step, the layout\n'
          '     positions and the pieces (path, pivot, destination). -->\n'
          '<five_follar_bill_puzzle>\n'
          '    <background path="Episode01/Minigames/FiveDollarBill/pictures/table" />\n'
          '    <glue_hint path="Episode01/Minigames/FiveDollarBill/pictures/glue_hint" x="472" y="270" />\n'
          '    <board path="Episode01/Minigames/FiveDollarBill/pictures/board" x="%d" y="%d" />\n'
          '    <exit path="Episode01/Minigames/FiveDollarBill/pictures/exit" x="%d" y="%d" />\n'
          '    <completed path="Episode01/Minigames/FiveDollarBill/pictures/bill" x="%d" y="%d" />\n'
          '    <overlay path="Episode01/Minigames/FiveDollarBill/pictures/banner" x="0" y="0" />\n'
          '    <tolerance value="25" />\n'
          '    <rotation step="90" />\n'
          '    <layout count="4">\n%s    </layout>\n'
          '    <pieces>\n%s    </pieces>\n'
          '    <puzzle_label>\n'
          '        <text value="puzzles/five_dollar_bill/label" />\n'
          '        <font id="box_title" />\n'
          '        <position x="0" y="10" z="-1" />\n'
          '        <size width="1024" height="36" />\n'
          '    </puzzle_label>\n'
          '    <complete_label>\n'
          '        <text value="puzzles/five_dollar_bill/complete" />\n'
          '        <font id="box_title" />\n'
          '        <position x="0" y="%d" z="-1" />\n'
          '        <size width="1024" height="36" />\n'
          '    </complete_label>\n'
          '</five_follar_bill_puzzle>\n'
          % (BILL_X, BILL_Y, EXIT_X, EXIT_Y, BILL_X, BILL_Y,
             "".join('        <position x="%d" y="%d" />\n' % p for p in positions), "".join(pieces),
             BILL_Y + BILL_H + 24))

    view = lambda src: ('        <view>\n' + "".join(
        '            <%s src="%s" />\n' % (state, src) for state in ("normal", "hover", "clicked", "disabled"))
        + '        </view>\n')
    write(os.path.join(BILL, "base.gui"),
          '<gui>\n    <button id="exitPuzzle">\n        <position x="20" y="630" />\n'
          + view("exit_button.png")
          + '        <label id="exitPuzzle_caption">\n            <position x="0" y="27" />\n'
          '            <size width="120" />\n            <align hor="center" vert="top" />\n'
          '            <text font="/fonts/dejavu_sans_16.font" color="FFF4ECD8">'
          '$(puzzles/five_dollar_bill/leave)$</text>\n        </label>\n'
          + '    </button>\n</gui>\n')
    # The shared skip bar (make-hud-content.py) under the bill, between the two lower pieces' places and
    # clear of the exit strip: the button at (462, 570) and its gauge right above it, well under the
    # caption that the whole bill shows (y 444 to 480), so the gauge never runs through its words.
    write(os.path.join(BILL, "skip.gui"),
          runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-hud-content.py"))["skip_gui"](
              462, 570))
    write(os.path.join(BILL, "gamescript.lua"),
          "-- The bill puzzle's game script: the reward closed sends onFinish, and the\n"
          "-- bill on the cellar's table is whole again; the puzzle then goes back to\n"
          "-- the cellar by itself.\n"
          "-- Each event is logged once per visit.\n"
          "---fiveDollar\n"
          "function onEnter(value)\n"
          "  billFinished = false\n"
          "  ShowLogWarning('five_dollar_bill onEnter')\n"
          "end\n"
          "function onFinish(value)\n"
          "  if billFinished then return end\n"
          "  billFinished = true\n"
          "  SetParameter('five_dollar_bill_mended', 'true')\n"
          "  ShowLogWarning('five_dollar_bill onFinish')\n"
          "end\n")


RAT_INGREDIENTS = (("balls", "cotton_balls"), ("jelly", "mint_jelly"), ("color", "eye_shadow"), ("tattoo", "tattoo"))
# The sample episode holds only the first two; the others' word under their
# posts says they come later rather than sending the player to look for them.
RAT_MISSING_WORD = {"color": "rat_panel/later", "tattoo": "rat_panel/later"}


def rat_label(id, x, y, width, key, colour, font="/fonts/dejavu_sans_16.font"):
    """A centred label whose first baseline is at y."""
    return ('    <label id="%s">\n        <position x="%d" y="%d" z="-1" />\n        <size width="%d" />\n'
            '        <align hor="center" vert="top" />\n'
            '        <text font="%s" color="%s">$(%s)$</text>\n    </label>\n' % (id, x, y, width, font, colour, key))


def rat_panel():
    """The panel says what it is for, names each ingredient under its post
    with whether it is in or still missing (a dashed ring stands where a
    missing one goes), and says at its foot what is left to do; the game
    shows the words and pictures that fit the ingredients added."""
    os.makedirs(RAT, exist_ok=True)
    write_png(os.path.join(RAT, "panel.png"), 560, 380, plate(560, 380, (60, 50, 45)))
    colours = {"balls": (245, 245, 240), "jelly": (110, 200, 130), "color": (130, 70, 150), "tattoo": (40, 40, 60)}
    for name, colour in colours.items():
        def blob(x, y, colour=colour):
            d = math.hypot(x - 40, y - 40) - 36.0
            return colour + (255 * soft(d),)
        write_png(os.path.join(RAT, name + ".png"), 80, 80, blob)
        write_png(os.path.join(RAT, name + "_stick.png"), 16, 90, lambda x, y: (180, 140, 90, 255))
        write_png(os.path.join(RAT, name + "_stick_used.png"), 16, 90, lambda x, y, c=colour: c + (255,))

    def empty(x, y):
        d = abs(math.hypot(x - 40, y - 40) - 34.0) - 1.5
        dash = (math.degrees(math.atan2(y - 40, x - 40)) % 30.0) < 18.0
        return (200, 180, 150, 255 * soft(d) if dash else 0)
    write_png(os.path.join(RAT, "empty.png"), 80, 80, empty)
    write_png(os.path.join(RAT, "close.png"), 44, 44, plate(44, 44, (140, 40, 40), cross))
    write_png(os.path.join(RAT, "close_hover.png"), 44, 44, plate(44, 44, (200, 60, 60), cross))
    items = [rat_label("rat_title", 252, 236, 470, "rat_panel/title", "FFFFE6B0", "/fonts/dejavu_sans_24.font"),
             rat_label("rat_lead", 252, 268, 520, "rat_panel/lead", "FFF4E8C8")]
    for i, (name, key) in enumerate(RAT_INGREDIENTS):
        x = 272 + i * 130
        items.append('    <image id="%s">\n        <position x="%d" y="300" z="-1" />\n'
                     '        <file src="%s.png" />\n    </image>\n' % (name, x, name))
        items.append('    <image id="%s_empty">\n        <position x="%d" y="300" z="-1" />\n'
                     '        <file src="empty.png" />\n    </image>\n' % (name, x))
        for suffix in ("_stick", "_stick_used"):
            items.append('    <image id="%s%s">\n        <position x="%d" y="400" z="-1" />\n'
                         '        <file src="%s%s.png" />\n    </image>\n' % (name, suffix, x + 32, name, suffix))
        items.append(rat_label(name + "_name", x - 25, 512, 130, "rat_panel/" + key, "FFF4E8C8"))
        items.append(rat_label(name + "_added", x - 25, 532, 130, "rat_panel/added", "FF9CE0A0"))
        items.append(rat_label(name + "_missing", x - 25, 532, 130, RAT_MISSING_WORD.get(name, "rat_panel/missing"),
                               "FFFFB070"))
    items.append(rat_label("rat_status_missing", 252, 560, 520, "rat_panel/status_missing", "FFF4E8C8"))
    items.append(rat_label("rat_status_ready", 252, 560, 520, "rat_panel/status_ready", "FFFFE6B0"))
    looks = (("normal", "close.png"), ("hover", "close_hover.png"), ("clicked", "close_hover.png"),
             ("disabled", "close.png"))
    write(os.path.join(RAT, "rat.gui"),
          '<?xml version="1.0" ?>\n'
          '<!-- The plague-rat panel: its title and what it is for; per ingredient its\n'
          '     picture (or a dashed ring while it is missing), its post, its name and\n'
          '     whether it is in; at its foot what is left to do.  The game shows the\n'
          '     pictures and words that fit.  Written by scripts/make-bill-content.py. -->\n'
          '<gui>\n    <image id="rat_panel">\n        <position x="232" y="194" z="1" />\n'
          '        <file src="panel.png" />\n    </image>\n' + "".join(items)
          + '    <button id="close_button">\n        <position x="732" y="204" />\n'
          + '        <view>\n' + "".join('            <%s src="%s" />\n' % look for look in looks)
          + '        </view>\n'
          + '    </button>\n</gui>\n')


def rat_item(spotted):
    """The stuffed rat of the inventory; the finished one is spotted."""
    def pixel(x, y):
        d = 1.0 - ((x - 30) / 26.0) ** 2 - ((y - 22) / 14.0) ** 2
        c = (150, 140, 130)
        if spotted and (int(x) * 7 + int(y) * 13) % 17 < 3:
            c = (130, 70, 150)
        tail = abs(y - 30 - 6 * math.sin(x * 0.3)) < 1.5 and x > 52
        return c + (255 if d > 0 or tail else 0,)
    return pixel


if __name__ == "__main__":
    bill_puzzle()
    rat_panel()
    items = os.path.join(ROOT, "content", "inventory", "items")
    write_png(os.path.join(items, "plague_rat_clean.png"), 64, 64, item_tile(rat_item(False), 64, 40))
    write_png(os.path.join(items, "plague_rat.png"), 64, 64, item_tile(rat_item(True), 64, 40))
