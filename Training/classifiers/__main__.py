"""Remakes the small classifiers of words and punctuation from generated pages, from a fixed seed.

    /usr/bin/python3 -m classifiers make all

The candidates and their features come from the module's own builders, through the program `pagora-shapes`
(`cmake --build build/release --target pagora-shapes`). Each model is measured on pages set in fonts kept out of training.
"""

import argparse
import dataclasses
import json
import pathlib

import numpy as np

from . import perceptron, samples

ROOT = pathlib.Path(__file__).resolve().parents[2]
WORK = ROOT / "Training" / "work" / "classifiers"
MODELS = ROOT / "Models"
# Candidates kept of each page, so that no page outweighs the rest.
_PER_PAGE = 3000


@dataclasses.dataclass
class Group:
    name: str
    # Scripts of the pages, with their odds.
    scripts: dict
    # (file name, target name, scale, the labels it must rate high)
    models: list
    pages: int = 240
    unseen_pages: int = 40
    features: str = "features"


TEXT_SCALE_EUROPEAN = (1.8, 0.3, 1.6)
PUNCTUATION_SCALE_EUROPEAN = (-4.0, 6.5, 6.5)
NO_SCALE = (0.0, 1.0, 1.0)

GROUPS = [
    Group("Pagora.EuropeanClassifier", {"Latin": 6, "Cyrillic": 1.5, "Greek": 1.5, "Hebrew": 1},
          [("TextSimple", "TextObject", TEXT_SCALE_EUROPEAN, samples.TEXT),
           ("PunctuationSimple", "Punctuator", PUNCTUATION_SCALE_EUROPEAN, samples.PUNCTUATION)]),
    Group("Pagora.Arabic", {"Arabic": 1},
          [("Text.Unified", "TextObject", NO_SCALE, samples.TEXT),
           ("TextSingleLevel", "TextObject", NO_SCALE, samples.TEXT),
           ("Punctuations", "Punctuator", NO_SCALE, samples.PUNCTUATION)], pages=120, unseen_pages=20),
    Group("Pagora.Thai", {"Thai": 1},
          [("Text", "TextObject", NO_SCALE, samples.TEXT), ("Punctuation", "Punctuator", NO_SCALE, samples.PUNCTUATION)],
          pages=120, unseen_pages=20),
    Group("Pagora.Burmese", {"Burmese": 1},
          [("Text", "Text", NO_SCALE, samples.TEXT), ("Punctuation", "Punctuation", NO_SCALE, samples.PUNCTUATION)],
          pages=120, unseen_pages=20),
    Group("Pagora.Bangla", {"Bangla": 1},
          [("Text", "Text", NO_SCALE, samples.TEXT), ("Punctuation", "Punctuation", NO_SCALE, samples.PUNCTUATION)],
          pages=120, unseen_pages=20),
]


def _scripts(group, seed, count):
    generator = np.random.default_rng(seed)
    names = list(group.scripts)
    odds = np.array([group.scripts[name] for name in names], np.float64)
    return [names[i] for i in generator.choice(len(names), count, p=odds / odds.sum())]


def _thinned(data, seed):
    """At most so many labelled candidates of each page."""
    generator = np.random.default_rng(seed)
    kept = []
    for page in np.unique(data.places[:, 0]):
        chosen = np.flatnonzero((data.places[:, 0] == page) & (data.labels != samples.UNSURE))
        kept.append(generator.permutation(chosen)[:_PER_PAGE])
    kept = np.sort(np.concatenate(kept))
    return dataclasses.replace(data, places=data.places[kept], features=data.features[kept],
                               cjk_features=data.cjk_features[kept], labels=data.labels[kept])


def _collect(group, program, seed, unseen):
    path = WORK / f"{group.name}.{'unseen' if unseen else 'train'}.npz"
    if path.exists():
        return samples.load(path)
    count = group.unseen_pages if unseen else group.pages
    first = seed * 100000 + (50000 if unseen else 0)
    seeds = list(range(first, first + count))
    data = samples.collect(program, WORK / "pages", seeds, _scripts(group, first, count), unseen_fonts=unseen)
    data = _thinned(data, first)
    WORK.mkdir(parents=True, exist_ok=True)
    samples.save(data, path)
    return data


def _measure(model, keys, data, positive):
    quality = model.qualities(keys, data.features)
    report = {}
    for label, name in ((samples.TEXT, "text"), (samples.PUNCTUATION, "punctuation"), (samples.OTHER, "other")):
        chosen = data.labels == label
        if chosen.any():
            report[name] = {"count": int(chosen.sum()), "median": int(np.median(quality[chosen])),
                            "share >= 512": round(float((quality[chosen] >= 512).mean()), 3)}
    truth = data.labels == positive
    report["accuracy at 512"] = round(float(((quality >= 512) == truth).mean()), 4)
    return report


def make_group(group, program, seed):
    train = _collect(group, program, seed, unseen=False)
    unseen = _collect(group, program, seed, unseen=True)
    measures = {}
    for index, (name, target, scale, positive) in enumerate(group.models):
        truth = (train.labels == positive).astype(np.float32)
        weights = np.ones(len(truth), np.float32)
        model = perceptron.train(train.keys, train.features, truth, weights, target_name=target, scale=scale,
                                 seed=seed + index)
        (MODELS / f"{group.name}.{name}.cls").write_bytes(model.bytes())
        measures[name] = _measure(model, train.keys, unseen, positive)
        print(group.name, name, json.dumps(measures[name]))
    (WORK / f"{group.name}.measures.json").write_text(json.dumps(measures, indent=1))


def main():
    parser = argparse.ArgumentParser(prog="python3 -m classifiers", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["make"])
    parser.add_argument("groups", nargs="+", help="'all', or group names such as Pagora.Thai")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--program", type=pathlib.Path, default=ROOT / "build" / "release" / "bin" / "pagora-shapes")
    options = parser.parse_args()
    for group in GROUPS:
        if "all" in options.groups or group.name in options.groups:
            make_group(group, options.program, options.seed)


if __name__ == "__main__":
    main()
