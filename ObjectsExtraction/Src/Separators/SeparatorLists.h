// What the extractors of separators share: their lists, the bands of quality, and the order across the page.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Toolset/Structures/PositionSort.h"

namespace Pagora {

using CBlackSeparatorsLists = CByOrientation<CBlackSeparatorsList>;
using CGradientSeparatorsLists = CByOrientation<CGradientSeparatorsList>;

// A separator below it is dropped.
inline constexpr CQuality MinSeparatorQuality{512};
// One that reaches it needs no further evidence.
inline constexpr CQuality SureSeparatorQuality{768};
// Stands in for either of the two where a mode or a script calls for a bar between them.
inline constexpr CQuality LikelySeparatorQuality{614};

template<class Separator>
void DropLowQualitySeparators(CObjectsList<Separator>& separators, CQuality minQuality = MinSeparatorQuality)
{
    separators.DeleteIf([minQuality](const auto& node) { return node->Quality() < minQuality; });
}

template<class Separator>
void LowerQuality(Separator& separator, CQuality factor)
{
    separator.SetQuality(MultiplyQualities(separator.Quality(), factor));
}

// The pixels of an object's exact shape that lie in the rectangle.
template<class Base>
int64_t GetShapeAreaInside(const CWithRegion<Base>& object, const CSRect& rect)
{
    return object.IsRectangular() ? (object.Rect() & rect).Area() : object.OwnRegion()->GetAreaInside(rect.ToRect());
}

// By where they begin across, then along.
inline void SortByCrossPosition(CBlackSeparatorsList& separators, TOrientation orientation)
{
    SortListByPosition(separators, StartEdge(Across(orientation)));
}

} // namespace Pagora
