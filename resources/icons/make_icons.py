#!/usr/bin/env python3
"""Draws the module's two icons and writes them as .ico files, each with a 32x32 16-colour image
and a 32x32 monochrome image. Run it again after changing a picture:
    python3 make_icons.py   (writes grainfall.ico and hourglass.ico next to this script)
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools', 'rc'))
from ico_writer import *  # noqa: E402,F401,F403  (the palette, CLEAR and ico())


def grainfall():
    """A small screen with a frame: four coloured sands pour and pile up on a black field."""
    img = [[CLEAR] * 32 for _ in range(32)]
    for y in range(2, 28):
        for x in range(1, 31):
            edge = x in (1, 30) or y in (2, 27)
            img[y][x] = GRAY if edge else BLACK
    for y in (3,):
        for x in range(2, 30):
            img[y][x] = SILVER  # a lit top edge
    # The stand.
    for y in range(28, 31):
        for x in range(12, 20):
            img[y][x] = GRAY
    for x in range(8, 24):
        img[30][x] = SILVER
    # Piles: (centre, half width, height, colour)
    piles = [(7, 6, 6, RED), (14, 5, 8, YELLOW), (21, 6, 5, CYAN), (27, 3, 3, WHITE)]
    for cx, half, height, colour in piles:
        for x in range(cx - half, cx + half + 1):
            if not 2 <= x <= 29:
                continue
            top = 26 - int(round(height * (1 - abs(x - cx) / (half + 1))))
            for y in range(top, 27):
                img[y][x] = colour
    # Falling grains above each pile.
    grains = [(7, 8, RED), (6, 13, RED), (14, 6, YELLOW), (15, 10, YELLOW), (13, 14, YELLOW),
              (21, 7, CYAN), (22, 12, CYAN), (27, 9, WHITE), (26, 16, WHITE), (8, 17, RED),
              (20, 17, CYAN)]
    for x, y, colour in grains:
        img[y][x] = colour
    return img


def hourglass():
    """An hourglass with sand running from the upper bulb into a pile in the lower one."""
    img = [[CLEAR] * 32 for _ in range(32)]
    for x in range(6, 26):
        for y in (1, 2, 29, 30):
            img[y][x] = OLIVE if y in (1, 30) else YELLOW
    for y in range(3, 29):
        # Half width of the glass at this height: wide at the ends, narrow at the waist.
        t = abs(y - 15.5) / 12.5
        half = 1.5 + 8.5 * math.sin(t * math.pi / 2)
        left, right = int(round(15.5 - half)), int(round(15.5 + half))
        for x in range(left, right + 1):
            img[y][x] = SILVER if x in (left, right) else WHITE
        img[y][left - 1] = BLACK
        img[y][right + 1] = BLACK
    # Sand left in the upper bulb.
    for y in range(9, 15):
        for x in range(32):
            if img[y][x] == WHITE:
                img[y][x] = YELLOW
    # The thin stream and the pile below.
    for y in range(15, 24):
        img[y][15] = YELLOW
        img[y][16] = OLIVE if y % 2 else YELLOW
    for y in range(21, 29):
        spread = y - 21
        for x in range(16 - spread - 1, 16 + spread + 1):
            if img[y][x] == WHITE:
                img[y][x] = YELLOW if (x + y) % 3 else OLIVE
    # Stands at each side.
    for y in range(3, 29):
        img[y][5] = DKRED
        img[y][26] = DKRED
    return img


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    for name, draw, dark in (('grainfall.ico', grainfall, ()),
                             ('hourglass.ico', hourglass, (YELLOW, OLIVE, DKRED, SILVER))):
        with open(os.path.join(here, name), 'wb') as f:
            f.write(ico(draw(), dark))
