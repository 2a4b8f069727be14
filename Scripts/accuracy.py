#!/usr/bin/env python3
"""Measures how well pagora-extract finds the objects of pages whose objects are known.

  Scripts/accuracy.py FOLDER...                         every kind that the pages know
  Scripts/accuracy.py --kinds words --verbose FOLDER    one kind, with a line per page
  Scripts/accuracy.py --neural FOLDER...                with the networks

Each FOLDER holds pages NAME.png (or .tif, .jpg, .pbm, ...) with NAME.json beside them:

  {"script": "Latin", "resolution": 300, "partial": false,
   "objects": {"words": [[l, t, r, b], ...], "blackSeparators": [...]},
   "ignore": [[l, t, r, b], ...]}

The host runs on each page with the page's script and resolution, for the kinds that the page knows. A found
rectangle matches a known one when their intersection is at least half their union (0.4 for barcodes), one to
one, the largest overlaps first. Separators, found and known, are first widened to 24 pixels about their centre
in each direction where they are thinner. Words count only when horizontal and of text quality 512 or more, and a
found word that matches nothing is left out when more than half of it lies in one of the page's `ignore`
rectangles. Where a page is `partial`, only some of its objects are known, so its found objects say nothing of
precision.

For each folder and kind, matched, found and known objects are summed over the pages, and the figure is
F1 = 2 matched / (found + known); in a folder that holds a partial page, it is the recall, matched / known.

Exit 0: done; 1: the host failed on a page (counted as having found nothing); 2: bad options or an empty folder.
"""
import argparse
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

IMAGE_SUFFIXES = {'.png', '.tif', '.tiff', '.jpg', '.jpeg', '.pbm', '.pgm', '.ppm', '.pnm'}
MIN_SEPARATOR_SIZE = 24
MIN_TEXT_QUALITY = 512


def area(rect):
    return max(0, rect[2] - rect[0]) * max(0, rect[3] - rect[1])


def intersection(a, b):
    return area((max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3])))


def widened(rect):
    """The rectangle grown about its centre to MIN_SEPARATOR_SIZE in each direction where it is thinner: a
    separator found one pixel off a thin known one still overlaps it by most of its area."""
    half_x = max(0, MIN_SEPARATOR_SIZE - (rect[2] - rect[0])) / 2
    half_y = max(0, MIN_SEPARATOR_SIZE - (rect[3] - rect[1])) / 2
    return (rect[0] - half_x, rect[1] - half_y, rect[2] + half_x, rect[3] + half_y)


def count(kind, found, known, ignore):
    """Returns (matched, found, known) for one kind on one page. `found` holds the host's objects, `known` and
    `ignore` plain rectangles."""
    if kind == 'words':
        found = [o for o in found if not o.get('vertical', False) and o.get('textQuality', 0) >= MIN_TEXT_QUALITY]
    found = [o['rect'] for o in found]
    if kind.endswith('Separators'):
        found = [widened(r) for r in found]
        known = [widened(r) for r in known]
    threshold = 0.4 if kind == 'barcodes' else 0.5

    # Every pair that meets the threshold, the largest overlap first; ties go to the earlier objects, so that
    # the figures never depend on anything but the two lists.
    pairs = []
    for i, f in enumerate(found):
        for j, k in enumerate(known):
            # Most pairs lie in different rows: leave them before working out any area.
            if f[1] >= k[3] or k[1] >= f[3]:
                continue
            common = intersection(f, k)
            if common > 0:
                overlap = common / (area(f) + area(k) - common)
                if overlap >= threshold:
                    pairs.append((-overlap, i, j))
    pairs.sort()
    found_matched, known_matched = set(), set()
    for _, i, j in pairs:
        if i not in found_matched and j not in known_matched:
            found_matched.add(i)
            known_matched.add(j)

    unmatched = [f for i, f in enumerate(found) if i not in found_matched]
    if kind == 'words':
        unmatched = [f for f in unmatched if not any(2 * intersection(f, g) > area(f) for g in ignore)]
    return len(known_matched), len(known_matched) + len(unmatched), len(known)


