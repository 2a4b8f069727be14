#!/usr/bin/env python3
"""Makes the one-bit pages that the README's speed figures are measured on, as PBM files.

    speed-pages.py noise OUT.pbm PERCENT   an A4 page at 300 dpi whose pixels are black with that chance (seed 1)
    speed-pages.py tile PAGE.png OUT.pbm   the page four times, two by two: a page of four times the area

The tiled page is a one-bit grayscale PNG, as the scans are. A PBM states no resolution: give `--dpi 300` to the host.
"""
import random
import struct
import sys
import zlib

A4_WIDTH, A4_HEIGHT = 2480, 3508


def write_pbm(path, width, rows):
    with open(path, 'wb') as out:
        out.write(b'P4\n%d %d\n' % (width, len(rows)))
        out.writelines(rows)


def noise_page(percent):
    chance = percent / 100
    draw = random.Random(1).random
    rows = []
    for _ in range(A4_HEIGHT):
        bits = 0
        for _ in range(A4_WIDTH):
            bits = bits << 1 | (draw() < chance)
        padding = -A4_WIDTH % 8
        rows.append((bits << padding).to_bytes((A4_WIDTH + padding) // 8, 'big'))
    return rows


def read_one_bit_png(path):
    """The rows of a one-bit grayscale PNG without interlacing, as PBM rows (a set bit is black)."""
    try:
        with open(path, 'rb') as file:
            data = file.read()
    except OSError as error:
        sys.exit(f'{path}: {error.strerror}')
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path} is no PNG')
    chunks, at = {}, 8
    while b'IEND' not in chunks:
        if at + 12 > len(data):
            sys.exit(f'{path} ends before its last chunk')
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body, end = data[at + 8:at + 8 + length], at + 8 + length
        if end + 4 > len(data) or struct.unpack('>I', data[end:end + 4])[0] != zlib.crc32(kind + body):
            sys.exit(f'{path} has a damaged {kind.decode("latin-1")} chunk')
        chunks.setdefault(kind, []).append(body)
        at = end + 4
    if len(chunks.get(b'IHDR', [b''])[0]) != 13 or b'IDAT' not in chunks:
        sys.exit(f'{path} lacks its header or its image data')
    width, height, depth, colour, compression, method, interlace = struct.unpack('>IIBBBBB', chunks[b'IHDR'][0])
    if (depth, colour, compression, method, interlace) != (1, 0, 0, 0, 0):
        sys.exit(f'{path} is no one-bit grayscale PNG without interlacing')
    try:
        raw = zlib.decompress(b''.join(chunks[b'IDAT']))
    except zlib.error:
        sys.exit(f'{path} has damaged image data')
    stride = (width + 7) // 8
    if len(raw) != height * (stride + 1):
        sys.exit(f'{path} holds {len(raw)} bytes of rows where {height * (stride + 1)} are due')
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind > 4:
            sys.exit(f'{path} filters row {y} by the unknown kind {kind}')
        # One-bit pixels filter whole bytes: the byte on the left is the one before, not a pixel before.
        for x in range(stride):
            left = line[x - 1] if x else 0
            up, up_left = previous[x], previous[x - 1] if x else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                # The nearest of the three guesses; ties go to the left, then up, then up-left.
                guess = left + up - up_left
                nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                              (abs(guess - up_left), 2, up_left))
                line[x] = (line[x] + nearest[2]) & 255
        previous = line
        rows.append(bytes(255 - byte for byte in line))  # in PNG a set bit is white
    return width, rows


def tiled_rows(width, rows):
    """Two by two, bit by bit: the right copy starts at the page's width, which need not fall on a byte."""
    tiled = []
    for row in rows:
        bits = int.from_bytes(row, 'big') >> (len(row) * 8 - width)
        wide = bits << width | bits
        padding = -2 * width % 8
        tiled.append((wide << padding).to_bytes((2 * width + padding) // 8, 'big'))
    return 2 * width, tiled + tiled


def main():
    if len(sys.argv) == 4 and sys.argv[1] == 'noise':
        write_pbm(sys.argv[2], A4_WIDTH, noise_page(float(sys.argv[3])))
    elif len(sys.argv) == 4 and sys.argv[1] == 'tile':
        write_pbm(sys.argv[3], *tiled_rows(*read_one_bit_png(sys.argv[2])))
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
