"""The classifiers of lines, trained on the lines that the module's lines builder makes of its own classified words."""

import json

import numpy as np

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


def _chunk(folder, seeds, scripts, unseen_fonts, program, models):
    lines, page_labels, _ = samples.write_pages(folder, seeds, scripts, unseen_fonts)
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


def collect(program, models, folder, seeds, scripts, unseen_fonts):
    results = samples.in_chunks(_chunk, folder, seeds, scripts, unseen_fonts, program, models)
    header = results[0][0]
    rows = np.concatenate([part[0] for _, parts in results for part in parts])
    labels = np.concatenate([part[1] for _, parts in results for part in parts])
    return header[8:], rows[:, :8], rows[:, 8:], labels


def _scripts(odds, seed, count):
    names = list(odds)
    weights = np.array([odds[name] for name in names], np.float64)
    return [names[i] for i in np.random.default_rng(seed).choice(len(names), count, p=weights / weights.sum())]


def _data(program, models, work, name, odds, first, count, unseen):
    path = work / f"Pagora.LineQualities.{name}.{'unseen' if unseen else 'train'}.npz"
    if not path.exists():
        seeds = list(range(first, first + count))
        keys, places, values, labels = collect(program, models, work / "pages", seeds, _scripts(odds, first, count),
                                               unseen)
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
    # No page here has born-digital text, so the model for pages with it learns from the same lines as that without.
    for names, odds, first, balance in (
        (("NonCJK",), NON_CJK_SCRIPTS, 7000, _NON_CJK_BALANCE),
        (("CJK", "CJK.XInfo"), CJK_SCRIPTS, 8000, _CJK_BALANCE),
    ):
        train = _data(program, models_folder, work, names[0], odds, seed * 100000 + first, 200, False)
        unseen = _data(program, models_folder, work, names[0], odds, seed * 100000 + first + 50000, 30, True)
        keys, values, labels = train
        for index, name in enumerate(names):
            truth = (labels == GOOD).astype(np.float32)
            weights = np.ones(len(labels), np.float32)
            weights[truth == 1] = ((truth == 0).sum() / max(1, (truth == 1).sum())) ** balance
            model = perceptron.train(keys, values, truth, weights, target_name="Good", scale=(0.0, 1.0, 1.0),
                                     seed=seed + index)
            (models_folder / f"Pagora.LineQualities.{name}.cls").write_bytes(model.bytes())
            measures[name] = {"examples": len(labels), **_measure(model, *unseen)}
            print("Pagora.LineQualities", name, json.dumps(measures[name]), flush=True)
    (work / "Pagora.LineQualities.measures.json").write_text(json.dumps(measures, indent=1))
