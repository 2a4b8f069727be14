#pragma once

#include "Platform/Objects/Quality.h"
#include "Platform/Objects/RasterComponent.h"

namespace Pagora {

// How much a component looks like a dot or a dash of a line of one orientation: solid, plain, and not much thicker than
// long. Anything below the threshold of a call comes out as the worst quality.
class CDotQualityEstimator {
public:
    CDotQualityEstimator(int resolution, TOrientation orientation, bool isAggressiveMode);

    // A component that is too small to have a shape is a perfect dot.
    CQuality EstimateDotQuality(const CRasterComponent& component, CQuality threshold) const;
    // The stricter test, in which a component that could as well be a letter needs a better shape.
    bool IsDotRatherThanLetter(const CRasterComponent& component, CQuality threshold) const;

private:
    TOrientation orientation;
    int minShapedSize;
    int maxHeightBelowLetters;

    CQuality CalculateDotQuality(const CRasterComponent& component, CQuality threshold) const;
};

// The thresholds for the dots that make a line believable, and for those that may fill it up.
inline constexpr CQuality SureDotQuality{768};
inline constexpr CQuality PossibleDotQuality = HalfQuality;

} // namespace Pagora
