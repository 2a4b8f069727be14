/*
 * Grows a word from a seed by proposing a part at either end, rating both and taking the better
 * one until neither is good enough. A part's rating is the product of several factors, measured
 * against the word's current thickness and its typical gap. Each part taken changes the rectangle,
 * the gaps and the set of used components, so later proposals and ratings depend on the earlier
 * choices. The set lives in the shared context, which keeps words of the same build from taking
 * the same component.
 */
#include "ObjectsExtraction/Src/Cjk/CjkWordFragmentHypothesis.h"

#include "Platform/Objects/WordFragment.h"
#include "Toolset/Statistics/Histogram.h"

namespace Pagora {

namespace {

constexpr CQuality MinPartQuality = HalfQuality;

// The full stop of CJK text.
bool isRing(const CRasterComponent& component)
{
    // Nearly square, with one loop and less than half of its box black. A box of 12 by 10 passes
    // (48 against 50), one of 13 by 10 does not (52). The count is widened so that doubling it
    // cannot overflow.
    const CSRect& rect = component.Rect();
    return 4 * rect.LongerSide() < 5 * rect.ShorterSide() && component.Properties().LoopCount == 1
        && 2 * int64_t{component.Properties().BlackPixelCount} < rect.Area();
}

} // namespace

CCjkWordFragmentPartHypothesis::CCjkWordFragmentPartHypothesis(const CWordFragment& letter)
{
    for (const CRasterComponent* component : letter.Components())
        Add(*component);
}

void CCjkWordFragmentPartHypothesis::Add(const CRasterComponent& component)
{
    Components.push_back(&component);
    Rect |= component.Rect();
}

int CCjkWordFragmentPartHypothesis::GetWidestInnerGap(TOrientation axis) const
{
    const CInterval range = Rect.Along(axis);
    // Counts the components over each position from marks at their starts and ends. The extra
    // element takes the mark of a component that ends where the range does. Components at 0 to 8
    // and 12 to 20 leave positions 8 to 11 at zero, so the answer is 4.
    std::vector<int> coverage(range.Length() + 1);
    for (const CRasterComponent* component : Components) {
        ++coverage[component->Rect().Along(axis).Begin - range.Begin];
        --coverage[component->Rect().Along(axis).End - range.Begin];
    }
    coverage.pop_back();
    MakeCumulative(coverage, 0, range.Length());
    return GetLongestZeroRun(coverage);
}

CCjkWordFragmentHypothesis::CCjkWordFragmentHypothesis(CCjkWordsContext& context, CPart seed) :
    context(context), orientation(context.Params.Orientation)
{
    Korv::Assert(!seed.Components.empty());
    // The side has no effect on the first part, and no gap is recorded for it.
    AddPart(std::move(seed), TSide::Back);
}

void CCjkWordFragmentHypothesis::Grow()
{
    for (;;) {
        // Both sides are searched again in each round, because the part just added may have
        // changed the thickness and the typical gap, and its components are no longer free.
        CPart front = FindNextPart(TSide::Front);
        CPart back = FindNextPart(TSide::Back);
        const CQuality frontQuality = EvaluatePart(front, MinPartQuality);
        const CQuality backQuality = EvaluatePart(back, MinPartQuality);
        // An empty part gets the worst quality, so growth ends when nothing is left to take. A
        // value cut short by the threshold lies below it and cannot win over a part that passes.
        if (std::max(frontQuality, backQuality) < MinPartQuality)
            return;
        if (frontQuality >= backQuality)
            AddPart(std::move(front), TSide::Front);
        else
            AddPart(std::move(back), TSide::Back);
    }
}

// Gathers the free components that reach into the place where the next character should be, and those that reach into
// these in turn, as long as they stay near that place.
CCjkWordFragmentPartHypothesis CCjkWordFragmentHypothesis::FindNextPart(TSide side) const
{
    const CInterval along = rect.Along(orientation);
    const CInterval across = rect.Across(orientation);
    const auto beyondEnd = [&](int length) {
        return side == TSide::Front ? CInterval{along.Begin - length, along.Begin}
                                    : CInterval{along.End, along.End + length};
    };
    const int gap = getTypicalGap();
    // For a horizontal word at 100 to 180 with thickness 40 and no gaps yet, the typical gap is
    // 10. At the back the strip is then 180 to 230, and the window runs from 100 to 240 and 10
    // pixels beyond the word on either side of the line.
    CSRect strip = CSRect::FromRanges(orientation, beyondEnd(thickness() + gap), across);
    const CSRect window =
        CSRect::FromRanges(orientation, Hull(along, beyondEnd(thickness() + 2 * gap)), across.Inflated(gap));

    std::vector<const CRasterComponent*> candidates = context.Index.FindInside(window);
    const int minSize = thickness() / 8;
    // Specks are left out, with thickness 40 those under 5 pixels, and so is anything that a word
    // already holds.
    std::erase_if(candidates, [&](const CRasterComponent* component) {
        return component->Rect().LongerSide() < minSize || context.UsedComponents.contains(component);
    });

    CPart part;
    // The strip grows with each component taken, so one passed over earlier may now touch it. The
    // passes repeat until one adds nothing; a taken candidate is set to null so that it is not
    // added twice.
    for (bool hasGrown = true; hasGrown;) {
        hasGrown = false;
        for (const CRasterComponent*& candidate : candidates) {
            if (candidate != nullptr && candidate->Rect().Intersects(strip)) {
                strip |= candidate->Rect();
                part.Add(*std::exchange(candidate, nullptr));
                hasGrown = true;
            }
        }
    }
    return part;
}

void CCjkWordFragmentHypothesis::AddPart(CPart part, TSide side)
{
    if (!parts.empty()) {
        // The gap has to be measured before the rectangle takes in the part. Inserting in order
        // keeps the middle element usable as the typical gap: of 4, 6 and 9 it is 6.
        const int gap = getGapTo(part);
        gaps.insert(std::ranges::upper_bound(gaps, gap), gap);
    }
    context.UsedComponents.insert(part.Components.begin(), part.Components.end());
    rect |= part.Rect;
    parts.insert(side == TSide::Front ? parts.begin() : parts.end(), std::move(part));
}

// Once the threshold is out of reach, the answer is some value below it.
CQuality CCjkWordFragmentHypothesis::EvaluatePart(const CPart& part, CQuality threshold) const
{
    using CSelf = CCjkWordFragmentHypothesis;
    if (part.Components.empty())
        return WorstQuality;
    CQuality quality = BestQuality;
    for (const auto factor : {&CSelf::getCountQuality, &CSelf::GetSizeQuality, &CSelf::getGapQuality,
             &CSelf::getAlignmentQuality, &CSelf::GetSeparatorsQuality, &CSelf::GetInnerGapQuality}) {
        quality = MultiplyQualities(quality, (this->*factor)(part));
        if (quality < threshold)
            break;
    }
    return quality;
}

CQuality CCjkWordFragmentHypothesis::getCountQuality(const CPart& part) const
{
    // Up to six components cost nothing, and ten or more rule the part out.
    constexpr int MaxUsualCount = 6;
    constexpr int ImpossibleCount = 10;
    return FallingRamp(std::ssize(part.Components), MaxUsualCount, ImpossibleCount);
}

CQuality CCjkWordFragmentHypothesis::GetSizeQuality(const CPart& part) const
{
    // A ring is small by nature and would fail the size test below, so in horizontal text it is
    // exempt.
    if (orientation == TOrientation::Horizontal && part.Components.size() == 1 && isRing(*part.Components.front()))
        return BestQuality;
    int longestSide = 0;
    for (const CRasterComponent* component : part.Components)
        longestSide = std::max(longestSide, component->Rect().LongerSide());
    // Judges the largest single component, not the whole part, so a cluster of specks stays poor
    // however wide it spreads. With thickness 30 the quality rises between 10 and 20 pixels.
    return RisingRamp(longestSide, thickness() / 3, 2 * thickness() / 3);
}

CQuality CCjkWordFragmentHypothesis::getGapQuality(const CPart& part) const
{
    return CalculateFallingQuality(getGapTo(part), GetGapRange());
}

// Up to the start of the range a gap is as usual; from its end on it is one between words.
CRationalRange CCjkWordFragmentHypothesis::GetGapRange() const
{
    // In thicknesses of the word. Korean is set more loosely.
    const bool isKorean = context.Params.TextGraphicsType == TTextGraphicsType::Korean;
    const Korv::rational usualGap = isKorean ? Korv::rational(3, 8) : Korv::rational(1, 5);
    // The usual gap is a lower limit, so that a tightly set word does not become too strict. With
    // thickness 40 and a typical gap of 10, the range is 10 to 20, or 15 to 30 for Korean.
    const Korv::rational freeGap = std::max<Korv::rational>(getTypicalGap(), usualGap * thickness());
    return {freeGap, 2 * freeGap};
}

CQuality CCjkWordFragmentHypothesis::getAlignmentQuality(const CPart& part) const
{
    const int offset = std::abs(rect.Across(orientation).Center() - part.Rect.Across(orientation).Center());
    // With thickness 40, centres that are 20 pixels apart across the line already give the worst
    // quality.
    return FallingRamp(offset, 0, thickness() / 2);
}

// The more of the part a separator that crosses the line covers, the worse.
CQuality CCjkWordFragmentHypothesis::GetSeparatorsQuality(const CPart& part) const
{
    const CInterval across = part.Rect.Across(orientation);
    int maxOverlap = 0;
    // Either collection may be null and then counts as having no separators. The largest single
    // overlap decides; overlaps are not added up.
    const auto measure = [&](const auto* separators) {
        if (separators == nullptr)
            return;
        for (const auto* separator : separators->GetNearbyRectObjects(rect | part.Rect))
            maxOverlap = std::max(maxOverlap, Overlap(separator->Rect().Across(orientation), across));
    };
    measure(context.Params.BlackSeparators(Across(orientation)));
    measure(context.Params.DottedSeparators(Across(orientation)));
    return FallingRamp(maxOverlap, 0, across.Length());
}

CQuality CCjkWordFragmentHypothesis::GetInnerGapQuality(const CPart& part) const
{
    // A lone component covers its whole range, so it cannot have a gap.
    if (part.Components.size() == 1)
        return BestQuality;
    // With thickness 40, a gap of up to 13 pixels is free and one of 20 rules the part out, as it
    // more likely holds two characters.
    return FallingRamp(part.GetWidestInnerGap(orientation), thickness() / 3, thickness() / 2);
}

} // namespace Pagora
