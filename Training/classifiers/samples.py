"""Candidates of generated pages, as the module's own builders make them, labelled by what the generator drew."""

import dataclasses
import multiprocessing
import pathlib
import subprocess

import cv2
import numpy as np
from PIL import Image

from pages import Kind, Recipe, generate_page

from . import burmese

STAGES = ("component", "word", "word_of_letters", "line")
# The module's numbers of the generator's scripts.
SCRIPT_NUMBERS = {"Latin": 0, "Cyrillic": 1, "Greek": 2, "Japanese": 4, "Chinese": 5, "Korean": 6, "Thai": 7,
                  "Hebrew": 8, "Arabic": 9, "Burmese": 12, "Bangla": 13}
# What a candidate is to a classifier of text and punctuation.
TEXT, PUNCTUATION, OTHER, UNSURE = 0, 1, 2, -1

# Kinds whose ink is neither text nor something the classifiers must reject: handwriting and the text of seals.
_IGNORED = (Kind.HANDWRITTEN_WORD, Kind.HANDWRITTEN_LINE, Kind.SIGNATURE, Kind.SEAL)
# A candidate this much inside words is of them, this little is not.
_INSIDE, _OUTSIDE = 0.8, 0.2
# Marks are smaller across the line than this share of their word.
_MARK_HEIGHT = 0.45
# What image preprocessing does to a page before its words are built again, by the finish of the text that it is for:
# it joins the dots of dot-matrix print, widens the ink when it asks whether a group of dots reads as text, and repairs
# porous print. Textures go through the same, as what must not come out of it as text.
_REWORKS = {"closed": "dot-matrix", "dilated": "dot-matrix", "repaired": "porous"}
# Around a reworked line, this share of its height is looked at too.
_REWORK_MARGIN = 0.5
# A reworked page gives all its text and at most this share of a page's candidates of the rest, which are mostly the
# specks of textures.
_REWORK_SHARE = 0.25


@dataclasses.dataclass
class Samples:
    keys: list
    # One row per candidate: page, vertical, inverted, stage, left, top, right, bottom.
    places: np.ndarray
    # The features of separate-letter scripts, then those of CJK runs.
    features: np.ndarray
    cjk_features: np.ndarray
    labels: np.ndarray
    # The kind of what else the candidate lies on most, 0 for nothing: a rule, a table, a picture.
    kinds: np.ndarray


def binarised(page):
    gray = page.pixels if page.pixels.ndim == 2 else cv2.cvtColor(page.pixels, cv2.COLOR_RGB2GRAY)
    return gray >= 128


def write_pages(folder, seeds, scripts, unseen_fonts, inches=(8.27, 5.85), blocks=None):
    """Writes each page as a binary PBM, and gives the lines for the shapes program and the pages' labels. `blocks`
    gives the odds of the blocks when not those of an ordinary page."""
    folder.mkdir(parents=True, exist_ok=True)
    lines, labels, page_scripts = [], [], []
    recipe = Recipe(inches=inches, unseen_fonts=unseen_fonts, **({"blocks": blocks} if blocks else {}))
    for seed, script in zip(seeds, scripts):
        page = generate_page(seed, dataclasses.replace(recipe, script=script))
        path = folder / f"{seed}.pbm"
        Image.fromarray(binarised(page)).save(path)
        lines.append(f"{path} {page.resolution} {SCRIPT_NUMBERS[script]}")
        labels.append(page.labels)
        page_scripts.append(script)
    return lines, labels, page_scripts


def run_shapes(program, lines):
    result = subprocess.run(
        [str(part) for part in (program if isinstance(program, list) else [program])], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True
    )
    rows = result.stdout.splitlines()
    header = rows[0].split("\t")
    table = np.array([row.split("\t") for row in rows[1:]], dtype=np.float64).reshape(-1, len(header))
    return header, table


def _area(rects):
    return np.maximum(rects[..., 2] - rects[..., 0], 0) * np.maximum(rects[..., 3] - rects[..., 1], 0)


