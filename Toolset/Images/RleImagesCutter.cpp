/*
 * Copies many rectangles out of a black-and-white image while reading each line within their
 * common bounds once. The constructor checks the rectangles and sorts their indices by top. Cut
 * then sweeps down, opening a raster at its top row and dropping it after its last.
 */
#include "Toolset/Images/RleImagesCutter.h"

#include "Inc/RleLines.h"
#include "Platform/Image/ImageLines.h"

#include <numeric>

namespace Pagora {

std::vector<Korv::CPtr<CRLEImageData>> CreateRleRastersForRects(std::span<const CSRect> rects)
{
    std::vector<Korv::CPtr<CRLEImageData>> rasters;
    rasters.reserve(rects.size());
    for (const CSRect& rect : rects)
        rasters.push_back(
            CRLEImageData::Create(MaxRleLineWords(rect.Width()) * rect.Height(), rect.Width(), rect.Height()));
    return rasters;
}

CRleImagesCutter::CRleImagesCutter(const Image::IImage& image, std::span<const CSRect> rects) :
    image(&image), rects(rects.begin(), rects.end()), orderByTop(rects.size())
{
    for (const CSRect& rect : rects) {
        Korv::Assert(!rect.IsEmpty() && Image::GetImageRect(image).Contains(rect.ToRect()));
        bounds |= rect;
    }
    std::iota(orderByTop.begin(), orderByTop.end(), 0);
    std::stable_sort(
        orderByTop.begin(), orderByTop.end(), [rects](int a, int b) { return rects[a].Top < rects[b].Top; });
}

std::vector<Korv::CPtr<CRLEImageData>> CRleImagesCutter::Cut() const
{
    struct COpenRaster {
        CSRect Rect;
        CRleStroke* NextLine;
    };

    std::vector<Korv::CPtr<CRLEImageData>> rasters = CreateRleRastersForRects(rects);
    const Image::CRleImageReader reader(*image);
    std::vector<COpenRaster> open;
    auto next = orderByTop.begin();
    for (int y = bounds.Top; y < bounds.Bottom; ++y) {
        // Comparing for equality is enough, as the tops ascend and the sweep starts at the
        // smallest.
        for (; next != orderByTop.end() && rects[*next].Top == y; ++next)
            open.push_back({rects[*next], rasters[*next]->Words()});
        const CRleLine line = reader.Line(y);
        // The lines of a raster lie one after another, each starting where the crop before it
        // ended. Columns become relative to the rectangle: with Left at 10, a stroke from 12 to 15
        // is stored as 2 to 5.
        for (auto& [rect, nextLine] : open)
            nextLine = CropRleLine(line, rect.Left, rect.Right, nextLine, -rect.Left);
        std::erase_if(open, [y](const COpenRaster& raster) { return raster.Rect.Bottom == y + 1; });
    }
    return rasters;
}

} // namespace Pagora
