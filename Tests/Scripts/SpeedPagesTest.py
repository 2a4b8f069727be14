#!/usr/bin/env python3
"""Tests the pages that the speed figures are measured on: a PNG's rows unfiltered and tiled at a width that does not
fall on a byte, and noise of the stated share."""
import hashlib
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / 'Scripts' / 'speed-pages.py'
sys.dont_write_bytecode = True
sys.path.insert(0, str(SCRIPT.parent))
speed_pages = __import__('speed-pages')


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def one_bit_png(width, filtered_rows, height=None, depth=1, colour=0):
    """A one-bit grayscale PNG of rows given as (filter, bytes) as they stand in the file. Its image data is split
    in two chunks with another chunk before them, as encoders write it."""
    header = struct.pack('>IIBBBBB', width, len(filtered_rows) if height is None else height, depth, colour, 0, 0, 0)
    packed = zlib.compress(b''.join(bytes([kind]) + data for kind, data in filtered_rows))
    half = len(packed) // 2
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'pHYs', struct.pack('>IIB', 11811, 11811, 1))
            + chunk(b'IDAT', packed[:half]) + chunk(b'IDAT', packed[half:]) + chunk(b'IEND', b''))


# Rows of three bytes under each filter, as stored and as meant. Average meets a sum above a byte and an odd one
# (it rounds down); Paeth meets both of its ties with the guess up-left, which up and left win; sums wrap at a byte.
FILTERED = [(0, [201, 220, 30]), (3, [0, 176, 45]), (4, [10, 216, 223]), (2, [200, 10, 250]), (1, [60, 250, 3])]
UNFILTERED = [[201, 220, 30], [100, 80, 100], [110, 40, 7], [54, 50, 1], [60, 54, 57]]


class SpeedPagesTest(unittest.TestCase):
    def read(self, png):
        with tempfile.TemporaryDirectory() as folder:
            page = Path(folder) / 'page.png'
            page.write_bytes(png)
            return speed_pages.read_one_bit_png(str(page))

    def test_unfilters_every_kind_of_row(self):
        width, rows = self.read(one_bit_png(24, [(kind, bytes(row)) for kind, row in FILTERED]))
        self.assertEqual(width, 24)
        self.assertEqual(rows, [bytes(255 - byte for byte in row) for row in UNFILTERED])  # in PNG a set bit is white

    def test_tiles_a_page_two_by_two(self):
        # 10 pixels wide; in PNG a set bit is white. Row 0 as it stands: black at 0 and 9. Row 1 filtered by Sub: each
        # byte is stored as its difference to the one on its left, so the stored 0xff 0x00 is 0xff 0xff, all white.
        rows = [(0, bytes([0b01111111, 0b10111111])), (1, bytes([0xff, 0x00]))]
        with tempfile.TemporaryDirectory() as folder:
            page, tiled = Path(folder) / 'page.png', Path(folder) / 'tiled.pbm'
            page.write_bytes(one_bit_png(10, rows))
            subprocess.run([sys.executable, str(SCRIPT), 'tile', str(page), str(tiled)], check=True)
            black = int('10000000011000000001' + '0000', 2).to_bytes(3, 'big')
            self.assertEqual(tiled.read_bytes(), b'P4\n20 4\n' + black + bytes(3) + black + bytes(3))

    def test_refuses_what_it_cannot_read(self):
        good = one_bit_png(24, [(kind, bytes(row)) for kind, row in FILTERED])
        damaged = bytearray(good)
        damaged[good.index(b'IDAT') + 6] ^= 1
        cases = {
            'no PNG': b'P4\n1 1\n\0',
            'colour': one_bit_png(3, [(0, bytes(9))], depth=8, colour=2),
            'cut short': good[:len(good) // 2],
            'damaged chunk': bytes(damaged),
            'unknown filter': one_bit_png(8, [(0, b'\0'), (5, b'\0')]),
            'rows missing': one_bit_png(8, [(0, b'\0')], height=2),
        }
        for name, png in cases.items():
            with self.subTest(name), self.assertRaises(SystemExit) as refusal:
                self.read(png)
            self.assertIn('page.png', str(refusal.exception.code))
        with self.assertRaises(SystemExit) as refusal:
            speed_pages.read_one_bit_png('/no/such/page.png')
        self.assertIn('page.png', str(refusal.exception.code))

    def test_noise_is_the_measured_page_with_the_stated_share(self):
        with tempfile.TemporaryDirectory() as folder:
            page = Path(folder) / 'noise.pbm'
            subprocess.run([sys.executable, str(SCRIPT), 'noise', str(page), '25'], check=True)
            data = page.read_bytes()
        header = b'P4\n%d %d\n' % (speed_pages.A4_WIDTH, speed_pages.A4_HEIGHT)
        self.assertEqual(data[:len(header)], header)
        self.assertEqual(len(data), len(header) + speed_pages.A4_WIDTH // 8 * speed_pages.A4_HEIGHT)
        black = sum(bin(byte).count('1') for byte in data[len(header):])
        self.assertAlmostEqual(black / (speed_pages.A4_WIDTH * speed_pages.A4_HEIGHT), 0.25, delta=0.001)
        # The speed figures were measured on this very page: the seed, the order of the draws and of the bits hold.
        self.assertEqual(hashlib.sha256(data).hexdigest(),
                         '40dd57948da1136a082bb559a5b3cd37e09f0fbadb51eb434e0595d1d7a135b6')


if __name__ == '__main__':
    unittest.main()
