"""Remakes the small classifiers of words and punctuation from generated pages, from a fixed seed.

    /usr/bin/python3 -m classifiers make all

The candidates and their features come from the module's own builders, through the program `pagora-shapes`
(`cmake --build build/release --target pagora-shapes`). Each model is measured on pages set in fonts kept out of training.
"""

import argparse
import dataclasses
import json
import pathlib
import typing

import numpy as np
import torch

from pages import Kind

from . import burmese, lines, perceptron, samples, symbols

ROOT = pathlib.Path(__file__).resolve().parents[2]
WORK = ROOT / "Training" / "work" / "classifiers"
MODELS = ROOT / "Models"
# Candidates kept of each page, so that no page outweighs the rest.
_PER_PAGE = 3000


@dataclasses.dataclass
class Spec:
    """One model of a group: its file, its target, its scale and the label that it rates high."""

    name: str
    target: str
    positive: int
    scale: tuple = (0.0, 1.0, 1.0)
    # "features": the shape as separate-letter scripts see it, turned along the line; "cjk_features": a CJK run as it
    # lies on the page, without its components.
    features: str = "features"
    # Which candidates it is shown: None for all, else the orientation and whether they are longer than 3/2 of their
    # thickness.
    vertical: typing.Optional[bool] = None
    elongated: typing.Optional[bool] = None
    hidden: tuple = (32, 16)
    # Positives that are few weigh (negatives / positives) to this power, so that the rare kind is not drowned.
    balance: float = 0.0
    # Further weights of the candidates, from their places and labels, for kinds that are rare among the positives.
    weighting: typing.Optional[typing.Callable] = None


@dataclasses.dataclass
class Group:
    name: str
    # Scripts of the pages, with their odds.
    scripts: dict
    models: list
    pages: int = 240
    unseen_pages: int = 40
    # Whether the models are also shown what image preprocessing makes of dot-matrix and porous print and of textures,
    # on the ordinary pages and on so many more pages full of them (a sixth of that for the measures).
    reworks: bool = False
    rework_pages: int = 0


TEXT, PUNCTUATION = samples.TEXT, samples.PUNCTUATION
EUROPEAN_TEXT_SCALE = (1.8, 0.3, 1.6)
EUROPEAN_PUNCTUATION_SCALE = (-4.0, 6.5, 6.5)
# Marks are few beside the rest, and many specks look just like them: they weigh more, but not as much as all the rest,
# or the words' own letters would rate as punctuation too.
MARKS_BALANCE = 0.5
# Of the alphabets, whose i-dots, accents, quote strokes, colons, full stops and commas are the size of the specks of
# textures and of the dots of dot-matrix print, so that for want of context they need more weight to rate as marks.
EUROPEAN_MARKS_BALANCE = 0.75
# Vertical text is rare on the generated pages, and chains of letters across horizontal lines are many.
VERTICAL_BALANCE = 0.5
# The pages on which image preprocessing has most to do: dot-matrix and porous print and textures, among ordinary text.
REWORKED_BLOCKS = {"varied_dot_matrix_text": 4, "pored_text": 2, "porous_text": 1, "texture": 3, "paragraphs": 3, "table": 1,
                   "photograph": 1}
# Their seeds follow those of the ordinary pages at this distance.
REWORKED_SEEDS = 30000
# The elongation above which a CJK fragment is a run of characters rather than a seed.
CJK_RUN_ELONGATION = 1.5


def _connected(group, text, punctuation, text_target, punctuation_target, scripts, more=(), text_weighting=None):
    return Group(group, scripts, [Spec(text, text_target, TEXT, weighting=text_weighting), *more,
                                  Spec(punctuation, punctuation_target, PUNCTUATION, balance=MARKS_BALANCE)],
                 pages=120, unseen_pages=24)


