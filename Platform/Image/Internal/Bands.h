// Shapes given as bands of rectangles: a band's rectangles have the same rows and do not touch, and they run from the
// top and from the left. Regions are kept so, and the runs of an image are bands one row high.
#pragma once

#include "Platform/Image/Region.h"

namespace Image {

template<class TVisitor>
void ForEachBand(std::span<const Korv::CRect> rects, TVisitor visit)
{
    while (!rects.empty()) {
        size_t count = 1;
        while (count < rects.size() && rects[count].Top == rects.front().Top)
            ++count;
        visit(rects.first(count));
        rects = rects.subspan(count);
    }
}

bool AreBands(std::span<const Korv::CRect> rects);
// The union of any rectangles. Equal adjacent bands are not joined.
std::vector<Korv::CRect> UniteIntoBands(std::span<const Korv::CRect> rects);
Korv::CRect GetBounds(std::span<const Korv::CRect> rects);
// The pixels whose centres lie inside, by the even-odd rule.
std::vector<Korv::CRect> FillPolygon(std::span<const Korv::CPoint> vertices);
CRotatedRect FindLeastAreaRect(std::span<const Korv::CRect> bands);

// Whether pixels that meet only at a corner are neighbours.
enum class TConnectivity { Four, Eight };

// The connected parts of a shape, in raster order of their first pixels.
class CConnectedRects {
public:
    CConnectedRects(std::span<const Korv::CRect> bands, TConnectivity connectivity);

    int Count() const { return static_cast<int>(partStarts.size()) - 1; }
    std::span<const Korv::CRect> Part(int index) const
    {
        return {rects.data() + partStarts[index], rects.data() + partStarts[index + 1]};
    }
    std::vector<Korv::CPtr<IRegion>> ToRegions() const;

private:
    std::vector<Korv::CRect> rects;
    std::vector<size_t> partStarts;
};

} // namespace Image
