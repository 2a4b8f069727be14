#include "ObjectsExtraction/Src/Separators/DottedSeparatorsLowLevelExtractor.h"

#include "Platform/Korv/Array.h"
#include "Toolset/Statistics/NumericalTools.h"
#include "Toolset/Statistics/OrderStatistics.h"
#include "Toolset/Structures/PositionSort.h"

namespace Pagora {

namespace {

using Korv::CountOf;

// The white before each dot: 0 for the first, and where earlier dots reach it.
std::vector<int> gapsBefore(const CDots& sortedDots, TOrientation orientation)
{
    std::vector<int> gaps;
    int reached = sortedDots.front()->Rect().Along(orientation).Begin;
    for (const CRasterComponent* dot : sortedDots) {
        const CInterval along = dot->Rect().Along(orientation);
        gaps.push_back(std::max(0, along.Begin - reached));
        reached = std::max(reached, along.End);
    }
    return gaps;
}

// The mean of the gaps that could be inside a line.
int typicalGap(std::span<const int> gaps, int maxDotLength)
{
    constexpr int MaxGapInDotLengths = 8;

    const int limit = MaxGapInDotLengths * maxDotLength;
    int64_t sum = 0;
    int count = 0;
    for (const int gap : gaps) {
        if (0 < gap && gap < limit) {
            sum += gap;
            ++count;
        }
    }
    return count > 0 ? RoundedDivide(sum, count) : limit / 2;
}

// How many dots at this end of a row are more than twice as far from the next as that is from the one after.
template<class Iterator>
int countOutliers(Iterator first, Iterator last, TOrientation orientation)
{
    const auto gapAfter = [=](Iterator dot) {
        return Gap(dot[0]->Rect().Along(orientation), dot[1]->Rect().Along(orientation));
    };
    Iterator dot = first;
    while (last - dot >= 3 && gapAfter(dot) > 2 * gapAfter(dot + 1))
        ++dot;
    return static_cast<int>(dot - first);
}

void removeDistantEnds(CDots& dots, TOrientation orientation)
{
    dots.erase(dots.begin(), dots.begin() + countOutliers(dots.begin(), dots.end(), orientation));
    dots.erase(dots.end() - countOutliers(dots.rbegin(), dots.rend(), orientation), dots.end());
}

void removeDotsOffAxis(CDots& dots, TOrientation orientation)
{
    std::vector<int> centres;
    int maxThickness = 0;
    for (const CRasterComponent* dot : dots) {
        centres.push_back(dot->Rect().Across(orientation).Center());
        maxThickness = std::max(maxThickness, dot->Rect().Thickness(orientation));
    }
    const int axis = GetMedian(centres);
    std::erase_if(dots, [=](const CRasterComponent* dot) {
        return std::abs(dot->Rect().Across(orientation).Center() - axis) > 2 * maxThickness + 1;
    });
}

// Removes the inner dots that step aside from two level neighbours, and then each end that does from its only one.
void removeDotsOutOfLine(CDots& dots, TOrientation orientation)
{
    const auto areLevel = [=](const CRasterComponent* a, const CRasterComponent* b) {
        return Overlap(a->Rect().Across(orientation), b->Rect().Across(orientation)) > 0;
    };

    const CRasterComponent* next = dots.back();
    for (int i = CountOf(dots) - 2; i > 0; --i) {
        if (!areLevel(dots[i], dots[i - 1]) && !areLevel(dots[i], next) && areLevel(dots[i - 1], next))
            dots[i] = nullptr;
        else
            next = dots[i];
    }
    std::erase(dots, nullptr);

    if (dots.size() >= 2 && !areLevel(dots.end()[-1], dots.end()[-2]))
        dots.pop_back();
    if (dots.size() >= 2 && !areLevel(dots[0], dots[1]))
        dots.erase(dots.begin());
}

CDottedSeparatorListNode::CPtr CreateDottedSeparatorNode(bool isInverted, TOrientation orientation, const CDots& dots)
{
    const auto container = Korv::MakeObject<CRasterComponents>();
    container->SetBufferSize(CountOf(dots));
    for (const CRasterComponent* dot : dots)
        container->Add(dot);

    CDottedSeparatorListNode::CPtr node = CreateEmptyDottedSeparatorNode(orientation);
    node->Object().SetRect(container->GetObjectsRect());
    node->Object().SetInverted(isInverted);
    node->Object().SetDots(container);
    return node;
}

// When the two share a dot, the target takes the rest of the source's dots too. It must be the owner of its own.
bool TryMergeSharingDots(CDottedSeparator& target, const CDottedSeparator& source)
{
    const auto isTargets = [&](const CRasterComponent* dot) { return dot->DotOwner == &target; };
    const CRasterComponents& dots = GetDottedSeparatorDots(source);
    if (std::none_of(dots.begin(), dots.end(), isTargets))
        return false;
    for (const CRasterComponent* dot : dots) {
        if (!isTargets(dot)) {
            dot->DotOwner = &target;
            target.Dots()->Add(dot);
        }
    }
    target.UniteRect(source.Rect());
    return true;
}

// Absorbs the first later separator that shares a dot with this one, if there is one.
bool MergeWithFollowing(CDottedSeparatorListNode& target)
{
    for (auto* other = target.Next(); other != nullptr && other->Object().Across().Begin < target->Across().End;
         other = other->Next()) {
        if (other->Rect().Intersects(target.Rect()) && TryMergeSharingDots(target.Object(), other->Object())) {
            other->Detach();
            return true;
        }
    }
    return false;
}

} // namespace

void SetDotsOwner(const CDottedSeparator& separator, const CDottedSeparator* owner)
{
    for (const CRasterComponent* dot : GetDottedSeparatorDots(separator))
        dot->DotOwner = owner;
}

CDottedSeparatorsList CDottedSeparatorsLowLevelExtractor::Extract(const CRasterComponents& components) const
{
    CDottedSeparatorsList separators;
    for (CDottedSeparatorCandidate& candidate : FindCandidates(selectSureDots(components), orientation)) {
        AnalyzeCandidate(candidate, orientation, Resolution());
        separators.Append(BuildSeparatorsFromCandidate(components, candidate));
    }
    MergeIntersecting(separators);
    for (CDottedSeparatorListNode& separator : separators)
        separator->SetQuality(EstimateQuality(separator.Object()));
    return separators;
}

CDots CDottedSeparatorsLowLevelExtractor::selectSureDots(const CRasterComponents& components) const
{
    CDots dots;
    for (const CRasterComponent* component : components) {
        if (dotEstimator.EstimateDotQuality(*component, SureDotQuality) >= SureDotQuality)
            dots.push_back(component);
    }
    return dots;
}

CDottedSeparatorsList CDottedSeparatorsLowLevelExtractor::BuildSeparatorsFromCandidate(
    const CRasterComponents& components, const CDottedSeparatorCandidate& candidate) const
{
    CDots dots = components.GetNearbyRectObjects(candidate.Rect);
    std::erase_if(dots, [&](const CRasterComponent* dot) {
        return !candidate.Admits(*dot, orientation) || !dotEstimator.IsDotRatherThanLetter(*dot, PossibleDotQuality);
    });
    if (dots.empty())
        return {};
    SortByPosition(dots, StartEdge(orientation));

    CDottedSeparatorsList separators;
    for (CDots& row : SplitIntoSeparators(dots, candidate.Lengths.front().End)) {
        if (CountOf(row) >= MinDotCount) {
            CorrectDots(row);
            separators.AddLast(CreateDottedSeparatorNode(candidate.IsInverted, orientation, row));
        }
    }
    return separators;
}

// A line survives the loss of one dot, but ends at a gap of two periods.
std::vector<CDots> CDottedSeparatorsLowLevelExtractor::SplitIntoSeparators(
    const CDots& sortedDots, int maxDotLength) const
{
    constexpr int BreakInPeriods = 2;

    const std::vector<int> gaps = gapsBefore(sortedDots, orientation);
    const int minBreak = BreakInPeriods * (typicalGap(gaps, maxDotLength) + maxDotLength);
    std::vector<CDots> rows(1);
    for (size_t i = 0; i < sortedDots.size(); ++i) {
        if (gaps[i] >= minBreak)
            rows.emplace_back();
        rows.back().push_back(sortedDots[i]);
    }
    return rows;
}

// Removes the specks and marks that only happen to lie near the line. At least one dot stays.
void CDottedSeparatorsLowLevelExtractor::CorrectDots(CDots& sortedDots) const
{
    removeDistantEnds(sortedDots, orientation);
    removeDotsOffAxis(sortedDots, orientation);
    removeDotsOutOfLine(sortedDots, orientation);
}

// Candidates overlap once they are widened, so one line may have been found several times, or in parts.
void CDottedSeparatorsLowLevelExtractor::MergeIntersecting(CDottedSeparatorsList& separators) const
{
    SortByPosition(separators, StartEdge(Across(orientation)));
    for (const CDottedSeparatorListNode& separator : separators)
        SetDotsOwner(separator.Object(), nullptr);
    for (CDottedSeparatorListNode& separator : separators) {
        SetDotsOwner(separator.Object(), &separator.Object());
        while (MergeWithFollowing(separator)) {
        }
    }
}

} // namespace Pagora
