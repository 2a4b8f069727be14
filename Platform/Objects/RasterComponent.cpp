/*
 * Judges from stroke statistics whether a component has the build of a letter, and joins the
 * statistics and component lists of two objects.
 */
#include "Platform/Objects/RasterComponent.h"

namespace Pagora {

bool IsLetterLikeComponent(const CSRect& rect, const CRasterProperties& properties)
{
    const int64_t size = rect.LongerSide();
    const int64_t rowStrokes = properties.HorizontalStrokeCount;
    const int64_t columnStrokes = properties.VerticalStrokeCount;

    // The mean stroke is between 5/128 and 115/128 of the height long.
    const int64_t scaledInk = 128 * int64_t{properties.BlackPixelCount};
    // The mean is multiplied out rather than divided, so zero row strokes simply give false.
    const bool hasPenWidth = 5 * rect.Height() * rowStrokes < scaledInk && scaledInk < 115 * rect.Height() * rowStrokes;
    // With a longer side of 40 and a width of 30, this admits 21 to 159 row strokes and at most
    // 104 column strokes.
    const bool hasFewCrossings = size < 2 * rowStrokes && rowStrokes < 4 * size && 2 * columnStrokes < 7 * rect.Width();
    const bool hasShortOutline = columnStrokes + rowStrokes - 2 * int64_t{properties.LoopCount} < 6 * size;
    return hasPenWidth && hasFewCrossings && hasShortOutline;
}

void CRasterObjectInfo::Merge(const CRasterObjectInfo& other)
{
    // Merging an object into itself would double its statistics and append the list from storage
    // that may move as it grows.
    Korv::Assert(&other != this);
    properties += other.properties;
    components.append(other.components.begin(), other.components.end());
}

} // namespace Pagora
