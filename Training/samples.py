"""Draws the two pages in `Samples`: a form with an object of nearly every kind, and an article."""

import dataclasses
import pathlib

import numpy as np

from pages import Colours, Kind, Page, artwork, barcodes, fonts, forms, language, wear
from pages.chance import Chance
from pages.sheet import WHITE, Sheet
from pages.typesetting import Style, draw_tokens, set_token, write_text

RESOLUTION = 300
WIDTH, HEIGHT = 2480, 3508
LEFT, RIGHT = 260, 2220

ARTICLE = """\
A page that comes out of a scanner is only a field of dots. Before a single letter can be read, something has to say \
which dots belong together: that these few hundred make a word, that those make a rule under a heading, and that the \
rest are dust. The work is done long before any alphabet is consulted, and nearly every later mistake can be traced to it.
The first step is to follow each patch of ink to its edges. A clean letter gives one patch, a broken one gives three, \
and two letters that touch give one between them. Size, weight and the number of holes already tell a good deal. \
A full stop is small and solid; a table is large and almost empty; a word lies somewhere in between.
Patches that stand close together on one base line are joined into words, and words into lines. The gaps matter as \
much as the ink. A gap of a quarter of the type size is a space, while one of twice that size, repeated down the page, \
is the gutter between two columns and must never be crossed.
Forms add troubles of their own. Their rules cut through the writing, their boxes look like letters, and their \
headings are often printed white on black. Shaded fields turn into thousands of specks, each of which would pass for \
a comma if it stood alone. It takes the company of its neighbours to show that it is part of a pattern.
No single test is reliable, so none is trusted by itself. Every object carries a measure of how sure we are of it, and \
a doubtful word in the middle of a good line is kept where the same word in the margin would be dropped. In this way \
many weak opinions add up to a firm one."""


def style(family, face, points, finish="solid"):
    return Style(fonts.named_face(family, face), round(points * RESOLUTION / 72), finish=finish)


def wrap(sheet, text, text_style, width):
    """The text as lines of set words."""
    lines, used = [[]], 0
    for word in text.split():
        item = set_token(language.Token("", word, ""), text_style, sheet.chance)
        if used + item.advance > width:
            lines.append([])
            used = 0
        lines[-1].append(item)
        used += item.advance + text_style.space_width
    return lines


def write_justified(sheet, text, text_style, left, base_line, width, leading):
    """Returns the base line after the last."""
    for paragraph in text.splitlines():
        lines = wrap(sheet, paragraph, text_style, width)
        for line in lines:
            space = None if line is lines[-1] else (width - sum(item.advance for item in line)) / (len(line) - 1)
            draw_tokens(sheet, line, text_style, left, base_line, space)
            base_line += leading
        base_line += leading // 2
    return base_line


