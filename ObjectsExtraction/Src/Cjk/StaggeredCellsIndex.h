// Finds the components that lie wholly inside a window that is long and narrow, as a line of text is.
//
// The page is cut into bands that run along the lines, on several levels whose bands double in width. The bands of a
// level start a quarter of their width apart, so a component fits one that is not much wider than itself. Each band
// keeps its components sorted along the line.
#pragma once

#include "Platform/Objects/RasterComponent.h"

namespace Pagora {

class CStaggeredCellsIndex {
public:
    using CComponents = std::vector<const CRasterComponent*>;

    // The components must outlive the index.
    CStaggeredCellsIndex(CComponents components, TOrientation orientation);

    // Each of them once.
    CComponents FindInside(const CSRect& window) const;

private:
    // Positions are across the line, from the start of the bounds.
    struct CLevel {
        int CellSize = 0;
        // Four for each cell.
        std::vector<CComponents> Buckets;

        // The last that starts at or before the position.
        int BucketAt(int position) const;
        bool Fits(CInterval range) const;
    };

    TOrientation orientation;
    CComponents sorted;
    CInterval bounds;
    // From the finest on.
    std::vector<CLevel> levels;

    void createLevels();
    CInterval getRangeInBounds(const CSRect& rect) const;
    void collect(const CComponents& bucket, const CSRect& window, CComponents& found) const;
};

} // namespace Pagora
