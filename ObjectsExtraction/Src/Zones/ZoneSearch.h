#pragma once

#include "Inc/Points.h"
#include "Platform/Image/Image.h"
#include "Platform/Objects/TextGraphicsType.h"

#include <functional>

namespace Pagora {

class CShapeResultsCache;

// The page transposed, from a caller that keeps such a copy for other uses.
using TTransposedPageSource = std::function<Korv::CPtr<const Image::IImage>()>;

// What every stage of one search for inverted zones knows: the page, the options, and the sizes that it measures by.
// "White" and "black" are always the colours on the page, so white components are those of the inverted image.
struct CZoneSearch {
    const Image::IImage& Page;
    TTextGraphicsType Script;
    bool IsAggressiveMode = false;
    bool IsFastMode = false;
    // May be empty; the search then transposes the page itself.
    TTransposedPageSource TransposedPage;
    // Verdicts on shapes shared with the other steps that classify fragments of the page, or null.
    CShapeResultsCache* ShapeResults = nullptr;

    // The page with its lines and columns swapped.
    Korv::CPtr<const Image::IImage> Transposed() const;

    int Resolution() const { return Image::GetImageResolution(Page); }
    bool IsCjk() const { return IsCjkTextGraphicsType(Script); }
    bool IsSeparateLetters() const { return IsSeparateLettersScript(Script); }

    // All of these are in pixels, and at least one.
    int Pixels(CPoints length) const { return length.ToPositivePixels(Resolution()); }
    int OnePoint() const { return Pixels(CPoints{1}); }
    int MinTextSize() const { return Pixels(CPoints{6}); }
    int LargeTextSize() const { return Pixels(CPoints{24}); }
    int ZoneSizeUnit() const { return Pixels(CPoints{50}); }
};

} // namespace Pagora
