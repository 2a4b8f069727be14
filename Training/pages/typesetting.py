"""Sets lines of text, and labels each word by the box of its ink."""

import dataclasses
import typing

import cv2
import numpy as np
from PIL import Image

from . import fonts, language
from .artwork import clouds
from .labels import Kind


@dataclasses.dataclass(frozen=True)
class Style:
    face: fonts.Face
    size: int  # Pixels to the em.
    script: str = "Latin"
    finish: str = "solid"  # Or "dot-matrix", "porous", "handwritten".
    stretch: float = 1.0
    extra_weight: int = 0  # Pixels added around every stroke.
    capitals: bool = False
    space: float = 1.0  # Relative to the font's own.
    dot_size: float = 0.8  # Of dot-matrix print, relative to the pitch of the dots.
    pins: float = 12  # Dots to the em of dot-matrix print in the alphabets; half as many again in other scripts.
    pores: str = "grain"  # Of porous print: "grain" cracks the strokes, "holes" punches small pores into them.
    emphasis: tuple = ()  # Faces that an occasional word is set in.

    @property
    def space_width(self):
        if self.script in language.UNSPACED_SCRIPTS:
            return 0
        return 2 * self.extra_weight + max(
            0.2 * self.size, self.face.sized(self.size).getlength(" ") * self.space * self.stretch
        )


class SetToken(typing.NamedTuple):
    token: language.Token
    coverage: np.ndarray
    # Of the coverage, from the pen's position on the base line.
    left: int
    top: int
    advance: float
    # Marks and CJK characters: kind, text, and their span from the pen's position.
    parts: list


def random_style(sheet, points=None, finish="solid"):
    chance = sheet.chance
    if points is None:
        points = chance.triangular(7, 13, 10) if chance.happens(0.85) else chance.log_uniform(5, 20)
    family = fonts.print_family(chance, sheet.script, sheet.unseen_fonts)
    plain = [face for face in family if face.is_plain]
    face = chance.choice(plain if plain and chance.happens(0.75 if points < 14 else 0.3) else family)
    emphasis = family + fonts.print_family(chance, sheet.script, sheet.unseen_fonts)[:2] if chance.happens(0.5) else ()
    return Style(
        face,
        max(7, sheet.points(points)),
        sheet.script,
        finish,
        stretch=chance.uniform(0.8, 1.15) if chance.happens(0.2) else 1.0,
        capitals=chance.happens(0.06 if points < 14 else 0.25),
        space=chance.uniform(0.8, 1.5) if chance.happens(0.3) else 1.0,
        dot_size=chance.uniform(0.6, 1.1),
        emphasis=tuple(emphasis),
    )


def handwriting_style(sheet):
    chance = sheet.chance
    return Style(
        fonts.handwriting_face(chance, sheet.unseen_fonts),
        sheet.points(chance.uniform(13, 26)),
        finish="handwritten",
        stretch=chance.uniform(0.85, 1.4),
        space=chance.uniform(1.2, 2),
    )


def _with_pores(coverage, style, chance):
    if style.pores == "holes":
        return _with_holes(coverage, style, chance)
    grain = clouds(chance, coverage.shape, max(1.2, style.size / 30))
    return coverage * (grain > 0.6 - 0.3 * style.dot_size)


def _with_holes(coverage, style, chance):
    """Worn ribbon or dry toner: small square pores inside the strokes, each with ink all around it."""
    side = max(2, round(style.size / 40))
    inner = cv2.erode((coverage > 128).view(np.uint8), np.ones((side + 2, side + 2), np.uint8), anchor=(1, 1))
    spots = (chance.arrays.random(coverage.shape) < style.dot_size / (3 * side * side)) & (inner > 0)
    pores = cv2.dilate(spots.view(np.uint8), np.ones((side, side), np.uint8), anchor=(0, 0))
    return np.where(pores > 0, 0, coverage).astype(coverage.dtype)


