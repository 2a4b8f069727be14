"""The blocks that a page is made of. Each fills the sheet that it is given."""

import dataclasses

import cv2
import numpy as np

from . import artwork, fonts, language
from .barcodes import random_barcode
from .forms import checkmarks, draw_frame, draw_rule, fields, handwriting, rules, seal, signature, table
from .labels import Kind
from .sheet import WHITE, turned_size
from .typesetting import random_style, write_column, write_line

# Scripts that stack signs above and below their letters need more room between lines.
_EXTRA_LEADING = {
    "Arabic": 0.35,
    "Thai": 0.4,
    "Burmese": 0.6,
    "Bangla": 0.3,
    "Chinese": 0.15,
    "Japanese": 0.15,
    "Korean": 0.15,
}


def _label_text_block(sheet, lines):
    if lines := [line for line in lines if line]:
        edges = np.array(lines)
        sheet.label(Kind.TEXT_BLOCK, (*edges[:, :2].min(axis=0), *edges[:, 2:].max(axis=0)))


def _invert(sheet):
    sheet.fill((0, 0, sheet.width, sheet.height), sheet.dark_colour() if sheet.chance.happens(0.5) else None)
    sheet.label(Kind.INVERTED_ZONE)
    sheet.ink, sheet.inverted = WHITE, True