def _covered(candidates, boxes):
    """The share of each candidate's rectangle that the boxes cover, counted box by box."""
    if len(boxes) == 0:
        return np.zeros(len(candidates)), np.full(len(candidates), -1)
    left = np.maximum(candidates[:, None, 0], boxes[None, :, 0])
    top = np.maximum(candidates[:, None, 1], boxes[None, :, 1])
    right = np.minimum(candidates[:, None, 2], boxes[None, :, 2])
    bottom = np.minimum(candidates[:, None, 3], boxes[None, :, 3])
    inter = np.maximum(right - left, 0) * np.maximum(bottom - top, 0)
    share = inter.sum(axis=1) / np.maximum(_area(candidates), 1)
    return np.minimum(share, 1.0), np.where(inter.max(axis=1) > 0, inter.argmax(axis=1), -1)


def _kinds(rects, page_labels):
    others = [label for label in page_labels if label.kind not in (Kind.WORD, Kind.SYMBOL, Kind.PUNCTUATION, Kind.LINE,
                                                                 Kind.TEXT_BLOCK, Kind.HEADLINE)]
    kinds = np.zeros(len(rects), int)
    best = np.zeros(len(rects))
    for label in others:
        share, _ = _covered(rects, np.array([label.rect], np.float64))
        better = share > np.maximum(best, 0.5)
        kinds[better], best[better] = int(label.kind), share[better]
    return kinds


def label_page(places, page_labels, script=None):
    """TEXT, PUNCTUATION, OTHER or UNSURE for each candidate of one page."""
    labels = np.full(len(places), UNSURE)
    rects = places[:, 4:8]
    words = [label for label in page_labels if label.kind in (Kind.WORD, Kind.SYMBOL)]
    marks = [label for label in page_labels if label.kind is Kind.PUNCTUATION]
    ignored = [label for label in page_labels if label.kind in _IGNORED]
    box = lambda found: np.array([label.rect for label in found], np.float64).reshape(-1, 4)
    word_boxes, mark_boxes, ignored_boxes = box(words), box(marks), box(ignored)
    word_vertical = np.array([45 < label.angle for label in words], bool)
    word_inverted = np.array([label.inverted for label in words], bool)

    in_words, word = _covered(rects, word_boxes)
    in_marks, _ = _covered(rects, mark_boxes)
    in_ignored, _ = _covered(rects, ignored_boxes)
    vertical, inverted, stage = places[:, 1] == 1, places[:, 2] == 1, places[:, 3]
    across = np.where(vertical, rects[:, 2] - rects[:, 0], rects[:, 3] - rects[:, 1])
    along = np.where(vertical, rects[:, 3] - rects[:, 1], rects[:, 2] - rects[:, 0])
    # Burmese marks are told by where they stand, not by their height.
    off_band = (
        burmese.marks_off_the_band(rects, vertical, inverted, stage, word_boxes, word_vertical, word_inverted, word)
        if script == "Burmese"
        else np.full(len(places), None, object)
    )
    for index in range(len(places)):
        if in_ignored[index] > _OUTSIDE:
            continue
        if in_words[index] + in_marks[index] < _OUTSIDE:
            labels[index] = OTHER
            continue
        if in_words[index] + in_marks[index] < _INSIDE or word[index] < 0:
            continue
        found = word[index]
        if word_inverted[found] != inverted[index]:
            continue
        word_across = word_boxes[found][2] - word_boxes[found][0] if word_vertical[found] else word_boxes[found][3] - word_boxes[found][1]
        if word_vertical[found] != vertical[index]:
            # A single component reads the same either way; a chain across the lines is a false line.
            if stage[index] != 0:
                labels[index] = OTHER
            continue
        is_mark = across[index] < _MARK_HEIGHT * word_across and along[index] < word_across
        if off_band[index] is not None:
            is_mark = off_band[index]
        if in_marks[index] >= _INSIDE or is_mark:
            labels[index] = PUNCTUATION
        else:
            labels[index] = TEXT
    return labels


def rework_zones(page_labels):
    """For each rework that the page calls for, the boxes in which its candidates are kept."""
    textures = [label.rect for label in page_labels if label.kind is Kind.TEXTURE]
    zones = {}
    for rework, finish in _REWORKS.items():
        lines = [label.rect for label in page_labels if label.kind is Kind.LINE and label.finish == finish]
        if lines or textures and finish == "dot-matrix":
            grown = []
            for left, top, right, bottom in lines:
                margin = _REWORK_MARGIN * (bottom - top)
                grown.append((left - margin, top - margin, right + margin, bottom + margin))
            zones[rework] = np.array(grown + textures, np.float64).reshape(-1, 4)
    return zones


