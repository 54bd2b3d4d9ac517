#!/usr/bin/env python3
"""Draws the system's stock icons (IDI_*) and writes them as .ico files next to this script, each
with a 32x32 16-colour image and a 32x32 monochrome image. Run it again after changing a picture:
    python3 make_icons.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'tools', 'rc'))
from ico_writer import *  # noqa: E402,F401,F403  (the palette, CLEAR and ico())

# Letters five pixels wide and seven high.
LETTERS = {
    'S': ['.####', '#....', '#....', '.###.', '....#', '....#', '####.'],
    'T': ['#####', '..#..', '..#..', '..#..', '..#..', '..#..', '..#..'],
    'O': ['.###.', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'],
    'P': ['####.', '#...#', '#...#', '####.', '#....', '#....', '#....'],
}


def blank():
    return [[CLEAR] * 32 for _ in range(32)]


def outlined(img, inside, fill, outline=BLACK):
    """Fills the pixels for which inside(x, y) holds, with a line of `outline` along their edge
    and a shadow of dark grey down and to the right of the shape."""
    shape = {(x, y) for y in range(32) for x in range(32) if inside(x, y)}
    for x, y in shape:
        for dx, dy in ((1, 1), (2, 2)):
            if (x + dx, y + dy) not in shape and 0 <= x + dx < 32 and 0 <= y + dy < 32:
                img[y + dy][x + dx] = GRAY
    for x, y in shape:
        edge = any((x + dx, y + dy) not in shape for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        img[y][x] = outline if edge else fill
    return shape


def disc(cx, cy, r):
    return lambda x, y: (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def paint(img, rows, left, top, colour):
    for dy, row in enumerate(rows):
        for dx, c in enumerate(row):
            if c == '#':
                img[top + dy][left + dx] = colour


def stop():
    """A red octagon with a white rim and the word STOP in white."""
    img = blank()

    def octagon(x, y):
        dx, dy = abs(x - 14.5), abs(y - 14.5)
        return dx <= 14 and dy <= 14 and dx + dy <= 20

    shape = outlined(img, octagon, RED)
    for x, y in shape:
        rim = any((x + dx, y + dy) not in shape for dx in (-2, 0, 2) for dy in (-2, 0, 2))
        if img[y][x] == RED and rim:
            img[y][x] = WHITE
    for i, letter in enumerate('STOP'):
        paint(img, LETTERS[letter], 3 + i * 6, 11, WHITE)
    return img


def exclamation():
    """A black exclamation mark on a yellow disc."""
    img = blank()
    outlined(img, disc(14.5, 14.5, 13.8), YELLOW)
    for y in range(5, 19):
        half = 2 if y < 12 else 1
        for x in range(14 - half, 15 + half):
            img[y][x] = BLACK
    for y in range(21, 25):
        for x in range(13, 16):
            img[y][x] = BLACK
    return img


def question():
    """A blue question mark on a white disc."""
    img = blank()
    outlined(img, disc(14.5, 14.5, 13.8), WHITE)
    hook = ['..######..', '.########.', '###....###', '###....###', '.......###', '......###.',
            '....####..', '...###....', '...###....', '...###....', '..........', '..........',
            '...###....', '...###....', '...###....']
    paint(img, hook, 10, 6, BLUE)
    return img


def information():
    """A white letter i on a blue disc."""
    img = blank()
    outlined(img, disc(14.5, 14.5, 13.8), BLUE)
    paint(img, ['.###.', '.###.', '.###.'], 12, 5, WHITE)
    paint(img, ['####.', '.###.', '.###.', '.###.', '.###.', '.###.', '.###.', '.###.', '.###.',
                '#####', '#####'], 12, 11, WHITE)
    return img


def application():
    """A window: a black frame, a dark blue caption, a white inside."""
    img = blank()
    for y in range(3, 28):
        for x in range(2, 30):
            edge = x in (2, 29) or y in (3, 27)
            img[y][x] = BLACK if edge else (NAVY if y <= 8 else WHITE)
    for x in range(4, 8):
        for y in range(5, 7):
            img[y][x] = SILVER
    return img


if __name__ == '__main__':
    for name, draw in (('application.ico', application), ('stop.ico', stop),
                       ('question.ico', question), ('exclamation.ico', exclamation),
                       ('information.ico', information)):
        with open(os.path.join(HERE, name), 'wb') as f:
            f.write(ico(draw()))
