"""The network that finds barcodes, and the targets that it shares with the barcodes head."""

import cv2
import numpy as np
import torch
from torch import nn
from torch.nn import functional

from pages import Kind

from . import corpus, measures, targets
from .export import ModelFile
from .layers import ChannelRange, Rescale, Segmenter
from .task import Task

STRIDE = 4
CHANNELS = 8

# The place of each family among the seven class channels. The other four stay unused.
_CLASSES = {Kind.LINEAR_BARCODE: 0, Kind.MATRIX_BARCODE: 1, Kind.STACKED_BARCODE: 5}
BARCODE_KINDS = tuple(_CLASSES)
# What has been taken for a code: the stems of display type above all, then halftones, patterns and grids.
LOOK_ALIKES = (Kind.TEXTURE, Kind.PICTURE, Kind.INVERTED_ZONE, Kind.TABLE, Kind.HEADLINE, Kind.PAGE_EDGE)
# The launch criterion runs the finder on a whole page when one cell reaches this.
_LAUNCH_PROBABILITY = 0.45

# The module averages the classes over an outline that it has grown by 3/17 of the shorter side.
_CLASS_MARGIN = 0.3
# The module's Otsu thresholds need values between background and barcode.
_EDGE_SOFTNESS_CELLS = 0.7
_LEAST_CELLS = 21


def barcode_targets(picture, outline_growth=0.0):
    """The mask covers each code grown on every side by `outline_growth` of its shorter side: the outline that the module
    reports when it adds no margin of its own."""
    codes, shape = picture.labels.of(*BARCODE_KINDS), targets.grid_shape(picture, STRIDE)
    exact = targets.instances(codes, shape, STRIDE)
    outline = targets.instances(codes, shape, STRIDE, growth=outline_growth) if outline_growth else exact
    grown = np.where(exact > 0, exact, targets.instances(codes, shape, STRIDE, growth=_CLASS_MARGIN))
    return {
        "barcode": cv2.GaussianBlur(np.float32(outline > 0), (0, 0), _EDGE_SOFTNESS_CELLS)[None],
        "barcode class": targets.per_cell(np.int64([_CLASSES[kind] for kind in codes.kinds]), grown),
        "near barcode": grown > 0,
    }


def barcode_losses(output, wanted):
    """The mask, the classes, and the highest cell of each crop away from every code.

    One such cell is enough to launch the finder, and, where nothing else is found, the Otsu thresholds of the mask fall
    low enough to make a code of it; the mean loss of the mask hardly sees it.
    """
    classes = functional.cross_entropy(output[:, 1:], wanted["barcode class"], reduction="none")
    away = ~wanted["near barcode"][:, None]
    peaks = output[:, :1].masked_fill(~away, -30.0).flatten(1).amax(dim=1)
    return (
        targets.binary_loss(output[:, :1], wanted["barcode"]),
        targets.weighted_mean(classes, wanted["near barcode"].float()),
        functional.softplus(peaks).mean(),
    )


def _outline_rects(codes, growth, size):
    """The rectangles of the codes grown on every side by `growth` of their shorter side, clipped to `size`."""
    directions, lengths = codes.axes()
    margins = growth * lengths.min(axis=1)[:, None, None]
    # From each corner, outwards along both sides of the code.
    outwards = np.float32([(-1, -1), (1, -1), (1, 1), (-1, 1)]) @ directions
    corners = codes.corners + margins * outwards
    return np.clip(np.concatenate([corners.min(axis=1), corners.max(axis=1)], axis=1), 0, [*size, *size])


def barcode_counts(output, picture, outline_growth=0.0):
    """The codes that the mask finds, against the outlines that it learnt."""
    found = measures.component_rects(output[0, 0] > 0, STRIDE, least_cells=_LEAST_CELLS)
    size = picture.pixels.shape[1::-1]
    return measures.rects(found, _outline_rects(picture.labels.of(*BARCODE_KINDS), outline_growth, size))


def look_alike_peaks(output, picture):
    """The share of look-alikes that hold, away from every code, a cell that would launch the finder."""
    away = ~barcode_targets(picture)["near barcode"]
    probabilities = output[0, 0].sigmoid().numpy()
    return measures.peaks(probabilities, picture.labels.of(*LOOK_ALIKES), STRIDE, away, _LAUNCH_PROBABILITY)


class BarcodeFinder(Task):
    name = "barcodes"
    corpora = (corpus.BARCODE_PAGES,)
    channels = 1
    crop_side = 160
    batch_size = 16
    steps = 12000

    def build(self):
        return Segmenter(Rescale(1, -0.5, 0.5), [(16, ()), (32, (1,)), (48, (1,)), (64, (1, 2, 1))], [32, 16], CHANNELS)

    def input(self, picture):
        return super().input(picture) * 2 - 1

    def focus(self, chance):
        return chance.weighted({BARCODE_KINDS: 3.5, (Kind.HEADLINE,): 2, LOOK_ALIKES: 3, (): 2.5})

    def targets(self, picture):
        return barcode_targets(picture)

    def losses(self, output, wanted):
        mask, classes, peaks = barcode_losses(output, wanted)
        return {"mask": 4 * mask, "classes": 0.15 * classes, "peaks": 0.5 * peaks}

    def measure(self, output, picture):
        wanted = barcode_targets(picture)
        inside = torch.from_numpy(wanted["barcode"][0] > 0.5)
        right_class = (output[0, 1:].argmax(dim=0) == torch.from_numpy(wanted["barcode class"]))[inside]
        return {
            "barcodes": barcode_counts(output, picture),
            "look-alikes launching": look_alike_peaks(output, picture),
            "class, cells": np.array([int(right_class.sum()), len(right_class), len(right_class)]),
        }

    def files(self, network):
        # The finder is cheap enough to be its own launch criterion.
        return [
            ModelFile("Barcodes.Finder.dnn", network, 1),
            ModelFile("Barcodes.RawFinder.dnn", nn.Sequential(network, ChannelRange(0, 1)), 1),
        ]
