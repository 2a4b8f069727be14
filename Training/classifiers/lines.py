"""The classifiers of lines, trained on the lines that the module's lines builder makes of its own classified words."""

import json
import pathlib

import numpy as np
from PIL import Image

from pages import Kind

from . import perceptron, samples

NON_CJK_SCRIPTS = {"Latin": 5, "Cyrillic": 1, "Greek": 1, "Hebrew": 1, "Arabic": 1, "Thai": 1, "Burmese": 1, "Bangla": 1}
CJK_SCRIPTS = {"Chinese": 1, "Japanese": 1, "Korean": 1}
# A line is good when so much of it lies in one printed line; bad when so little lies in any text.
_IN_ONE_LINE, _OUTSIDE = 0.7, 0.2
_IGNORED = (Kind.HANDWRITTEN_WORD, Kind.HANDWRITTEN_LINE, Kind.SIGNATURE, Kind.SEAL)
GOOD, BAD = 1, 0
# Most candidates are specks and scraps that the lines builder keeps as lines of their own, so the lines of text weigh
# their rarity to this power. Beside the other scripts' lines, a line of no text would pass the filter at full weight;
# CJK lines of text are rated low below it.
_NON_CJK_BALANCE, _CJK_BALANCE = 0.5, 1.0
# Every so many of the CJK pages, and every one of those in unseen fonts, is also handed in as a host hands in a
# born-digital page, for the model of pages read from their content alone: the printed lines as text runs with a record
# for each character, the pictures, textures, seals, handwriting and codes as images, the rules and anchors as filled
# rectangles. Hosts cut the text into runs as the documents' producers wrote it: a line in one run, a run for each word,
# or one for each character, with these odds.
_BORN_DIGITAL_EVERY = 2
_AS_IMAGES = (Kind.PICTURE, Kind.TEXTURE, Kind.SEAL, Kind.SIGNATURE, Kind.HANDWRITTEN_WORD, Kind.LINEAR_BARCODE,
              Kind.MATRIX_BARCODE, Kind.STACKED_BARCODE)
_AS_RECTANGLES = (Kind.RULE, Kind.ANCHOR)
_BLANK = 32
_RUN_STYLES, _RUN_STYLE_ODDS = ("line", "word", "character"), (0.4, 0.3, 0.3)


def label_lines(places, page_labels):
    labels = np.full(len(places), samples.UNSURE)
    rects = places[:, 4:8]
    box = lambda kinds: np.array([l.rect for l in page_labels if l.kind in kinds], np.float64).reshape(-1, 4)
    text_lines = [l for l in page_labels if l.kind is Kind.LINE]
    line_boxes = box((Kind.LINE,))
    in_text, _ = samples._covered(rects, box((Kind.LINE, Kind.WORD, Kind.SYMBOL, Kind.PUNCTUATION)))
    in_ignored, _ = samples._covered(rects, box(_IGNORED))
    vertical, inverted = places[:, 1] == 1, places[:, 2] == 1
    for index in range(len(places)):
        if in_ignored[index] > _OUTSIDE:
            continue
        if in_text[index] < _OUTSIDE:
            labels[index] = BAD
            continue
        if len(line_boxes) == 0:
            continue
        share, best = samples._covered(rects[index : index + 1], line_boxes)
        found = text_lines[best[0]] if best[0] >= 0 else None
        if found is None:
            continue
        # The share of the one best line, which a candidate across several lines does not reach.
        one, _ = samples._covered(rects[index : index + 1], line_boxes[best[0] : best[0] + 1])
        if (45 < found.angle) != vertical[index] or found.inverted != inverted[index]:
            labels[index] = BAD if one[0] < _IN_ONE_LINE else samples.UNSURE
        elif one[0] >= _IN_ONE_LINE:
            labels[index] = GOOD
        else:
            labels[index] = BAD
    return labels


def _centre_inside(inner, outer):
    x, y = (inner[0] + inner[2]) / 2, (inner[1] + inner[3]) / 2
    return outer[0] <= x < outer[2] and outer[1] <= y < outer[3]


