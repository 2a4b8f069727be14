/*
 * Links rules found in the raster to the born-digital rules they were drawn from.
 * AttachXObjectInfos asks FindMatchingXSeparator for each raster rule, which tries strict
 * containment first and IsSeparatorWithinXSeparator's looser test second.
 */
#include "ObjectsExtraction/Src/Model/XBlackSeparator.h"

#include "Inc/Points.h"

namespace Pagora {

namespace {

// How far a rendered rule may stray from its outline.
constexpr CPoints RenderingTolerance{2};

template<class Predicate>
std::vector<const CXBlackSeparator*> select(std::vector<const CXBlackSeparator*> candidates, Predicate&& isKept)
{
    std::erase_if(candidates, [&](const CXBlackSeparator* candidate) { return !isKept(*candidate); });
    return candidates;
}

} // namespace

bool IsSeparatorWithinXSeparator(int resolution, const CXBlackSeparator& xSeparator, const CBlackSeparator& separator)
{
    // At 360 dpi the tolerance is 10 pixels. A rule 5 pixels thick adds an overshoot of 10, so it
    // may stick out by 20 at its ends but by 10 at its sides.
    const int tolerance = RenderingTolerance.ToPixels(resolution);
    // Caps, and the rules that it meets, lengthen a rule by about its thickness.
    const int overshoot = 2 * std::max(0, separator.EstimateThickness().Ceil());
    return xSeparator.Rect()
        .Inflated(separator.Orientation(), tolerance + overshoot, tolerance)
        .Contains(separator.Rect());
}

const CXBlackSeparator* FindMatchingXSeparator(
    int resolution, const CXBlackSeparators& xSeparators, const CBlackSeparator& separator)
{
    const TOrientation orientation = separator.Orientation();
    const auto parallel = select(xSeparators.GetNearbyRectObjects(separator.Rect()), [&](const CXBlackSeparator& x) {
        // Length and thickness are taken along the raster rule's orientation, which drops crossing
        // and square candidates.
        return x.Rect().Length(orientation) > x.Rect().Thickness(orientation) && x.Rect().Intersects(separator.Rect());
    });
    auto matches = select(parallel, [&](const CXBlackSeparator& x) { return x.Rect().Contains(separator.Rect()); });
    if (matches.empty()) {
        matches = select(
            parallel, [&](const CXBlackSeparator& x) { return IsSeparatorWithinXSeparator(resolution, x, separator); });
    }
    // Two strict matches give null as well, without a try of the looser test.
    return matches.size() == 1 ? matches.front() : nullptr;
}

void AttachXObjectInfos(int resolution, const CXBlackSeparators& xSeparators, CBlackSeparatorsList& separators)
{
    for (CBlackSeparatorListNode& separator : separators) {
        separator->XSeparator = FindMatchingXSeparator(resolution, xSeparators, separator.Object());
        // Without a match the separator keeps the info it had, though XSeparator is now null.
        if (separator->XSeparator != nullptr)
            separator->SetXInfo(separator->XSeparator->CreateXInfo());
    }
}

} // namespace Pagora
