// Words in and around inverted zones, and how far each can be trusted to be text.

#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Zones/ZoneSearch.h"

namespace Pagora {

// Both return classified words: the first of white components, the second of black ones.
CWordFragmentsList BuildWhiteWordFragments(
    const CZoneSearch& search, const CRasterComponentsList& components, TOrientation orientation);
CWordFragmentsList BuildClassifiedWordFragmentsFromComponents(
    const CZoneSearch& search, std::span<const CRasterComponent* const> components, TOrientation orientation);

bool PassesInvertedZoneQualityThresholds(const CZoneSearch& search, const CWordFragment& word);
// Such a word speaks for a zone whatever the zone's shape.
bool IsStrongInvertedWord(const CZoneSearch& search, const CWordFragment& word);

// The words point into the list that they were selected from.
struct CWhiteWordCandidates {
    // Those that pass the thresholds.
    std::vector<const CWordFragment*> Good;
    // Doubtful words and punctuation, which may still be parts of a line.
    std::vector<const CWordFragment*> Weak;

    bool IsEmpty() const { return Good.empty() && Weak.empty(); }
};

// Whether some word is good or weak enough to be a candidate, should it not be a row of cells.
bool HasPossibleWhiteWordCandidate(const CZoneSearch& search, const CWordFragmentsList& words);

// Leaves out the cells of forms and tables.
CWhiteWordCandidates SelectWhiteWordCandidates(
    const CZoneSearch& search, const CWordFragmentsList& words, const CRasterComponentsMap& blackComponents);

} // namespace Pagora
