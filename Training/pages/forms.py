"""What forms are made of and filled in with: rules, tables, checkmarks, handwriting, signatures and seals."""

import cv2
import numpy as np

from . import artwork, language
from .labels import Kind
from .sheet import WHITE, rotation, warp
from .typesetting import handwriting_style, ink_box, random_style, set_token, write_line


def draw_rule(sheet, left, top, length, thickness, vertical=False, dashes=None):
    """A solid rule, or a dotted one when `dashes` gives the length and the pitch of its dots."""
    left, top = int(left), int(top)
    length = min(int(length), sheet.height - top if vertical else sheet.width - left)
    box = (left, top, left + thickness, top + length) if vertical else (left, top, left + length, top + thickness)
    if length < 3 * thickness or box[2] > sheet.width or box[3] > sheet.height:
        return
    if dashes:
        coverage = np.tile((np.arange(length) % dashes[1] < dashes[0]) * np.uint8(255), (thickness, 1))
        sheet.paint(np.ascontiguousarray(coverage.T) if vertical else coverage, left, top)
    else:
        sheet.fill(box)
    sheet.label(Kind.DOTTED_RULE if dashes else Kind.RULE, box, vertical)


def draw_frame(sheet, thickness):
    for top in (0, sheet.height - thickness):
        draw_rule(sheet, 0, top, sheet.width, thickness)
    for left in (0, sheet.width - thickness):
        draw_rule(sheet, left, 0, sheet.height, thickness, vertical=True)


def _random_dashes(chance, thickness):
    dash = thickness * chance.choice((1, 1, 1, 3, 6))
    return dash, dash + max(2, round(thickness * chance.uniform(1, 3.5)))


def rules(sheet):
    """Loose rules of all weights, solid and dotted."""
    chance = sheet.chance
    vertical = chance.happens(0.3)
    along, across = (sheet.height, sheet.width) if vertical else (sheet.width, sheet.height)
    position = 0
    while position < across:
        thickness = sheet.points(chance.log_uniform(0.25, 3.5))
        start = chance.choice((0, chance.uniform(0, 0.5) * along))
        left, top = (position, start) if vertical else (start, position)
        draw_rule(
            sheet,
            left,
            top,
            along - start,
            thickness,
            vertical,
            _random_dashes(chance, thickness) if chance.happens(0.4) else None,
        )
        position += thickness + sheet.points(chance.log_uniform(8, 70))


def table(sheet):
    chance = sheet.chance
    style = random_style(sheet)
    thickness = sheet.points(chance.log_uniform(0.25, 1.6))
    row_height = round(style.size * chance.uniform(1.45, 3.2))
    rows = (sheet.height - thickness) // row_height
    if rows < 1:
        return
    shares = np.cumsum(
        [0] + [chance.uniform(1, 3) for _ in range(max(2, round(sheet.width / style.size / chance.uniform(5, 14))))]
    )
    edges = np.int32(shares / shares[-1] * (sheet.width - thickness))
    columns = [
        (left, right, chance.choice(("left", "left", "centre", "right")), chance.choice((0.04, 0.04, 1)))
        for left, right in zip(edges, edges[1:])
    ]
    padding, filled, striped = (
        style.size * chance.uniform(0.2, 0.8),
        chance.choice((0.1, 0.8, 1, 1)),
        chance.happens(0.2),
    )
    for row in range(rows):
        cells = sheet.window(0, row * row_height, sheet.width, row_height)
        if row == 0 and not sheet.inverted and chance.happens(0.2):
            cells.fill((0, 0, cells.width, row_height))
            cells.ink, cells.inverted = WHITE, True
        elif striped and row % 2 == 0 and not sheet.inverted:
            cells.fill((0, 0, cells.width, row_height), (220, 225, 230))
        for left, right, align, numbers in columns:
            if row == 0 or chance.happens(filled):
                write_line(
                    cells,
                    style,
                    left + thickness + padding,
                    (row_height + thickness) / 2 + 0.3 * style.size,
                    right - left - thickness - 2 * padding,
                    align,
                    1 if numbers == 1 else chance.randint(1, 5),
                    numbers,
                )
    ruling = chance.weighted({"grid": 6, "rows": 2, "header": 1, "none": 0.7})
    for row in {"header": {0, 1, rows}, "none": ()}.get(ruling, range(rows + 1)):
        draw_rule(sheet, 0, row * row_height, sheet.width, thickness)
    for left in edges if ruling == "grid" else ():
        draw_rule(sheet, left, 0, rows * row_height + thickness, thickness, vertical=True)
    sheet.label(Kind.TABLE, (0, 0, sheet.width, rows * row_height + thickness))


