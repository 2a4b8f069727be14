"""How well an output agrees with the labels. Every measure is a count of (matched, found, known)."""

import cv2
import numpy as np


def cells(found, known):
    found, known = np.asarray(found, bool), np.asarray(known, bool)
    return np.array([(found & known).sum(), found.sum(), known.sum()])


def component_rects(mask, stride, least_side=1, least_cells=1):
    """The rectangles, in pixels, of the connected areas of a grid."""
    stats = cv2.connectedComponentsWithStats(np.asarray(mask, np.uint8))[2][1:]
    stats = stats[(stats[:, 2:4].min(axis=1) >= least_side) & (stats[:, 4] >= least_cells)]
    return np.concatenate([stats[:, :2], stats[:, :2] + stats[:, 2:4]], axis=1) * stride


def rects(found, known):
    """Two rectangles match when their intersection is half their union."""
    if not len(found) or not len(known):
        return np.array([0, len(found), len(known)])
    a, b = np.float32(found)[:, None], np.float32(known)[None]
    common = np.clip(np.minimum(a[..., 2:], b[..., 2:]) - np.maximum(a[..., :2], b[..., :2]), 0, None).prod(axis=2)
    areas = (a[..., 2:] - a[..., :2]).prod(axis=2) + (b[..., 2:] - b[..., :2]).prod(axis=2)
    matches = 3 * common >= areas
    return np.array([min(matches.any(axis=0).sum(), matches.any(axis=1).sum()), len(found), len(known)])


def peaks(probabilities, objects, stride, outside, threshold):
    """How many of the objects hold a cell of at least `threshold` within the cells `outside`; then how many there are."""
    if not len(objects):
        return np.array([0, 0])
    height, width = probabilities.shape
    hits = 0
    for left, top, right, bottom in np.int32(objects.rects / stride):
        left, top, right, bottom = max(left, 0), max(top, 0), min(right + 1, width), min(bottom + 1, height)
        window = probabilities[top:bottom, left:right][outside[top:bottom, left:right]]
        hits += window.size > 0 and window.max() >= threshold
    return np.array([hits, len(objects)])


def describe(counts):
    if len(counts) == 2:
        return f"{counts[0] / max(counts[1], 1):.3f}  ({counts[1]} in all)"
    matched, found, known = counts
    return (
        f"precision {matched / max(found, 1):.3f}  recall {matched / max(known, 1):.3f}  "
        f"F1 {2 * matched / max(found + known, 1):.3f}  ({known} known)"
    )
