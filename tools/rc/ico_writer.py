"""Writes .ico files of 32x32 pictures in the 16 colours of the standard VGA palette: each file
has a 16-colour image and a monochrome image, both with their transparency mask."""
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
