#pragma once

#include "ObjectsExtraction/Src/BornDigital/XDottedSeparator.h"
#include "ObjectsExtraction/Src/BornDigital/XExtractionContext.h"
#include "ObjectsExtraction/Src/BornDigital/XVectorImage.h"
#include "ObjectsExtraction/Src/Model/XTextWord.h"

namespace Pagora {

enum class TXDottedSource { VectorImages, TextRuns };

// Finds dashed lines among the drawings of a page, and leaders among its characters.
class CXDottedSeparatorsExtractor {
public:
    explicit CXDottedSeparatorsExtractor(const CXExtractionContext& context) : context(context) {}

    // Appends to the separators. The images that become separators leave their array.
    void Extract(TXDottedSource source, const CXTextWords& words, CXArray<CXVectorImage>& vectorImages,
        CXArray<CXDottedSeparator>& separators) const;

private:
    CXExtractionContext context;
};

} // namespace Pagora
