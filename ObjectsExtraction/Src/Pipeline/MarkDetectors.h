// The detectors that the mark steps call: checkmarks and anchors. Neither is part of the module yet, so each is an
// internal error for now; the steps around them are complete.
#pragma once

#include "ObjectsExtraction/Inc/ExtractedObjects.h"
#include "ObjectsExtraction/Src/Model/Lists.h"

namespace Pagora {

// What the classic checkmark detector looks at, all in the working frame.
struct CClassicCheckmarksInput {
    const Image::IImage& WorkingImage;
    const CExtendedRleImage& PageRaster;
    // The page is of a kind whose checkmarks are drawn exactly.
    bool HasCleanCheckmarks = false;
    CByOrientation<const CBlackSeparators*> BlackSeparators;
    const CRasterComponents& RasterComponents;
    const CRasterComponents& WorkingImageComponents;
    const CWordFragments& Words;
    // The horizontal born-digital words, or null.
    const CWordFragments* XWords = nullptr;
};

// Appends the boxes and circles found, squares first.
void DetectClassicCheckmarks(const CClassicCheckmarksInput& input, CCheckmarksList& checkmarks);

void ExtractPageAnchors(const Image::IImage& workingImage, const CExtendedRleImage& pageRaster,
    const CRasterComponents& components, const CWordFragments& words, CAnchorsList& anchors);

} // namespace Pagora
