#!/usr/bin/env python3
"""Tests the accuracy command: its matching rules on small cases, and a whole run over folders of pages with a host
that answers from files."""
import json
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / 'Scripts' / 'accuracy.py'
sys.dont_write_bytecode = True
sys.path.insert(0, str(SCRIPT.parent))
import accuracy  # noqa: E402


def word(rect, quality=1000, vertical=False):
    return {'rect': rect, 'vertical': vertical, 'textQuality': quality}


def plain(*rects):
    return [{'rect': r} for r in rects]


class CountTest(unittest.TestCase):
    def test_rules(self):
        known = [[0, 0, 10, 10]]
        # (what, kind, found, known, ignore, (matched, found, known))
        cases = [
            ('half the union matches', 'words', [word([0, 0, 10, 5])], known, [], (1, 1, 1)),
            ('below half does not', 'words', [word([0, 0, 10, 4])], known, [], (0, 1, 1)),
            ('barcodes need 0.4', 'barcodes', plain([0, 0, 10, 4]), known, [], (1, 1, 1)),
            ('touching is no overlap', 'anchors', plain([10, 0, 20, 10]), known, [], (0, 1, 1)),
            ('one known, one match', 'words', [word([0, 0, 10, 10]), word([0, 0, 10, 9])], known, [], (1, 2, 1)),
            # The first found rectangle overlaps the first known one by 0.75 and the second by 0.62; the second
            # found one is the first known one. Taking the largest overlap first, rather than each found
            # rectangle's best in turn, pairs both.
            ('largest overlap first', 'checkmarks', plain([0, 1, 10, 12], [0, 0, 10, 10]),
             [[0, 0, 10, 10], [0, 4, 10, 14]], [], (2, 2, 2)),
            ('vertical words are not counted', 'words', [word([0, 0, 10, 10], vertical=True)], known, [], (0, 0, 1)),
            ('nor poor words', 'words', [word([0, 0, 10, 10], 511), word([20, 0, 30, 10], 512)], known, [], (0, 1, 1)),
            ('a stray word mostly ignored', 'words', [word([20, 0, 30, 10])], known, [[19, 0, 26, 10]], (0, 0, 1)),
            ('a stray word half ignored', 'words', [word([20, 0, 30, 10])], known, [[20, 0, 25, 10]], (0, 1, 1)),
            ('a matched word inside ignore', 'words', [word([0, 0, 10, 10])], known, [[0, 0, 10, 10]], (1, 1, 1)),
            ('ignore holds words only', 'anchors', plain([20, 0, 30, 10]), known, [[0, 0, 99, 99]], (0, 1, 1)),
            # A rule of 2 pixels found a pixel low shares a third of the union; widened to 24 pixels, 23 in 25.
            ('thin separators widened', 'blackSeparators', plain([0, 101, 1000, 103]), [[0, 100, 1000, 102]], [],
             (1, 1, 1)),
            ('vertical ones too', 'dottedSeparators', plain([101, 0, 103, 1000]), [[100, 0, 102, 1000]], [],
             (1, 1, 1)),
            ('only separators', 'words', [word([0, 101, 1000, 103])], [[0, 100, 1000, 102]], [], (0, 1, 1)),
        ]
        for what, kind, found, known_rects, ignore, expected in cases:
            with self.subTest(what):
                self.assertEqual(accuracy.count(kind, found, known_rects, ignore), expected)


# Answers with PAGE.found beside the page, after noting its arguments in PAGE.args; fails without it.
FAKE_HOST = '''import json, sys
from pathlib import Path
page = Path(sys.argv[1])
page.with_suffix('.args').write_text(json.dumps(sys.argv[2:]))
if not page.with_suffix('.found').exists():
    sys.exit('cannot read the page')
print(json.dumps({'objects': json.loads(page.with_suffix('.found').read_text())}))
'''


class RunTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.root = Path(self.work.name)
        self.host = self.root / 'host'
        self.host.write_text(f'#!{sys.executable}\n' + FAKE_HOST)
        self.host.chmod(0o755)

    def tearDown(self):
        self.work.cleanup()

    def page(self, folder, name, objects, found, script='Latin', partial=False):
        (self.root / folder).mkdir(exist_ok=True)
        path = self.root / folder / f'{name}.pbm'
        path.write_bytes(b'')
        truth = {'script': script, 'resolution': 200, 'partial': partial, 'objects': objects, 'ignore': []}
        path.with_suffix('.json').write_text(json.dumps(truth))
        if found is not None:
            path.with_suffix('.found').write_text(json.dumps(found))
        return path

    def run_on(self, *options):
        done = subprocess.run([sys.executable, str(SCRIPT), '--host', str(self.host), *options], capture_output=True,
                              text=True)
        figures = {tuple(line.split()[:2]): line.split()[2:] for line in done.stdout.splitlines()[1:]}
        return done.returncode, figures

    def test_folders(self):
        # Two complete pages: counts are summed before dividing (the mean of the pages' figures would be 0.7).
        a = self.page('complete', 'a', {'words': [[0, 0, 10, 10], [20, 0, 30, 10]], 'anchors': [[0, 0, 5, 5]]},
                      {'words': [word([0, 0, 10, 10]), word([20, 0, 30, 10])], 'anchors': []}, script='Greek')
        self.page('complete', 'b', {'words': [[0, 0, 10, 10]]},
                  {'words': [word([0, 0, 10, 10]), word([50, 0, 60, 10]), word([70, 0, 80, 10]), word([90, 0, 99, 9])]})
        # Where only some objects are known, extra found ones do not lower the figure.
        self.page('partial', 'c', {'words': [[0, 0, 10, 10], [20, 0, 30, 10]]},
                  {'words': [word([0, 0, 10, 10]), word([50, 0, 60, 10])]}, partial=True)

        code, figures = self.run_on('--verbose', str(self.root / 'complete'), str(self.root / 'partial'))
        self.assertEqual(code, 0)
        self.assertEqual(figures[('complete', 'words')], ['3', '1.000', '0.500', '0.667'])
        self.assertEqual(figures[('complete', 'anchors')], ['1', '0.000', '-', '0.000'])
        self.assertEqual(figures[('b', 'words')], ['1', '1.000', '0.250', '0.400'])
        self.assertEqual(figures[('partial', 'words')], ['2', '0.500', '-', '0.500'])
        self.assertEqual(json.loads(a.with_suffix('.args').read_text()),
                         ['--script', 'Greek', '--dpi', '200', '--kinds', 'words,anchors'])

        code, figures = self.run_on('--kinds', 'anchors', '--neural', str(self.root / 'complete'))
        self.assertEqual(code, 0)
        self.assertEqual(list(figures), [('complete', 'anchors')])
        self.assertEqual(json.loads(a.with_suffix('.args').read_text())[-3:], ['--kinds', 'anchors', '--neural'])

    def test_host_failure(self):
        self.page('set', 'good', {'words': [[0, 0, 10, 10]]}, {'words': [word([0, 0, 10, 10])]})
        self.page('set', 'bad', {'words': [[0, 0, 10, 10]]}, None)
        code, figures = self.run_on(str(self.root / 'set'))
        self.assertEqual(code, 1)
        self.assertEqual(figures[('set', 'words')], ['2', '0.500', '1.000', '0.667'])

    def test_folder_without_pages(self):
        (self.root / 'empty').mkdir()
        self.assertEqual(self.run_on(str(self.root / 'empty'))[0], 2)


if __name__ == '__main__':
    unittest.main()
