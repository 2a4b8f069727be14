// Finds where text is printed white on black: banners, table headers, black boxes with numbers in them.
//
//     CInvertedZonesExtractor extractor(image, TTextGraphicsType::Latin);
//     extractor.IsFastMode = true;
//     extractor.Extract(zones);

#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Zones/ZoneSearch.h"
#include "Platform/Image/Image.h"
#include "Platform/Objects/TextGraphicsType.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

struct CComponentsWithRasters;

class CInvertedZonesExtractor : private CDebugInfoLogger {
public:
    // Accepts less convincing words and more ragged outlines.
    bool IsAggressiveMode = false;
    // Looks for horizontal text only, and gives each zone as its rectangle.
    bool IsFastMode = false;
    // Saves transposing the page where the caller has it transposed already.
    TTransposedPageSource TransposedPage;
    // Verdicts on shapes shared with the other steps that classify fragments of the page, or null. It must outlive
    // the calls of Extract.
    CShapeResultsCache* ShapeResults = nullptr;
    // Saves labelling the page where the caller has its components already, in the order in which they start and with
    // their run-length image, which fast mode does without. They must outlive the extraction, and stay as they are but
    // for their scratch fields.
    const CComponentsWithRasters* PageComponents = nullptr;

    // Takes a black-and-white page. An unknown script, or a page with two resolutions, is an internal error.
    CInvertedZonesExtractor(const Image::IImage& image, TTextGraphicsType script);

    // Replaces the content of the list. Zones are of at least half quality and lie a point inside their black areas.
    // Those of horizontal text come first.
    void Extract(CInvertedZonesList& zones) const;

private:
    Korv::CPtr<const Image::IImage> image;
    TTextGraphicsType script;
};

} // namespace Pagora