GROUPS = [
    Group("Pagora.EuropeanClassifier", {"Latin": 6, "Cyrillic": 1.5, "Greek": 1.5, "Hebrew": 1},
          [Spec("TextSimple", "TextObject", TEXT, EUROPEAN_TEXT_SCALE),
           Spec("PunctuationSimple", "Punctuator", PUNCTUATION, EUROPEAN_PUNCTUATION_SCALE,
                balance=EUROPEAN_MARKS_BALANCE)],
          # Shown the reworked pages as well (`reworks=True, rework_pages=60`), the text model rates closed dot-matrix
          # words higher but short clean words lower, and finds fewer words on forms.
          ),
    _connected("Pagora.Arabic", "Text.Unified", "Punctuations", "TextObject", "Punctuator", {"Arabic": 1},
               [Spec("TextSingleLevel", "TextObject", TEXT)]),
    _connected("Pagora.Thai", "Text", "Punctuation", "TextObject", "Punctuator", {"Thai": 1}),
    _connected("Pagora.Burmese", "Text", "Punctuation", "Text", "Punctuation", {"Burmese": 1},
               text_weighting=lambda places, labels: burmese.tall_cluster_weights(places, labels, TEXT)),
    _connected("Pagora.Bangla", "Text", "Punctuation", "Text", "Punctuation", {"Bangla": 1}),
    Group("Pagora.CjkWordFragments", {"Chinese": 1, "Japanese": 1, "Korean": 1},
          [Spec("HorzWords", "HorizontalWord", TEXT, features="cjk_features", vertical=False, elongated=True),
           Spec("HorzWordsLowRes", "HorizontalWord", TEXT, features="cjk_features", vertical=False, elongated=True,
                hidden=(16,)),
           Spec("VertWords", "VerticalWord", TEXT, features="cjk_features", vertical=True, elongated=True,
                balance=VERTICAL_BALANCE),
           Spec("VertWordsLowRes", "VerticalWord", TEXT, features="cjk_features", vertical=True, elongated=True,
                hidden=(16,), balance=VERTICAL_BALANCE),
           Spec("Seeds", "Seed", TEXT, elongated=False),
           Spec("SeedsLowRes", "Seed", TEXT, elongated=False, hidden=(16,)),
           Spec("Punctuation", "Punctuation", PUNCTUATION, balance=MARKS_BALANCE)], pages=180, unseen_pages=30),
]


def _chosen(spec, data):
    """The candidates that the model is asked about."""
    chosen = np.ones(len(data.labels), bool)
    if spec.vertical is not None:
        chosen &= (data.places[:, 1] == 1) == spec.vertical
    if spec.elongated is not None:
        rects = data.places[:, 4:8]
        width, height = rects[:, 2] - rects[:, 0], rects[:, 3] - rects[:, 1]
        along = np.where(data.places[:, 1] == 1, height, width)
        across = np.maximum(np.where(data.places[:, 1] == 1, width, height), 1)
        chosen &= (along > CJK_RUN_ELONGATION * across) == spec.elongated
    return chosen


def _scripts(group, seed, count):
    generator = np.random.default_rng(seed)
    names = list(group.scripts)
    odds = np.array([group.scripts[name] for name in names], np.float64)
    return [names[i] for i in generator.choice(len(names), count, p=odds / odds.sum())]


def _collect(group, program, seed, work, unseen):
    path = work / f"{group.name}.{'unseen' if unseen else 'train'}.npz"
    if path.exists():
        return samples.load(path)
    count = group.unseen_pages if unseen else group.pages
    first = seed * 100000 + (50000 if unseen else 0)
    seeds = list(range(first, first + count))
    data = samples.collect(program, work / "pages", seeds, _scripts(group, first, count), unseen_fonts=unseen,
                           per_page=_PER_PAGE, reworks=group.reworks)
    if extra := group.rework_pages // 6 if unseen else group.rework_pages:
        first += REWORKED_SEEDS
        seeds = list(range(first, first + extra))
        data = samples.concatenate(data, samples.collect(
            program, work / "pages", seeds, _scripts(group, first, extra), unseen_fonts=unseen, per_page=_PER_PAGE,
            reworks=True, blocks=REWORKED_BLOCKS))
    samples.save(data, path)
    return data


def _share(values, limit):
    return round(float((values >= limit).mean()), 3) if len(values) else None