def _as_if_handwritten(coverage, style, chance):
    """No two letters of a hand are alike, so bend the font's."""
    margin = style.size // 6
    coverage = np.pad(coverage, margin)
    y, x = np.indices(coverage.shape, np.float32)
    x += (clouds(chance, coverage.shape, style.size / 2.5) - 0.5) * (style.size / 5)
    y += (clouds(chance, coverage.shape, style.size / 1.5) - 0.5) * (style.size / 4)
    return cv2.remap(coverage, x, y, cv2.INTER_LINEAR), margin


def _parts(token, font, style, advance):
    text = str(token)
    if style.script in language.RIGHT_TO_LEFT_SCRIPTS:
        return (
            [(Kind.PUNCTUATION, token.closing, 0, font.getlength(token.closing) * style.stretch)]
            if token.closing
            else []
        )
    parts = []
    if token.opening:
        parts.append((Kind.PUNCTUATION, token.opening, 0, font.getlength(token.opening) * style.stretch))
    if style.script in language.CJK_SCRIPTS and not token.letters.isascii():
        edges = np.cumsum([0] + [font.getlength(character) * style.stretch for character in token.letters])
        parts += [(Kind.SYMBOL, *part) for part in zip(token.letters, edges, edges[1:]) if not part[0].isascii()]
    if token.closing:
        parts.append((Kind.PUNCTUATION, token.closing, font.getlength(text[:-1]) * style.stretch, advance + style.size))
    return parts


def _render(font, text, mode):
    """The coverage of a text, and its left and top edges from the pen's position."""
    mask, (left, top) = font.getmask2(text, mode, anchor="ls")
    return np.asarray(Image.Image()._new(mask)) if min(mask.size) else np.zeros((1, 1), np.uint8), left, top


def _set_in_dots(token, face, style):
    """What a pin printer gives: the font hinted for a coarse grid, with a dot for each of its pixels."""
    pins_to_the_em = style.pins * (1 if style.script in ("Latin", "Cyrillic", "Greek", "Hebrew") else 1.5)
    pitch = max(3, round(style.size / pins_to_the_em))
    font = face.sized(max(9, round(style.size / pitch)))
    pins, left, top = _render(font, str(token), "1")
    distance = np.hypot(*(np.indices((pitch, pitch)) - (pitch - 1) / 2))
    dot = np.uint8(np.clip(style.dot_size * pitch / 2 + 0.5 - distance, 0, 1) * 255)
    advance = font.getlength(str(token), "1") * pitch
    parts = _parts(token, font, dataclasses.replace(style, stretch=pitch), advance)
    return SetToken(token, np.kron(pins > 0, dot), left * pitch, top * pitch, advance, parts)


def set_token(token, style, chance):
    if style.capitals:
        token = token._replace(letters=token.letters.upper())
    face = chance.choice(style.emphasis) if style.emphasis and chance.happens(0.08) else style.face
    if style.finish == "dot-matrix":
        return _set_in_dots(token, face, style)
    font = face.sized(style.size)
    coverage, left, top = _render(font, str(token), "L")
    if weight := style.extra_weight:
        kernel = cv2.getStructuringElement(cv2.MORPH_ELLIPSE, (2 * weight + 1,) * 2)
        coverage, left, top = cv2.dilate(np.pad(coverage, weight), kernel), left - weight, top - weight
    if style.stretch != 1:
        coverage = cv2.resize(coverage, (max(1, round(coverage.shape[1] * style.stretch)), coverage.shape[0]))
    left, advance = round(left * style.stretch), font.getlength(str(token)) * style.stretch
    if style.finish == "porous":
        coverage = _with_pores(coverage, style, chance)
    elif style.finish == "handwritten":
        coverage, margin = _as_if_handwritten(coverage, style, chance)
        left, top = left - margin, top - margin
    return SetToken(token, coverage, left, top, advance, _parts(token, font, style, advance))


def ink_box(coverage, left=0, top=0):
    """The box of the visible ink of a mask that lies at (left, top), or None."""
    x, y, width, height = cv2.boundingRect((coverage > 80).view(np.uint8)) if coverage.size else (0, 0, 0, 0)
    return (left + x, top + y, left + x + width, top + y + height) if width else None


