"""A generated page and what is known about it."""

import dataclasses
import enum
import json

import cv2
import numpy as np
from PIL import Image


class Kind(enum.IntEnum):
    WORD = enum.auto()  # Printed text between spaces, with the punctuation that touches it.
    PUNCTUATION = enum.auto()  # One mark, inside a word's box or alone.
    SYMBOL = enum.auto()  # One CJK character, inside a word's box.
    LINE = enum.auto()
    HANDWRITTEN_WORD = enum.auto()
    HANDWRITTEN_LINE = enum.auto()
    SIGNATURE = enum.auto()
    RULE = enum.auto()
    DOTTED_RULE = enum.auto()
    SQUARE_CHECKMARK = enum.auto()
    ROUND_CHECKMARK = enum.auto()
    ANCHOR = enum.auto()
    LINEAR_BARCODE = enum.auto()
    MATRIX_BARCODE = enum.auto()
    STACKED_BARCODE = enum.auto()
    TEXT_BLOCK = enum.auto()
    TABLE = enum.auto()
    PICTURE = enum.auto()
    TEXTURE = enum.auto()
    INVERTED_ZONE = enum.auto()
    SEAL = enum.auto()
    STREAK = enum.auto()
    CARD = enum.auto()
    RECEIPT = enum.auto()
    HEADLINE = enum.auto()
    PAGE_EDGE = enum.auto()


class Colours(enum.Enum):
    BLACK_AND_WHITE = "black-and-white"
    GRAY = "gray"
    COLOUR = "colour"


def box_corners(left, top, right, bottom):
    return np.array([(left, top), (right, top), (right, bottom), (left, bottom)], np.float32)


@dataclasses.dataclass
class Label:
    kind: Kind
    # Four corners in pixels, clockwise. For text and rules the first edge runs along the line.
    corners: np.ndarray
    text: str = ""
    inverted: bool = False
    # How the ink was laid down: "solid", "dot-matrix" or "porous".
    finish: str = "solid"

    @property
    def rect(self):
        """The upright bounding rectangle: left, top, right, bottom, half-open."""
        return [int(round(float(value))) for value in (*self.corners.min(axis=0), *self.corners.max(axis=0))]

    @property
    def angle(self):
        """Degrees between the line and the horizontal, 0 to 90."""
        dx, dy = np.abs(self.corners[1] - self.corners[0])
        return float(np.degrees(np.arctan2(dy, dx)))

    def transformed(self, matrix):
        """The label after an affine transformation, given as a 2 x 3 matrix."""
        return dataclasses.replace(self, corners=(self.corners @ matrix[:, :2].T + matrix[:, 2]).astype(np.float32))


@dataclasses.dataclass
class Page:
    # Bytes, 255 for white: rows x columns, or rows x columns x RGB for a colour page.
    pixels: np.ndarray
    colours: Colours
    resolution: int
    script: str
    labels: list

    def labelled(self, *kinds):
        return [label for label in self.labels if label.kind in kinds]

    def resampled(self, resolution, interpolation=cv2.INTER_AREA):
        scale = resolution / self.resolution
        pixels = cv2.resize(self.pixels, None, fx=scale, fy=scale, interpolation=interpolation)
        matrix = np.eye(2, 3) * scale
        colours = Colours.COLOUR if self.colours is Colours.COLOUR else Colours.GRAY
        return Page(pixels, colours, resolution, self.script, [label.transformed(matrix) for label in self.labels])

    def save_image(self, path):
        image = Image.fromarray(self.pixels > 127 if self.colours is Colours.BLACK_AND_WHITE else self.pixels)
        image.save(path, dpi=(self.resolution, self.resolution))

    def save_labels(self, path):
        labels = [
            {
                "kind": label.kind.name.lower(),
                "rect": label.rect,
                "angle": round(label.angle, 1),
                "text": label.text,
                "inverted": label.inverted,
                "finish": label.finish,
            }
            for label in self.labels
        ]
        with open(path, "w", encoding="utf-8") as file:
            json.dump(
                {"script": self.script, "resolution": self.resolution, "labels": labels}, file, ensure_ascii=False
            )
