#!/usr/bin/env python3
"""Writes the hand-made must-fail inputs of tests/crashers/ and the seed corpus
of fuzz/corpus/. Inputs found by fuzzing are added to tests/crashers/ by hand."""
import pathlib
import shutil
import struct

root = pathlib.Path(__file__).resolve().parent.parent
crashers = root / "tests" / "crashers"
corpus = root / "fuzz" / "corpus"
images = root / "tests" / "data" / "images"


def tga(width, height, pixels=b"", id_length=0, color_map=0, image_type=2, descriptor=0, depth=24):
    return bytes([id_length, color_map, image_type]) + bytes(9) + \
        struct.pack("<HHBB", width, height, depth, descriptor) + pixels


def pcx(xmax, ymax, data=b"", version=5, bits=8, planes=1, bpl=None, xmin=0, ymin=0, tail=b""):
    h = bytearray(128)
    h[0:4] = bytes([10, version, 1, bits])
    h[4:12] = struct.pack("<HHHH", xmin, ymin, xmax, ymax)
    h[65] = planes
    h[66:68] = struct.pack("<H", min(xmax - xmin + 1, 65535) if bpl is None else bpl)
    return bytes(h) + data + tail


def bmp_header(width, height, bits, data=b""):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 0, 0, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + width * height * 4, 0, 0, 54) + info + data


def bmp_rle8(width, height, data):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(data), 0, 0, 4, 0)
    table = bytes([0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0])
    return b"BM" + struct.pack("<IHHI", 70 + len(data), 0, 0, 70) + info + table + data


def iff(width, height, planes, body, compression=1):
    bmhd = struct.pack(">HHhhBBBBHBBhh", width, height, 0, 0, planes, 0, compression, 0, 0, 1, 1,
                       width, height)
    form = b"ILBM" + b"BMHD" + struct.pack(">I", 20) + bmhd + b"BODY" + \
        struct.pack(">I", len(body)) + body + (b"\0" if len(body) % 2 else b"")
    return b"FORM" + struct.pack(">I", len(form)) + form


cases = {
    "tga_truncated_header.tga": tga(3, 2)[:10],
    "tga_truncated_pixels.tga": tga(3, 2, bytes(10)),
    "tga_truncated_skip.tga": tga(1, 2, bytes([1, 2, 3]) + bytes(200), descriptor=255),
    "tga_oversize.tga": tga(65535, 65535, bytes(64)),
    "tga_oversize_by_skip.tga": tga(16384, 16384, bytes(64), descriptor=255),
    "tga_truncated_32bit.tga": tga(16384, 16384, bytes(64), descriptor=8, depth=32),
    "tga_16bit.tga": tga(1, 1, bytes(2), depth=16),
    "pcx_truncated_header.pcx": pcx(3, 3)[:40],
    "pcx_truncated_data.pcx": pcx(3, 3, bytes([1, 2, 3])),
    "pcx_truncated_in_run.pcx": pcx(3, 0, bytes([0xC4])),
    "pcx_oversize.pcx": pcx(65535, 65535),
    "pcx_four_8bit_planes.pcx": pcx(1, 1, bytes(16), planes=4),
    "pcx_long_plane_lines.pcx": pcx(0, 1, bytes([0xFF, 0x01]) * 40, planes=3, bpl=65535),
    # 16384 x 16384 pixels of one byte per line: promised by 1,000 bytes.
    "pcx_short_lines.pcx": pcx(16383, 16383, bytes([0xC1, 0]) * 500, bpl=1),
    "iff_huge_header.iff": iff(16384, 16384, 8, bytes([0x81, 0]) * 32),
    "iff_body_ends_in_literal.iff": iff(16, 4, 4, bytes([5, 1, 2])),
    "bmp_negative_size.bmp": bmp_header(-5, 0, 24),
    "bmp_truncated_rows.bmp": bmp_header(4000, 4000, 32, bytes(16)),
}
for name, data in cases.items():
    (crashers / name).write_bytes(data)

seeds = {
    "tga": {"rgb24.tga": (images / "rgb24.tga").read_bytes(),
            "rgba32_top_down.tga": tga(2, 2, bytes(range(1, 17)), descriptor=0x28, depth=32),
            "type10.tga": tga(1, 1, image_type=10)},
    "pcx": {"rgb24.pcx": (images / "rgb24.pcx").read_bytes(),
            "pal8.pcx": (images / "pal8.pcx").read_bytes(),
            "mono.pcx": pcx(9, 1, bytes([0xA0, 0x40, 0xC2, 0xFF]), version=0, bits=1, bpl=2),
            "planes4.pcx": pcx(7, 0, bytes([0x80, 0x40, 0xC1, 0xC0, 0x01]), version=0, bits=1,
                               planes=4, bpl=1),
            "bits2.pcx": pcx(4, 0, bytes([0x1B, 0xC1, 0xC0]), version=2, bits=2, bpl=2)},
    "bmp": {"rgb24.bmp": (images / "rgb24.bmp").read_bytes(),
            "pal8.bmp": (images / "pal8.bmp").read_bytes(),
            # Refused by our size check before Qt's reader sees it.
            "truncated.bmp": bmp_header(4000, 4000, 32, bytes(16)),
            # Run-length data that skips pixels (deltas past the edge, lines
            # ended early, runs past the row) but reaches its end code.
            "rle8_skips.bmp": bmp_rle8(8, 8, bytes([0, 2, 200, 3, 2, 1, 0, 0, 0, 2, 1, 1,
                                                     30, 2, 0, 0, 0, 1])),
            "rle8_delta_past_end.bmp": bmp_rle8(4, 4, bytes([0, 2, 9, 9, 1, 2, 0, 1])),
            "rle8_absolute_past_row.bmp": bmp_rle8(3, 2, bytes([0, 5, 1, 2, 3, 1, 2, 0, 0, 1]))},
}
for target, files in seeds.items():
    (corpus / target).mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        (corpus / target / name).write_bytes(data)
