#pragma once

#include "ObjectsExtraction/Src/BornDigital/XExtractionContext.h"
#include "ObjectsExtraction/Src/BornDigital/XRasterImage.h"
#include "ObjectsExtraction/Src/BornDigital/XVectorImage.h"
#include "ObjectsExtraction/Src/Model/XBlackSeparator.h"
#include "ObjectsExtraction/Src/Model/XTextWord.h"

namespace Pagora {

// Finds solid rules among the pictures, the drawings and the underscores of a page.
class CXBlackSeparatorsExtractor {
public:
    explicit CXBlackSeparatorsExtractor(const CXExtractionContext& context) : context(context) {}

    // The images that become separators leave their arrays.
    CXArray<CXBlackSeparator> Extract(
        const CXTextWords& words, CXArray<CXRasterImage>& rasterImages, CXArray<CXVectorImage>& vectorImages) const;

private:
    CXExtractionContext context;
};

} // namespace Pagora
