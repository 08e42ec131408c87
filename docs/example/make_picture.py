#!/usr/bin/env python3
"""Paints pictures/hills.png, the example page's own picture: a morning sky, a sun and
two hills, 180 x 135 pixels (the size its IMAGE covers on the 600 x 450 page).
Deterministic, standard library only: python3 make_picture.py"""
import math
import pathlib
import struct
import zlib

WIDTH, HEIGHT = 180, 135


def pixel(x, y):
    # Sky: pale blue at the top to warm near the horizon.
    t = y / HEIGHT
    r, g, b = 150 + 90 * t, 190 + 40 * t, 235 - 35 * t
    # Sun, with a soft rim.
    d = math.hypot(x - 130, y - 38)
    if d < 16:
        r, g, b = 255, 225, 120
    elif d < 19:
        k = (d - 16) / 3
        r, g, b = 255 * (1 - k) + r * k, 225 * (1 - k) + g * k, 120 * (1 - k) + b * k
    # Two hills, the near one darker.
    far = 92 - 18 * math.sin((x + 20) / 38.0)
    near = 108 - 14 * math.cos((x - 40) / 30.0)
    if y > near:
        shade = (y - near) / HEIGHT
        r, g, b = 70 - 30 * shade, 140 - 40 * shade, 60 - 20 * shade
    elif y > far:
        r, g, b = 110, 170, 95
    return bytes(max(0, min(255, int(round(c)))) for c in (r, g, b))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def main():
    rows = b"".join(b"\0" + b"".join(pixel(x, y) for x in range(WIDTH)) for y in range(HEIGHT))
    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    out = pathlib.Path(__file__).resolve().parent / "pictures" / "hills.png"
    out.write_bytes(png)


if __name__ == "__main__":
    main()
