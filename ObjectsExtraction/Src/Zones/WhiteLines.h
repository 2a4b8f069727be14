// From white words to the lines that look like white text on black, which are the seeds of the zones.

#pragma once

#include "ObjectsExtraction/Src/Zones/BlackAreas.h"
#include "ObjectsExtraction/Src/Zones/WhiteWords.h"

#include <map>
#include <tuple>

namespace Pagora {

// They point into the list that they were selected from.
using CLineCandidates = std::vector<const CLineFragment*>;

// The bounds of the black areas measured so far around rectangles on the line images of one search. A line of one
// word has the word's rectangle, and the lines of a retried zone are among those that the zones were built from; each
// such area is measured once.
class CBlackAreaBoundsMemo {
public:
    // The bounds of the record that MakeBlackAreaRecord gives.
    CSRect Bounds(const CZoneSearch& search, const CLineImages& images, const CSRect& object, TOrientation orientation);
    // The whole record, whose bounds are kept.
    CBlackAreaRecord Record(const CZoneSearch& search, const CLineImages& images, const CLineImagesBlackCounts& counts,
        const CSRect& object, TOrientation orientation);

private:
    using CKey = std::tuple<TOrientation, int, int, int, int>;
    // Every area must be measured on the same images.
    const CLineImages* measuredImages = nullptr;
    std::map<CKey, CSRect> bounds;

    void checkImages(const CLineImages& images);
    static CKey keyOf(const CSRect& object, TOrientation orientation)
    {
        return {orientation, object.Left, object.Top, object.Right, object.Bottom};
    }
};

// A line ends where the black area of a good word does. The counts are those of the images, and are needed only when
// there are good words.
CLineFragmentsList BuildWhiteTextLines(const CZoneSearch& search, const CWhiteWordCandidates& words,
    const CLineImages& images, const CLineImagesBlackCounts& counts, TOrientation orientation,
    CBlackAreaBoundsMemo& knownBounds);

// The lines of fair quality in whose rectangles there is enough black, and hardly any white but their own letters.
CLineCandidates SelectInvertedLineCandidates(const CZoneSearch& search, const CLineFragmentsList& lines);

// The same letters make lines both ways. A long line that no other long one crosses removes the lines that cross it.
void RemoveCrossingCandidates(CByOrientation<CLineCandidates>& candidates);

// The black inside a white line is the holes of its letters, and must not be taken for black text.
void RemoveComponentsInsideCandidates(
    CRasterComponentsMap& blackComponents, const CByOrientation<CLineCandidates>& candidates);

} // namespace Pagora
