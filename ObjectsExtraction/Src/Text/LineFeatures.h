// What the classifiers of lines know of a line. The features are registered while the module is loaded, and need no
// model:
//
//     const CLinesMap candidates(lines);
//     const CFeaturesSet all(CFeatureInfo::GetGroupKeys(LineFeaturesGroup));
//     const CObjectFeatures features = CLineFeaturesCalculator(candidates, line).FillFeaturesValues(all);
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Platform/Korv/SmallVector.h"

#include <optional>
#include <span>
#include <string_view>

namespace Pagora {

class CFeaturesSet;
class CObjectFeatures;

inline constexpr std::string_view LineFeaturesGroup = "LineQualityFeatures";

using CLinesMap = CRectangularAreasMap<const CLineFragment>;
using CLineQualities = Korv::CMap<const CLineFragment*, CQuality>;

// Which classifier rates the lines of a page.
struct CLineModelChoice {
    bool IsOnlyXInfo = false;
    bool IsCjk = false;
};

class CLineFeaturesCalculator {
public:
    // The candidates are the lines of the same orientation that compete with this one; it may be among them.
    CLineFeaturesCalculator(const CLinesMap& candidates, const CLineFragment& line) : candidates(candidates), line(line)
    {}

    const CLinesMap& Candidates() const { return candidates; }
    const CLineFragment& Line() const { return line; }

    // What two features each read is measured once, when first read.
    enum class TTextLine { Base, Upper };
    // How far each word's base or upper line is from the line's, in no particular order: a median sorts them.
    std::span<int> TextLineDifferences(TTextLine which) const;
    struct COverlaps {
        int64_t Max = 0;
        int64_t Total = 0;
    };
    // The areas that the line has in common with the other candidates.
    const COverlaps& Overlaps() const;

    // A feature of another group is an internal error.
    CObjectFeatures FillFeaturesValues(const CFeaturesSet& set) const;

    // How good a line of text each one is, as the trained classifier sees it.
    static CLineQualities CalculateLineQualities(CLineModelChoice choice, const CLineFragmentsList& lines);

private:
    // The words of most lines fit in place.
    using CDifferences = Korv::CSmallVector<int, 32>;

    const CLinesMap& candidates;
    const CLineFragment& line;
    mutable std::optional<CDifferences> baseDifferences;
    mutable std::optional<CDifferences> upperDifferences;
    mutable std::optional<COverlaps> overlaps;
};

// Whether some word of the line is born-digital text that was written in the word's own direction.
bool HasDirectionalXText(const CLineFragment& line);
// The born-digital characters that the word stands for.
int CountXCharacters(const CWordFragment& word);

} // namespace Pagora
