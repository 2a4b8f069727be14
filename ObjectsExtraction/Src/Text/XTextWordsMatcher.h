#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Model/XTextWord.h"
#include "Platform/Objects/TextGraphicsType.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Image {
class ICoordinatesConverter;
}

namespace Pagora {

// Which born-digital words a fragment may be matched with.
enum class TXWordOrientation { Any, SameAsFragment };

// Checks the fragments found in the raster against the born-digital words of the page. It is the part of the X objects
// expert that words are built with. Fragments and words are both in pixels at the resolution given.
class CXTextWordsMatcher : public CDebugInfoLogger {
public:
    explicit CXTextWordsMatcher(int resolution) : CDebugInfoLogger(resolution) {}

    // Joins the fragments that are pieces of one character, and gives each fragment the characters that it shows. All
    // have one orientation and one polarity. The converter takes the content's coordinates to pixels at `xResolution`.
    void MarkWordFragmentsByXObjects(const CXTextWords& words, TTextGraphicsType script,
        const Image::ICoordinatesConverter& converter, int xResolution, CWordFragmentsList& fragments) const;

    // The word that contains the fragment; null when there is none or more than one.
    const CXTextWord* FindContainingXTextWord(
        const CXTextWords& words, const CWordFragment& fragment, TXWordOrientation orientation) const;
    // The same among any words, or pieces of words.
    const CXTextWord* FindContainingXTextWord(
        std::span<const CXTextWord* const> words, const CWordFragment& fragment, TXWordOrientation orientation) const;

    // The tolerance is half a point on every side.
    bool IsRectInsideWithTolerance(const CSRect& outer, const CSRect& inner) const;
    // Whether the word misses the fragment, or only grazes it from the line above or below.
    static bool IsWordIgnorableForFragment(const CWordFragment& fragment, const CXTextWord& word);
};

} // namespace Pagora
