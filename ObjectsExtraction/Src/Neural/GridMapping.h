// Takes the cells of one head's grid through the page into the cells of another, or onto the page, as the converters
// would one point at a time, from tables of rows and columns where the converters keep the two apart.
#pragma once

#include "Platform/Image/CoordinatesConverter.h"

#include <vector>

namespace Pagora {

class CGridMapping {
public:
    // The first converter maps the page onto the grid whose cells are mapped, the second onto the other grid; without
    // a second, cells go onto the page. The converters must outlive the mapping.
    explicit CGridMapping(
        const Image::ICoordinatesConverter& grid, const Image::ICoordinatesConverter* target = nullptr);

    // Inline, since the pixel-link components map every neighbour of every cell.
    Korv::CPoint Map(Korv::CPoint cell) const
    {
        const int column = cell.X + 1;
        const int row = cell.Y + 1;
        if (0 <= column && column < std::ssize(columns) && 0 <= row && row < std::ssize(rows))
            return {columns[column], rows[row]};
        return mapDirectly(cell);
    }

private:
    const Image::ICoordinatesConverter& grid;
    const Image::ICoordinatesConverter* const target;
    // For the grid's columns and rows and one more on each side; empty where a map mixes rows and columns.
    std::vector<int> columns;
    std::vector<int> rows;

    Korv::CPoint mapDirectly(Korv::CPoint cell) const;
};

} // namespace Pagora
