/*
 * Joins letters and word fragments into words along one orientation. BuildWords sets aside the
 * conflicts with born-digital text, lets the CJK and letter builders work on the new input, and
 * moves what can be part of a word to the output, where the nested builder joins it with the
 * fragments already there. What was held back is appended only afterwards, so it reaches the
 * output unjoined. The free functions feed this from raster components, repeat the joining on an
 * existing list, or tell whether a list still consists of single letters.
 */
#include "ObjectsExtraction/Src/Text/WordsBuilder.h"

#include "ObjectsExtraction/Src/Cjk/CjkLettersBuilder.h"
#include "ObjectsExtraction/Src/Cjk/CjkWordFragmentsBuilder.h"
#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"
#include "ObjectsExtraction/Src/Text/LettersBuilder.h"
#include "ObjectsExtraction/Src/Text/WordFragmentsMerging.h"
#include "ObjectsExtraction/Src/Text/WordsJoinQuality.h"
#include "ObjectsExtraction/Src/Text/XTextConflicts.h"
#include "ObjectsExtraction/Src/Text/XTextWordsMatcher.h"
#include "Toolset/Merging/ReachFilteredObjectBuilder.h"
#include "Toolset/Structures/PositionSort.h"

#include <optional>

namespace Pagora {

namespace {

constexpr CQuality MinJoinQuality = HalfQuality;
// Enough for two fragments of one born-digital word.
constexpr CQuality MinJoinQualityInXWord{2 * MinJoinQuality / 3};
// A rule closer than this to an end of the word may be a stroke of its first or last letter.
constexpr CPoints MinSeparatorInset{3};
// Thicker fragments are pictures.
constexpr CPoints MaxTextThickness{48};
// The mean length over thickness below which fragments are letters rather than words.
constexpr double MinWordElongation = 1.2;

// With born-digital objects the lower threshold is passed, and areOneWord() then decides which of
// the weaker pairs may join.
CWordsJoinQuality createJoinQuality(const CWordsBuilderingParams& params)
{
    return {
        params.Orientation, params.MaxGapToHeight, params.XObjects != nullptr ? MinJoinQualityInXWord : MinJoinQuality};
}

// The median thickness of the fragments thin enough for text, each weighted by its length, as GetWeightedMedian gives
// it: the least thickness at which the running length reaches half of the total, truncated. Nothing when no fragment
// is thin enough. The thicknesses are few and the fragments many, so the lengths are summed by thickness rather than
// the fragments sorted.
std::optional<int> medianTextThickness(int maxThickness, TOrientation orientation, const CWordFragmentsList& fragments)
{
    std::vector<int64_t> lengthByThickness(maxThickness + 1);
    // A thickness whose fragments have no length at all can still be the median.
    std::vector<bool> isMet(maxThickness + 1);
    int64_t totalLength = 0;
    for (const CWordFragmentListNode& node : fragments) {
        const int thickness = node.Rect().Thickness(orientation);
        if (thickness > maxThickness)
            continue;
        const int length = node.Rect().Length(orientation);
        Korv::Assert(thickness >= 0 && length >= 0);
        lengthByThickness[thickness] += length;
        isMet[thickness] = true;
        totalLength += length;
    }
    // Lengths of 30 at thickness 10 and 50 at thickness 12 give 80 / 2 = 40: 10 remain after the
    // first, and the second brings it below 0, so the median is 12.
    int64_t lengthLeft = totalLength / 2;
    for (int thickness = 0; thickness <= maxThickness; ++thickness) {
        // Without this, a total length of 0 would return thickness 0 even if no fragment had it.
        if (!isMet[thickness])
            continue;
        lengthLeft -= lengthByThickness[thickness];
        if (lengthLeft <= 0)
            return thickness;
    }
    return std::nullopt;
}

void markAsNoText(CWordFragmentsList& fragments)
{
    for (CWordFragmentListNode& node : fragments) {
        node->SetTextQuality(WorstQuality);
        node->SetPunctuationQuality(WorstQuality);
        node.IsClassified = true;
    }
}

} // namespace

// Joins the fragments of a list into words, row by row.
class CWordsBuilder::CBuilder final : public CReachFilteredObjectBuilder<CWordFragmentListNode> {
public:
    explicit CBuilder(const CWordsBuilderingParams& params) :
        CReachFilteredObjectBuilder(params.Orientation), params(params), joinQuality(createJoinQuality(params)),
        matcher(params.Resolution)
    {}

private:
    // Held by reference, so the parameters must outlive the builder.
    const CWordsBuilderingParams& params;
    const CWordsJoinQuality joinQuality;
    const CXTextWordsMatcher matcher;

