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
            "truncated.bmp": bmp_header(4000, 4000, 32, bytes(16))},
}
for target, files in seeds.items():
    (corpus / target).mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        (corpus / target / name).write_bytes(data)
