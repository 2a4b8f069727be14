// Connected black areas as texture analysis sees them: a rectangle and a mass, under a choice of connectivity, streamed
// to a processor that works through the page in bands of grid cells.
#pragma once

#include "Image/ConnectedAreas.h"

#include <cstdint>
#include <optional>

namespace Pagora {

struct CExtractionBlackAreaData : CExtractionRectangularAreaData {
    int PixelCount = 0;

    void AddStroke(CRleStroke stroke, int /*overlap*/) { PixelCount += stroke.Length(); }
    void MergeData(const CExtractionBlackAreaData& other) { PixelCount += other.PixelCount; }
};

using CExtractionBlackArea = CExtractionConnectedArea<CExtractionBlackAreaData>;
using CBlackAreasList = Korv::CList<CExtractionBlackArea>;

// Tells whether runs of two consecutive rows belong to one area.
class CConnectedTextureChecker {
public:
    virtual bool AreRunsConnected(CRleStroke previous, CRleStroke current) const = 0;

protected:
    ~CConnectedTextureChecker() = default;
};

// The runs share a column.
class CConnected4TextureChecker final : public CConnectedTextureChecker {
public:
    bool AreRunsConnected(CRleStroke previous, CRleStroke current) const override;
};

// The runs share a column or touch at a corner.
class CConnected8TextureChecker final : public CConnectedTextureChecker {
public:
    bool AreRunsConnected(CRleStroke previous, CRleStroke current) const override;
};

// The runs share a column and neither is a single pixel, so hairlines do not tie dots together.
class CStrongConnectedTextureChecker final : public CConnectedTextureChecker {
public:
    bool AreRunsConnected(CRleStroke previous, CRleStroke current) const override;
};

// A checker, which must outlive it, as the join rule of a scan.
class CTextureJoinRule {
public:
    CTextureJoinRule(const CConnectedTextureChecker& checker) : checker(&checker) {}

    bool operator()(const CExtractionBlackAreaData& /*areaAbove*/, CRleStroke above, CRleStroke stroke) const
    {
        return checker->AreRunsConnected(above, stroke);
    }

private:
    const CConnectedTextureChecker* checker;
};

using CBlackAreasExtractor = CConnectedAreasExtractor<CExtractionBlackAreaData, CTextureJoinRule>;

class CConnectedBlackAreasProcessor {
public:
    virtual ~CConnectedBlackAreasProcessor() = default;

    // The areas can no longer grow, and are deleted after the call.
    virtual void ProcessFinishedAreas(const CBlackAreasList& /*areas*/) {}
    // Every area no taller than a cell that touches the band of cells ending at `bandBottom` has been handed over. The
    // scan has reached the row `chunkEnd` and will stop at `rectBottom`. The last band is reported twice.
    virtual void OnRowFinished(int /*bandBottom*/, int /*chunkEnd*/, int /*rectBottom*/) {}
};

// The square cells by which a processor gathers areas, in pixels.
struct CBlackAreasGrid {
    int CellSize = 0;
    // The offset of a second grid of the same cells, if there is one.
    std::optional<int> ShiftedGridOffset;
};

// Hands the areas of the part of the image inside the rectangle to the processor, in image coordinates, and returns
// their number.
int ExtractConnectedBlackAreas(const CBlackAreasGrid& grid, const Image::IImage& image, const CSRect& rect,
    CConnectedBlackAreasProcessor& processor, const CConnectedTextureChecker& checker);
int ProcessBlackAreasWith4Connectivity(const CBlackAreasGrid& grid, const Image::IImage& image, const CSRect& rect,
    CConnectedBlackAreasProcessor& processor);
int ProcessBlackAreasWith8Connectivity(const CBlackAreasGrid& grid, const Image::IImage& image, const CSRect& rect,
    CConnectedBlackAreasProcessor& processor);

} // namespace Pagora
