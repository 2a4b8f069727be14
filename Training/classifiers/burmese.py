"""Which candidates of a Burmese word are its marks.

A Burmese word stacks vowel and tone marks above and below its letters, so that its box is two or three times as
high as a letter; by height alone most letters would be taken for marks. The letters all stand in one band, between
the base line and the top of the round consonants, and the marks stand above or below it: a candidate is a mark when
it covers too little of that band.
"""

import numpy as np

# The rows of a word where its components are at least this share of the widest row form the band of its letters.
_BAND_SHARE = 0.5
# A candidate that covers less of the band than this is a mark.
_MARK_COVER = 0.6
# A component is one of a word's when this much of it lies in the word's box.
_IN_WORD = 0.8


def letter_band(components, box, vertical):
    """The rows (columns for a vertical word) of the letters of a word, from its components, or None without any."""
    across = (0, 2) if vertical else (1, 3)
    along = (1, 3) if vertical else (0, 2)
    start, end = int(box[across[0]]), int(box[across[1]])
    if end <= start or len(components) == 0:
        return None
    profile = np.zeros(end - start)
    for rect in components:
        low, high = max(int(rect[across[0]]), start), min(int(rect[across[1]]), end)
        profile[low - start : high - start] += rect[along[1]] - rect[along[0]]
    peak = int(np.argmax(profile))
    if profile[peak] <= 0:
        return None
    strong = profile >= _BAND_SHARE * profile[peak]
    first, last = peak, peak
    while first > 0 and strong[first - 1]:
        first -= 1
    while last + 1 < len(strong) and strong[last + 1]:
        last += 1
    return start + first, start + last + 1


def marks_off_the_band(rects, vertical, inverted, stage, word_boxes, word_vertical, word_inverted, word):
    """For each candidate lying in a word (`word` is the index of that word, -1 for none), whether it is a mark of it.
    None where the word has no components to tell its band by."""
    marks = np.full(len(rects), None, object)
    is_component = stage == 0
    bands = {}
    for index in np.flatnonzero(word >= 0):
        found = int(word[index])
        if found not in bands:
            box = word_boxes[found]
            left = np.maximum(rects[:, 0], box[0])
            top = np.maximum(rects[:, 1], box[1])
            right = np.minimum(rects[:, 2], box[2])
            bottom = np.minimum(rects[:, 3], box[3])
            inside = np.maximum(right - left, 0) * np.maximum(bottom - top, 0)
            area = np.maximum((rects[:, 2] - rects[:, 0]) * (rects[:, 3] - rects[:, 1]), 1)
            chosen = (
                is_component
                & (vertical == word_vertical[found])
                & (inverted == word_inverted[found])
                & (inside >= _IN_WORD * area)
            )
            bands[found] = letter_band(rects[chosen], box, word_vertical[found])
        band = bands[found]
        if band is None:
            continue
        low, high = (rects[index, 0], rects[index, 2]) if word_vertical[found] else (rects[index, 1], rects[index, 3])
        covered = max(0, min(high, band[1]) - max(low, band[0]))
        marks[index] = covered < _MARK_COVER * (band[1] - band[0])
    return marks


# A letter standing alone that is this many times as high as the page's median letter reaches above and below the band:
# a consonant under a tall medial, or one that touches its marks.
_TALL_CLUSTER = 1.6
# Such clusters are few among the letters, and shaped like the scraps of pictures: they weigh (text / tall clusters) to
# this power, so that they are not drowned. Much more weight lets scraps and rules rate as text.
_TALL_CLUSTER_BALANCE = 0.3


def tall_cluster_weights(places, labels, text):
    """A weight for each candidate (rows of page, vertical, inverted, stage, rectangle): more for the horizontal single
    letters that rise well above the others of their page, 1 for the rest. `text` is the label of text."""
    letters = (labels == text) & (places[:, 3] == 0) & (places[:, 1] == 0)
    heights = places[:, 7] - places[:, 5]
    tall = np.zeros(len(places), bool)
    for page in np.unique(places[letters, 0]):
        on = places[:, 0] == page
        tall |= on & letters & (heights > _TALL_CLUSTER * np.median(heights[on & letters]))
    weights = np.ones(len(places), np.float32)
    weights[tall] = ((labels == text).sum() / max(1, tall.sum())) ** _TALL_CLUSTER_BALANCE
    return weights
