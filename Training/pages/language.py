"""Meaningless text with the look of each script: its letters, word lengths and punctuation."""

import functools
import re
import typing

SCRIPTS = (
    "Latin",
    "Cyrillic",
    "Greek",
    "Hebrew",
    "Arabic",
    "Thai",
    "Burmese",
    "Bangla",
    "Chinese",
    "Japanese",
    "Korean",
)
CJK_SCRIPTS = ("Chinese", "Japanese", "Korean")
RIGHT_TO_LEFT_SCRIPTS = ("Hebrew", "Arabic")
UNSPACED_SCRIPTS = ("Chinese", "Japanese")

_DICTIONARY = "/usr/share/dict/american-english"
_COMMON_WORDS = (
    "the of and to a in is that for it as was with be by on not he I this are or his from at which but have an "
    "they you were her all we can one if no so up us new may our any more some was now over use"
).split()
_ACCENTS = {"a": "àáâäãå", "e": "èéêëę", "i": "íîï", "o": "óôöø", "u": "úùü", "c": "çč", "n": "ñ", "s": "šß", "z": "žż"}
_CLOSING_MARKS = {
    "Arabic": "،،..؛؟:",
    "Burmese": "၊။",
    "Bangla": ",,।।?",
    "Thai": ".,",
    "Chinese": "，，。。、；：？！",
    "Japanese": "、、。。・",
}
_BRACKETS = ("()", "()", "[]", '""', "“”", "‘’", "''")


class Token(typing.NamedTuple):
    """What stands between two spaces. A lone mark has no letters."""

    opening: str
    letters: str
    closing: str

    def __str__(self):
        return "".join(self)


@functools.lru_cache(maxsize=None)
def _english_words():
    """The dictionary by word length."""
    with open(_DICTIONARY, encoding="utf-8") as file:
        words = re.findall(r"^[a-z]+$", file.read(), re.MULTILINE)
    return {length: [word for word in words if len(word) == length] for length in range(2, 15)}


@functools.lru_cache(maxsize=None)
def _national_characters(encoding, first_row, last_row):
    """Rows of a two-byte national character set, in which the everyday characters come first."""
    codes = (bytes((row, cell)) for row in range(first_row, last_row + 1) for cell in range(0xA1, 0xFF))
    return "".join(code.decode(encoding) for code in codes)


def _length(chance):
    return min(14, 2 + int(chance.gammavariate(3, 1.5)))


def _latin(chance):
    word = chance.choice(_COMMON_WORDS if chance.happens(0.4) else _english_words()[_length(chance)])
    if chance.happens(0.06):
        word = "".join(chance.choice(_ACCENTS[c]) if c in _ACCENTS and chance.happens(0.35) else c for c in word)
    while chance.happens(0.04 if word.isalpha() else 0.3):
        word += chance.choice("--_/.'") + chance.choice(_english_words()[chance.randint(2, 7)])
    return word


def _alternating(consonants, vowels):
    def word(chance):
        length = chance.randint(1, 3) if chance.happens(0.25) else _length(chance)
        start = chance.randrange(2)
        return "".join(
            chance.choice(vowels if (i + start) % 2 and chance.happens(0.85) else consonants) for i in range(length)
        )

    return word


def _syllabic(consonants, patterns, most_syllables):
    """Words of syllables; each pattern holds the signs around a consonant, which stands in it as "_"."""
    patterns = patterns.split()

    def word(chance):
        syllables = chance.choices(patterns, k=chance.randint(1, most_syllables))
        return "".join(re.sub("_", lambda _: chance.choice(consonants), syllable) for syllable in syllables)

    return word


def _chinese(chance):
    characters = _national_characters("gb2312", 0xB0, 0xD6)
    simple = "的一是不了人我在有他这中大上个国到和地也子时出而要于下以生会自之年三二十小日"
    return "".join(chance.choice(simple if chance.happens(0.35) else characters) for _ in range(chance.randint(2, 9)))


def _japanese(chance):
    kanji = _national_characters("euc_jp", 0xB0, 0xCE)
    hiragana = "のにはをたがでてとしれさいるかなもすまこうらりくっんきあけつ"
    katakana = "アイウカクコサシスタテトナニフマミラリルレロンーップドグ"
    runs = chance.choices((kanji, hiragana, katakana), (4, 5, 1), k=chance.randint(1, 4))
    return "".join("".join(chance.choices(run, k=chance.randint(1, 3))) for run in runs)


def _korean(chance):
    syllables = _national_characters("euc_kr", 0xB0, 0xC8)
    common = "이다는의에을를하고가지기로한서사은도리자시어대인수나"
    return "".join(chance.choice(common if chance.happens(0.6) else syllables) for _ in range(chance.randint(1, 5)))


_WORDS = {
    "Latin": _latin,
    "Cyrillic": _alternating("ннттссррввллккммддппзбгчйхжшцщфь", "оооееааииуяыюэё"),
    "Greek": _alternating("ττσσννρρκππμλςγδθχφβξζψ", "ααοοιιεεηυωάέίόή"),
    "Hebrew": _alternating("ללממררבבתתששנדכעחקפסגזצטםן", "ייווההאא"),
    "Arabic": _syllabic("للممننررتتببدعسفهكقحجشصطخضزثذغظ", "_ _ _ _ا _ي _و ال_ __", 4),
    "Thai": _syllabic(
        "กกนนรรมมงงยวสทดลตคหบปจพขชอผถ", "_า _า_ _ั_ _ี _ี่ _ิ_ _ุ_ _ู้ เ__ เ_็_ แ_ะ ไ_้ ใ_ โ__ _่า_ _ำ __ เ_ื่อ", 7
    ),
    "Burmese": _syllabic(
        "ကခငစဆညတထဒနပဖဘမယရလဝသဟအ", "_ _ာ _ါ _ိ _ီ _ု _ူ _ေ _ဲ _ို _ော _င် _န်း _ည် _ျား _ြ _ွ _က် _ံ့", 5
    ),
    "Bangla": _syllabic("ককখগচছজটততদধননপববভমযররলশষসহ", "_ _ _া _া _ি _ী _ু _ে _ে _ো _্র _্যা _ং", 4),
    "Chinese": _chinese,
    "Japanese": _japanese,
    "Korean": _korean,
}


def number(chance):
    pattern = chance.choice(
        (
            "#",
            "#",
            "##",
            "##",
            "###",
            "####",
            "#.##",
            "##.##",
            "#,###",
            "##%",
            "##/##/####",
            "#.#.#",
            "###-####",
            "########",
            "##:##",
        )
    )
    return re.sub("#", lambda _: chance.digits(1), pattern)


def word(chance, script):
    text = _WORDS[script](chance)
    if chance.happens(0.15):
        return text.upper() if chance.happens(0.2) else text.capitalize()
    return text


def token(chance, script, numbers=0.04):
    """The next token of running text; `numbers` is the share of numbers among them."""
    european = script in ("Latin", "Cyrillic", "Greek")
    if european and chance.happens(0.012):
        return Token("", "", chance.choice("-–—*:=/"))
    has_digits = script not in ("Arabic", "Hebrew", "Burmese", "Bangla")
    letters = number(chance) if has_digits and chance.happens(numbers) else word(chance, script)
    if european and chance.happens(0.03):
        opening, closing = chance.choice(_BRACKETS)
        return Token(opening, letters, closing)
    punctuated = chance.happens(0.6 if script in UNSPACED_SCRIPTS else 0.14)
    return Token("", letters, chance.choice(_CLOSING_MARKS.get(script, ",,,,....;:!?")) if punctuated else "")
