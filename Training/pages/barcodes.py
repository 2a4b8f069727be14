"""Barcodes with random content, encoded by zint."""

import string
import subprocess

import cv2
import numpy as np

from .labels import Kind
from .typesetting import random_style, write_text

# The symbologies by zint's names: kind, alphabet, shortest and longest content.
_TEXT = string.ascii_uppercase + string.digits
_SYMBOLOGIES = (
    ("CODE128", Kind.LINEAR_BARCODE, _TEXT, 4, 18),
    ("CODE128", Kind.LINEAR_BARCODE, string.digits, 6, 24),
    ("CODE39", Kind.LINEAR_BARCODE, _TEXT, 3, 14),
    ("CODE93", Kind.LINEAR_BARCODE, _TEXT, 4, 14),
    ("EANX", Kind.LINEAR_BARCODE, string.digits, 12, 12),
    ("EANX", Kind.LINEAR_BARCODE, string.digits, 7, 7),
    ("C25INTER", Kind.LINEAR_BARCODE, string.digits, 6, 20),
    ("POSTNET", Kind.LINEAR_BARCODE, string.digits, 9, 9),
    ("RM4SCC", Kind.LINEAR_BARCODE, _TEXT, 6, 10),
    ("QRCODE", Kind.MATRIX_BARCODE, _TEXT, 5, 30),
    ("QRCODE", Kind.MATRIX_BARCODE, _TEXT, 20, 200),
    ("DATAMATRIX", Kind.MATRIX_BARCODE, _TEXT, 8, 120),
    ("AZTEC", Kind.MATRIX_BARCODE, _TEXT, 8, 120),
    ("PDF417", Kind.STACKED_BARCODE, _TEXT, 15, 200),
    ("PDF417", Kind.STACKED_BARCODE, string.digits, 15, 200),
)


def encode(symbology, content):
    """The modules of a code, 255 for a bar. A linear code has one row, a postal one two or three."""
    dump = subprocess.run(
        ["zint", "--barcode", symbology, "--dump", "--data", content], check=True, capture_output=True, text=True
    ).stdout
    rows = [
        [int(digit, 16) >> shift & 1 for digit in line.replace(" ", "") for shift in (3, 2, 1, 0)]
        for line in dump.splitlines()
    ]
    modules = np.array(rows, np.uint8) * 255
    return modules[:, : np.flatnonzero(modules.any(axis=0))[-1] + 1]


def draw_barcode(sheet, modules, kind, box):
    left, top, right, bottom = box
    sheet.paint(cv2.resize(modules, (right - left, bottom - top), interpolation=cv2.INTER_AREA), left, top)
    sheet.label(kind, box)


def random_barcode(sheet, longest_side):
    """A slip with a barcode and perhaps its caption, or None when no legible one is that small."""
    chance = sheet.chance
    symbology, kind, alphabet, shortest, longest = chance.choice(_SYMBOLOGIES)
    content = "".join(chance.choices(alphabet, k=chance.randint(shortest, longest)))
    modules = encode(symbology, content)
    rows, columns = modules.shape
    point = sheet.resolution / 72
    module = chance.log_uniform(1, 4.5) if kind is Kind.MATRIX_BARCODE else chance.log_uniform(0.55, 2.2)
    module = min(module * point, longest_side / columns)
    if module < max(1, 0.5 * point):
        return None
    width = round(columns * module)
    if kind is not Kind.LINEAR_BARCODE:
        height = round(rows * module * (3 if kind is Kind.STACKED_BARCODE else 1))
    else:
        height = min(width, sheet.points(chance.log_uniform(14, 75) if rows == 1 else chance.uniform(9, 16)))
    caption = kind is Kind.LINEAR_BARCODE and chance.happens(0.55)
    slip = sheet.slip(width, height + (sheet.points(14) if caption else 0))
    draw_barcode(slip, modules, kind, (0, 0, width, height))
    if caption:
        slip.script = "Latin"
        style = random_style(slip, chance.uniform(6, 11))
        if (spare := width - 0.8 * style.size * len(content)) > 0:
            write_text(slip, style, content, spare / 2, height + style.size * chance.uniform(0.85, 1.1))
    return slip
