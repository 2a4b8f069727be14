// Turns cells of a detection-head grid into connected components by the link channels of a head output: two
// neighbouring cells belong together only when the network links them from both sides.
#pragma once

#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeads.h"
#include "Toolset/Images/Regions.h"

#include <vector>

namespace Pagora {

// Cells of a grid, one bit set per row. A set grows when a bit beyond its end is set; a bit beyond the end, or left of
// column 0, or off the grid's rows reads as clear.
class CRowBitSets {
public:
    explicit CRowBitSets(int height) : rows(height) {}

    bool Has(Korv::CPoint point) const
    {
        if (point.Y < 0 || point.Y >= std::ssize(rows) || point.X < 0)
            return false;
        const std::vector<bool>& row = rows[point.Y];
        return point.X < std::ssize(row) && row[point.X];
    }
    // The row must lie inside the grid.
    void Set(Korv::CPoint point, bool value = true)
    {
        Korv::Assert(0 <= point.Y && point.Y < std::ssize(rows) && point.X >= 0);
        std::vector<bool>& row = rows[point.Y];
        if (point.X >= std::ssize(row)) {
            if (!value)
                return;
            row.resize(point.X + 1);
        }
        row[point.X] = value;
    }
    void Clear()
    {
        std::ranges::for_each(rows, [](std::vector<bool>& row) { row.clear(); });
    }
    std::span<const std::vector<bool>> Rows() const { return rows; }
    // The set cells row by row, columns ascending.
    std::vector<Korv::CPoint> GetPoints() const
    {
        std::vector<Korv::CPoint> points;
        for (int y = 0; y < std::ssize(rows); ++y) {
            for (int x = 0; x < std::ssize(rows[y]); ++x) {
                if (rows[y][x])
                    points.push_back({x, y});
            }
        }
        return points;
    }

private:
    std::vector<std::vector<bool>> rows;
};

// The neighbours of a point in the order of the link directions.
std::vector<Korv::CPoint> GetEightNeighbours(Korv::CPoint point);

// One region per component, in the order of the components' first seeds. The seeds are cells of the grid that the
// converter maps the page onto; the links are channels 0-7 of the output given. Two seed cells join when both their
// links exceed the threshold, or when they fall into one cell of the links' grid.
std::vector<Korv::CPtr<Image::IRegion>> ExtractPixelLinkComponents(std::span<const Korv::CPoint> seeds,
    const Image::ICoordinatesConverter* seedConverter, const CHeadOutput& links, float threshold);

// Grows the components, which are pixel lists in the MultiClassObjects grid, by the candidates that the Links head
// ties to them at least as strongly as the threshold, pass after pass. A candidate joins the component that ties it
// most strongly; components only gain pixels and never merge.
void RefinePixelLinkComponents(std::span<const Korv::CPoint> candidates, const CObjectDetectionHeadsResults& heads,
    float threshold, std::vector<CPixelList>& components);

} // namespace Pagora