def _measure(model, keys, data, positive):
    """Figures on pages in unseen fonts: the median quality and the shares at the system's main thresholds."""
    quality = model.qualities(keys, data.features)
    report = {}
    groups = {
        "text": data.labels == samples.TEXT,
        "words of text": (data.labels == samples.TEXT) & (data.places[:, 3] != 0),
        "punctuation": data.labels == samples.PUNCTUATION,
        "other": data.labels == samples.OTHER,
        "rules and tables": (data.labels == samples.OTHER) & np.isin(data.kinds, [Kind.RULE, Kind.TABLE]),
        "pictures and textures": (data.labels == samples.OTHER) & np.isin(data.kinds, [Kind.PICTURE, Kind.TEXTURE]),
    }
    for name, chosen in groups.items():
        if chosen.any():
            values = quality[chosen]
            report[name] = {"count": int(chosen.sum()), "median": int(np.median(values)),
                            ">= 512": _share(values, 512), ">= 902": _share(values, 902), ">= 971": _share(values, 971)}
    truth = data.labels == positive
    report["accuracy at 512"] = round(float(((quality >= 512) == truth).mean()), 4)
    return report


def make_group(group, program, seed, work, models):
    train = _collect(group, program, seed, work, unseen=False)
    unseen = _collect(group, program, seed, work, unseen=True)
    measures = {}
    for index, spec in enumerate(group.models):
        chosen = _chosen(spec, train)
        values = getattr(train, spec.features)[chosen]
        truth = (train.labels[chosen] == spec.positive).astype(np.float32)
        weights = np.ones(len(truth), np.float32)
        weights[truth == 1] = ((truth == 0).sum() / max(1, (truth == 1).sum())) ** spec.balance
        if spec.weighting:
            weights *= spec.weighting(train.places[chosen], train.labels[chosen])
        model = perceptron.train(train.keys, values, truth, weights, target_name=spec.target, scale=spec.scale,
                                 seed=seed + index, hidden=spec.hidden)
        (models / f"{group.name}.{spec.name}.cls").write_bytes(model.bytes())
        test = _chosen(spec, unseen)
        shown = dataclasses.replace(unseen, places=unseen.places[test], features=getattr(unseen, spec.features)[test],
                                    labels=unseen.labels[test], kinds=unseen.kinds[test])
        measures[spec.name] = {"examples": len(truth), **_measure(model, train.keys, shown, spec.positive)}
        print(group.name, spec.name, json.dumps(measures[spec.name]), flush=True)
    (work / f"{group.name}.measures.json").write_text(json.dumps(measures, indent=1))


def main():
    parser = argparse.ArgumentParser(prog="python3 -m classifiers", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["make"])
    parser.add_argument("groups", nargs="+",
                        help="'all', or group names such as Pagora.Thai, Pagora.CjkWordFragments.Symbols")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--program", type=pathlib.Path, default=ROOT / "build" / "release" / "bin" / "pagora-shapes")
    parser.add_argument("--work", type=pathlib.Path, default=WORK, help="where the candidates are kept between runs")
    parser.add_argument("--models", type=pathlib.Path, default=MODELS, help="where the files go")
    # PyTorch sums in an order that depends on its thread count, so the same files come only from the same count.
    parser.add_argument("--threads", type=int, default=4, help="PyTorch's threads; the files in Models were made with 4")
    options = parser.parse_args()
    torch.set_num_threads(options.threads)
    options.work.mkdir(parents=True, exist_ok=True)
    (options.models / "Reference").mkdir(parents=True, exist_ok=True)
    wanted = lambda name: "all" in options.groups or name in options.groups
    for group in GROUPS:
        if wanted(group.name):
            make_group(group, options.program, options.seed, options.work, options.models)
    # The symbols' candidates are put together with the help of the CJK models, and the lines' of all the others.
    if wanted("Pagora.CjkWordFragments") or wanted("Pagora.CjkWordFragments.Symbols"):
        symbols.make(options.program, options.seed, options.work, options.models)
    if wanted("Pagora.LineQualities"):
        lines.make(options.program, options.seed, options.work, options.models)


if __name__ == "__main__":
    main()
