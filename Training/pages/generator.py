"""Lays out a page of random blocks and scans it."""

import dataclasses
import itertools
import typing

from . import forms, wear
from .blocks import BLOCKS
from .chance import Chance
from .labels import Colours, Page
from .language import CJK_SCRIPTS, SCRIPTS
from .papers import scatter_papers
from .sheet import Sheet

# The odds of each block on an ordinary page.
MIXED_BLOCKS = {
    "paragraphs": 24,
    "heading": 7,
    "headline": 4,
    "table": 8,
    "checkmarks": 5,
    "fields": 4,
    "contents": 2,
    "inverted_panel": 4,
    "framed_text": 3,
    "texture": 3.5,
    "photograph": 4,
    "text_on_photograph": 1.5,
    "drawing": 3,
    "barcode": 5,
    "handwriting": 3,
    "signature": 2.5,
    "seal": 1.5,
    "vertical_text": 2.5,
    "skewed_text": 1.5,
    "dot_matrix_text": 1.5,
    "porous_text": 1,
    "rules": 1.5,
    "blank": 1,
}
_SCRIPT_ODDS = {script: 1 for script in SCRIPTS} | {"Latin": 22, "Cyrillic": 3}
_RESOLUTION_ODDS = {100: 0.5, 150: 1, 200: 3, 240: 1, 300: 8, 400: 0.5, 600: 0.2}
_COLOURS_ODDS = {Colours.BLACK_AND_WHITE: 5, Colours.GRAY: 2, Colours.COLOUR: 3}


@dataclasses.dataclass(frozen=True)
class Recipe:
    """What to generate. Whatever is None is left to chance."""

    script: typing.Optional[str] = None
    resolution: typing.Optional[int] = None
    colours: typing.Optional[Colours] = None
    inches: tuple = (8.27, 11.69)
    # From 0, for a page that never was paper, to 1.
    wear: typing.Optional[float] = None
    # The odds of the blocks, by their names in `blocks.BLOCKS`.
    blocks: dict = dataclasses.field(default_factory=MIXED_BLOCKS.copy)
    # The shares of pages that hold only cards and receipts, have streaks, and are stamped across their text.
    papers: float = 0.0
    streaks: float = 0.05
    stamped: float = 0.1
    # Use only the font families that are kept out of training.
    unseen_fonts: bool = False


def _fill_band(band, odds):
    """One to three blocks side by side, perhaps with rules between them."""
    chance = band.chance
    most_columns = max(1, min(3, band.width // band.points(130)))
    shares = [chance.uniform(1, 2) for _ in range(chance.randint(1, most_columns))]
    gutter, ruled = band.points(chance.uniform(9, 28)), chance.happens(0.2)
    left = 0
    for share in shares:
        width = share / sum(shares) * (band.width - gutter * (len(shares) - 1))
        if left and ruled:
            forms.draw_rule(
                band, left - gutter / 2, 0, band.height, band.points(chance.log_uniform(0.3, 1.2)), vertical=True
            )
        cell = band.window(left, 0, width, band.height)
        if chance.happens(0.25 if band.colourful else 0.05):
            cell.ink = band.dark_colour()
        if chance.happens(0.1) and band.script not in ("Latin", "Cyrillic", "Greek"):
            cell.script = "Latin"
        BLOCKS[chance.weighted(odds)](cell)
        left += width + gutter


def _compose(sheet, odds):
    chance = sheet.chance
    if sheet.script in CJK_SCRIPTS and "vertical_text" in odds:
        odds = odds | {"vertical_text": 5 * odds["vertical_text"]}
    margin = round(min(sheet.width, sheet.height) * chance.uniform(0.02, 0.11))
    if margin > sheet.points(34) and chance.happens(0.3):
        size, thickness, angled = (
            sheet.points(chance.uniform(10, 25)),
            sheet.points(chance.uniform(1.5, 4.5)),
            chance.happens(0.6),
        )
        for corner in itertools.product((0, 1), repeat=2):
            left, top = (
                side - margin + 2 if far else margin - size - 2
                for far, side in zip(corner, (sheet.width, sheet.height))
            )
            forms.draw_anchor(sheet, left, top, size, thickness, corner if angled else None)
    body = sheet.inset(margin)
    top = 0
    while body.height - top > body.points(30):
        band = body.window(0, top, body.width, body.points(chance.log_uniform(45, 240)))
        _fill_band(band, odds)
        gap = body.points(chance.uniform(6, 26))
        if chance.happens(0.15):
            forms.draw_rule(body, 0, top + band.height + gap / 2, body.width, body.points(chance.log_uniform(0.3, 2)))
        top += band.height + gap


def generate_page(seed, recipe=Recipe()):
    chance = Chance(seed)
    script = recipe.script or chance.weighted(_SCRIPT_ODDS)
    resolution = recipe.resolution or chance.weighted(_RESOLUTION_ODDS)
    colours = recipe.colours or chance.weighted(_COLOURS_ODDS)
    if recipe.colours is None and colours is Colours.BLACK_AND_WHITE and resolution < 200:
        colours = Colours.GRAY
    wear_level = recipe.wear if recipe.wear is not None else max(0.0, chance.uniform(-0.35, 1))
    width, height = (side * resolution for side in recipe.inches)
    sheet = Sheet(width, height, resolution, chance, script, colours is Colours.COLOUR, recipe.unseen_fonts)

    if chance.happens(recipe.papers):
        scatter_papers(sheet)
    else:
        _compose(sheet, recipe.blocks)
    if chance.happens(recipe.stamped):
        for _ in range(chance.randint(1, 2)):
            forms.stamp_seal(
                sheet,
                chance.uniform(0.15, 0.85) * width,
                chance.uniform(0.1, 0.9) * height,
                sheet.points(chance.uniform(70, 150)),
            )
    if chance.happens(recipe.streaks):
        wear.add_streaks(sheet)
    if chance.happens(0.4 * wear_level):
        wear.add_page_edges(sheet)
    if chance.happens(0.7 * wear_level):
        wear.add_specks(sheet)
    pixels, labels = wear.scan(sheet, colours, wear_level)
    return Page(pixels, colours, resolution, script, labels)