def _united(boxes):
    lefts, tops, rights, bottoms = zip(*boxes)
    return min(lefts), min(tops), max(rights), max(bottoms)


def _draw_token(sheet, item, style, pen_x, base_line):
    left, top = round(pen_x) + item.left, round(base_line) + item.top
    box = ink_box(item.coverage, left, top)
    if box is None or box[1] < 0 or box[3] > sheet.height:
        return None
    sheet.paint(item.coverage, left, top)
    if style.finish == "handwritten":
        sheet.label(Kind.HANDWRITTEN_WORD, box, text=str(item.token))
        return box
    if item.token.letters:
        sheet.label(Kind.WORD, box, text=str(item.token), finish=style.finish)
    for kind, text, start, end in item.parts:
        start, end = max(0, round(start) - item.left), max(0, round(end) - item.left)
        if part_box := ink_box(item.coverage[:, start:end], left + start, top):
            sheet.label(kind, part_box, text=text, finish=style.finish)
    return box


def draw_tokens(sheet, items, style, left, base_line, space=None):
    """Draws set tokens as one line. Returns its box, or None when nothing was drawn."""
    boxes = []
    for item in items:
        if box := _draw_token(sheet, item, style, left, base_line):
            boxes.append(box)
        left += item.advance + (style.space_width if space is None else space)
    if not boxes:
        return None
    line = _united(boxes)
    if style.finish == "handwritten":
        sheet.label(Kind.HANDWRITTEN_LINE, line)
    else:
        sheet.label(Kind.LINE, line, finish=style.finish)
    return line


def _run_together(items, style, chance):
    """In a script without spaces a word can only be seen to end at a mark."""
    tokens = []
    for item in items:
        if tokens and not tokens[-1].closing:
            tokens[-1] = item.token._replace(letters=tokens[-1].letters + item.token.letters)
        else:
            tokens.append(item.token)
    return [set_token(token, style, chance) for token in tokens]


def write_line(sheet, style, left, base_line, width, align="left", most_words=99, numbers=0.04):
    """Fills a line with random words. `align` is "left", "right", "centre" or "justify"."""
    items, used, misses = [], -style.space_width, 0
    while len(items) < most_words and misses < (1 if items else 4):
        item = set_token(language.token(sheet.chance, style.script, numbers), style, sheet.chance)
        if used + style.space_width + item.advance > width:
            misses += 1
            continue
        items.append(item)
        used += style.space_width + item.advance
    space = style.space_width
    if not space:
        items = _run_together(items, style, sheet.chance)
    if style.script in language.RIGHT_TO_LEFT_SCRIPTS and align == "left":
        align = "right"
    if align == "justify" and len(items) > 2 and space:
        space += min((width - used) / (len(items) - 1), 0.7 * style.size)
    left += (width - used) * {"right": 1, "centre": 0.5}.get(align, 0)
    return draw_tokens(sheet, items, style, left, base_line, space)


def write_text(sheet, style, text, left, base_line):
    """Draws the given words as one line."""
    items = [set_token(language.Token("", word, ""), style, sheet.chance) for word in text.split()]
    return draw_tokens(sheet, items, style, left, base_line)


def write_column(sheet, style, left):
    """Fills a column of upright CJK characters from the top of the sheet."""
    top, words = 0, []
    while True:
        room = int((sheet.height - top) / style.size - 0.2)
        if room < 1:
            break
        letters = "".join(language.word(sheet.chance, style.script) for _ in range(sheet.chance.randint(1, 3)))[:room]
        boxes = []
        for character in letters:
            item = set_token(language.Token("", character, ""), style, sheet.chance)
            x, y = left + item.left, top + round(0.9 * style.size) + item.top
            sheet.paint(item.coverage, x, y)
            if box := ink_box(item.coverage, x, y):
                sheet.label(Kind.SYMBOL, box, vertical=True, text=character)
                boxes.append(box)
            top += style.size
        if boxes:
            words.append(_united(boxes))
            sheet.label(Kind.WORD, words[-1], vertical=True, text=letters)
        top += style.size // 2
    if words:
        sheet.label(Kind.LINE, _united(words), vertical=True)
