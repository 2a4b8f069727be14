#pragma once

#include "ObjectsExtraction/Src/BornDigital/XExtractionContext.h"

#include <optional>

namespace Pagora {

// Finds the painted shape that born-digital text stands on. Most pages have black text only, and then the drawings are
// never read.
class CXTextBackgrounds {
public:
    explicit CXTextBackgrounds(const CXExtractionContext& context) : context(context) {}

    // Whether the run is lighter than the topmost shape that lies under the whole of these glyphs of it.
    bool IsLightOnDark(const IXTextRun& run, const CSRect& glyphs);

private:
    struct CDrawing : CRectangularArea {
        const IXVectorObject* Object;
    };

    CXExtractionContext context;
    std::vector<CDrawing> drawings;
    std::optional<CRectangularAreasMap<const CDrawing>> map;

    void indexDrawings();
};

} // namespace Pagora
