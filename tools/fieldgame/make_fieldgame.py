#!/usr/bin/env python3
"""Writes the pictures of the test project tests/data/fieldgame/ and the
pictures its objects must give, worked out from the preview's rules.

Run from the repository's top folder:  python3 tools/fieldgame/make_fieldgame.py

Every picture is a few flat rectangles, so each expected pixel follows from
the blend rules by hand (see the comments at EXPECTED). The test renders the
project with --background #404040, so "nothing drawn" is a grey of 64.
"""
import os
import struct
import zlib

ROOT = os.path.join("tests", "data", "fieldgame")
PICTURES = os.path.join(ROOT, "pictures")
EXPECTED = os.path.join(ROOT, "expected")
SCREEN = (640, 480)
GREY = (64, 64, 64)


def bmp24(width, height, colour):
    """A bottom-up 24-bit BMP of one colour."""
    row = bytes((colour[2], colour[1], colour[0])) * width
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def png(width, height, rectangles, background=GREY):
    """An RGB PNG: the background, then each (x, y, w, h, colour) over it."""
    rows = [bytearray(bytes(background) * width) for _ in range(height)]
    for x0, y0, w, h, colour in rectangles:
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                rows[y][3 * x:3 * x + 3] = bytes(colour)
    raw = b"".join(b"\0" + bytes(r) for r in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# The pictures the scripts name.
write(os.path.join(PICTURES, "red8x4.bmp"), bmp24(8, 4, (255, 0, 0)))
write(os.path.join(PICTURES, "green6x3.bmp"), bmp24(6, 3, (0, 255, 0)))
write(os.path.join(PICTURES, "blue4x4.bmp"), bmp24(4, 4, (0, 0, 255)))
# A bitmap font of 32 x 4 cells of 4 x 4 pixels: only "A" (code 65, the cell
# in column 1 of row 2) is drawn, white; black is see-through.
def font_bmp():
    width, height = 128, 16
    rows = []
    for y in range(height - 1, -1, -1):  # bottom-up
        row = b"".join(b"\xff\xff\xff" if 4 <= x < 8 and 8 <= y < 12 else b"\0\0\0"
                       for x in range(width))
        rows.append(row)
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


write(os.path.join(PICTURES, "font_a.bmp"), font_bmp())
# Bad pictures: an empty BMP, a BMP that is its file header only, and a TGA
# whose header promises 4 x 4 pixels of 32 bits that never come.
write(os.path.join(PICTURES, "empty.bmp"), b"")
write(os.path.join(PICTURES, "header_only.bmp"), struct.pack("<2sIHHI", b"BM", 14, 0, 0, 54))
write(os.path.join(PICTURES, "no_data.tga"),
      struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 4, 4, 32, 0))

# EXPECTED: the rules, worked through for these flat colours on grey 64.
#
# A panel's bitmap is copied into the object image; an element is blended onto
# it by its own alpha a: t + floor((s - t) * a / 256), so on an empty spot a
# pure 255 gives 254 with alpha 254, and over an opaque pixel 254 (the colour
# underneath: 255 + floor(-255 * 255 / 256) = 0) with alpha 255.
# The object image then goes onto the background d = 64 with the panel's
# weight A = 255 (not transparent): opaque d + floor((s - d) * 255 / 256), or,
# by each pixel's alpha (overlay, no bitmap, or an element beyond the bitmap),
# d + floor((s - d) * a * 255 / 65536).
def opaque(s):
    return 64 + (s - 64) * 255 // 256


def masked(s, a):
    return 64 + (s - 64) * a * 255 // 65536


BMP_RED = (opaque(255), opaque(0), opaque(0))            # (254, 0, 0)
BMP_BLUE = (opaque(0), opaque(0), opaque(255))           # (0, 0, 254)
ELEMENT_ON_BITMAP = (opaque(0), opaque(254), opaque(0))  # (0, 253, 0)
ELEMENT_ALONE = (masked(0, 254), masked(254, 254), masked(0, 254))  # (0, 251, 0)
assert BMP_RED == (254, 0, 0) and BMP_BLUE == (0, 0, 254)
assert ELEMENT_ON_BITMAP == (0, 253, 0) and ELEMENT_ALONE == (0, 251, 0)

W, H = SCREEN
expected = {
    # Starts hidden, drawn as once shown: its 8 x 4 bitmap at 10, 20.
    "panel-hidden_panel": [(10, 20, 8, 4, BMP_RED)],
    # No bitmap: only the 6 x 3 button at 100 + 4, 10 + 2, by its alpha.
    "panel-elements_only": [(104, 12, 6, 3, ELEMENT_ALONE)],
    # A 4 x 4 bitmap at 200, 10 with the button at 2, 1 reaching 4 columns
    # beyond it: over the bitmap opaque, beyond by its alpha.
    "panel-beyond_bitmap": [(200, 10, 4, 4, BMP_BLUE), (202, 11, 2, 3, ELEMENT_ON_BITMAP),
                            (204, 11, 4, 3, ELEMENT_ALONE)],
    # The same with overlay: the bitmap and the button by their alpha (255
    # over the bitmap: 64 + floor(-64 * 65025 / 65536) = 0, 64 + floor(190 *
    # 65025 / 65536) = 252 and 64 + floor(191 * 65025 / 65536) = 253).
    "panel-beyond_overlay": [(300, 10, 4, 4, (masked(0, 255), masked(0, 255), masked(255, 255))),
                             (302, 11, 2, 3, (masked(0, 255), masked(254, 255), masked(0, 255))),
                             (304, 11, 4, 3, ELEMENT_ALONE)],
    # Nothing that it names is there: the background only.
    "panel-missing_things": [],
    # Its bitmap cannot be read: drawn without it, the button still shows.
    "panel-bad_back": [(20, 300, 6, 3, ELEMENT_ALONE)],
    # Starts hidden: "A" at 10, 60, copied opaque into the object image and
    # blended by its alpha 255 at the text's 255: 64 + floor(191 * 65025 /
    # 65536) = 253.
    "text-hidden_text": [(10, 60, 4, 4, (masked(255, 255),) * 3)],
    # Its font is not there: nothing drawn.
    "text-fontless_text": [],
}
assert expected["text-hidden_text"][0][4] == (253, 253, 253)
assert expected["panel-beyond_overlay"][0][4] == (0, 0, 253)
for name, rectangles in expected.items():
    write(os.path.join(EXPECTED, name + ".png"), png(W, H, rectangles))