def paragraphs(sheet, style=None):
    chance = sheet.chance
    style = style or random_style(sheet)
    leading = style.size * (chance.triangular(0.98, 1.7, 1.12) + _EXTRA_LEADING.get(sheet.script, 0))
    align = chance.weighted({"left": 5, "justify": 5, "centre": 1, "right": 0.3})
    underlined = chance.happens(0.1)
    base_line, lines = style.size * 1.1, []
    while base_line + 0.3 * style.size < sheet.height:
        ends_paragraph = chance.happens(0.15)
        width = sheet.width * (chance.uniform(0.2, 0.9) if ends_paragraph else 1)
        lines.append(line := write_line(sheet, style, 0, base_line, width, "left" if ends_paragraph else align))
        if line and underlined and chance.happens(0.3):
            draw_rule(sheet, line[0], base_line + 0.12 * style.size, line[2] - line[0], max(1, style.size // 18))
        base_line += leading * (chance.choice((1, 1.5, 2)) if ends_paragraph else 1)
    _label_text_block(sheet, lines)


def heading(sheet):
    largest = min(72, sheet.height * 72 / sheet.resolution / 1.5, sheet.width * 72 / sheet.resolution / 4)
    style = random_style(sheet, sheet.chance.log_uniform(min(12, largest), largest))
    height = min(sheet.height, style.size * sheet.chance.choice((1.5, 1.5, 2.9)))
    paragraphs(sheet.window(0, 0, sheet.width, height), style)
    if sheet.height - height > sheet.points(16):
        paragraphs(sheet.window(0, height, sheet.width, sheet.height))


def headline(sheet):
    """The heavy, narrow, tightly set display type of magazines, whose stems stand as close as the bars of a barcode."""
    chance = sheet.chance
    largest = min(72, sheet.height * 72 / sheet.resolution / 1.5, sheet.width * 72 / sheet.resolution / 3)
    style = random_style(sheet, chance.uniform(min(13, largest), largest))
    heavy = [face for face in fonts.print_family(chance, sheet.script, sheet.unseen_fonts) if face.is_heavy]
    style = dataclasses.replace(
        style,
        face=chance.choice(heavy or [style.face]),
        stretch=chance.uniform(0.5, 1),
        capitals=chance.happens(0.6),
        emphasis=(),
        extra_weight=round(style.size * chance.uniform(0, 0.03)),
    )
    leading = style.size * (chance.uniform(0.88 if style.capitals else 1.05, 1.2) + _EXTRA_LEADING.get(sheet.script, 0))
    rows = max(1, min(chance.randint(1, 3), int((sheet.height - 0.3 * style.size) / leading)))
    banner = sheet.window(0, 0, sheet.width, rows * leading + 0.3 * style.size)
    if not sheet.inverted and chance.happens(0.25):
        _invert(banner)
    _label_text_block(
        banner,
        [
            write_line(
                banner, style, 0.1 * style.size, (row + 1) * leading - 0.1 * style.size, sheet.width - 0.2 * style.size
            )
            for row in range(rows)
        ],
    )
    banner.label(Kind.HEADLINE)
    if sheet.height - banner.height > sheet.points(16):
        paragraphs(sheet.window(0, banner.height + sheet.points(2), sheet.width, sheet.height))


def dot_matrix_text(sheet):
    paragraphs(sheet, random_style(sheet, sheet.chance.uniform(10, 16), "dot-matrix"))


def porous_text(sheet):
    paragraphs(sheet, random_style(sheet, sheet.chance.log_uniform(10, 30), "porous"))


def varied_dot_matrix_text(sheet):
    """Dot-matrix print of any printer: from 7 to 13 pins to the em, and from dots that touch to dots of a third of
    their pitch."""
    style = random_style(sheet, sheet.chance.uniform(10, 16), "dot-matrix")
    pins, dot_size = sheet.chance.uniform(7, 13), sheet.chance.uniform(0.45, 1.1)
    paragraphs(sheet, dataclasses.replace(style, pins=pins, dot_size=dot_size))


def pored_text(sheet):
    """Porous print whose pores are small holes in heavy strokes, rather than cracks."""
    style = random_style(sheet, sheet.chance.log_uniform(10, 30), "porous")
    weight = round(style.size * sheet.chance.uniform(0, 0.05))
    paragraphs(sheet, dataclasses.replace(style, pores="holes", extra_weight=weight))


def contents(sheet):
    """Entries joined to their page numbers by dotted leaders."""
    chance = sheet.chance
    style = random_style(sheet)
    pitch, dot = max(3, round(style.size * chance.uniform(0.25, 0.7))), max(
        1, round(style.size * chance.uniform(0.08, 0.14))
    )
    for base_line in range(style.size, sheet.height - style.size // 3, round(style.size * chance.uniform(1.25, 2))):
        entry = write_line(sheet, style, 0, base_line, 0.6 * sheet.width, most_words=chance.randint(1, 5))
        page = write_line(sheet, style, 0.8 * sheet.width, base_line, 0.2 * sheet.width, "right", 1, numbers=1)
        if entry and page:
            draw_rule(
                sheet, entry[2] + pitch, base_line - dot, page[0] - entry[2] - 2 * pitch, dot, dashes=(dot, pitch)
            )


def vertical_text(sheet):
    if sheet.script in language.CJK_SCRIPTS and sheet.chance.happens(0.85):
        style = dataclasses.replace(random_style(sheet), stretch=1.0)
        for left in range(0, sheet.width - style.size, round(style.size * sheet.chance.uniform(1.3, 1.9))):
            write_column(sheet, style, left)
        sheet.label(Kind.TEXT_BLOCK)
        return
    slip = sheet.slip(sheet.height, min(sheet.width, sheet.points(sheet.chance.log_uniform(16, 150))))
    paragraphs(slip)
    sheet.place(slip, slip.height / 2, sheet.height / 2, sheet.chance.choice((90, 270)))
    if sheet.width - slip.height > sheet.points(70):
        paragraphs(sheet.window(slip.height + sheet.points(10), 0, sheet.width, sheet.height))


def skewed_text(sheet):
    degrees = sheet.chance.choice((-1, 1)) * sheet.chance.log_uniform(4, 70)
    width, height = sheet.width, sheet.height / 2
    turned = turned_size(width, height, degrees)
    fit = min(sheet.width / turned[0], sheet.height / turned[1])
    slip = sheet.slip(width * fit, height * fit)
    paragraphs(slip)
    sheet.place(slip, sheet.width / 2, sheet.height / 2, degrees)


def _text_inside(sheet):
    inside = sheet.inset(min(sheet.points(sheet.chance.uniform(3, 16)), sheet.height // 5))
    sheet.chance.weighted({paragraphs: 5, heading: 4, table: 1, checkmarks: 0.5})(inside)


def inverted_panel(sheet):
    if sheet.chance.happens(0.5):
        banner = sheet.points(sheet.chance.uniform(20, 60))
        if sheet.height > banner + sheet.points(25):
            paragraphs(sheet.window(0, banner + sheet.points(6), sheet.width, sheet.height))
        sheet = sheet.window(0, 0, sheet.width, banner)
    _invert(sheet)
    _text_inside(sheet)


def framed_text(sheet):
    if sheet.chance.happens(0.6):
        sheet.fill((0, 0, sheet.width, sheet.height), sheet.light_colour())
    if sheet.chance.happens(0.6):
        draw_frame(sheet, sheet.points(sheet.chance.log_uniform(0.4, 2.5)))
    _text_inside(sheet)


def texture(sheet):
    """A screened or patterned background, mostly with text on it."""
    chance = sheet.chance
    with_text = chance.happens(0.65)
    if chance.happens(0.2):
        sheet.paint(artwork.guilloche(chance, sheet.height, sheet.width, sheet.points(0.3)), 0, 0, sheet.light_colour())
    elif chance.happens(0.3):
        pitch = max(3, sheet.points(chance.uniform(1.2, 4)))
        dot = max(1, round(pitch * chance.uniform(0.2, 0.42)))
        sheet.paint(
            np.outer(np.arange(sheet.height) % pitch < dot, np.arange(sheet.width) % pitch < dot) * np.uint8(255), 0, 0
        )
    else:
        tint = np.full((sheet.height, sheet.width), chance.randint(175 if with_text else 60, 235), np.uint8)
        sheet.paint(artwork.halftone(chance, tint, sheet.resolution), 0, 0)
    sheet.label(Kind.TEXTURE)
    if with_text:
        _text_inside(sheet)


def photograph(sheet):
    picture = artwork.photograph(sheet.chance, sheet.height, sheet.width)
    if sheet.chance.happens(0.1 if sheet.colourful else 0.65):
        sheet.paint(artwork.halftone(sheet.chance, cv2.cvtColor(picture, cv2.COLOR_RGB2GRAY), sheet.resolution), 0, 0)
    else:
        sheet.pixels[:] = picture
    sheet.label(Kind.PICTURE)


def text_on_photograph(sheet):
    picture = artwork.photograph(sheet.chance, sheet.height, sheet.width) // sheet.chance.choice((3, 4))
    sheet.label(Kind.PICTURE)
    if sheet.chance.happens(0.5):
        sheet.pixels[:] = picture
        sheet.ink, sheet.inverted = WHITE, True
    else:
        sheet.pixels[:] = 255 - picture
    _text_inside(sheet.window(0, sheet.height * sheet.chance.uniform(0, 0.5), sheet.width, sheet.height))


def drawing(sheet):
    chance = sheet.chance
    if chance.happens(0.2):
        coverage = artwork.bar_chart(chance, sheet.height, sheet.width)
    else:
        coverage = artwork.line_art(chance, sheet.height, sheet.width, sheet.points(chance.log_uniform(0.4, 1.5)))
    sheet.paint(coverage, 0, 0, sheet.dark_colour())
    sheet.label(Kind.PICTURE)


def barcode(sheet):
    """A barcode at any angle, with text beside it when there is room."""
    chance = sheet.chance
    for _ in range(4):
        degrees = chance.weighted({0: 6, 90: 1.5, chance.uniform(0, 360): 2.5})
        slip = random_barcode(sheet, chance.uniform(0.6, 1) * (sheet.height if degrees == 90 else sheet.width))
        if slip is None:
            continue
        width, height = turned_size(slip.width, slip.height, degrees)
        if width <= sheet.width and height <= sheet.height:
            sheet.place(slip, width / 2, height / 2, degrees)
            gap = sheet.points(chance.uniform(5, 30))
            if sheet.width - width - gap > sheet.points(60):
                chance.choice((paragraphs, barcode))(sheet.window(width + gap, 0, sheet.width, height))
            if sheet.height - height - gap > sheet.points(20):
                paragraphs(sheet.window(0, height + gap, sheet.width, sheet.height))
            return


def blank(_sheet):
    pass


BLOCKS = {
    block.__name__: block
    for block in (
        paragraphs,
        heading,
        headline,
        dot_matrix_text,
        porous_text,
        varied_dot_matrix_text,
        pored_text,
        contents,
        vertical_text,
        skewed_text,
        inverted_panel,
        framed_text,
        texture,
        photograph,
        text_on_photograph,
        drawing,
        barcode,
        table,
        checkmarks,
        fields,
        handwriting,
        signature,
        seal,
        rules,
        blank,
    )
}
