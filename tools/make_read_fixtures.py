#!/usr/bin/env python3
"""Writes the decoder read fixtures: tests/imaging/read/<format>/<name>.<ext>
beside <name>.png, the picture the decoder must give (RGBA, straight alpha).

Each case starts from the picture it means (colour indices or colours and a
transparency), encodes it by the format's rules, and writes that picture as
the PNG; the decoder's own output plays no part. Also seeds fuzz/corpus/iff.
Run from anywhere; review the result with git diff."""
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
READ = os.path.join(ROOT, 'tests', 'imaging', 'read')
CORPUS = os.path.join(ROOT, 'fuzz', 'corpus', 'iff')

W, H = 13, 5  # an odd width: every format pads its rows


def png(path, pixels):
    """pixels: rows of (r, g, b, a)."""
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b''.join(b'\0' + bytes(c for p in row for c in p) for row in pixels)
    ihdr = struct.pack('>IIBBBBB', len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def write(fmt, name, ext, data, pixels):
    folder = os.path.join(READ, fmt)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + '.' + ext), 'wb') as f:
        f.write(data)
    png(os.path.join(folder, name + '.png'), pixels)


def palette(n):
    # Index 0 is a clear colour, not black: transparency by index must not
    # depend on the near-black rule.
    return [((i * 37 + 20) % 256, (i * 91 + 40) % 256, (i * 53 + 60) % 256) for i in range(n)]


def indices(n):
    return [[(x * 3 + y * 5) % n for x in range(W)] for y in range(H)]


def picture(idx, pal, alpha=lambda x, y, i: 255):
    return [[pal[i] + (alpha(x, y, i),) for x, i in enumerate(row)] for y, row in enumerate(idx)]


# ---- IFF ---------------------------------------------------------------

def byterun1(data):
    out = bytearray()
    i = 0
    while i < len(data):
        run = 1
        while i + run < len(data) and run < 128 and data[i + run] == data[i]:
            run += 1
        if run >= 3:
            out += bytes([(257 - run) & 0xFF, data[i]])
            i += run
            continue
        start = i
        while i < len(data) and i - start < 128:
            if i + 2 < len(data) and data[i] == data[i + 1] == data[i + 2]:
                break
            i += 1
        out += bytes([i - start - 1]) + data[start:i]
    return bytes(out)


def iff_chunk(kind, data):
    return kind + struct.pack('>I', len(data)) + data + (b'\0' if len(data) % 2 else b'')


