// Lines for those who need to know where the text runs, as the search for white separators does, rather than what it
// is. They are merged generously and not filtered; only lone specks are left out.
#pragma once

#include "ObjectsExtraction/Src/Text/LinesBuilder.h"
#include "ObjectsExtraction/Src/Text/TextPropertiesCalculator.h"

namespace Pagora {

struct CRoughLinesSetup {
    int Resolution = -1;
    TTextGraphicsType Script = TTextGraphicsType::Unknown;
    TOrientation Orientation = TOrientation::Horizontal;
    bool IsAggressiveMode = false;
    bool IsOnlyXInfo = false;

    // The sizes of the text, which limit the gaps inside a line.
    int LineHeight = UnknownTextSize;
    int InterlineDistance = UnknownTextSize;
    int WordSpacing = UnknownTextSize;
};

// The lines of the words of one orientation: the ordinary ones, then the inverted ones.
CLineFragmentsList BuildBothDirectionLineFragments(const CRoughLinesSetup& setup,
    std::span<const CWordFragment* const> words, std::span<const CRectangularArea* const> barriers);

} // namespace Pagora
