"""The network that tells whether a 20 x 20 image, as the module's symbols preprocessor makes it, is one CJK symbol."""

import json
import subprocess

import numpy as np
import torch

from networks import export
from pages import Kind

from . import samples

SCRIPTS = {"Chinese": 1, "Japanese": 1, "Korean": 1}
SIDE = 20
# A candidate is the symbol whose box it matches this well; it is a piece of one when it matches this badly.
_SAME, _PIECE = 0.6, 0.3
_OUTSIDE = 0.2
SYMBOL, OTHER = 1, 0


def _iou(rect, boxes):
    left = np.maximum(rect[0], boxes[:, 0])
    top = np.maximum(rect[1], boxes[:, 1])
    right = np.minimum(rect[2], boxes[:, 2])
    bottom = np.minimum(rect[3], boxes[:, 3])
    inter = np.maximum(right - left, 0) * np.maximum(bottom - top, 0)
    area = (rect[2] - rect[0]) * (rect[3] - rect[1])
    return inter / np.maximum(area + samples._area(boxes) - inter, 1)


def label_symbols(rects, page_labels):
    labels = np.full(len(rects), samples.UNSURE)
    box = lambda kinds: np.array([l.rect for l in page_labels if l.kind in kinds], np.float64).reshape(-1, 4)
    symbols = box((Kind.SYMBOL,))
    in_text, _ = samples._covered(rects, box((Kind.WORD, Kind.SYMBOL, Kind.PUNCTUATION)))
    in_ignored, _ = samples._covered(rects, box((Kind.HANDWRITTEN_WORD, Kind.SIGNATURE, Kind.SEAL)))
    in_symbols, _ = samples._covered(rects, symbols)
    for index, rect in enumerate(rects):
        if in_ignored[index] > _OUTSIDE:
            continue
        if in_text[index] < _OUTSIDE:
            labels[index] = OTHER
            continue
        best = _iou(rect, symbols).max() if len(symbols) else 0
        if best >= _SAME:
            labels[index] = SYMBOL
        elif best < _PIECE and (in_symbols[index] > 1 - _OUTSIDE or in_symbols[index] < _OUTSIDE):
            # A piece of a symbol, several symbols at once, or a Latin letter among them.
            labels[index] = OTHER
    return labels


def _chunk(folder, seeds, scripts, unseen_fonts, program, models):
    lines, page_labels, _ = samples.write_pages(folder, seeds, scripts, unseen_fonts)
    output = subprocess.run([str(program), "--symbols", str(models)], input="\n".join(lines) + "\n",
                            capture_output=True, text=True, check=True).stdout.splitlines()[1:]
    for line in lines:
        (folder / line.split()[0].split("/")[-1]).unlink()
    pages = np.array([int(row.split("\t", 1)[0]) for row in output])
    rects = np.array([row.split("\t")[4:8] for row in output], np.float64).reshape(-1, 4)
    images = np.array([np.frombuffer(row.rsplit("\t", 1)[1].encode(), np.uint8) - 48 for row in output],
                      np.uint8).reshape(-1, SIDE * SIDE)
    kept_images, kept_labels = [], []
    generator = np.random.default_rng(seeds[0])
    for page in range(len(lines)):
        chosen = np.flatnonzero(pages == page)
        labels = label_symbols(rects[chosen], page_labels[page])
        known = generator.permutation(chosen[labels != samples.UNSURE])[:1500]
        kept_images.append(images[np.sort(known)])
        kept_labels.append(label_symbols(rects[np.sort(known)], page_labels[page]))
    return np.concatenate(kept_images), np.concatenate(kept_labels)


def collect(program, models, folder, seeds, scripts, unseen_fonts):
    results = samples.in_chunks(_chunk, folder, seeds, scripts, unseen_fonts, program, models)
    return np.concatenate([r[0] for r in results]), np.concatenate([r[1] for r in results])


def _network():
    """Fully convolutional, so that the last layers see the whole 5 x 5 that the two poolings leave."""
    return torch.nn.Sequential(
        torch.nn.Conv2d(1, 16, 3, padding=1), torch.nn.ReLU(), torch.nn.MaxPool2d(2),
        torch.nn.Conv2d(16, 32, 3, padding=1), torch.nn.ReLU(), torch.nn.MaxPool2d(2),
        torch.nn.Conv2d(32, 64, SIDE // 4), torch.nn.ReLU(), torch.nn.Conv2d(64, 1, 1))


def _export(network, models_folder):
    file = export.ModelFile("Pagora.CjkWordFragments.Symbols.dnn", network, channels=1, source="symbols",
                            sinks=("isSymbol",))
    (models_folder / file.name).write_bytes(export.serialise(file))
    (models_folder / "Reference" / f"{file.name}.txt").write_text(export.reference_output(file))


def _data(program, models, work, first, count, unseen):
    path = work / f"Pagora.CjkWordFragments.Symbols.{'unseen' if unseen else 'train'}.npz"
    if not path.exists():
        names = list(SCRIPTS)
        scripts = [names[i] for i in np.random.default_rng(first).integers(0, len(names), count)]
        images, labels = collect(program, models, work / "pages", list(range(first, first + count)), scripts, unseen)
        np.savez_compressed(path, images=images, labels=labels)
    data = np.load(path)
    return data["images"], data["labels"]


def make(program, seed, work, models_folder, epochs=6):
    images, labels = _data(program, models_folder, work, seed * 100000 + 9000, 160, False)
    test_images, test_labels = _data(program, models_folder, work, seed * 100000 + 59000, 24, True)
    torch.manual_seed(seed)
    generator = np.random.default_rng(seed)
    network = _network()
    optimiser = torch.optim.Adam(network.parameters(), lr=2e-3)
    x = torch.tensor(images.reshape(-1, 1, SIDE, SIDE), dtype=torch.float32)
    y = torch.tensor(labels, dtype=torch.float32)
    for _ in range(epochs):
        order = torch.tensor(generator.permutation(len(x)))
        for start in range(0, len(x), 256):
            batch = order[start : start + 256]
            loss = torch.nn.functional.binary_cross_entropy_with_logits(network(x[batch])[:, 0, 0, 0], y[batch])
            optimiser.zero_grad()
            loss.backward()
            optimiser.step()
    network.eval()
    _export(network, models_folder)
    with torch.no_grad():
        logits = network(torch.tensor(test_images.reshape(-1, 1, SIDE, SIDE), dtype=torch.float32))[:, 0, 0, 0].numpy()
    guess = logits > 0
    truth = test_labels == SYMBOL
    measures = {"examples": int(len(labels)), "unseen": int(len(test_labels)),
                "accuracy": round(float((guess == truth).mean()), 4),
                "precision": round(float((guess & truth).sum() / max(1, guess.sum())), 4),
                "recall": round(float((guess & truth).sum() / max(1, truth.sum())), 4)}
    print("Pagora.CjkWordFragments Symbols", json.dumps(measures), flush=True)
    (work / "Pagora.CjkWordFragments.Symbols.measures.json").write_text(json.dumps(measures, indent=1))