def plane_row(bits):
    out = bytearray((W + 15) // 16 * 2)
    for x, b in enumerate(bits):
        if b:
            out[x >> 3] |= 0x80 >> (x & 7)
    return bytes(out)


def ilbm(idx, planes, pal, compress, masking=0, transparent=0, mask=None, chunky=False):
    body = bytearray()
    for y, row in enumerate(idx):
        if chunky:
            lines = [bytes(row) + (b'\0' if W % 2 else b'')]
        else:
            lines = [plane_row([(i >> p) & 1 for i in row]) for p in range(planes)]
            if masking == 1:
                lines.append(plane_row([mask(x, y) for x in range(W)]))
        for line in lines:
            body += byterun1(line) if compress else line
    bmhd = struct.pack('>HHhhBBBBHBBhh', W, H, 0, 0, planes, masking, 1 if compress else 0, 0,
                       transparent, 10, 11, W, H)
    cmap = bytes(c for p in pal for c in p)
    form = (b'PBM ' if chunky else b'ILBM') + iff_chunk(b'BMHD', bmhd) + \
        iff_chunk(b'CMAP', cmap) + iff_chunk(b'BODY', bytes(body))
    return b'FORM' + struct.pack('>I', len(form)) + form


def iff_cases():
    cases = []
    for planes, compress, ext in ((1, False, 'lbm'), (4, True, 'lbm'), (5, True, 'iff'),
                                  (8, False, 'bbm'), (8, True, 'lbm')):
        n = 1 << planes
        idx, pal = indices(n), palette(n)
        # Eight planes are a palette picture of 8 bits: index 0 is transparent.
        alpha = (lambda x, y, i: 0 if i == 0 else 255) if planes == 8 else (lambda x, y, i: 255)
        name = 'planes%d_%s' % (planes, 'byterun1' if compress else 'uncompressed')
        cases.append((name, ext, ilbm(idx, planes, pal, compress), picture(idx, pal, alpha)))
    idx, pal = indices(16), palette(16)
    mask = lambda x, y: int((x + y) % 3 != 0)
    cases.append(('mask_plane', 'lbm', ilbm(idx, 4, pal, True, masking=1, mask=mask),
                  picture(idx, pal, lambda x, y, i: 255 * mask(x, y))))
    cases.append(('transparent_colour', 'lbm', ilbm(idx, 4, pal, True, masking=2, transparent=3),
                  picture(idx, pal, lambda x, y, i: 0 if i == 3 else 255)))
    idx, pal = indices(256), palette(256)
    for compress in (True, False):
        cases.append(('pbm_' + ('byterun1' if compress else 'uncompressed'), 'lbm',
                      ilbm(idx, 8, pal, compress, chunky=True),
                      picture(idx, pal, lambda x, y, i: 0 if i == 0 else 255)))
    return cases


# ---- PCX ---------------------------------------------------------------

def pcx_rle(line):
    out = bytearray()
    i = 0
    while i < len(line):
        run = 1
        while i + run < len(line) and run < 63 and line[i + run] == line[i]:
            run += 1
        if run > 1 or line[i] >= 192:
            out += bytes([0xC0 | run, line[i]])
        else:
            out.append(line[i])
        i += run
    return bytes(out)


def pcx_header(version, bits, planes, bytes_per_line, header_palette=b''):
    h = bytearray(128)
    h[0], h[1], h[2], h[3] = 10, version, 1, bits
    struct.pack_into('<HHHHHH', h, 4, 0, 0, W - 1, H - 1, 72, 72)
    h[16:16 + len(header_palette)] = header_palette
    h[65] = planes
    struct.pack_into('<HH', h, 66, bytes_per_line, 1)
    return bytes(h)


def pcx_cases():
    cases = []
    bpl = W + 1
    idx, pal = indices(256), palette(256)
    data = b''.join(pcx_rle(bytes(row) + b'\0') for row in idx)
    trailer = b'\x0c' + bytes(c for p in pal for c in p)
    cases.append(('pal8', 'pcx', pcx_header(5, 8, 1, bpl) + data + trailer,
                  picture(idx, pal, lambda x, y, i: 0 if i == 0 else 255)))
    colours = [[((x * 19) % 256, (y * 50 + 3) % 256, (x * y * 7 + 200) % 256) for x in range(W)]
               for y in range(H)]
    data = b''.join(pcx_rle(bytes(c[ch] for c in row) + b'\0') for row in colours for ch in range(3))
    cases.append(('rgb24', 'pcx', pcx_header(5, 8, 3, bpl) + data,
                  [[c + (255,) for c in row] for row in colours]))
    # Version 0 has no palette of its own: one bit is black and white.
    idx = indices(2)
    rows = [bytes(plane_row(row)[:2]) for row in idx]
    cases.append(('mono_v0', 'pcx', pcx_header(0, 1, 1, 2) + b''.join(pcx_rle(r) for r in rows),
                  picture(idx, [(0, 0, 0), (255, 255, 255)])))
    # Four 1-bit planes with the header's 16 colours; plane k is bit k.
    idx, pal = indices(16), palette(16)
    data = b''.join(pcx_rle(plane_row([(i >> p) & 1 for i in row])[:2])
                    for row in idx for p in range(4))
    cases.append(('planes4_v5', 'pcx',
                  pcx_header(5, 1, 4, 2, bytes(c for p in pal for c in p)) + data,
                  picture(idx, pal)))
    return cases


# ---- TGA ---------------------------------------------------------------

def tga_cases():
    colours = [[((x * 19) % 256, (y * 50 + 3) % 256, (x * y * 7 + 200) % 256) for x in range(W)]
               for y in range(H)]
    alphas = [[(x * 20 + y * 3) % 256 for x in range(W)] for y in range(H)]
    cases = []
    for name, descriptor, depth in (('rgb24_bottom_up', 0, 24), ('rgb24_top_down', 0x20, 24),
                                    ('rgba32_top_down', 0x28, 32)):
        head = struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, W, H, depth, descriptor)
        order = range(H) if descriptor & 0x20 else range(H - 1, -1, -1)
        data = bytearray()
        for y in order:
            for x in range(W):
                r, g, b = colours[y][x]
                data += bytes([b, g, r]) + (bytes([alphas[y][x]]) if depth == 32 else b'')
        expect = [[colours[y][x] + ((alphas[y][x] if depth == 32 else 255),) for x in range(W)]
                  for y in range(H)]
        cases.append((name, 'tga', head + bytes(data), expect))
    return cases


