"""The generator of labelled synthetic pages on which every model of the project is trained.

    page = generate_page(seed, Recipe(script="Thai", resolution=300, colours=Colours.BLACK_AND_WHITE))
    words = page.labelled(Kind.WORD)

The same seed and recipe give the same page as long as the same fonts are installed.
"""

from .generator import Recipe, generate_page
from .labels import Colours, Kind, Label, Page
from .language import SCRIPTS

__all__ = ["Colours", "Kind", "Label", "Page", "Recipe", "SCRIPTS", "generate_page"]