def draw_checkmark(sheet, left, top, size, thickness, square, tick=None):
    """An empty box or circle, or one marked with a "cross", a "tick" or a "dot"."""
    margin = size // 2
    coverage = np.zeros((size + 2 * margin,) * 2, np.uint8)
    distance = np.abs(np.indices(coverage.shape) - (len(coverage) - 1) / 2)
    distance = distance.max(axis=0) if square else np.hypot(*distance)
    coverage[:] = np.clip(thickness / 2 + 0.5 - np.abs(distance - (size - thickness) / 2), 0, 1) * 255
    if tick == "dot":
        coverage[distance < size * sheet.chance.uniform(0.2, 0.4)] = 255
    strokes = {
        "cross": [[(0.15, 0.15), (0.85, 0.85)], [(0.85, 0.15), (0.15, 0.85)]],
        "tick": [[(0.2, 0.5), (0.45, 0.8), (1, 0)]],
    }
    shakiness = sheet.chance.choice((0, 0.05, 0.1))
    for stroke in strokes.get(tick, ()):
        points = np.array(stroke) + sheet.chance.arrays.normal(0, shakiness, (len(stroke), 2))
        artwork.draw_curve(coverage, points * size + margin, max(thickness, size / 14))
    sheet.paint(coverage, left - margin, top - margin)
    sheet.label(Kind.SQUARE_CHECKMARK if square else Kind.ROUND_CHECKMARK, (left, top, left + size, top + size))


