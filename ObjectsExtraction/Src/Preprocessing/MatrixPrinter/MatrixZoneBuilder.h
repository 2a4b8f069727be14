// Joins neighbouring zones of dot-matrix print into larger rectangles, wherever the guide region lies in their union.
#pragma once

#include "ObjectsExtraction/Src/Preprocessing/MatrixPrinter/MatrixPrinterExtractor.h"
#include "Toolset/Merging/AbstractObjectBuilder.h"

namespace Pagora {

class CMatrixZoneBuilder : public CAbstractObjectBuilder<CMatrixZone> {
public:
    explicit CMatrixZoneBuilder(Korv::CPtr<const Image::IRegion> guide) : guide(std::move(guide)) {}

protected:
    // By top, then by left.
    void PrepareObjects(CMatrixZonesList& zones) override;
    bool IsMergeCandidate(const CMatrixZone& /*zone*/) const override { return true; }
    // Zones that touch or overlap merge when their union meets the guide region.
    bool TryMerge(CMatrixZone*& zone, CMatrixZone& other) override;
    bool IsNextInRange(const CMatrixZone& zone, const CMatrixZone& next) const override
    {
        return zone.Rect().Bottom >= next.Rect().Top;
    }
    bool IsOverlapPossible(const CMatrixZone& /*zone*/, const CMatrixZone& /*previous*/) const override { return true; }

private:
    Korv::CPtr<const Image::IRegion> guide;
};

} // namespace Pagora
