// Cells of a head's grid as bits, for membership tests that cost no more than a look-up.
#pragma once

#include "Platform/Korv/Errors.h"
#include "Platform/Korv/Rect.h"

#include <algorithm>
#include <span>
#include <vector>

namespace Pagora {

// Cells of a grid, one bit set per row. A set grows when a bit beyond its end is set; a bit beyond the end, or left of
// column 0, or off the grid's rows reads as clear.
class CRowBitSets {
public:
    // Rows as wide as the width need not grow.
    explicit CRowBitSets(int height, int width = 0) : rows(height, std::vector<bool>(width)) {}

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

} // namespace Pagora
