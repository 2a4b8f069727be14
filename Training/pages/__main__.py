"""Writes generated pages as PNG files with their labels as JSON."""

import argparse
import pathlib

import cv2
import numpy as np

from . import SCRIPTS, Colours, Recipe, generate_page


def save_overlay(page, path):
    pixels = page.pixels.copy() if page.pixels.ndim == 3 else cv2.cvtColor(page.pixels, cv2.COLOR_GRAY2RGB)
    for label in page.labels:
        colour = np.random.default_rng(label.kind).permutation([0, 230, label.kind * 70 % 200]).tolist()
        cv2.polylines(pixels, [np.int32(label.corners.round())], True, colour, max(1, page.resolution // 150))
    cv2.imwrite(str(path), pixels[..., ::-1])


def main():
    parser = argparse.ArgumentParser(prog="python3 -m pages", description=__doc__)
    parser.add_argument("folder", type=pathlib.Path)
    parser.add_argument("--count", type=int, default=1)
    parser.add_argument("--seed", type=int, default=0, help="of the first page")
    parser.add_argument("--script", choices=SCRIPTS)
    parser.add_argument("--dpi", type=int)
    parser.add_argument("--colours", type=Colours, metavar="|".join(colours.value for colours in Colours))
    parser.add_argument("--papers", type=float, default=0, help="the share of pages with cards and receipts")
    parser.add_argument("--unseen-fonts", action="store_true")
    parser.add_argument("--overlay", action="store_true", help="also draw the labels on a copy of each page")
    options = parser.parse_args()

    recipe = Recipe(
        options.script, options.dpi, options.colours, papers=options.papers, unseen_fonts=options.unseen_fonts
    )
    options.folder.mkdir(parents=True, exist_ok=True)
    for seed in range(options.seed, options.seed + options.count):
        page = generate_page(seed, recipe)
        page.save_image(options.folder / f"{seed}.png")
        page.save_labels(options.folder / f"{seed}.json")
        if options.overlay:
            save_overlay(page, options.folder / f"{seed}.overlay.png")


if __name__ == "__main__":
    main()
