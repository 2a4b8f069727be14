"""Small documents that lie on a scanned page: identity cards and receipts."""

import dataclasses

import cv2
import numpy as np

from . import artwork, blocks, forms
from .labels import Kind
from .sheet import WHITE, turned_size
from .typesetting import random_style, write_line, write_text

_CARD_POINTS = (243, 153)
_MACHINE_READABLE = "ABCDEFGHIJKLMNOPRSTUVZ0123456789<<<<<<<<<<<<"


def _card_fields(sheet):
    chance = sheet.chance
    caption = random_style(sheet, chance.uniform(4.5, 6.5))
    value = dataclasses.replace(random_style(sheet, chance.uniform(7, 11)), capitals=chance.happens(0.7))
    columns = chance.choice((1, 1, 2))
    step = round((caption.size + value.size) * chance.uniform(1.15, 1.5))
    for top in range(0, sheet.height - step + 1, step):
        for left in range(0, sheet.width - 9, sheet.width // columns + 1):
            width = 0.85 * sheet.width / columns
            write_line(sheet, caption, left, top + caption.size, width, most_words=chance.randint(1, 3))
            write_line(
                sheet,
                value,
                left,
                top + 1.2 * caption.size + value.size,
                width,
                most_words=chance.randint(1, 3),
                numbers=0.35,
            )


def identity_card(sheet):
    chance = sheet.chance
    scale = chance.choice((1, 1, 1, 1.45))
    card = sheet.slip(*(sheet.points(side * scale) for side in _CARD_POINTS))
    width, height = card.width, card.height
    card.fill((0, 0, width, height), card.light_colour())
    card.paint(
        np.uint8(np.clip(artwork.clouds(chance, card.pixels.shape, width / 3), 0, 1) * 255), 0, 0, card.light_colour()
    )
    card.paint(
        artwork.guilloche(chance, height, width, card.points(0.3)) // chance.randint(4, 12), 0, 0, card.dark_colour()
    )
    banner = card.window(0, 0, width, 0.16 * height)
    if chance.happens(0.4):
        banner.fill((0, 0, width, height), card.dark_colour())
        banner.ink, banner.inverted = WHITE, True
    write_line(banner, random_style(card, 10 * scale), 0.05 * width, 0.11 * height, 0.9 * width, "centre", 4)
    has_code = chance.happens(0.4)
    body_height = (0.58 if has_code else 0.78) * height
    portrait_left, fields_left = chance.choice(((0.04, 0.35), (0.04, 0.35), (0.69, 0.04)))
    blocks.photograph(card.window(portrait_left * width, 0.2 * height, 0.27 * width, 0.54 * height))
    _card_fields(card.window(fields_left * width, 0.19 * height, 0.62 * width, body_height))
    if has_code:
        card.script = "Latin"
        style = random_style(card, 8 * scale)
        for base_line in (0.86, 0.95):
            write_text(card, style, "".join(chance.choices(_MACHINE_READABLE, k=30)), 0.04 * width, base_line * height)
    card.label(Kind.CARD)
    return card


def receipt(sheet):
    chance = sheet.chance
    slip = sheet.slip(sheet.points(chance.uniform(150, 230)), sheet.points(chance.uniform(260, 560)))
    slip.fill((0, 0, slip.width, slip.height), (chance.randint(222, 252),) * 3)
    slip.ink = (chance.randint(0, 100),) * 3
    body = slip.inset(slip.points(chance.uniform(8, 16)))
    style = random_style(body, chance.uniform(7.5, 10), chance.weighted({"solid": 4, "dot-matrix": 1}))
    footer = chance.choice((0, slip.points(60)))
    for row, base_line in enumerate(range(2 * style.size, body.height - footer - style.size, round(1.35 * style.size))):
        if row < 4:
            write_line(body, style, 0, base_line, body.width, "centre", 3)
        elif chance.happens(0.12):
            forms.draw_rule(
                body,
                0,
                base_line - style.size // 3,
                body.width,
                body.points(0.6),
                dashes=(body.points(3), body.points(5)),
            )
        elif chance.happens(0.9):
            write_line(body, style, 0, base_line, 0.65 * body.width, most_words=3)
            write_line(body, style, 0.7 * body.width, base_line, 0.3 * body.width, "right", 1, numbers=1)
    if footer:
        blocks.barcode(body.window(0.1 * body.width, body.height - footer, 0.8 * body.width, footer))
    slip.label(Kind.RECEIPT)
    return slip


def _lay(sheet, paper):
    """Lays a paper somewhere on the sheet, with the shadow of its edge, if it fits."""
    chance = sheet.chance
    degrees = chance.weighted({chance.gauss(0, 2): 7, chance.gauss(90, 2): 1.5, chance.uniform(-30, 30): 1.5})
    width, height = turned_size(paper.width, paper.height, degrees)
    if width > sheet.width or height > sheet.height:
        degrees = 0 if paper.width <= sheet.width else 90
        width, height = turned_size(paper.width, paper.height, degrees)
    if width > sheet.width or height > sheet.height:
        return
    cv2.rectangle(
        paper.pixels, (0, 0), (paper.width - 1, paper.height - 1), (chance.randint(70, 220),) * 3, sheet.points(1.2)
    )
    sheet.place(
        paper,
        chance.uniform(width / 2, sheet.width - width / 2),
        chance.uniform(height / 2, sheet.height - height / 2),
        degrees,
        opaque=True,
    )


def scatter_papers(sheet):
    """Cards and receipts on a scanner's glass or a desk."""
    chance = sheet.chance
    if chance.happens(0.2):
        sheet.pixels[:] = (
            cv2.blur(artwork.photograph(chance, sheet.height, sheet.width), (sheet.points(12),) * 2) // 2 + 40
        )
    elif chance.happens(0.4):
        sheet.fill(
            (0, 0, sheet.width, sheet.height),
            chance.choice((sheet.light_colour, sheet.light_colour, sheet.dark_colour))(),
        )
    columns = chance.choice((1, 2, 2))
    for column in range(columns):
        strip = sheet.window(column * sheet.width / columns, 0, sheet.width / columns, sheet.height)
        if chance.happens(0.4):
            _lay(strip, receipt(sheet))
            continue
        rows = chance.randint(2, 3)
        for row in range(rows):
            _lay(strip.window(0, row * strip.height / rows, strip.width, strip.height / rows), identity_card(sheet))
