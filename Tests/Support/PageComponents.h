#pragma once

#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "ObjectsExtraction/Src/Text/WordsBuilderingParams.h"
#include "Tests/Support/TestPage.h"

namespace Pagora::Testing {

// The components of a drawn page, and the image that knows their strokes. Needs a call frame.
class CPageComponents {
public:
    explicit CPageComponents(const CTestPage& page) :
        resolution(page.Resolution()), extracted(CRasterComponentsExtractor(*page.BWImage()).ExtractWithRasters())
    {}

    std::vector<const CRasterComponent*> All() const { return ConstObjectsOf(extracted.Components); }
    const CExtendedRleImage& Raster() const { return *extracted.RleImage; }

    // The usual parameters for Latin words.
    CWordsBuilderingParams WordsParams(TOrientation orientation = TOrientation::Horizontal) const
    {
        return {.Resolution = resolution,
            .Orientation = orientation,
            .TextGraphicsType = TTextGraphicsType::Latin,
            .PageRaster = &Raster()};
    }

    // A fragment of each component.
    CWordFragmentsList Fragments(TOrientation orientation = TOrientation::Horizontal) const
    {
        CWordFragmentsList fragments;
        for (const CRasterComponent* component : All())
            fragments.AddLast(CreateWordFragmentNodeFromComponent(*component, orientation));
        return fragments;
    }

private:
    int resolution;
    CComponentsWithRasters extracted;
};

} // namespace Pagora::Testing
