#pragma once

#include "ObjectsExtraction/Src/BornDigital/XExtractionContext.h"
#include "ObjectsExtraction/Src/BornDigital/XRasterImage.h"
#include "ObjectsExtraction/Src/Model/XTextWord.h"

namespace Pagora {

// Turns the host's image objects into pictures, joining those that show one picture in pieces.
class CXRasterImagesExtractor {
public:
    // The words, which may be none, tell which pictures are a background of text.
    CXRasterImagesExtractor(const CXExtractionContext& context, const CXTextWords& words) :
        context(context), words(words)
    {}

    // When the host fails, the pieces read until then stay in the array, unjoined.
    void Extract(CXArray<CXRasterImage>& images) const;

private:
    CXExtractionContext context;
    const CXTextWords& words;
};

// Appends the part of the shading that lies in the processed region, if there is one.
void ConvertXShadingImage(
    const CXExtractionContext& context, const IXShadingObject& shading, CXArray<CXShadingImage>& images);

} // namespace Pagora
