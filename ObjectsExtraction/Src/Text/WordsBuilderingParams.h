#pragma once

#include "Inc/Points.h"
#include "ObjectsExtraction/Src/Model/XTextWord.h"
#include "Platform/Objects/Separators.h"
#include "Platform/Objects/TextGraphicsType.h"

namespace Image {
class ICoordinatesConverter;
}

namespace Pagora {

class CExtendedRleImage;

// How the words of one orientation and one polarity are built. The resolution and the script must be set. Nothing is
// owned.
struct CWordsBuilderingParams {
    // A lower raster fragment joins nothing, unless born-digital text vouches for it.
    CPoints MinFragmentHeight{2};
    // The widest gap inside a word, in thicknesses of the thinner of the two fragments.
    Korv::rational MaxGapToHeight{1, 3};

    // Put the pieces of broken letters together first.
    bool BuildLetters = false;
    bool IsAccurateMode = false;
    // Lets words cross separators, except in CJK and Arabic.
    bool IsAggressiveMode = false;
    bool HasFourDigitHieroglyphs = false;
    bool UseLowResClassifiers = false;

    // What a word must not cross. Any may be null.
    const CBlackSeparators* HorzBlackSeparators = nullptr;
    const CBlackSeparators* VertBlackSeparators = nullptr;
    const CDottedSeparators* HorzDottedSeparators = nullptr;
    const CDottedSeparators* VertDottedSeparators = nullptr;

    int Resolution = -1;
    bool IsInverted = false;
    TOrientation Orientation = TOrientation::Horizontal;
    TTextGraphicsType TextGraphicsType = TTextGraphicsType::Unknown;
    // The separators of a photographed page are not trusted to divide words.
    bool IsPhoto = false;

    // The born-digital words of the page, or null. They hold together fragments that would otherwise stay apart.
    const CXTextWords* XObjects = nullptr;
    // The resolution of the born-digital objects, and the converter from the content's coordinates to pixels at it.
    int XItemCount = -1;
    const Image::ICoordinatesConverter* XItems = nullptr;

    // The image that the components come from.
    const CExtendedRleImage* PageRaster = nullptr;

    bool IsVertical() const { return Orientation == TOrientation::Vertical; }

    const CBlackSeparators* BlackSeparators(TOrientation orientation) const
    {
        return orientation == TOrientation::Horizontal ? HorzBlackSeparators : VertBlackSeparators;
    }
    const CDottedSeparators* DottedSeparators(TOrientation orientation) const
    {
        return orientation == TOrientation::Horizontal ? HorzDottedSeparators : VertDottedSeparators;
    }
};

} // namespace Pagora
