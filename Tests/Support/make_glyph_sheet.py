#!/usr/bin/python3
"""Writes GlyphSheet.txt, the letters that tests draw text with. Needed only to add a character."""

from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

EM = 50
FONTS = {
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf": "".join(map(chr, range(32, 127))),
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc": "一二三川小八日本語中文字国人大学生時間明林話読書東京北門、。のはいこにを한글국어",
}
HEADER = f"""\
# Glyphs at {EM} pixels to the em, rendered from Liberation Serif and Noto Sans CJK (SIL Open Font License 1.1).
# Code, advance, left and top from the origin on the base line, width, height; then each row in hexadecimal.
"""


def describe(font, character):
    canvas = Image.new("L", (3 * EM, 3 * EM))
    ImageDraw.Draw(canvas).text((EM, 2 * EM), character, fill=255, font=font, anchor="ls")
    ink = canvas.point(lambda value: 255 * (value >= 112), "1")
    left, top, right, bottom = ink.getbbox() or (EM, 2 * EM, EM, 2 * EM)
    rows = [ink.crop((left, y, right, y + 1)).tobytes().hex() for y in range(top, bottom)]
    metrics = [ord(character), round(font.getlength(character)), left - EM, top - 2 * EM, right - left, bottom - top]
    return " ".join([*map(str, metrics), *rows]) + "\n"


lines = [describe(ImageFont.truetype(path, EM), c) for path, characters in FONTS.items() for c in characters]
Path(__file__).with_name("GlyphSheet.txt").write_text(HEADER + "".join(lines))