def pages_of(folder):
    return sorted(p for p in folder.iterdir()
                  if p.suffix.lower() in IMAGE_SUFFIXES and p.with_suffix('.json').is_file())


def measure(page, options):
    """Runs the host on one page. Returns ({kind: (matched, found, known)}, partial, error or None)."""
    truth = json.loads(page.with_suffix('.json').read_text())
    kinds = [k for k in truth['objects'] if options.kinds is None or k in options.kinds]
    if not kinds:
        return {}, truth.get('partial', False), None
    command = [str(options.host), str(page), '--script', truth['script'], '--dpi', str(truth['resolution']),
               '--kinds', ','.join(kinds)]
    command += ['--neural'] * options.neural + ['--fast'] * options.fast
    error = None
    try:
        done = subprocess.run(command, capture_output=True, text=True, timeout=options.timeout)
        if done.returncode != 0:
            last = done.stderr.strip().splitlines()[-1:] or ['no message']
            raise ValueError(f'exit code {done.returncode}: {last[0]}')
        found = json.loads(done.stdout)['objects']
    except (OSError, ValueError, KeyError, TypeError, subprocess.TimeoutExpired) as failure:
        error, found = str(failure), {}
    ignore = truth.get('ignore', [])
    counts = {k: count(k, found.get(k, []), truth['objects'][k], ignore) for k in kinds}
    return counts, truth.get('partial', False), error


def line(name, kind, counts, partial):
    matched, found, known = counts
    recall = f'{matched / known:.3f}' if known else '-'
    precision = f'{matched / found:.3f}' if found and not partial else '-'
    if partial:
        figure = recall
    else:
        figure = f'{2 * matched / (found + known):.3f}' if found + known else '-'
    return f'{name:<22}{kind:<22}{known:>7}{recall:>9}{precision:>11}{figure:>9}'


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('folders', nargs='+', type=Path, metavar='FOLDER')
    parser.add_argument('--host', type=Path,
                        default=Path(__file__).resolve().parent.parent / 'build/release/bin/pagora-extract',
                        help='the host to run, by default the release build of this project')
    parser.add_argument('--neural', action='store_true', help='find objects with the networks')
    parser.add_argument('--fast', action='store_true', help='extract in fast mode')
    parser.add_argument('--kinds', type=lambda s: set(s.split(',')), help='only these kinds, separated by commas')
    parser.add_argument('--verbose', '-v', action='store_true', help='a line per page as well')
    parser.add_argument('--jobs', type=int, default=os.cpu_count() or 1, help='pages measured at once')
    parser.add_argument('--timeout', type=float, default=300, help='seconds a page may take')
    options = parser.parse_args()
    folders = []
    for folder in options.folders:
        if not folder.is_dir():
            parser.error(f'{folder} is not a folder')
        pages = pages_of(folder)
        if not pages:
            parser.error(f'{folder} holds no page with a NAME.json beside it')
        folders.append((folder, pages))

    failures = 0
    print(f'{"folder":<22}{"kind":<22}{"known":>7}{"recall":>9}{"precision":>11}{"figure":>9}')
    with ThreadPoolExecutor(max(1, options.jobs)) as pool:
        for folder, pages in folders:
            results = list(pool.map(lambda page: measure(page, options), pages))
            totals, partial = {}, False
            for page, (counts, page_partial, error) in zip(pages, results):
                if error is not None:
                    failures += 1
                    print(f'{page}: {error}', file=sys.stderr)
                partial |= page_partial and bool(counts)
                for kind, c in counts.items():
                    if options.verbose:
                        print(line('  ' + page.stem, kind, c, page_partial))
                    totals[kind] = tuple(a + b for a, b in zip(totals.get(kind, (0, 0, 0)), c))
            if not totals:
                print(f'{folder}: its pages know none of these kinds', file=sys.stderr)
            name = folder.resolve().name
            for kind, c in totals.items():
                print(line(name, kind, c, partial))
    if failures:
        print(f'the host failed on {failures} pages', file=sys.stderr)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