    CInterval across(const CWordFragmentListNode& node) const { return node.Rect().Across(params.Orientation); }

    void PrepareObjects(CWordFragmentsList& list) override
    {
        // AbsorbKeepingOrder() and the forward keys rely on this order. Fragments appended by an
        // earlier pass may have broken it.
        SortListByPosition(list, StartEdge(Across(params.Orientation)));
        if (params.XObjects == nullptr)
            return;
        for (CWordFragmentListNode& node : list) {
            node->XTextWord =
                matcher.FindContainingXTextWord(*params.XObjects, node.Object(), TXWordOrientation::SameAsFragment);
        }
    }

    // Whatever must not join is kept out of the list by BuildWords() until the joining is over.
    bool IsMergeCandidate(const CWordFragmentListNode&) const override { return true; }

    // One that starts past the middle finds the current fragment in its own backward scan.
    int64_t ForwardKey(const CWordFragmentListNode& next) const override { return 2 * across(next).Begin; }
    // Twice the middle of the current fragment, which avoids rounding a half: for one from 10 to
    // 21 the bound is 31, so a start at 15 (key 30) is within it and one at 16 (key 32) is beyond.
    int64_t ForwardBound(const CWordFragmentListNode& current) const override
    {
        return across(current).Begin + across(current).End;
    }

    // Unlike the starts, the ends need not rise along the list, as a thick fragment can start
    // early and end late.
    int64_t BackwardKey(const CWordFragmentListNode& previous) const override { return across(previous).End; }
    int64_t BackwardBound(const CWordFragmentListNode& current) const override { return across(current).Begin; }

    int MergeReach(const CWordFragmentListNode& node) const override { return joinQuality.MaxGap(node.Rect()); }

    bool TryMerge(CWordFragmentListNode*& current, CWordFragmentListNode& other) override
    {
        CWordFragment& word = current->Object();
        if (!areOneWord(word, other.Object()) || isCutBySeparator(word.Rect() | other.Rect()))
            return false;
        // `other` is gone after this call, while `word` stays valid because it belongs to the
        // surviving node.
        AbsorbKeepingOrder(*current, other, params.Orientation);
        // A join at full quality can carry the word beyond its born-digital one. It must then lose
        // the link, or it would go on joining at the lower threshold.
        if (params.XObjects != nullptr && word.XTextWord != nullptr
            && !matcher.IsRectInsideWithTolerance(word.XTextWord->Rect(), word.Rect()))
            word.XTextWord = nullptr;
        return true;
    }

    bool areOneWord(const CWordFragment& first, const CWordFragment& second) const
    {
        const CQuality quality = joinQuality.Calculate(first, second);
        if (quality >= MinJoinQuality)
            return true;
        // The null test matters: two fragments without a born-digital word would otherwise count
        // as sharing one.
        return quality >= MinJoinQualityInXWord && first.XTextWord != nullptr && first.XTextWord == second.XTextWord;
    }

    bool isCutBySeparator(const CSRect& word) const
    {
        // Aggressive mode ignores separators except for these scripts; on photos they are ignored
        // for every script.
        const bool alwaysHeedsSeparators =
            IsCjkTextGraphicsType(params.TextGraphicsType) || params.TextGraphicsType == TTextGraphicsType::Arabic;
        if (params.IsPhoto || (params.IsAggressiveMode && !alwaysHeedsSeparators))
            return false;
        const TOrientation crossing = Across(params.Orientation);
        return isCutBy(params.BlackSeparators(crossing), word) || isCutBy(params.DottedSeparators(crossing), word);
    }

