#!/usr/bin/env python3
"""Tests the pages that the speed figures are measured on: a PNG's rows unfiltered and tiled at a width that does not
fall on a byte, and noise of the stated share."""
import struct
import sys
import tempfile
import unittest
import zlib
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / 'Scripts' / 'speed-pages.py'
sys.dont_write_bytecode = True
sys.path.insert(0, str(SCRIPT.parent))
speed_pages = __import__('speed-pages')


def one_bit_png(width, filtered_rows):
    """A one-bit grayscale PNG of rows given as (filter, bytes) as they stand in the file."""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    header = struct.pack('>IIBBBBB', width, len(filtered_rows), 1, 0, 0, 0, 0)
    raw = b''.join(bytes([kind]) + data for kind, data in filtered_rows)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')


class SpeedPagesTest(unittest.TestCase):
    def test_tiles_a_page_two_by_two(self):
        # 10 pixels wide; in PNG a set bit is white. Row 0 as it stands: black at 0 and 9. Row 1 filtered by Sub: each
        # byte is stored as its difference to the one on its left, so the stored 0xff 0x00 is 0xff 0xff, all white.
        rows = [(0, bytes([0b01111111, 0b10111111])), (1, bytes([0xff, 0x00]))]
        with tempfile.TemporaryDirectory() as folder:
            page = Path(folder) / 'page.png'
            page.write_bytes(one_bit_png(10, rows))
            width, tiled = speed_pages.tiled_rows(*speed_pages.read_one_bit_png(str(page)))
        self.assertEqual(width, 20)
        black = int('10000000011000000001' + '0000', 2).to_bytes(3, 'big')
        self.assertEqual(tiled, [black, bytes(3), black, bytes(3)])

    def test_noise_has_the_stated_share(self):
        rows = speed_pages.noise_page(25)
        self.assertEqual(len(rows), speed_pages.A4_HEIGHT)
        self.assertEqual({len(row) for row in rows}, {speed_pages.A4_WIDTH // 8})
        black = sum(bin(byte).count('1') for row in rows for byte in row)
        self.assertAlmostEqual(black / (speed_pages.A4_WIDTH * speed_pages.A4_HEIGHT), 0.25, delta=0.001)


if __name__ == '__main__':
    unittest.main()
