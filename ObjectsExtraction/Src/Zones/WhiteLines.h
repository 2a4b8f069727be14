// From white words to the lines that look like white text on black, which are the seeds of the zones.

#pragma once

#include "ObjectsExtraction/Src/Zones/BlackAreas.h"
#include "ObjectsExtraction/Src/Zones/WhiteWords.h"

namespace Pagora {

// They point into the list that they were selected from.
using CLineCandidates = std::vector<const CLineFragment*>;

// A line ends where the black area of a good word does.
CLineFragmentsList BuildWhiteTextLines(
    const CZoneSearch& search, const CWhiteWordCandidates& words, CBlackAreas& blackAreas, TOrientation orientation);

// The lines of fair quality in whose rectangles there is enough black, and hardly any white but their own letters.
CLineCandidates SelectInvertedLineCandidates(const CZoneSearch& search, const CLineFragmentsList& lines);

// The same letters make lines both ways. A long line that no other long one crosses removes the lines that cross it.
void RemoveCrossingCandidates(CByOrientation<CLineCandidates>& candidates);

// The black inside a white line is the holes of its letters, and must not be taken for black text.
void RemoveComponentsInsideCandidates(
    CRasterComponentsMap& blackComponents, const CByOrientation<CLineCandidates>& candidates);

} // namespace Pagora
