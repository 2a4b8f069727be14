// Processors of connected black areas that look only at the small ones, the specks and dots of a background pattern:
// they count them per texture cell, gather their size statistics, or profile where they lie in a rectangle.
#pragma once

#include "Image/ConnectedBlackAreas.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureCell.h"

#include <span>

namespace Pagora {

// The limits within which an area is a texture element.
struct CSmallConnectedBlackAreaDeterminant {
    int MaxPixelCount = 0;
    // Of the larger side.
    int MaxExtent = 0;
    // Whether a single pixel, or a one-pixel line, may be an element.
    bool SinglePixelsCount = false;

    bool IsSmall(const CExtractionBlackAreaData& area) const;
};

// Counts the small areas of each texture cell. In collect mode it also keeps their rectangles until the cell's band is
// complete, and then takes from the count the areas that line up along a row or a column: those are print, not pattern.
class CSmallConnectedBlackAreasDistributor final : public CConnectedBlackAreasProcessor {
public:
    enum class TMode {
        // 8-connected areas: counts into `Small8Areas` and analyses the cells.
        Collect,
        // 4-connected areas: only counts into `Small4Areas`.
        Count
    };

    // The cells are those that the grid builds, in its order, and must outlive the distributor.
    CSmallConnectedBlackAreasDistributor(const CSmallConnectedBlackAreaDeterminant& limits, const CTextureGrid& grid,
        TMode mode, bool isAggressiveMode, std::span<const std::unique_ptr<CTextureCell>> cells);

    void ProcessFinishedAreas(const CBlackAreasList& areas) override;
    // Only the band bottom is used.
    void OnRowFinished(int bandBottom, int chunkEnd, int rectBottom) override;

    // How many areas of a cell's rectangles line up along the profile, which is widened by 2 at both ends.
    static int AnalyseDistribution(std::span<const int> profile, int areaCount, bool isAggressiveMode);

private:
    // The fewest areas for which lines of print are looked for.
    static constexpr uint32_t MinAnalysedAreas = 15;
    // How far a rectangle is widened on each side in the coverage profiles.
    static constexpr int CoverageMargin = 2;

    CSmallConnectedBlackAreaDeterminant limits;
    const CTextureGrid& grid;
    TMode mode;
    bool isAggressiveMode;
    std::span<const std::unique_ptr<CTextureCell>> cells;

    // `mapIndex(int)` gives the row or column of a coordinate in one of the grids; a call that the compiler can see
    // through, as it runs for every small area of the page.
    template<class MapIndex>
    void distribute(const CSRect& area, int firstCell, int columns, MapIndex mapIndex);
    void finishBand(int bandBottom, int firstCell, int columns, int rowCount);
    bool isCellNotFull(const CTextureCell& cell) const;
    void analyseCell(CTextureCell& cell) const;
};

// Histograms of the pixel counts and the extents of all areas, and the summed pixels of the small ones.
class CSmallConnectedBlackAreasPropertiesCalculator final : public CConnectedBlackAreasProcessor {
public:
    CSmallConnectedBlackAreasPropertiesCalculator(
        const CSmallConnectedBlackAreaDeterminant& limits, bool isAggressiveMode);

    void ProcessFinishedAreas(const CBlackAreasList& areas) override;

    bool IsAggressiveMode() const { return isAggressiveMode; }
    int SmallPixelSum() const { return smallPixelSum; }
    // Four times the limit in cells; larger values go to the last cell.
    std::span<const int> PixelCountHistogram() const { return pixelCountHistogram; }
    std::span<const int> ExtentHistogram() const { return extentHistogram; }

    // Where the main peak of a histogram ends: the typical element's size. The short mode lets a narrower side peak
    // end the main one.
    int FindMainPeakEnd(std::span<const int> histogram, bool isShortMode) const;

private:
    static constexpr int HistogramToLimitRatio = 4;

    CSmallConnectedBlackAreaDeterminant limits;
    bool isAggressiveMode;
    int smallPixelSum = 0;
    std::vector<int> pixelCountHistogram;
    std::vector<int> extentHistogram;
};

// Column and row profiles of the small areas in a rectangle: inside an area's span a profile counts it twice, and
// within one area size beside it once. Made cumulative by the owner, they show where the pattern lies.
class CTextureRectCalculator final : public CConnectedBlackAreasProcessor {
public:
    CTextureRectCalculator(const CSRect& rect, int cellSize, const CSmallConnectedBlackAreaDeterminant& limits);

    void ProcessFinishedAreas(const CBlackAreasList& areas) override;

    const CSRect& Rect() const { return rect; }
    int CellSize() const { return cellSize; }
    // One cell more than the rectangle's width, and its height, to take the differences.
    std::vector<int>& ColumnProfile() { return columnProfile; }
    std::vector<int>& RowProfile() { return rowProfile; }

private:
    CSmallConnectedBlackAreaDeterminant limits;
    CSRect rect;
    int cellSize;
    std::vector<int> columnProfile;
    std::vector<int> rowProfile;
};

} // namespace Pagora
