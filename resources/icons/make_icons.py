#!/usr/bin/env python3
"""Draws the module's two icons and writes them as .ico files, each with a 32x32 16-colour image
and a 32x32 monochrome image. Run it again after changing a picture:
    python3 make_icons.py   (writes grainfall.ico and hourglass.ico next to this script)
"""
import math
import os
import struct

# The 16 colours of the standard VGA palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DKRED, DKGREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GRAY, RED, GREEN, YELLOW, BLUE, \
    MAGENTA, CYAN, WHITE = range(16)
CLEAR = None  # transparent: the screen shows through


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


def row_bytes(width, bits):
    return ((width * bits + 31) // 32) * 4


def dib(img, bits, dark=()):
    """A device-independent bitmap with AND mask, as an icon image stores it. In the monochrome
    image, colours in `dark` turn black whatever their brightness, so the picture still reads."""
    h, w = len(img), len(img[0])
    if bits == 4:
        palette = PALETTE
        index = lambda c: 0 if c is None else c
    else:
        palette = [(0, 0, 0), (255, 255, 255)]

        def index(c):
            if c is None:
                return 0
            if c in dark:
                return 0
            r, g, b = PALETTE[c]
            return 1 if (r * 30 + g * 59 + b * 11) / 100 >= 100 else 0

    header = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, bits, 0, 0, 0, 0, 0, 0)
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    xor = b''
    mask = b''
    for y in reversed(range(h)):
        bitsrow = 0
        for x in range(w):
            bitsrow = (bitsrow << bits) | index(img[y][x])
        n = row_bytes(w, bits)
        xor += (bitsrow << (n * 8 - w * bits)).to_bytes(n, 'big')
        m = 0
        for x in range(w):
            m = (m << 1) | (1 if img[y][x] is None else 0)
        n = row_bytes(w, 1)
        mask += (m << (n * 8 - w)).to_bytes(n, 'big')
    return header + pal + xor + mask


def ico(img, dark=()):
    images = [(dib(img, 4), 16, 4), (dib(img, 1, dark), 2, 1)]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for data, colours, bits in images:
        out += struct.pack('<BBBBHHII', 32, 32, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    return out + b''.join(data for data, _, _ in images)


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    for name, draw, dark in (('grainfall.ico', grainfall, ()),
                             ('hourglass.ico', hourglass, (YELLOW, OLIVE, DKRED, SILVER))):
        with open(os.path.join(here, name), 'wb') as f:
            f.write(ico(draw(), dark))