    template<class Separators>
    bool isCutBy(const Separators* separators, const CSRect& word) const
    {
        if (separators == nullptr)
            return false;
        const TOrientation orientation = params.Orientation;
        const int inset = MinSeparatorInset.ToPositivePixels(params.Resolution);
        // The rule must span the full thickness of the joined word and keep the inset from both
        // ends. With an inset of 6 and a word from 100 to 200, a rule at 150 to 152 cuts it, but
        // one at 103 to 105 does not, as it grows to start at 97.
        return std::ranges::any_of(separators->GetNearbyRectObjects(word), [&](const CRectangularObject* separator) {
            return separator->Rect().Across(orientation).Contains(word.Across(orientation))
                && word.Along(orientation).Contains(separator->Rect().Along(orientation).Inflated(inset));
        });
    }
};

void CWordsBuilder::BuildWords(CWordFragmentsList& input, CWordFragmentsList& output) const
{
    CWordFragmentsList conflicts;
    if (params.XObjects != nullptr)
        conflicts = SplitOffXTextConflicts(*params.XObjects, params.Orientation, input);

    if (IsCjkTextGraphicsType(params.TextGraphicsType))
        CCjkWordFragmentsBuilder(params).Build(input);
    if (params.BuildLetters)
        buildLetters(input);

    // The output may already hold fragments from earlier calls, and these take part in the joining
    // too.
    input.MoveIf(output, [this](const CWordFragmentListNode& node) { return isWordMaterial(node.Object()); });
    CBuilder(params).Build(output);
    output.Append(input);

    markAsNoText(conflicts);
    output.Append(conflicts);
}

// Looks at the geometry of the pair alone: separators are not consulted, and sharing a
// born-digital word does not lower the threshold.
bool CWordsBuilder::CheckPair(const CWordFragment& first, const CWordFragment& second) const
{
    return createJoinQuality(params).Calculate(first, second) >= MinJoinQuality;
}

void CWordsBuilder::buildLetters(CWordFragmentsList& fragments) const
{
    CLettersBuilder(params.Resolution).Build(fragments);
    // In a column, the four digits of a code stand side by side in the place of one hieroglyph.
    if (IsCjkTextGraphicsType(params.TextGraphicsType) && params.IsAccurateMode && params.IsVertical()
        && params.HasFourDigitHieroglyphs)
        CCjkLettersBuilder(params.Resolution, {.PostMerge = true, .AllowSideBySide = true}).Run(fragments);
}

bool CWordsBuilder::isWordMaterial(const CWordFragment& fragment) const
{
    if (params.XObjects != nullptr
        && CXTextWordsMatcher(params.Resolution)
                .FindContainingXTextWord(*params.XObjects, fragment, TXWordOrientation::SameAsFragment)
            != nullptr)
        return true;
    // Born-digital fragments outside any matching word are decided here, and never reach the
    // raster tests below.
    if (fragment.XInfo() != nullptr)
        return CObjectClassifier::HasSingleXCharacter(fragment);
    return fragment.Rect().Height() >= params.MinFragmentHeight.ToPixels(params.Resolution)
        && fragment.RasterInfo() != nullptr && IsLetterLikeComponent(fragment.Rect(), fragment.Properties());
}

void BuildWordFragmentsFromNodes(
    const CWordsBuilder& builder, const CRasterComponentsList& components, CWordFragmentsList& output)
{
    BuildWordFragmentsFromComponentArray(builder, ConstObjectsOf(components), output);
}

void BuildWordFragmentsFromComponentArray(
    const CWordsBuilder& builder, std::span<const CRasterComponent* const> components, CWordFragmentsList& output)
{
    CWordFragmentsList fragments;
    for (const CRasterComponent* component : components) {
        // Components of the other polarity are skipped and do not appear in the output at all.
        if (component->IsInverted() == builder.Params().IsInverted)
            fragments.AddLast(CreateWordFragmentNodeFromComponent(*component, builder.Params().Orientation));
    }
    builder.BuildWords(fragments, output);
}

void RunWordFragmentsPass(const CWordsBuilder& builder, CWordFragmentsList& fragments)
{
    // With an empty input, the stages before the joining have nothing to do, so the existing
    // fragments are only joined among themselves, without a new test of whether they are word
    // material.
    CWordFragmentsList nothingNew;
    builder.BuildWords(nothingNew, fragments);
}

bool IsLetterSizedFragments(int resolution, TOrientation orientation, const CWordFragmentsList& fragments)
{
    const std::optional<int> median =
        medianTextThickness(MaxTextThickness.ToPositivePixels(resolution), orientation, fragments);
    if (!median.has_value())
        return false;

    const int typicalThickness = *median;
    int count = 0;
    double elongationsSum = 0;
    for (const CWordFragmentListNode& node : fragments) {
        const int thickness = node.Rect().Thickness(orientation);
        // Both bounds are exclusive: for a typical thickness of 20, those from 11 to 39 count. A
        // thickness of 0 fails the second test, so the division is never by zero.
        if (thickness < 2 * typicalThickness && typicalThickness < 2 * thickness) {
            ++count;
            elongationsSum += static_cast<double>(node.Rect().Length(orientation)) / thickness;
        }
    }
    // Compares the mean without dividing, so that a count of 0 gives false. Elongations of 1.1 and
    // 1.5 sum to 2.6, which is not below 2.4, so these are words.
    return elongationsSum < MinWordElongation * count;
}

} // namespace Pagora
