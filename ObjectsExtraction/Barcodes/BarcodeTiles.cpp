/*
 * Cuts a page into overlapping tiles along each axis separately and crosses the two sets of spans.
 * The padding and the layout both rely on GetLastTileStart for the size before padding, which is
 * why the layout needs that size too: 2815 pixels give a last start of 896, but the 2816 after
 * padding would give 1792.
 */
#include "ObjectsExtraction/Barcodes/BarcodeTiles.h"

#include "Toolset/Images/ImageMargins.h"

#include <algorithm>

namespace Pagora {

namespace {

using Layout = CBarcodeTileLayout;

int getPadding(int length)
{
    const int lastStart = GetLastTileStart(length, Layout::TileSide, Layout::Overlap);
    // The remainder is zero or negative here and is lifted into 0 to 63. For 3000 pixels the last
    // tile starts at 1792, -1208 % 64 is -56, and 8 pixels of padding make that tile 1216 long.
    const int rest = (lastStart - length) % Layout::PaddingUnit;
    return rest < 0 ? rest + Layout::PaddingUnit : rest;
}

// The spans [start, end) of the tiles along one axis.
std::vector<std::pair<int, int>> layOutAxis(int length, int paddedLength)
{
    const int lastStart = GetLastTileStart(length, Layout::TileSide, Layout::Overlap);
    std::vector<std::pair<int, int>> spans;
    for (int start = 0;; start += Layout::Step) {
        const int end = start == lastStart ? paddedLength : start + Layout::TileSide;
        // A sliver that the previous tile's overlap already covers is not worth a tile.
        if (start != 0 && end - start <= Layout::Overlap)
            continue;
        spans.emplace_back(start, end);
        if (end >= paddedLength)
            break;
    }
    return spans;
}

} // namespace

int GetLastTileStart(int length, int tileSide, int overlap)
{
    Korv::Assert(tileSide > overlap);
    // Up to two tile sides the axis stays one long tile; beyond that, the last tile is at least
    // one side long.
    if (length <= 2 * tileSide)
        return 0;
    const int step = tileSide - overlap;
    const int beyondFirst = length - tileSide;
    return beyondFirst - beyondFirst % step;
}

Korv::CPtr<const Image::IImage> PadImageForTiles(const Image::IImage& image)
{
    const CMargins margins{0, 0, getPadding(image.GetWidth()), getPadding(image.GetHeight())};
    return AddImageMargins(image, margins, Image::WhiteColor);
}

std::vector<Korv::CRect> LayOutBarcodeTiles(Korv::CSize imageSize, Korv::CSize paddedSize)
{
    const std::vector<std::pair<int, int>> rows = layOutAxis(imageSize.Height, paddedSize.Height);
    const std::vector<std::pair<int, int>> columns = layOutAxis(imageSize.Width, paddedSize.Width);
    std::vector<Korv::CRect> tiles;
    for (const auto& [top, bottom] : rows) {
        for (const auto& [left, right] : columns)
            tiles.emplace_back(left, top, right, bottom);
    }
    return tiles;
}

void SortTilesByArea(std::vector<Korv::CRect>& tiles)
{
    std::ranges::stable_sort(tiles, {}, &Korv::CRect::Area);
}

} // namespace Pagora
