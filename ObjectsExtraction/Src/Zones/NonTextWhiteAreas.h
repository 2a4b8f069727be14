// The rectangle around a black area holds more white than its letters: the paper beside it, margins, and the boxes of
// a form. None of that belongs to the zone.

#pragma once

#include "ObjectsExtraction/Src/Zones/WhiteLines.h"

#include <deque>

namespace Pagora {

// Both are in page coordinates.
struct CNonTextWhiteAreas {
    Korv::CPtr<Image::IRegion> Region;
    // White rules, such as the grid of a black table. Looked for only in large parts, and never in fast mode.
    CBlackSeparatorsList WhiteLines;
};

// The white blobs and rules of the parts of one smoothed page examined so far. The zones of both orientations are cut
// from the same page, and a black area that is a part in both, as a page of noise is, would otherwise have its white
// found twice; only the judging of the blobs depends on the lines.
class CExaminedParts {
public:
    struct CBlob {
        // In the coordinates of the part.
        CSRect Rect;
        int PixelCount = 0;
    };
    struct CPart {
        CSRect Rect;
        bool HasWhiteLines = false;
        std::vector<CBlob> Blobs;
        // In page coordinates. Shared with the areas handed out, which only read them.
        CBlackSeparatorsList WhiteLines;
    };

    // Null when the part has not been examined on this image. Every part must come from the same image, which is
    // kept alive so that no other can take its place.
    const CPart* Find(const Image::IImage& rowImage, const CSRect& rect, bool hasWhiteLines);
    const CPart& Add(CPart part);

private:
    Korv::CPtr<const Image::IImage> image;
    std::deque<CPart> parts;
};

// Examines one part of the smoothed page, whose rows and columns the images hold. The lines are the candidates that
// zones are being built from.
CNonTextWhiteAreas FindNonTextWhiteAreas(const CZoneSearch& search, const CSRect& part, const CLineImages& images,
    const CLineCandidates& lines, const CRasterComponentsMap& blackComponents, CExaminedParts& examined);

} // namespace Pagora
