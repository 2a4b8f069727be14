"""Pages rendered once and kept on disk, and the crops that training takes from them."""

import dataclasses
import functools
import multiprocessing
import typing

import cv2
import numpy as np

from pages import Kind, Recipe, generate_page
from pages.chance import Chance
from pages.generator import MIXED_BLOCKS
from pages.sheet import warp

_UNSEEN_PAGES = 60


@dataclasses.dataclass
class Labels:
    """The labels of a page as columns."""

    kinds: np.ndarray
    corners: np.ndarray
    inverted: np.ndarray
    # Seals are labelled by their square.
    round: np.ndarray

    def __len__(self):
        return len(self.kinds)

    def where(self, chosen):
        return Labels(self.kinds[chosen], self.corners[chosen], self.inverted[chosen], self.round[chosen])

    def of(self, *kinds):
        return self.where(np.logical_or.reduce([self.kinds == int(kind) for kind in kinds]))

    @property
    def centres(self):
        return self.corners.mean(axis=1)

    @property
    def rects(self):
        return np.concatenate([self.corners.min(axis=1), self.corners.max(axis=1)], axis=1)

    def axes(self):
        """Unit vectors along and across each object, and its lengths in these directions."""
        sides = self.corners[:, (1, 3)] - self.corners[:, :1]
        lengths = np.maximum(np.linalg.norm(sides, axis=2), 1e-3)
        return sides / lengths[..., None], lengths


class Picture(typing.NamedTuple):
    """A page or a crop of one."""

    pixels: np.ndarray
    labels: Labels

    def transformed(self, matrix, size):
        corners = (self.labels.corners @ matrix[:, :2].T + matrix[:, 2]).astype(np.float32)
        visible = ((corners.max(axis=1) > 0) & (corners.min(axis=1) < size)).all(axis=1)
        return Picture(
            warp(self.pixels, matrix, size, (255,) * 3),
            dataclasses.replace(self.labels, corners=corners).where(visible),
        )

    def whole(self, scale, multiple):
        """The page as the module feeds it to a network: scaled, and padded white."""
        size = tuple(-(-round(side * scale) // multiple) * multiple for side in self.pixels.shape[1::-1])
        return self.transformed(np.eye(2, 3) * scale, size)

    def crop(self, chance, side, scale, focus=()):
        """A random square. With `focus` it shows an object of one of these kinds, if the page has any."""
        height, width = self.pixels.shape[:2]
        centre = np.array([chance.uniform(0.05, 0.95) * width, chance.uniform(0.05, 0.95) * height])
        if focus and len(wanted := self.labels.of(*focus)):
            corners = wanted.corners[chance.randrange(len(wanted))]
            centre = corners[0] + chance.arrays.random(2) @ (corners[[1, 3]] - corners[0])
            centre += chance.arrays.uniform(-0.35, 0.35, 2) * side / scale
        matrix = np.eye(2, 3) * scale
        matrix[:, 2] = np.round(side / 2 - centre * scale)
        return self.transformed(matrix, (side, side))


@dataclasses.dataclass(frozen=True)
class Corpus:
    name: str
    pages: int
    # From a page's chance to its recipe and the resolution at which it is kept.
    plan: typing.Callable
    unseen: bool = False

    def for_measuring(self):
        """Other pages of the same sort, in fonts that training never sees."""
        return dataclasses.replace(self, name=f"{self.name}-unseen", pages=_UNSEEN_PAGES, unseen=True)

    def _render_page(self, folder, index):
        seed = f"{self.name}-{index}"
        chance = Chance(f"plan-{seed}")
        recipe, resolution = self.plan(chance)
        page = generate_page(seed, dataclasses.replace(recipe, unseen_fonts=self.unseen))
        # Hosts scale images in different ways, not all of which suppress aliasing.
        page = page.resampled(resolution, chance.weighted({cv2.INTER_AREA: 6, cv2.INTER_LINEAR: 1}))
        labels = [label for label in page.labels if label.kind not in (Kind.PUNCTUATION, Kind.SYMBOL)]
        np.save(folder / f"{index}.npy", page.pixels)
        np.savez(
            folder / f"{index}.part.npz",
            kinds=np.array([label.kind for label in labels], np.uint8),
            corners=np.array([label.corners for label in labels], np.float32).reshape(-1, 4, 2),
            inverted=np.array([label.inverted for label in labels], bool),
            round=np.array([label.kind is Kind.SEAL and label.text == "round" for label in labels], bool),
        )
        (folder / f"{index}.part.npz").rename(folder / f"{index}.npz")

    def load(self, work_folder, processes=1):
        """The pages, mapped into memory. Those that the work folder does not hold yet are rendered first."""
        folder = work_folder / "pages" / self.name
        folder.mkdir(parents=True, exist_ok=True)
        if missing := [index for index in range(self.pages) if not (folder / f"{index}.npz").exists()]:
            print(f"rendering {len(missing)} pages of {self.name}", flush=True)
            with multiprocessing.get_context("spawn").Pool(processes, cv2.setNumThreads, (1,)) as pool:
                pool.map(functools.partial(self._render_page, folder), missing, chunksize=4)
        return [
            Picture(np.load(folder / f"{index}.npy", mmap_mode="r"), Labels(**np.load(folder / f"{index}.npz")))
            for index in range(self.pages)
        ]


def _scanning_resolution(chance):
    return chance.weighted({150: 0.6, 200: 2, 240: 1, 300: 7})


def _document(chance):
    return Recipe(resolution=_scanning_resolution(chance), inches=(8.27, 8.27), stamped=0.15), 150


def _papers(chance):
    return (
        Recipe(script=chance.choice(("Latin", "Latin", "Cyrillic")), resolution=_scanning_resolution(chance), papers=1),
        150,
    )


def _thumbnail(chance):
    return Recipe(resolution=chance.choice((150, 200)), papers=0.3, streaks=0.4), 50


# Barcodes, and what looks most like them: display type, halftones, patterns, drawings, rules and grids.
_BARCODE_BLOCKS = MIXED_BLOCKS | {
    "barcode": 30,
    "headline": 20,
    "texture": 9,
    "photograph": 9,
    "drawing": 5,
    "rules": 3,
    "table": 10,
}


def _barcode_page(chance):
    """Mostly whole pages as the finder sees them, at about 86 dpi; the rest stand for its tiles of large pages."""
    if chance.happens(0.75):
        return (
            Recipe(resolution=chance.choice((200, 300)), blocks=_BARCODE_BLOCKS, papers=0.04),
            chance.randint(70, 110),
        )
    resolution = round(chance.log_uniform(110, 600))
    return Recipe(resolution=max(300, resolution), blocks=_BARCODE_BLOCKS, inches=(4, 3)), resolution


def _barcode_document(chance):
    return Recipe(resolution=_scanning_resolution(chance), blocks=_BARCODE_BLOCKS), 150


DOCUMENTS = Corpus("documents", 1600, _document)
PAPERS = Corpus("papers", 150, _papers)
THUMBNAILS = Corpus("thumbnails", 1000, _thumbnail)
BARCODE_PAGES = Corpus("barcodes", 1400, _barcode_page)
BARCODE_DOCUMENTS = Corpus("barcode-documents", 700, _barcode_document)
