#pragma once

#include "Inc/Orientation.h"
#include "Inc/RleLines.h"

namespace Pagora {

// Counts the black runs of a raster in both directions. The lines come from the top, and each must stay valid until the
// next has been added.
class CStrokeCounter {
public:
    void AddLine(CRleLine line)
    {
        ink += line.CountBlack();
        strokeCounts.Horizontal += line.StrokeCount();
        ForEachRleDifference(previous, line, [this](int start, int end, bool areRunsStarting) {
            strokeCounts.Vertical += areRunsStarting ? end - start : 0;
        });
        previous = line;
    }

    bool HasInk() const { return ink > 0; }
    // The mean length of a run, truncated; 0 without any. Runs without ink, or ink without runs, mean a damaged image.
    int MeanStroke(TOrientation direction) const
    {
        Korv::Assert(HasInk() == (strokeCounts[direction] > 0));
        return HasInk() ? ink / strokeCounts[direction] : 0;
    }

private:
    CRleLine previous = EmptyRleLine;
    int ink = 0;
    CByOrientation<int> strokeCounts;
};

} // namespace Pagora
