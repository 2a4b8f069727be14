"""The networks that give, for a whole page, the probability of each kind of content."""

import numpy as np

from pages import Kind

from . import corpus, measures, targets
from .export import ModelFile
from .layers import Rescale, Segmenter
from .task import Task


class ProbabilityImages(Task):
    file_name: str
    kinds: tuple  # One for each output channel.
    levels: list
    decoder: list
    corpora = (corpus.THUMBNAILS,)
    channels = 1
    steps = 8000

    @property
    def stride(self):
        return 2 ** (len(self.levels) - len(self.decoder))

    def build(self):
        return Segmenter(Rescale(self.channels, -1.0, 1.0), self.levels, self.decoder, len(self.kinds))

    def focus(self, chance):
        return (chance.choice(self.kinds),) if chance.happens(0.5) else ()

    def targets(self, picture):
        shape = targets.grid_shape(picture, self.stride)
        return {
            "masks": np.stack([targets.mask(picture.labels.of(kind), shape, self.stride, 1.5) for kind in self.kinds])
        }

    def losses(self, output, wanted):
        return {
            "entropy": targets.binary_loss(output, wanted["masks"]),
            "overlap": 0.3 * targets.overlap_loss(output, wanted["masks"]),
        }

    def measure(self, output, picture):
        return {
            f"{kind.name.lower()}, cells": measures.cells(found > 0, known)
            for kind, found, known in zip(self.kinds, output[0], self.targets(picture)["masks"])
        }

    def files(self, network):
        return [ModelFile(self.file_name, network, self.channels)]


class Layout(ProbabilityImages):
    name = "layout"
    file_name = "PgNet.PgNet.dnn"
    kinds = (Kind.TEXT_BLOCK, Kind.PICTURE, Kind.TABLE)
    levels = [(16, ()), (32, (1,)), (48, (1,)), (64, (1, 2))]
    decoder = [32, 16]

    def targets(self, picture):
        wanted = super().targets(picture)
        # Captions and other loose lines belong to no block, and are text all the same.
        text, _, tables = wanted["masks"]
        lines = targets.mask(picture.labels.of(Kind.LINE, Kind.HANDWRITTEN_LINE), text.shape, self.stride)
        np.maximum(text, lines * (1 - tables), out=text)
        return wanted


class BusinessObjects(ProbabilityImages):
    name = "papers"
    file_name = "LocateBusinessObjects.BusinessObjects.dnn"
    kinds = (Kind.CARD, Kind.RECEIPT)
    levels = [(16, ()), (16, ()), (32, (1,)), (48, (1,)), (64, (1, 2))]
    decoder = [48, 32]
    crop_side = 320
    batch_size = 8


class Streaks(ProbabilityImages):
    name = "streaks"
    file_name = "BlackLines.BlackPrinterOrScannerLinesFinder.dnn"
    kinds = (Kind.STREAK,)
    levels = [(16, ()), (16, ()), (32, (1,)), (32, (1, 2, 4))]
    decoder = [32, 16, 16]
    crop_side = 256
    batch_size = 6


class Seals(ProbabilityImages):
    name = "seals"
    file_name = "SealsOD.Seals.dnn"
    kinds = (Kind.SEAL,)
    levels = [(16, ()), (32, ()), (48, (1,)), (64, (1, 2, 1))]
    decoder = [32]
    corpora = (corpus.DOCUMENTS,)
    channels = 3
    scale = 100 / 150
    crop_side = 224
    batch_size = 10
