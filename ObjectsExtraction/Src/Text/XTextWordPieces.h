// The characters of a born-digital word in page pixels, and the cutting of a word along the fragments that show it.
#pragma once

#include "ObjectsExtraction/Src/Model/XTextWord.h"

namespace Image {
class ICoordinatesConverter;
}

namespace Pagora {

struct CXWordCharacter {
    CSRect Rect;
    // The word's link that names the character, and the character's index in that link's run.
    const CXTextRunObjectInfo* Info;
    int Index;
};

// In the order of the word's runs. The converter and then the scale take the content's coordinates to the word's.
std::vector<CXWordCharacter> GetXWordCharacters(
    const CXTextWord& word, const Image::ICoordinatesConverter& converter, Korv::rational scale);

// Rendering may move any edge by a pixel.
constexpr bool IsInsideWithinPixel(const CSRect& outer, const CSRect& inner)
{
    return outer.ToRect().Inflated(1, 1).Contains(inner.ToRect());
}

// One piece of the word for each fragment that shows some of its characters, in order along the line. None unless at
// least two fragments share the characters out cleanly. The fragments have one orientation.
std::vector<Korv::CPtr<const CXTextWord>> SplitXWordByFragments(
    const CXTextWord& word, std::span<const CXWordCharacter> characters, std::vector<CWordFragment*> fragments);

} // namespace Pagora
