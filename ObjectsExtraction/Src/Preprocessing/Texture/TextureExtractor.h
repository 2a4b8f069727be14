// Finds the parts of a black-and-white page that are covered by a pattern of many small dots or specks: stippled,
// halftone or hatched grounds. The properties of each region tell the texture eraser how to remove its pattern.
//
//     const auto regions = CTextureExtractor(page, content, {.IsInverted = true, .Script = script}).Extract();
#pragma once

#include "ObjectsExtraction/Inc/PageRegions.h"
#include "Platform/Image/Image.h"
#include "Platform/Objects/TextGraphicsType.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

class IXPageContent;

struct CTextureExtractorOptions {
    // Look for a light pattern on a dark ground. The extractor inverts the image itself.
    bool IsInverted = false;
    bool IsFastMode = false;
    bool IsAggressiveMode = false;
    TTextGraphicsType Script = TTextGraphicsType::Latin;
};

class CTextureExtractor : private CDebugInfoLogger {
public:
    // With born-digital content, textures are looked for only on its pictures and its pattern fills. The content may
    // be null, and must outlive the extractor.
    CTextureExtractor(
        const Image::IImage& image, const IXPageContent* content, const CTextureExtractorOptions& options) :
        CDebugInfoLogger(image),
        image(&image), content(content), options(options)
    {}

    // The regions are rectangles, and may overlap.
    Korv::CPtr<ITextureRegions> Extract() const;

private:
    Korv::CPtr<const Image::IImage> image;
    const IXPageContent* content;
    CTextureExtractorOptions options;
};

} // namespace Pagora
