#include "ObjectsExtraction/Src/Neural/GridMapping.h"

namespace Pagora {

namespace {

bool keepsAxesApart(const Image::CAffineMap& map)
{
    return map.XY == 0 && map.YX == 0;
}

} // namespace

CGridMapping::CGridMapping(const Image::ICoordinatesConverter& grid, const Image::ICoordinatesConverter* target) :
    grid(grid), target(target)
{
    if (!keepsAxesApart(grid.GetMap()) || (target != nullptr && !keepsAxesApart(target->GetMap())))
        return;
    // Each coordinate of a mapped cell then follows from the same coordinate of the cell alone.
    const Korv::CSize size = grid.GetTargetSize();
    for (int x = -1; x <= size.Width; ++x)
        columns.push_back(mapDirectly({x, 0}).X);
    for (int y = -1; y <= size.Height; ++y)
        rows.push_back(mapDirectly({0, y}).Y);
}

Korv::CPoint CGridMapping::mapDirectly(Korv::CPoint cell) const
{
    const Korv::CPoint page = grid.ToSource(cell);
    return target != nullptr ? target->ToTarget(page) : page;
}

} // namespace Pagora
