#pragma once

#include "Platform/Image/ImageLines.h"
#include "Platform/Objects/LineFragment.h"

namespace Pagora {

// Print has clean paper beside it, while what looks like a line inside a picture has not.
class CLineMarginsChecker {
public:
    CLineMarginsChecker(const Image::IImage& page, const Image::IImage& transposedPage, int resolution);

    // A line needs a margin along both of its long sides and at one end. There is none beyond the edge of the page.
    bool HasNoWhiteMargin(const CLineFragment& line) const;

private:
    // The rows of the page, or its columns.
    struct CRows {
        Image::CRleImageReader Reader;
        int Resolution;
    };
    enum class TSide { Before, After };

    CByOrientation<CRows> rows;
    // So many pixels in successive dirty rows end a margin.
    int inkLimit;

    int ScanRowsBeyondLine(const CLineFragment& line, TOrientation way, TSide side, int reach) const;
};

} // namespace Pagora