def draw_article(sheet):
    body, small = style("Liberation Serif", "Regular", 11), style("Liberation Serif", "Italic", 9)
    write_text(sheet, small, "Notes on document analysis, number 7", LEFT, 230)
    forms.draw_rule(sheet, LEFT, 260, RIGHT - LEFT, 3)
    write_text(sheet, style("Liberation Sans", "Bold", 26), "Finding the objects on a page", LEFT, 450)
    paragraphs = ARTICLE.splitlines()
    top = (
        write_justified(sheet, paragraphs[0], style("Liberation Serif", "Italic", 12), LEFT, 580, RIGHT - LEFT, 62) + 50
    )
    for left, title, order in (
        (LEFT, "From dots to lines", (1, 2, 3, 4, 0, 1)),
        (1290, "The same, once more", (3, 4, 0, 2, 1, 4)),
    ):
        write_text(sheet, style("Liberation Sans", "Bold", 13), title, left, top)
        write_justified(sheet, "\n".join(paragraphs[index] for index in order), body, left, top + 80, 930, 52)
    write_text(sheet, body, "12", WIDTH // 2 - 23, 3370)


def draw_order_table(sheet, body, top):
    rows = (
        ("Article", "Description", "Quantity", "Price"),
        ("A-1042", "Drawing paper, heavy", "250", "48.00"),
        ("B-2210", "Black ink in bottles", "12", "66.60"),
        ("C-0315", "Steel ruler, one metre", "3", "29.85"),
    )
    edges, row_height = (LEFT, 640, 1500, 1860, RIGHT - 4), 100
    for index, row in enumerate(rows):
        for left, text in zip(edges, row):
            write_text(sheet, body, text, left + 30, top + index * row_height + 66)
    for index in range(len(rows) + 1):
        forms.draw_rule(sheet, LEFT, top + index * row_height, RIGHT - LEFT, 4)
    for left in edges:
        forms.draw_rule(sheet, left, top, len(rows) * row_height + 4, 4, vertical=True)


def draw_choices(sheet, body, top):
    rows = (
        (True, "cross", ("Deliver by post", "Collect in person", "Send an invoice")),
        (False, "dot", ("First order", "Regular customer", "Trade account")),
    )
    for row, (square, tick, captions) in enumerate(rows):
        for column, caption in enumerate(captions):
            left = LEFT + 660 * column
            forms.draw_checkmark(sheet, left, top + 110 * row, 50, 4, square, tick if column == row else None)
            write_text(sheet, body, caption, left + 90, top + 110 * row + 40)


def draw_fields(sheet, body, top):
    hand = dataclasses.replace(style("DkgHandwriting", "Roman", 18, "handwritten"), space=1.5)
    for row, caption in enumerate(("Name", "Street", "Town")):
        write_text(sheet, body, caption, LEFT, top + 110 * row)
        forms.draw_rule(sheet, 460, top + 110 * row, 1040, 5 if row else 3, dashes=(5, 16) if row else None)
    write_text(sheet, hand, "Maria Lindqvist", 520, top - 22)


def draw_pictures(sheet, body, top):
    barcodes.draw_barcode(
        sheet, barcodes.encode("CODE128", "PAGORA-0042"), Kind.LINEAR_BARCODE, (LEFT, top, LEFT + 580, top + 210)
    )
    barcodes.draw_barcode(
        sheet, barcodes.encode("QRCODE", "Pagora sample form"), Kind.MATRIX_BARCODE, (1020, top, 1270, top + 250)
    )
    shaded = sheet.window(1450, top, RIGHT - 1450, 330)
    shaded.paint(np.outer(np.arange(shaded.height) % 8 < 3, np.arange(shaded.width) % 8 < 3) * np.uint8(255), 0, 0)
    write_text(shaded, style("Liberation Sans", "Bold", 14), "For office use only", 110, 185)
    write_text(sheet, body, "PAGORA-0042", LEFT + 140, top + 265)


def draw_form(sheet):
    body = style("Liberation Sans", "Regular", 10.5)
    for is_right in (0, 1):
        for is_bottom in (0, 1):
            forms.draw_anchor(
                sheet, (100, WIDTH - 200)[is_right], (100, HEIGHT - 200)[is_bottom], 100, 16, (is_right, is_bottom)
            )
    banner = sheet.window(LEFT, 280, RIGHT - LEFT, 160)
    banner.fill((0, 0, banner.width, banner.height))
    banner.ink = WHITE
    write_text(banner, style("Liberation Sans", "Bold", 18), "Order form for drawing materials", 60, 106)
    write_justified(
        sheet,
        "Please fill in this form in dark ink and return it to our office before the end of the month. Mark one "
        "box and one circle, list the articles that you need, and sign at the foot of the page. Orders without a "
        "signature cannot be accepted, and prices include packing but not postage.",
        body,
        LEFT,
        560,
        RIGHT - LEFT,
        58,
    )
    draw_choices(sheet, body, 790)
    draw_fields(sheet, body, 1130)
    draw_order_table(sheet, body, 1470)
    draw_pictures(sheet, body, 2000)

    dot_matrix = dataclasses.replace(style("DejaVu Sans Mono", "Book", 14, "dot-matrix"), dot_size=0.8)
    for row, text in enumerate(
        ("RECEIVED 14 MARCH AT COUNTER 3", "THREE ARTICLES TOTAL 144.45", "THANK YOU FOR YOUR ORDER")
    ):
        write_text(sheet, dot_matrix, text, LEFT, 2490 + 80 * row)
    write_text(sheet, style("Liberation Sans", "Bold", 22, "porous"), "Customer copy", 1480, 2590)

    sheet.paint(artwork.signature(sheet.chance, 200, 600, 4), 330, 2850)
    forms.draw_rule(sheet, LEFT, 3080, 760, 3)
    write_text(sheet, body, "Signature of the customer", LEFT, 3140)
    slip = sheet.slip(620, 80)
    write_text(slip, style("Liberation Sans", "Bold", 14), "Urgent delivery", 90, 58)
    sheet.place(slip, 1380, 2980, 20)
    slip = sheet.slip(900, 60)
    write_text(slip, body, "Form 42, printed on recycled paper", 100, 44)
    sheet.place(slip, 150, 1750, 90)
    sheet.paint(forms.round_die(sheet, 420), 1790, 2760)


def main():
    folder = pathlib.Path(__file__).resolve().parents[1] / "Samples"
    folder.mkdir(exist_ok=True)
    for name, draw in (("form", draw_form), ("article", draw_article)):
        sheet = Sheet(WIDTH, HEIGHT, RESOLUTION, Chance(name))
        draw(sheet)
        pixels, labels = wear.scan(sheet, Colours.BLACK_AND_WHITE, wear=0)
        Page(pixels, Colours.BLACK_AND_WHITE, RESOLUTION, "Latin", labels).save_image(folder / f"{name}.png")


if __name__ == "__main__":
    main()
