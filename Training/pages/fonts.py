"""The installed fonts, by script. Some families are kept out of training, to measure the models on."""

import collections
import functools
import re
import subprocess
import typing

from PIL import ImageFont

# Characters that a font must have to set a script.
_REQUIRED = {
    "Latin": "azAZ09éñ“–",
    "Cyrillic": "аяЖё09“–",
    "Greek": "αωΩέ09“–",
    "Hebrew": "את.,;!",
    "Arabic": "ابي،؟.",
    "Thai": "กฮ่.,09",
    "Burmese": "ကအ။",
    "Bangla": "কহ।,",
    "Chinese": "这国们，09",
    "Japanese": "あア働込、09",
    "Korean": "가한힝09.",
}

_EUROPEAN_FAMILIES = (
    "Caladea|Carlito|Charis SIL|CMU (Serif|Sans Serif|Typewriter Text|Concrete|Bright)|DejaVu (Sans|Serif)( Mono)?|"
    "EB Garamond|Free(Serif|Sans|Mono)|Liberation (Serif|Sans|Sans Narrow|Mono)|Linux (Libertine|Biolinum) O|"
    "Noto (Sans|Serif)( Display)?|Old Standard( TT)?|Open Sans( Condensed)?|Roboto( Condensed)?|League Spartan|"
    "Nimbus (Roman|Sans|Sans Narrow|Mono PS)|C059|P052|URW (Bookman|Gothic)"
)
_FAMILIES = {
    "Latin": _EUROPEAN_FAMILIES,
    "Cyrillic": _EUROPEAN_FAMILIES,
    "Greek": _EUROPEAN_FAMILIES,
    "Hebrew": "(David|Frank Ruehl|Nachlieli|Miriam|Miriam Mono|Hadasim|Simple) CLM|DejaVu Sans|Free(Serif|Sans)",
    "Arabic": "Amiri|Noto (Naskh|Sans|Kufi) Arabic|DejaVu Sans( Mono)?|FreeSerif",
    "Thai": "Garuda|Norasi|Loma|Noto (Sans|Serif|Looped) Thai|FreeSerif",
    "Burmese": "Padauk( Book)?|Noto (Sans|Serif) Myanmar",
    "Bangla": "Lohit Bengali|Mukti|Jamrul|Likhan|Noto (Sans|Serif) Bengali|Free(Serif|Sans)",
    "Chinese": "Noto (Sans|Serif) CJK SC|AR PL UKai CN|WenQuanYi Micro Hei",
    "Japanese": "Noto (Sans|Serif) CJK JP|IPA(Gothic|Mincho)|Klee One",
    "Korean": "Noto (Sans|Serif) CJK KR|Nanum(Gothic|Myeongjo|BarunGothic|Square)",
}
_HANDWRITING_FAMILIES = (
    "DkgHandwriting|Breip|femkeklaver|Dancing Script|Kristi|Rufscript|Delphine|Steve|Humor Sans|Ecolier_court"
)

_UNSEEN_FAMILIES = {
    "Caladea",
    "Open Sans",
    "Open Sans Condensed",
    "Linux Libertine O",
    "CMU Concrete",
    "Hadasim CLM",
    "Noto Sans Arabic",
    "Loma",
    "Padauk Book",
    "Lohit Bengali",
    "WenQuanYi Micro Hei",
    "IPAMincho",
    "NanumGothic",
    "Rufscript",
}

# Most documents are set in faces like these.
_EVERYDAY_FAMILIES = re.compile("(Liberation|Nimbus) .*|Free.*|Carlito|C059|CMU Serif")
_SHAPED_SCRIPTS = ("Hebrew", "Arabic", "Thai", "Burmese", "Bangla")


class Face(typing.NamedTuple):
    path: str
    index: int
    style: str
    shaped: bool = False

    @property
    def is_plain(self):
        return not re.search("bold|italic|oblique|black|light|thin|heavy|demi", self.style, re.IGNORECASE)

    @property
    def is_heavy(self):
        return bool(re.fullmatch("(condensed |extra ?)?(bold|black|heavy|demi)", self.style, re.IGNORECASE))

    @functools.lru_cache(maxsize=128)
    def sized(self, pixels):
        layout = ImageFont.Layout.RAQM if self.shaped else ImageFont.Layout.BASIC
        return ImageFont.truetype(self.path, pixels, self.index, layout_engine=layout)


@functools.lru_cache(maxsize=None)
def _families(pattern, required, shaped):
    charset = " ".join(f"{ord(character):x}" for character in required)
    listing = subprocess.run(
        ["fc-list", f":charset={charset}", "--format", "%{family[0]}\t%{file}\t%{index}\t%{style[0]}\n"],
        check=True,
        capture_output=True,
        text=True,
    ).stdout
    families = collections.defaultdict(list)
    for line in sorted(listing.splitlines()):
        family, path, index, style = line.split("\t")
        if re.fullmatch(pattern, family) and path.endswith((".ttf", ".otf", ".ttc")) and "Initials" not in path:
            families[family].append(Face(path, int(index), style, shaped))
    return families


def _choose(chance, families, unseen):
    weights = {
        name: 3 if _EVERYDAY_FAMILIES.fullmatch(name) else 1
        for name in families
        if (name in _UNSEEN_FAMILIES) == unseen
    }
    if not weights:
        raise RuntimeError("fonts are missing: install the packages of Training/packages.txt")
    return families[chance.weighted(weights)]


def print_family(chance, script, unseen):
    """The faces of a random family that can set the script."""
    return _choose(chance, _families(_FAMILIES[script], _REQUIRED[script], script in _SHAPED_SCRIPTS), unseen)


def handwriting_face(chance, unseen):
    return chance.choice(_choose(chance, _families(_HANDWRITING_FAMILIES, "azAZ09", False), unseen))


def named_face(family, style):
    return next(face for face in _families(family, "az", False)[family] if face.style == style)