# ---- BMP ---------------------------------------------------------------

def bmp(bits, compression, pal, data, width=W, height=H):
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, compression, len(data), 0, 0,
                       len(pal), 0)
    table = b''.join(bytes([b, g, r, 0]) for r, g, b in pal)
    offset = 14 + len(info) + len(table)
    return b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset) + info + table + data


def bmp_cases():
    cases = []
    pal = palette(16)
    # Bottom row first: a run and an end of line; a delta over two rows; the
    # last row ends the bitmap early. Every pixel skipped is index 0.
    idx = [[0] * W for _ in range(H)]
    rle = bytearray()
    row = H - 1                     # bottom row of the picture
    idx[row][0:4] = [5] * 4
    rle += bytes([4, 5, 0, 0])      # run of 4, end of line
    row -= 1
    idx[row][0:3] = [7, 8, 9]
    rle += bytes([0, 3, 7, 8, 9, 0])  # absolute run of 3, padded
    rle += bytes([0, 2, 2, 2])      # delta: 2 right, 2 up
    row -= 2
    idx[row][5:7] = [3, 3]
    rle += bytes([2, 3, 0, 1])      # run of 2 at x = 5, end of bitmap
    for ext_name, bits, compression in (('rle8_skips', 8, 1),):
        cases.append((ext_name, 'bmp', bmp(bits, compression, pal, bytes(rle)),
                      picture(idx, pal, lambda x, y, i: 0 if i == 0 else 255)))
    idx4 = [[0] * W for _ in range(H)]
    idx4[H - 1][0:5] = [1, 2, 1, 2, 1]
    rle4 = bytes([5, 0x12, 0, 1])
    cases.append(('rle4_skips', 'bmp', bmp(4, 2, pal, rle4), picture(idx4, pal)))
    # Uncompressed 8 bits, read by Qt's reader: index 0 is transparent too.
    idx, pal = indices(256), palette(256)
    stride8 = (W + 3) // 4 * 4
    data = b''.join(bytes(idx[y]).ljust(stride8, b'\0') for y in range(H - 1, -1, -1))
    cases.append(('pal8', 'bmp', bmp(8, 0, pal, data),
                  picture(idx, pal, lambda x, y, i: 0 if i == 0 else 255)))
    colours = [[((x * 19) % 256, (y * 50 + 3) % 256, (x * y * 7 + 200) % 256) for x in range(W)]
               for y in range(H)]
    stride = (W * 3 + 3) // 4 * 4
    data = b''.join(bytes(c for r, g, b in colours[y] for c in (b, g, r)).ljust(stride, b'\0')
                    for y in range(H - 1, -1, -1))
    cases.append(('rgb24', 'bmp', bmp(24, 0, [], data), [[c + (255,) for c in row] for row in colours]))
    return cases


def main():
    for fmt, cases in (('iff', iff_cases()), ('pcx', pcx_cases()), ('tga', tga_cases()),
                       ('bmp', bmp_cases())):
        for name, ext, data, pixels in cases:
            write(fmt, name, ext, data, pixels)
            if fmt == 'iff':
                os.makedirs(CORPUS, exist_ok=True)
                with open(os.path.join(CORPUS, name + '.' + ext), 'wb') as f:
                    f.write(data)


if __name__ == '__main__':
    main()
