/*
 * Measures lines and has a classifier rate them. CalculateLineQualities makes a calculator for
 * each line it has to estimate, and the functions in the feature table read their values from it.
 * The differences between text lines and the overlaps are computed on first request and kept,
 * because several features share them. Lines with born-digital text that runs in their own
 * direction bypass the classifier and get the best quality.
 */
#include "ObjectsExtraction/Src/Text/LineFeatures.h"

#include "Platform/Classification/Classifier.h"
#include "Platform/Korv/SmallVector.h"
#include "Toolset/Statistics/OrderStatistics.h"

#include <numeric>

namespace Pagora {

namespace {

using CSource = CLineFeaturesCalculator;

// The value of a feature for which the line has nothing to measure.
constexpr double Unmeasured = -1;

using TTextLine = CSource::TTextLine;

// Taking the text line as a template argument makes each variant a plain function, which the
// feature table needs because it holds pointers without captured state.
template<TTextLine Which>
double maxDifference(const CSource& source)
{
    const std::span<const int> differences = source.TextLineDifferences(Which);
    return differences.empty() ? Unmeasured : std::ranges::max(differences);
}

template<TTextLine Which>
double medianDifference(const CSource& source)
{
    // The span refers to the stored differences themselves, so the median may reorder them. The
    // maximum does not depend on their order.
    const std::span<int> differences = source.TextLineDifferences(Which);
    return differences.empty() ? Unmeasured : GetMedian(differences);
}

using COverlaps = CSource::COverlaps;

// The member pointer chooses between the largest and the summed overlap. For a line of 100 by 20,
// an overlap of 500 pixels gives 0.25. The sum can exceed 1 when several lines cover the same
// pixels.
template<int64_t COverlaps::*Which>
double overlapShare(const CSource& source)
{
    const CSRect& rect = source.Line().Rect();
    return static_cast<double>(source.Overlaps().*Which) / static_cast<double>(std::max<int64_t>(1, rect.Area()));
}

// The share of the line's length that holds next to nothing.
double relativeSumSpacesWidth(const CSource& source)
{
    constexpr CQuality MinTextQuality{205};
    const CLineFragment& line = source.Line();
    Korv::CSmallVector<int, 32> textThicknesses;
    for (const CWordFragment* word : line.Words()) {
        // Poor words are left out only of the typical thickness. They still add to the coverage
        // below.
        if (word->TextQuality() >= MinTextQuality)
            textThicknesses.push_back(word->Rect().Thickness(line.Orientation()));
    }
    if (textThicknesses.empty() || line.Length() <= 0)
        return Unmeasured;
    // Thicknesses with an upper quartile of 64 allow a coverage of 2, so a thin speck does not end
    // a space. Below 32 the limit is 0, and a space must be entirely bare.
    const int maxSpaceCoverage = GetQuantile(textThicknesses, {3, 4}) / 32;

    // Holds changes of coverage, not coverage itself: each word adds its thickness where it begins
    // and takes it away where it ends. The extra element receives the ends that fall on the end of
    // the line.
    std::vector<int> coverage(line.Length() + 1);
    const auto at = [&](int position) -> int& {
        // Words that stick out of the line are cut to it, which keeps the index inside the array.
        return coverage[std::clamp(position - line.Along().Begin, 0, line.Length())];
    };
    for (const CWordFragment* word : line.Words()) {
        const CSRect& rect = word->Rect();
        at(rect.Along(line.Orientation()).Begin) += rect.Thickness(line.Orientation());
        at(rect.Along(line.Orientation()).End) -= rect.Thickness(line.Orientation());
    }
    coverage.pop_back();
    // Running sums turn the changes into coverage. In a line of length 100 with words 20 thick at
    // 0 to 40 and 50 to 100, the ten positions from 40 to 49 sum to 0, and the result is 0.1.
    std::partial_sum(coverage.begin(), coverage.end(), coverage.begin());
    const auto spaces = std::ranges::count_if(coverage, [=](int value) { return value <= maxSpaceCoverage; });
    return static_cast<double>(spaces) / line.Length();
}

double xLettersCount(const CSource& source)
{
    int count = 0;
    for (const CWordFragment* word : source.Line().Words())
        count += CountXCharacters(*word);
    return count;
}

CFeatureInfo feature(std::string_view name, std::string_view description, double (*calculate)(const CSource&))
{
    return CFeatureInfo(LineFeaturesGroup, name, description, calculate);
}

// The models know the features by these names, although the two "Mean" ones are medians.
const CFeatureInfo lineFeatures[] = {
    feature("HasBaseLine", "BaseLine != NotFound",
        [](const CSource& source) -> double { return source.Line().BaseLine() != NoTextLine; }),
    feature("HasUpperLine", "UpperLine != NotFound",
        [](const CSource& source) -> double { return source.Line().UpperLine() != NoTextLine; }),
    feature(
        "IsInverted", "is line inverted", [](const CSource& source) -> double { return source.Line().IsInverted(); }),
    feature("LineElongation", "line length divided by line height",
        [](const CSource& source) {
            return static_cast<double>(source.Line().Length()) / std::max(1, source.Line().Thickness());
        }),
    feature("MaxBaseLineDifference", "(for X-Text) max difference between line's base line and its word's base lines",
        maxDifference<TTextLine::Base>),
    feature("MaxParallelLinesOverlapArea", "Max overlapping with parallel lines -- total area divided by line's area",
        overlapShare<&COverlaps::Max>),
    feature("MaxUpperLineDifference",
        "(for X-Text) max difference between line's upper base line and its word's upper lines",
        maxDifference<TTextLine::Upper>),
    feature("MeanBaseLineDifference", "(for X-Text) mean difference between line's base line and its word's base lines",
        medianDifference<TTextLine::Base>),
    feature("MeanUpperLineDifference",
        "(for X-Text) mean difference between line's upper base line and its word's upper lines",
        medianDifference<TTextLine::Upper>),
    feature("RelativeSumSpacesWidth", "sum spaces lengths over line length", relativeSumSpacesWidth),
    feature("TextQuality", "Text qualities of the words from line",
        [](const CSource& source) { return source.Line().TextQuality().ToDouble(); }),
    feature("TotalParallelLinesOverlapArea", "Overlapping with parallel lines -- total area divided by line's area",
        overlapShare<&COverlaps::Total>),
    feature("WordFragmentsPositionQuality", "Words Position qualities of the line",
        [](const CSource& source) { return source.Line().PositionQuality().ToDouble(); }),
    feature("XLettersCount", "Number of letters from x-text", xLettersCount),
};

// Whether the content is born-digital matters only for CJK, as the other scripts share one model
// name.
std::string_view modelNameOf(CLineModelChoice choice)
{
    if (!choice.IsCjk)
        return "NonCJK";
    return choice.IsOnlyXInfo ? "CJK.XInfo" : "CJK";
}

// A single character says nothing of a direction, so the first longer run decides.
bool isWrittenInOwnDirection(const CWordFragment& word)
{
    if (word.XInfo() == nullptr)
        return false;
    // The objects are taken in order, and one that is not a text run settles the answer as no if
    // it comes before the deciding run.
    for (const CXSourceInfo* object : word.XInfo()->Objects()) {
        const auto* text = dynamic_cast<const CXTextRunObjectInfo*>(object);
        if (text == nullptr)
            return false;
        if (text->CharCount() == 1)
            continue;
        const IXTextRunAttributes* attributes = text->Run().GetAttributes();
        if (attributes == nullptr)
            return false;
        const TXRotation rotation = text->Run().GetTextState().Rotation;
        // When the writing direction matches the word's orientation, the glyphs must stand upright
        // or upside down. When they differ, as with horizontal writing in a vertical word, only a
        // clockwise turn makes the text run along the word.
        if ((attributes->GetWritingDirection() == TXWritingDirection::Vertical) == word.IsVertical())
            return rotation == TXRotation::None || rotation == TXRotation::UpsideDown;
        return rotation == TXRotation::Clockwise;
    }
    // Reached when there are no objects or only runs of a single character.
    return false;
}

} // namespace

// A line that has no such line of its own is measured by the edges instead.
std::span<int> CLineFeaturesCalculator::TextLineDifferences(TTextLine which) const
{
    // Each kind of text line has its own stored result. The returned span points into it and so is
    // valid only as long as the calculator.
    std::optional<CDifferences>& differences = which == TTextLine::Base ? baseDifferences : upperDifferences;
    if (differences)
        return *differences;
    const auto textLineOf = [=](const auto& object) {
        return which == TTextLine::Base ? object.BaseLine() : object.UpperLine();
    };
    // For horizontal text, the base line is replaced by the bottom edge and the upper line by the
    // top edge. A line ending at 120 and a word ending at 117 differ by 3.
    const auto edgeOf = [&](const CSRect& rect) {
        const CInterval across = rect.Across(line.Orientation());
        return which == TTextLine::Base ? across.End : across.Begin;
    };
    // The result exists from here on even if nothing is added, so an empty one is not computed
    // again.
    differences.emplace().reserve(line.Words().size());
    for (const CWordFragment* word : line.Words()) {
        if (textLineOf(line) == NoTextLine)
            differences->push_back(std::abs(edgeOf(line.Rect()) - edgeOf(word->Rect())));
        else if (textLineOf(*word) != NoTextLine)
            differences->push_back(std::abs(textLineOf(line) - textLineOf(*word)));
    }
    return *differences;
}

const CLineFeaturesCalculator::COverlaps& CLineFeaturesCalculator::Overlaps() const
{
    if (!overlaps) {
        const CSRect& rect = line.Rect();
        overlaps.emplace();
        for (const CLineFragment* other : candidates.GetNearbyRectObjects(rect)) {
            // The map also holds the line itself, which must not count as its own overlap.
            // Overlaps of 300 and 200 with two others give a maximum of 300 and a total of 500.
            const int64_t area = other != &line ? (rect & other->Rect()).Area() : 0;
            overlaps->Max = std::max(overlaps->Max, area);
            overlaps->Total += area;
        }
    }
    return *overlaps;
}

CObjectFeatures CLineFeaturesCalculator::FillFeaturesValues(const CFeaturesSet& set) const
{
    return CObjectFeatures::Calculate(set, *this);
}

CLineQualities CLineFeaturesCalculator::CalculateLineQualities(CLineModelChoice choice, const CLineFragmentsList& lines)
{
    CLineQualities qualities;
    // Returns before a classifier is set up, since there is nothing to rate.
    if (lines.IsEmpty())
        return qualities;
    const CLinesMap candidates(lines);
    const CTargetEstimator classifier("Pagora.LineQualities", modelNameOf(choice), "Good");
    const auto estimate = [&](const CLineFragment& line) {
        // The calculator lives for this one estimate, so stored measurements never pass from one
        // line to another.
        return classifier.Estimate(CSource(candidates, line).FillFeaturesValues(classifier.GetFeaturesSet()));
    };
    // Qualities are filed under the address of the line, so the list must keep its nodes in place
    // while they are looked up.
    for (const CLineFragmentListNode& line : lines)
        qualities.Set(&line.Object(), HasDirectionalXText(line.Object()) ? BestQuality : estimate(line.Object()));
    return qualities;
}

bool HasDirectionalXText(const CLineFragment& line)
{
    // A single word with such text is enough to vouch for the whole line.
    return std::ranges::any_of(line.Words(), [](const CWordFragment* word) { return isWrittenInOwnDirection(*word); });
}

int CountXCharacters(const CWordFragment& word)
{
    int count = 0;
    for (const CXTextRunObjectInfo* text : word.XObjectsOf<CXTextRunObjectInfo>())
        count += text->CharCount();
    return count;
}

} // namespace Pagora