def _characters(word, marks):
    """The characters of a word with their boxes: those of its labelled symbols and marks as they are, the others
    sharing evenly what is left between them."""
    along = 1 if word.angle > 45 else 0
    rect = word.rect
    known = sorted((mark for mark in marks if _centre_inside(mark.rect, rect)), key=lambda mark: mark.rect[along])
    boxes, next_known = [], 0
    for character in word.text:
        if next_known < len(known) and known[next_known].text == character:
            boxes.append(known[next_known].rect)
            next_known += 1
        else:
            boxes.append(None)
    start = 0
    while start < len(boxes):
        if boxes[start] is not None:
            start += 1
            continue
        end = start
        while end < len(boxes) and boxes[end] is None:
            end += 1
        begin = boxes[start - 1][along + 2] if start > 0 else rect[along]
        finish = boxes[end][along] if end < len(boxes) else rect[along + 2]
        if finish <= begin:
            begin, finish = rect[along], rect[along + 2]
        for index in range(start, end):
            box = list(rect)
            box[along] = begin + (finish - begin) * (index - start) // (end - start)
            box[along + 2] = max(box[along] + 1, begin + (finish - begin) * (index - start + 1) // (end - start))
            boxes[index] = box
        start = end
    return [(ord(character) if ord(character) <= 0xFFFF else 0xFFFD, box) for character, box in zip(word.text, boxes)]


def _cells(characters, along):
    """The advance boxes of a line's characters, given their ink: they meet halfway between the inks, and span the
    line across."""
    across = 1 - along
    first = min(box[across] for _, box in characters)
    last = max(box[across + 2] for _, box in characters)
    edges = [characters[0][1][along]]
    for (_, ink), (_, following) in zip(characters, characters[1:]):
        edges.append(max(ink[along + 2], (ink[along + 2] + following[along]) // 2))
    edges.append(characters[-1][1][along + 2])
    cells = []
    for index in range(len(characters)):
        cell = [0, 0, 0, 0]
        cell[along], cell[along + 2] = edges[index], max(edges[index] + 1, edges[index + 1])
        cell[across], cell[across + 2] = first, last
        cells.append(cell)
    return cells


def write_content(path, page_labels, size, generator):
    """The page's born-digital content, as `pagora-shapes --xlines` reads it, in the pixels of a page of that size. The
    generator chooses how each line is cut into runs."""
    width, height = size
    clip = lambda box: (min(max(box[0], 0), width), min(max(box[1], 0), height), min(max(box[2], 0), width),
                        min(max(box[3], 0), height))
    rows = []
    words = [l for l in page_labels if l.kind is Kind.WORD and not l.inverted and l.text]
    marks = [l for l in page_labels if l.kind in (Kind.SYMBOL, Kind.PUNCTUATION)]
    taken = set()
    for line in (l for l in page_labels if l.kind is Kind.LINE and not l.inverted):
        vertical = line.angle > 45
        along = 1 if vertical else 0
        inside = sorted((i for i, word in enumerate(words) if i not in taken and _centre_inside(word.rect, line.rect)),
                        key=lambda i: words[i].rect[along])
        if not inside:
            continue
        taken.update(inside)
        # Each character with its ink and the number of its word; a blank between two words has no ink of its own.
        characters, word_numbers = [], []
        for number, i in enumerate(inside):
            ones = _characters(words[i], marks)
            if characters and ones and ones[0][1][along] > characters[-1][1][along + 2]:
                blank = list(characters[-1][1])
                blank[along], blank[along + 2] = characters[-1][1][along + 2], ones[0][1][along]
                characters.append((_BLANK, blank))
                word_numbers.append(-1)
            characters += ones
            word_numbers += [number] * len(ones)
        if not characters:
            continue
        cells = _cells(characters, along)
        style = _RUN_STYLES[generator.choice(len(_RUN_STYLES), p=_RUN_STYLE_ODDS)]
        previous = None
        for (code, ink), cell, number in zip(characters, cells, word_numbers):
            if code == _BLANK and style != "line":
                continue
            starts = {"line": previous is None, "word": number != previous, "character": True}[style]
            if starts:
                rows.append(f"run {int(vertical)}")
            previous = number
            visible = (0, 0, 0, 0) if code == _BLANK else clip(ink)
            rows.append(f"char {code} " + " ".join(map(str, (*clip(cell), *visible))))
    for label in page_labels:
        if label.kind in _AS_IMAGES or label.kind in _AS_RECTANGLES:
            box = clip(label.rect)
            if box[2] > box[0] and box[3] > box[1]:
                rows.append(f"{'image' if label.kind in _AS_IMAGES else 'rect'} " + " ".join(map(str, box)))
    pathlib.Path(path).write_text("\n".join(rows) + "\n")


def _chunk(folder, seeds, scripts, unseen_fonts, program, models, born_digital):
    lines, page_labels, _ = samples.write_pages(folder, seeds, scripts, unseen_fonts)
    if born_digital:
        contents = [folder / f"{seed}.content" for seed in seeds]
        for seed, line, labels, content in zip(seeds, lines, page_labels, contents):
            with Image.open(line.split()[0]) as image:
                write_content(content, labels, image.size, np.random.default_rng(seed))
        header, table = samples.run_shapes([program, "--xlines", str(models)],
                                           [f"{line} content={content}" for line, content in zip(lines, contents)])
        for content in contents:
            content.unlink()
    else:
        header, table = samples.run_shapes([program, "--lines", str(models)], lines)
    for line in lines:
        (folder / line.split()[0].split("/")[-1]).unlink()
    parts = []
    for page in range(len(lines)):
        rows = table[table[:, 0] == page]
        labels = label_lines(rows, page_labels[page])
        rows, labels = rows[labels != samples.UNSURE], labels[labels != samples.UNSURE]
        rows[:, 0] = seeds[page]
        parts.append((rows, labels))
    return header, parts


def collect(program, models, folder, seeds, scripts, unseen_fonts, born_digital=False):
    results = samples.in_chunks(_chunk, folder, seeds, scripts, unseen_fonts, program, models, born_digital)
    header = results[0][0]
    rows = np.concatenate([part[0] for _, parts in results for part in parts])
    labels = np.concatenate([part[1] for _, parts in results for part in parts])
    return header[8:], rows[:, :8], rows[:, 8:], labels


def _scripts(odds, seed, count):
    names = list(odds)
    weights = np.array([odds[name] for name in names], np.float64)
    return [names[i] for i in np.random.default_rng(seed).choice(len(names), count, p=weights / weights.sum())]


def _data(program, models, work, name, odds, first, count, unseen, born_digital=False):
    path = work / f"Pagora.LineQualities.{name}.{'unseen' if unseen else 'train'}.npz"
    if not path.exists():
        seeds = list(range(first, first + count))
        scripts = _scripts(odds, first, count)
        if born_digital and not unseen:
            seeds, scripts = seeds[::_BORN_DIGITAL_EVERY], scripts[::_BORN_DIGITAL_EVERY]
        keys, places, values, labels = collect(program, models, work / "pages", seeds, scripts, unseen, born_digital)
        np.savez_compressed(path, keys=np.array(keys), places=places, values=values, labels=labels)
    data = np.load(path)
    return list(data["keys"]), data["values"], data["labels"]


def _measure(model, keys, values, labels):
    quality = model.qualities(keys, values)
    report = {}
    for label, name in ((GOOD, "lines of text"), (BAD, "other lines")):
        chosen = labels == label
        if chosen.any():
            report[name] = {"count": int(chosen.sum()), "median": int(np.median(quality[chosen])),
                            ">= 269": round(float((quality[chosen] >= 269).mean()), 3),
                            ">= 409": round(float((quality[chosen] >= 409).mean()), 3)}
    report["accuracy at 512"] = round(float(((quality >= 512) == (labels == GOOD)).mean()), 4)
    return report


def make(program, seed, work, models_folder):
    measures = {}
    # The model for pages read from their born-digital content alone learns from the lines of a share of the CJK pages
    # handed in as such; it is never asked about the lines whose text was written in their own direction.
    for name, odds, first, balance, born_digital in (
        ("NonCJK", NON_CJK_SCRIPTS, 7000, _NON_CJK_BALANCE, False),
        ("CJK", CJK_SCRIPTS, 8000, _CJK_BALANCE, False),
        ("CJK.XInfo", CJK_SCRIPTS, 8000, _CJK_BALANCE, True),
    ):
        keys, values, labels = _data(program, models_folder, work, name, odds, seed * 100000 + first, 200, False,
                                     born_digital)
        unseen = _data(program, models_folder, work, name, odds, seed * 100000 + first + 50000, 30, True, born_digital)
        truth = (labels == GOOD).astype(np.float32)
        weights = np.ones(len(labels), np.float32)
        weights[truth == 1] = ((truth == 0).sum() / max(1, (truth == 1).sum())) ** balance
        model = perceptron.train(keys, values, truth, weights, target_name="Good", scale=(0.0, 1.0, 1.0),
                                 seed=seed + (1 if born_digital else 0))
        (models_folder / f"Pagora.LineQualities.{name}.cls").write_bytes(model.bytes())
        measures[name] = {"examples": len(labels), **_measure(model, *unseen)}
        print("Pagora.LineQualities", name, json.dumps(measures[name]), flush=True)
    (work / "Pagora.LineQualities.measures.json").write_text(json.dumps(measures, indent=1))
