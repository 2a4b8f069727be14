#pragma once

#include "Image/ConnectedAreas.h"
#include "Platform/Objects/RasterComponent.h"

namespace Pagora {

// What the scan gathers about a raster component. It counts vertical runs but does not measure them, so the longest one
// stays at 1.
struct CExtractionRasterComponentData : CExtractionRectangularAreaData {
    CRasterProperties Properties;

    void AddStroke(CRleStroke stroke, int overlap)
    {
        const int length = stroke.Length();
        Properties.BlackPixelCount += length;
        ++Properties.HorizontalStrokeCount;
        // A vertical run starts at every pixel that has none above it.
        Properties.VerticalStrokeCount += length - overlap;
        if (length > Properties.MaxHorizontalStroke)
            Properties.MaxHorizontalStroke = static_cast<int16_t>(length);
    }
    void AddLoop() { ++Properties.LoopCount; }
    void MergeData(const CExtractionRasterComponentData& other) { Properties += other.Properties; }
};

} // namespace Pagora
