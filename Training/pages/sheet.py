"""The surface that blocks draw on."""

import copy
import math

import cv2
import numpy as np

from .labels import Label, box_corners

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def warp(pixels, matrix, size, border):
    """Applies an affine transformation that is given, as for labels, between pixel corners."""
    centred = matrix.copy()
    centred[:, 2] += matrix[:, :2].sum(axis=1) / 2 - 0.5
    return cv2.warpAffine(pixels, centred, size, flags=cv2.INTER_LINEAR, borderValue=border)


def rotation(source_size, target_size, degrees, scale=1.0):
    """Turns about the source's centre, which lands on the target's."""
    matrix = cv2.getRotationMatrix2D((source_size[0] / 2, source_size[1] / 2), degrees, scale)
    matrix[:, 2] += (np.array(target_size) - source_size) / 2
    return matrix


def turned_size(width, height, degrees):
    cos, sin = abs(math.cos(math.radians(degrees))), abs(math.sin(math.radians(degrees)))
    return round(width * cos + height * sin), round(width * sin + height * cos)


class Sheet:
    """An RGB page, or a window into one, that collects the labels of what is drawn on it."""

    def __init__(self, width, height, resolution, chance, script="Latin", colourful=False, unseen_fonts=False):
        self.resolution = resolution
        self.chance = chance
        self.script = script
        self.colourful = colourful
        self.unseen_fonts = unseen_fonts
        self._clear(width, height)

    def _clear(self, width, height):
        self.pixels = np.full((max(1, int(height)), max(1, int(width)), 3), 255, np.uint8)
        self.labels = []
        self.ink = BLACK
        self.inverted = False
        self._origin = np.zeros(2, np.float32)

    @property
    def width(self):
        return self.pixels.shape[1]

    @property
    def height(self):
        return self.pixels.shape[0]

    def points(self, length):
        """A length in points as pixels, at least one."""
        return max(1, round(length * self.resolution / 72))

    def window(self, left, top, width, height):
        """A part of this sheet with coordinates and ink of its own."""
        left, top = min(max(0, int(left)), self.width - 1), min(max(0, int(top)), self.height - 1)
        window = copy.copy(self)
        window.pixels = self.pixels[top : top + max(1, int(height)), left : left + max(1, int(width))]
        window._origin = self._origin + np.float32((left, top))
        return window

    def inset(self, margin):
        return self.window(margin, margin, self.width - 2 * margin, self.height - 2 * margin)

    def slip(self, width, height):
        """A separate white sheet, to be placed on this one when it is ready."""
        slip = copy.copy(self)
        slip._clear(width, height)
        return slip

    def dark_colour(self):
        if self.colourful:
            channels = [self.chance.randint(0, 60), self.chance.randint(0, 110), self.chance.randint(40, 200)]
            return tuple(
                channels if self.chance.happens(0.5) else self.chance.sample([*channels[:2], channels[2] * 3 // 4], 3)
            )
        return (self.chance.randint(0, 80),) * 3

    def light_colour(self):
        if self.colourful:
            return tuple(self.chance.randint(185, 255) for _ in range(3))
        return (self.chance.randint(190, 245),) * 3

    def label(self, kind, box=None, vertical=False, **details):
        """Notes an object in an upright box, by default the whole sheet."""
        corners = box_corners(*(box or (0, 0, self.width, self.height))) + self._origin
        self.labels.append(
            Label(kind, np.roll(corners, -1, axis=0) if vertical else corners, inverted=self.inverted, **details)
        )

    def fill(self, box, colour=None):
        left, top, right, bottom = (max(0, int(edge)) for edge in box)
        self.pixels[top:bottom, left:right] = colour or self.ink

    def _overlap(self, source, left, top):
        """The parts of this sheet and of an array at (left, top) that lie on each other."""
        skip_x, skip_y = max(0, -left), max(0, -top)
        target = self.pixels[
            top + skip_y : max(0, top + source.shape[0]), left + skip_x : max(0, left + source.shape[1])
        ]
        return target, (slice(skip_y, skip_y + target.shape[0]), slice(skip_x, skip_x + target.shape[1]))

    def paint(self, coverage, left, top, colour=None):
        """Lays ink through a mask of bytes."""
        target, part = self._overlap(coverage, int(left), int(top))
        if target.size:
            alpha = cv2.cvtColor(coverage[part], cv2.COLOR_GRAY2RGB)
            ink = cv2.multiply(alpha, (*(colour or self.ink), 0), scale=1 / 255)
            target[:] = cv2.add(cv2.multiply(target, ~alpha, scale=1 / 255), ink)

    def place(self, slip, centre_x, centre_y, degrees=0.0, opaque=False):
        """Overprints a slip, or lays it on top, turned about its centre."""
        size = turned_size(slip.width, slip.height, degrees)
        matrix = rotation((slip.width, slip.height), size, degrees)
        turned = warp(slip.pixels, matrix, size, WHITE)
        left, top = int(centre_x - size[0] / 2), int(centre_y - size[1] / 2)
        if opaque:
            self.paint(warp(np.full(slip.pixels.shape[:2], 255, np.uint8), matrix, size, 0), left, top, WHITE)
        target, part = self._overlap(turned, left, top)
        if target.size:
            target[:] = cv2.multiply(target, turned[part], scale=1 / 255)
        matrix[:, 2] += self._origin + (left, top)
        self.labels.extend(label.transformed(matrix) for label in slip.labels)
