#pragma once

#include "Inc/Points.h"
#include "ObjectsExtraction/Src/Model/Lists.h"

namespace Pagora {

// Joins the pieces of black separators that belong to one line: each long enough piece absorbs its collinear
// neighbours until none is left. A piece that lies inside another joins it whatever the limits.
class CBlackSeparatorsBuilder {
public:
    struct CParams {
        // How far the long edges of two pieces may differ.
        CPoints MaxShift{0};
        CPoints MaxGap{0};
        CPoints MaxOverlap{0};
        // A shorter piece can only be absorbed.
        CPoints MinSeedLength{0};
    };

    CBlackSeparatorsBuilder(int resolution, const CParams& params) : resolution(resolution), params(params) {}

    // Only pieces of one orientation and one polarity join. The horizontal separators come first, and in each
    // orientation the inverted ones last.
    void Build(CBlackSeparatorsList& pieces) const;

private:
    class CBuilder;

    int resolution;
    CParams params;
};

} // namespace Pagora