def _inside(rects, zones):
    return ((rects[:, None, 0] >= zones[None, :, 0]) & (rects[:, None, 1] >= zones[None, :, 1])
            & (rects[:, None, 2] <= zones[None, :, 2]) & (rects[:, None, 3] <= zones[None, :, 3])).any(axis=1)


def _run(task):
    return task[0](*task[1:])


def in_chunks(work, folder, seeds, scripts, unseen_fonts, *more, workers=4, chunk=8):
    """`work(folder, seeds, scripts, unseen_fonts, *more)` for a few pages at a time, in parallel, in the seeds' order."""
    folder.mkdir(parents=True, exist_ok=True)
    tasks = [(work, folder, seeds[i : i + chunk], scripts[i : i + chunk], unseen_fonts, *more)
             for i in range(0, len(seeds), chunk)]
    with multiprocessing.get_context("spawn").Pool(workers) as pool:
        return pool.map(_run, tasks)


def _collect_chunk(folder, seeds, scripts, unseen_fonts, program, per_page, reworks, blocks):
    lines, page_labels, _ = write_pages(folder, seeds, scripts, unseen_fonts, blocks=blocks)
    # The reworked pages follow the pages, each keeping only what lies in its zones.
    reworked = [(page, rework, zones) for page in range(len(lines) if reworks else 0)
                for rework, zones in rework_zones(page_labels[page]).items()]
    header, table = run_shapes(program, lines + [f"{lines[page]} {rework}" for page, rework, _ in reworked])
    for line in lines:
        pathlib.Path(line.split()[0]).unlink()
    generator = np.random.default_rng(seeds[0])
    parts = []
    for number, page in enumerate([*range(len(lines)), *(page for page, _, _ in reworked)]):
        rows = table[table[:, 0] == number]
        if number >= len(lines):
            rows = rows[_inside(rows[:, 4:8], reworked[number - len(lines)][2])]
        labels = label_page(rows, page_labels[page], scripts[page])
        if number < len(lines):
            kept = np.sort(generator.permutation(np.flatnonzero(labels != UNSURE))[:per_page])
        else:
            rest = generator.permutation(np.flatnonzero((labels != UNSURE) & (labels != TEXT)))
            kept = np.sort(np.concatenate((np.flatnonzero(labels == TEXT), rest[: int(_REWORK_SHARE * per_page)])))
        rows = rows[kept]
        rows[:, 0] = seeds[page]
        parts.append((rows, labels[kept], _kinds(rows[:, 4:8], page_labels[page])))
    return header, parts


def collect(program, folder, seeds, scripts, unseen_fonts=False, per_page=3000, reworks=False, blocks=None):
    """The labelled candidates of the pages, at most so many of each, in the order of the seeds; with `reworks`, also
    those of the reworked pages that the pages call for."""
    results = in_chunks(_collect_chunk, folder, seeds, scripts, unseen_fonts, program, per_page, reworks, blocks)
    header = results[0][0]
    rows = np.concatenate([part[0] for _, parts in results for part in parts])
    labels = np.concatenate([part[1] for _, parts in results for part in parts])
    kinds = np.concatenate([part[2] for _, parts in results for part in parts])
    count = (len(header) - 8) // 2
    return Samples(header[8 : 8 + count], rows[:, :8], rows[:, 8 : 8 + count], rows[:, 8 + count :], labels, kinds)


def concatenate(first, second):
    return Samples(first.keys, *(np.concatenate((getattr(first, name), getattr(second, name)))
                                 for name in ("places", "features", "cjk_features", "labels", "kinds")))


def save(samples, path):
    np.savez_compressed(path, keys=np.array(samples.keys), places=samples.places, features=samples.features,
                        cjk_features=samples.cjk_features, labels=samples.labels, kinds=samples.kinds)


def load(path):
    data = np.load(path)
    return Samples(list(data["keys"]), data["places"], data["features"], data["cjk_features"], data["labels"],
                   data["kinds"])