def checkmarks(sheet):
    chance = sheet.chance
    style = random_style(sheet)
    size, thickness = max(7, sheet.points(chance.uniform(6.5, 17))), sheet.points(chance.log_uniform(0.35, 1.4))
    column_width = min(sheet.width, size + sheet.points(chance.uniform(40, 170)))
    gap, ticked = sheet.points(chance.uniform(3, 14)), chance.choice((0, 0.3, 0.6))
    for top in range(size // 3, sheet.height - size, round(max(size, style.size) * chance.uniform(1.4, 2.8))):
        square = chance.happens(0.6)
        for left in range(0, sheet.width - column_width + 1, column_width):
            tick = chance.choice(("cross", "cross", "tick", "tick", "dot")) if chance.happens(ticked) else None
            draw_checkmark(sheet, left, top, size, thickness, square, tick)
            write_line(
                sheet,
                style,
                left + size + gap,
                top + size / 2 + 0.33 * style.size,
                column_width - size - 2 * gap,
                most_words=chance.randint(1, 4),
            )


def draw_anchor(sheet, left, top, size, thickness, corner=None):
    """A filled square, or the angle that marks a corner, given as (is right, is bottom)."""
    if corner is None:
        sheet.fill((left, top, left + size, top + size))
    else:
        x, y = left + corner[0] * (size - thickness), top + corner[1] * (size - thickness)
        sheet.fill((x, top, x + thickness, top + size))
        sheet.fill((left, y, left + size, y + thickness))
    sheet.label(Kind.ANCHOR, (left, top, left + size, top + size))


def _write_by_hand(sheet, style, left, base_line, width):
    """A line in a handwriting font, or one of synthetic pen strokes when there is no style."""
    if style:
        write_line(sheet, style, left, base_line, width)
        return
    chance = sheet.chance
    height, pen = sheet.points(chance.uniform(16, 24)), sheet.points(chance.uniform(0.5, 1.1))
    top, right, boxes = int(base_line - 0.66 * height), left + width, []
    while 0 <= top <= sheet.height - height:
        coverage = artwork.pen_word(chance, height, pen)
        box = ink_box(coverage, int(left), top)
        if box is None or box[2] > right:
            break
        sheet.paint(coverage, left, top)
        sheet.label(Kind.HANDWRITTEN_WORD, box)
        boxes.append(box)
        left = box[2] + height * chance.uniform(-0.1, 0.3)
    if boxes:
        sheet.label(
            Kind.HANDWRITTEN_LINE,
            (boxes[0][0], min(box[1] for box in boxes), boxes[-1][2], max(box[3] for box in boxes)),
        )


def _pen(sheet):
    """The sheet with the ink of a pen, and the hand that holds it."""
    pen = sheet.inset(0)
    pen.ink = sheet.dark_colour()
    return pen, handwriting_style(sheet) if sheet.chance.happens(0.75) else None


def handwriting(sheet):
    pen, style = _pen(sheet)
    leading = round((style.size if style else sheet.points(21)) * sheet.chance.uniform(1.15, 1.7))
    ruled = sheet.chance.happens(0.3)
    for base_line in range(leading, sheet.height - leading // 3, leading):
        if ruled:
            draw_rule(sheet, 0, base_line + sheet.points(1), sheet.width, sheet.points(0.4))
        _write_by_hand(pen, style, sheet.points(3), base_line, sheet.width * sheet.chance.uniform(0.6, 0.97))
    sheet.label(Kind.TEXT_BLOCK)


def fields(sheet):
    """Captions followed by a line to write on, some filled in by hand."""
    chance = sheet.chance
    style, (pen, hand) = random_style(sheet), _pen(sheet)
    thickness, step = sheet.points(chance.log_uniform(0.3, 1.6)), sheet.points(chance.uniform(21, 36))
    dashes, filled = _random_dashes(chance, thickness) if chance.happens(0.45) else None, chance.choice((0, 0.7))
    for base_line in range(step, sheet.height - step // 3, step):
        caption = write_line(sheet, style, 0, base_line, 0.45 * sheet.width, most_words=chance.randint(1, 4))
        left = (caption[2] if caption else 0) + style.size // 2
        draw_rule(sheet, left, base_line, sheet.width - left, thickness, dashes=dashes)
        if chance.happens(filled):
            _write_by_hand(
                pen,
                hand,
                left + style.size,
                base_line - sheet.points(chance.uniform(0, 4)),
                (sheet.width - left - style.size) * chance.uniform(0.4, 0.95),
            )


def signature(sheet):
    chance = sheet.chance
    width, height = min(sheet.width, sheet.points(chance.uniform(70, 170))), min(
        sheet.height, sheet.points(chance.uniform(28, 65))
    )
    left = chance.randint(0, sheet.width - width)
    if chance.happens(0.6):
        draw_rule(sheet, left, 0.8 * height, width, sheet.points(0.5))
        style = random_style(sheet, 8)
        write_line(sheet, style, left, height + style.size, width, "centre", 3)
    coverage = artwork.signature(chance, height, width, sheet.points(chance.uniform(0.4, 1.3)))
    if box := ink_box(coverage, left):
        sheet.paint(coverage, left, 0, sheet.dark_colour())
        sheet.label(Kind.SIGNATURE, box)
    if sheet.height - height > sheet.points(60):
        chance.choice((signature, fields))(sheet.window(0, height + sheet.points(18), sheet.width, sheet.height))


def round_die(sheet, size):
    """Rings with an inscription between them."""
    chance = sheet.chance
    die = sheet.slip(size, size)
    style = random_style(die, size * 72 / sheet.resolution / chance.uniform(9, 13))
    for row in (-1, 0, 1):
        write_line(die, style, 0.26 * size, size / 2 + (row * 1.15 + 0.3) * style.size, 0.48 * size, "centre")
    coverage = 255 - die.pixels[..., 0]
    centre, pen = (size // 2, size // 2), max(1, round(size * chance.uniform(0.006, 0.025)))
    for radius in [0.48] + [radius for radius in (0.45, 0.31) if chance.happens(0.65)]:
        cv2.circle(coverage, centre, int(radius * size), 255, pen, cv2.LINE_AA)
    letters = "".join(language.word(chance, sheet.script) + " " for _ in range(20)).upper()
    step = int(np.degrees(0.8 * style.size / (0.35 * size))) + 1
    for letter, degrees in zip(letters, range(0, 360 - step, step)):
        item = set_token(language.Token("", letter, ""), style, chance)
        matrix = rotation((size, size), (size, size), -degrees)
        matrix[:, 2] += matrix[:, :2] @ (size / 2 - item.advance / 2, 0.15 * size + item.top)
        coverage |= warp(item.coverage, matrix, (size, size), 0)
    return coverage


def oblong_die(sheet, width):
    chance = sheet.chance
    die = sheet.slip(width, width * chance.uniform(0.3, 0.6))
    draw_frame(die, max(1, round(width * chance.uniform(0.008, 0.025))))
    rows = chance.randint(1, 4)
    style = random_style(die, min(die.height / (rows + 1), width / 7) * 72 / sheet.resolution)
    for row in range(rows):
        write_line(
            die, style, 0.06 * width, die.height * (row + 1) / (rows + 1) + 0.35 * style.size, 0.88 * width, "centre"
        )
    return 255 - die.pixels[..., 0]


def stamp_seal(sheet, centre_x, centre_y, size):
    """Stamps a round or oblong seal, unevenly inked, over whatever is there."""
    chance = sheet.chance
    is_round = chance.happens(0.6)
    coverage = round_die(sheet, size) if is_round else oblong_die(sheet, size)
    pressure = (
        artwork.clouds(chance, coverage.shape, size / 3) + artwork.clouds(chance, coverage.shape, sheet.points(0.6)) / 2
    )
    slip = sheet.slip(coverage.shape[1], coverage.shape[0])
    ink = chance.choice(((40, 50, 170), (90, 50, 160), (190, 40, 50), (30, 30, 40), (30, 100, 170)))
    slip.paint(np.uint8(coverage * np.clip(pressure + chance.uniform(-0.1, 0.5), 0, 1)), 0, 0, ink)
    slip.label(Kind.SEAL, text="round" if is_round else "oblong")
    sheet.place(slip, centre_x, centre_y, chance.uniform(0, 360) if is_round else chance.gauss(0, 10))


def seal(sheet):
    size = min(sheet.width, sheet.height, sheet.points(sheet.chance.uniform(70, 140)))
    if sheet.chance.happens(0.5):
        signature(sheet)
    if size >= sheet.points(50):
        stamp_seal(sheet, sheet.chance.uniform(size / 2, sheet.width - size / 2), sheet.height / 2, size)
