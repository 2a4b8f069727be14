#pragma once

#include "ObjectsExtraction/Src/BornDigital/XExtractionContext.h"
#include "ObjectsExtraction/Src/BornDigital/XVectorImage.h"
#include "ObjectsExtraction/Src/Model/XTextWord.h"

namespace Pagora {

// Turns the host's paths into drawings: one for each straight line and each rectangle, or one for a whole path that has
// anything else. What cannot be seen is left out.
class CXVectorImagesExtractor {
public:
    CXVectorImagesExtractor(const CXExtractionContext& context, const CXTextWords& words) :
        context(context), words(words)
    {}

    // In drawing order.
    CXArray<CXVectorImage> Extract() const;

private:
    CXExtractionContext context;
    const CXTextWords& words;
};

} // namespace Pagora
