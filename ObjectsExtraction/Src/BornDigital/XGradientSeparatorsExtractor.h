#pragma once

#include "ObjectsExtraction/Src/BornDigital/XExtractionContext.h"
#include "ObjectsExtraction/Src/BornDigital/XVectorImage.h"
#include "ObjectsExtraction/Src/Model/XTextWord.h"

namespace Pagora {

// Finds the coloured bands that text stands on. A band is at least an inch long; strokes count from a width that
// follows from a step of 12 points.
class CXGradientSeparatorsExtractor {
public:
    explicit CXGradientSeparatorsExtractor(const CXExtractionContext& context) : context(context) {}

    // The images that make the bands leave their array only when the raster is not looked at.
    CXArray<CXVectorImage> Extract(const CXTextWords& words, CXArray<CXVectorImage>& vectorImages) const;

private:
    CXExtractionContext context;
};

} // namespace Pagora
