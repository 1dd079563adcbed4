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

def bmp8(width, height, palette, index_of):
    """A bottom-up 8-bit BMP with the given palette; index_of(x, y) picks each pixel."""
    stride = (width + 3) // 4 * 4
    pixels = b"".join(bytes(index_of(x, y) for x in range(width)) + b"\0" * (stride - width)
                      for y in range(height - 1, -1, -1))
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 54 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 2835, 2835,
                       len(palette), 0)
    return header + info + table + pixels


def tga32(width, height, colour_of):
    """An uncompressed 32-bit TGA stored top row first; colour_of(x, y) gives (r, g, b, a)."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    return header + b"".join(bytes((b, g, r, a)) for y in range(height) for x in range(width)
                             for r, g, b, a in [colour_of(x, y)])


def pcx8(width, height, palette, index_of):
    """An 8-bit run-length PCX; indexes below 0xC0 are stored as themselves."""
    stride = width + width % 2
    header = struct.pack("<BBBBHHHHHH48sBBHHHH54s", 10, 5, 1, 8, 0, 0, width - 1, height - 1,
                         72, 72, b"", 0, 1, stride, 1, 0, 0, b"")
    body = b"".join(bytes(index_of(x, y) for x in range(width)) + b"\0" * (stride - width)
                    for y in range(height))
    table = b"".join(bytes(c) for c in palette) + b"\0" * (768 - 3 * len(palette))
    return header + body + b"\x0c" + table


def iff(form, width, height, planes, palette, body, compression, masking=0, transparent=0):
    """An IFF FORM of type ILBM or PBM with BMHD, CMAP and the given BODY."""
    def chunk(kind, data):
        return kind + struct.pack(">I", len(data)) + data + b"\0" * (len(data) % 2)
    bmhd = struct.pack(">HHhhBBBBHBBhh", width, height, 0, 0, planes, masking, compression, 0,
                       transparent, 1, 1,
                       width, height)
    cmap = b"".join(bytes(c) for c in palette)
    inner = form + chunk(b"BMHD", bmhd) + chunk(b"CMAP", cmap) + chunk(b"BODY", body)
    return b"FORM" + struct.pack(">I", len(inner)) + inner


PALETTE = [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)]
# A 32 x 2 ILBM of two planes, each row the left 16 pixels red (index 1) and
# the right 16 green (index 2). ByteRun1: n >= 0 copies n + 1 bytes, n < 0
# repeats the next byte 1 - n times; plane 0 as a literal, plane 1 as runs.
ILBM_ROW = bytes((3, 0xFF, 0xFF, 0x00, 0x00)) + bytes((0xFF, 0x00, 0xFF, 0xFF))
write(os.path.join(PICTURES, "halves.lbm"), iff(b"ILBM", 32, 2, 2, PALETTE, ILBM_ROW * 2, 1))
# A 4 x 2 PBM (a byte a pixel): each row two blue (3) then two green (2), as runs.
PBM_ROW = bytes((0xFF, 3, 0xFF, 2))
write(os.path.join(PICTURES, "halves.bbm"), iff(b"PBM ", 4, 2, 8, PALETTE, PBM_ROW * 2, 1))
# Uncompressed 16 x 2 ILBMs. Two planes, left 8 pixels red (index 1, the
# transparent colour), right 8 green (2):
write(os.path.join(PICTURES, "keyed.lbm"),
      iff(b"ILBM", 16, 2, 2, PALETTE, bytes((0xFF, 0x00, 0x00, 0xFF)) * 2, 0, 2, 1))
# One plane, all red, with a mask plane after it that hides pixels 4 to 11.
write(os.path.join(PICTURES, "masked.lbm"),
      iff(b"ILBM", 16, 2, 1, PALETTE, bytes((0xFF, 0xFF, 0xF0, 0x0F)) * 2, 0, 1))
# A picture of a format without a decoder.
write(os.path.join(PICTURES, "old.gif"), b"GIF89a" + bytes(7))
# 3 x 2, red in every column, alpha 0, 128 and 255 from the left.
write(os.path.join(PICTURES, "alpha3x2.tga"),
      tga32(3, 2, lambda x, y: (255, 0, 0, (0, 128, 255)[x])))
# 4 x 2: index 0 is yellow (left two columns), index 1 red (right two).
write(os.path.join(PICTURES, "zero_yellow.bmp"),
      bmp8(4, 2, [(255, 255, 0), (255, 0, 0)], lambda x, y: 0 if x < 2 else 1))
# The "A" font again as an 8-bit PCX whose index 0 is a dark blue, as real fonts have.
write(os.path.join(PICTURES, "font_a.pcx"),
      pcx8(128, 16, [(0, 0, 128), (255, 255, 255)],
           lambda x, y: 1 if 4 <= x < 8 and 8 <= y < 12 else 0))
# An 8 x 4 sheet: left half red, right half blue above green (index 0 unused).
write(os.path.join(PICTURES, "sheet.bmp"),
      bmp8(8, 4, [(0, 0, 0), (255, 0, 0), (0, 0, 255), (0, 255, 0)],
           lambda x, y: 1 if x < 4 else 2 if y < 2 else 3))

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


def masked(s, a, panel_alpha=255):
    return 64 + (s - 64) * a * panel_alpha // 65536


BMP_RED = (opaque(255), opaque(0), opaque(0))            # (254, 0, 0)
BMP_BLUE = (opaque(0), opaque(0), opaque(255))           # (0, 0, 254)
ELEMENT_ON_BITMAP = (opaque(0), opaque(254), opaque(0))  # (0, 253, 0)
ELEMENT_ALONE = (masked(0, 254), masked(254, 254), masked(0, 254))  # (0, 251, 0)
assert BMP_RED == (254, 0, 0) and BMP_BLUE == (0, 0, 254)
assert ELEMENT_ON_BITMAP == (0, 253, 0) and ELEMENT_ALONE == (0, 251, 0)

TEXT_WHITE = (masked(255, 255),) * 3
OVERLAY_RED = (masked(255, 255), masked(0, 255), masked(0, 255))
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
    # No strings count: both entries, the quoted "A" and letter_too, one line
    # each, a cell (4 pixels) apart.
    "text-two_strings": [(10, 100, 4, 4, TEXT_WHITE), (10, 104, 4, 4, TEXT_WHITE)],
    # The quoted .pcx is a bitmap font; its dark blue index 0 is see-through.
    "text-quoted_font_text": [(30, 100, 4, 4, TEXT_WHITE)],
    # Overlay, so each pixel by its own alpha: the TGA's 0, 128 and 255.
    "panel-tga_alpha": [(51, 120, 1, 2, (masked(255, 128), masked(0, 128), masked(0, 128))),
                        (52, 120, 1, 2, (masked(255, 255), masked(0, 255), masked(0, 255)))],
    # The same by the panel's alpha too: transparent, d3d, alpha 50 gives
    # 50 * 255 / 100 = 127, each pixel weighing a * 127 / 65536.
    "panel-tga_alpha_half": [(51, 130, 1, 2, (masked(255, 128, 127), masked(0, 128, 127),
                                              masked(0, 128, 127))),
                             (52, 130, 1, 2, (masked(255, 255, 127), masked(0, 255, 127),
                                              masked(0, 255, 127)))],
    # Overlay: yellow index 0 is see-through, red index 1 shows.
    "panel-palette_zero": [(62, 120, 2, 2, (masked(255, 255), masked(0, 255), masked(0, 255)))],
    # No bitmap: three parts of the sheet as buttons, each by its alpha.
    "panel-sheet_parts": [(70, 140, 4, 4, (251, 0, 0)), (80, 140, 4, 2, (0, 0, 251)),
                          (90, 140, 4, 2, (0, 251, 0))],
    # Its bitmap is a part beyond its picture: refused, nothing drawn.
    "panel-part_outside": [],
    # The ILBM's 32 x 2 pixels, red then green, opaque.
    "panel-ilbm_panel": [(100, 200, 16, 2, BMP_RED), (116, 200, 16, 2, (0, 254, 0))],
    # The PBM's 4 x 2 pixels, blue then green.
    "panel-pbm_panel": [(140, 200, 2, 2, BMP_BLUE), (142, 200, 2, 2, (0, 254, 0))],
    # Overlay: the transparent colour and the mask plane are see-through.
    "panel-ilbm_keyed": [(108, 210, 8, 2, (masked(0, 255), masked(255, 255), masked(0, 255)))],
    "panel-ilbm_mask": [(100, 220, 4, 2, OVERLAY_RED), (112, 220, 4, 2, OVERLAY_RED)],
    # A GIF has no decoder: told, nothing drawn.
    "panel-gif_panel": [],
    # PAN_MAP is its bitmap; the six-argument button as on beyond_bitmap.
    "panel-old_map": [(200, 220, 4, 4, BMP_BLUE), (202, 221, 2, 3, ELEMENT_ON_BITMAP),
                      (204, 221, 4, 3, ELEMENT_ALONE)],
    # The font through two aliases, the bitmap through one.
    "text-alias_text": [(220, 240, 4, 4, TEXT_WHITE)],
    "panel-alias_panel": [(230, 240, 8, 4, BMP_RED)],
    # Its bitmap's aliases run in a circle: nothing drawn.
    "panel-circle_panel": [],
}
assert expected["text-hidden_text"][0][4] == (253, 253, 253)
assert masked(255, 128) == 159 and masked(0, 128) == 32
assert masked(255, 128, 127) == 111 and masked(255, 255, 127) == 158
assert masked(254, 254) == 251 and masked(0, 254) == 0
assert expected["panel-beyond_overlay"][0][4] == (0, 0, 253)
for name, rectangles in expected.items():
    write(os.path.join(EXPECTED, name + ".png"), png(W, H, rectangles))
