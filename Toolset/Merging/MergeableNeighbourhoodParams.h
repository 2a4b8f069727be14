#pragma once

#include "Inc/SRect.h"
#include "Platform/Korv/Rational.h"

namespace Pagora {

// How far an object looks for neighbours along one axis: its own size times the factor, kept within the limits.
struct CNeighbourhoodMargin {
    // Above 0.
    Korv::rational Factor = 1;
    // In pixels; 0 <= Min <= Max.
    int Min = 0;
    int Max = 0;
};

// The rule that grows an object's rectangle into the area in which its neighbours lie.
class CMergeableNeighbourhoodParams {
public:
    CMergeableNeighbourhoodParams(const CNeighbourhoodMargin& horizontal, const CNeighbourhoodMargin& vertical);
    explicit CMergeableNeighbourhoodParams(const CNeighbourhoodMargin& both) : CMergeableNeighbourhoodParams(both, both)
    {}

    const CNeighbourhoodMargin& GetMargin(TOrientation axis) const { return margins[axis]; }
    CSRect ExpandRect(const CSRect& rect) const;

private:
    CByOrientation<CNeighbourhoodMargin> margins;
};

} // namespace Pagora
