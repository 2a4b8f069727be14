/*
 * Starts with one group for each drawing that has the shape of a band, joins touching groups of
 * like colour until nothing more joins, and then drops groups by length and by the text around
 * them. Joining alternates between rows and columns, and each pass replaces the joined groups by
 * new ones, so a drawing belongs to exactly one group at a time. Groups point to drawings owned by
 * the caller's array, which therefore stays untouched until the results are built. CColorSummary
 * travels with each group and decides whether two of them may join.
 */
#include "ObjectsExtraction/Src/BornDigital/XGradientSeparatorsExtractor.h"

#include "Inc/Points.h"

#include <algorithm>
#include <unordered_set>

namespace Pagora {

namespace {

constexpr CPoints Step{12};
// A stroke narrower than this share of the step is a rule, not a band.
constexpr int StepToMinHalfWidth = 4;
constexpr int InsideToCrossingText = 4;
// When only the content is looked at, a band with little text on it is still a band.
constexpr int OnlyXAreaToText = 5;

// What the colours of a group's drawings come to, kept as the group grows so that two groups compare at once. Each
// drawing weighs by its area.
class CColorSummary {
public:
    explicit CColorSummary(const CXVectorImage& image)
    {
        const CXVectorColor color = image.GetCommonFillColor();
        const int64_t area = image.Rect().Area();
        // A drawing without a usable colour still gets channels and a weight here, but this flag
        // keeps its group from joining another.
        isEveryColorComparable = color.Id != CXColor::None && color.Id != CXColor::Transparent;
        const int channels[] = {color.Red(), color.Green(), color.Blue()};
        for (int c = 0; c < ChannelCount; ++c) {
            lowest[c] = highest[c] = channels[c];
            weightedSums[c] = channels[c] * area;
        }
        totalArea = area;
    }

    void Add(const CColorSummary& other)
    {
        isEveryColorComparable = isEveryColorComparable && other.isEveryColorComparable;
        for (int c = 0; c < ChannelCount; ++c) {
            lowest[c] = std::min(lowest[c], other.lowest[c]);
            highest[c] = std::max(highest[c], other.highest[c]);
            weightedSums[c] += other.weightedSums[c];
        }
        totalArea += other.totalArea;
    }

    // The colour of every drawing of each compares equal to the average colour of the other.
    static bool AreCompatible(const CColorSummary& a, const CColorSummary& b)
    {
        // Averages alone would let a slow change of colour creep along a chain; since the extremes
        // are tested too, joining stops once one colour strays too far from the other side's
        // average.
        return a.isEachCloseTo(b.Average()) && b.isEachCloseTo(a.Average());
    }

    // Weighted by area and rounded down: a channel of 100 over 300 pixels and of 200 over 100
    // pixels gives 50000 / 400 = 125. An area of zero would divide by zero, hence the assertion.
    CXVectorColor Average() const
    {
        Korv::Assert(totalArea > 0);
        const auto channel = [&](int c) { return static_cast<int>(weightedSums[c] / totalArea); };
        return CXVectorColor::FromChannels(channel(0), channel(1), channel(2));
    }

private:
    static constexpr int ChannelCount = 3;

    // A missing or transparent colour is like no other.
    bool isEveryColorComparable;
    // Red, green and blue.
    std::array<int, ChannelCount> lowest;
    std::array<int, ChannelCount> highest;
    // Needs 64 bits: a white area of 2500 by 3500 pixels already sums to 255 * 8750000, which is
    // more than a 32-bit int holds.
    std::array<int64_t, ChannelCount> weightedSums;
    int64_t totalArea;

    // As CompareXColors of each colour with the given one, which is always defined.
    bool isEachCloseTo(CXVectorColor color) const
    {
        const int channels[] = {color.Red(), color.Green(), color.Blue()};
        bool isClose = isEveryColorComparable;
        for (int c = 0; c < ChannelCount; ++c) {
            // Both extremes of a channel being close means that every value between them is close
            // too.
            isClose = isClose && highest[c] - channels[c] <= MaxSameColorChannelDifference
                && channels[c] - lowest[c] <= MaxSameColorChannelDifference;
        }
        return isClose;
    }
};

} // namespace

// `Rect` starts as the rectangle of the drawing's operations, while the weight of its colour comes
// from the image's own rectangle. The image pointers do not own.
struct CXGradientSeparatorsExtractor::CGroup {
    CSRect Rect;
    std::vector<const CXVectorImage*> Images;
    CColorSummary Colors;

    CGroup(const CSRect& rect, const CXVectorImage& image) : Rect(rect), Images{&image}, Colors(image) {}
};

// One inch is as many pixels as the resolution, so `minLength` is 300 at 300 dpi; it never falls
// below 1.
CXGradientSeparatorsExtractor::CXGradientSeparatorsExtractor(const CXExtractionContext& context) :
    CDebugInfoLogger(context.Resolution), isStrict(context.IsStrict), isOnlyX(context.IsOnlyX),
    minLength(std::max(1, context.Resolution)), step(Step.ToPositivePixels(context.Resolution))
{}

CXArray<CXVectorImage> CXGradientSeparatorsExtractor::Extract(
    const CXTextWords& words, CXArray<CXVectorImage>& vectorImages) const
{
    CGroups groups = CreateCandidates(vectorImages);
    while (MergeOnce(groups)) {
    }
    // Length is judged only after joining, since short pieces may add up: at 300 dpi three
    // touching pieces of 120 pixels make a band of 360 and stay, though each alone would go.
    if (isStrict || isOnlyX)
        std::erase_if(
            groups, [&](const std::unique_ptr<CGroup>& group) { return group->Rect.LongerSide() < minLength; });
    // This too has to wait for the joined bands, because a word that lies inside the whole may
    // cross the edge of a piece.
    std::erase_if(groups, [&](const std::unique_ptr<CGroup>& group) { return !PassesTextTest(*group, words); });
    return CreateResults(groups, vectorImages);
}

CXGradientSeparatorsExtractor::CGroups CXGradientSeparatorsExtractor::CreateCandidates(
    const CXArray<CXVectorImage>& images) const
{
    // At 300 dpi the step is 50 pixels and this is 50 / 4 = 12, so a stroke counts from about 24
    // pixels of full width. Filled rectangles have no such limit.
    const int minHalfWidth = step / StepToMinHalfWidth;
    const auto isBandShape = [&](const CXVectorOperation* operation) {
        switch (operation->GetType()) {
        case TXVectorOperationType::FillRect:
            return static_cast<const CXVectorFillRectOperation&>(*operation).IsSolid();
        case TXVectorOperationType::DrawLine: {
            const auto& line = static_cast<const CXVectorDrawLineOperation&>(*operation);
            return line.IsSolid() && (line.IsHorizontal() || line.IsVertical()) && line.HalfWidth() >= minHalfWidth;
        }
        default:
            return false;
        }
    };

    CGroups groups;
    for (const CXVectorImage* image : images) {
        if (const CSRect rect = GetOperationsRectIfAll(*image, isBandShape); !rect.IsEmpty())
            groups.push_back(std::make_unique<CGroup>(rect, *image));
    }
    return groups;
}

bool CXGradientSeparatorsExtractor::MergeOnce(CGroups& groups)
{
    // Both passes must run, so their results are not combined in one short-circuiting expression.
    // With a grid of two by two like cells, rows become two full-width bands, and the columns pass
    // then joins those two.
    const bool hasMergedRows = MergeLines(TOrientation::Horizontal, groups);
    const bool hasMergedColumns = MergeLines(TOrientation::Vertical, groups);
    return hasMergedRows || hasMergedColumns;
}

bool CXGradientSeparatorsExtractor::MergeLines(TOrientation orientation, CGroups& groups)
{
    std::vector<CGroup*> sorted;
    for (const std::unique_ptr<CGroup>& group : groups)
        sorted.push_back(group.get());
    // Only groups with exactly the same extent across the line can join: 10 to 50 and 10 to 51
    // stay apart. Sorting by this key puts the groups of one line side by side.
    const auto key = [&](const CGroup* group) {
        const CInterval across = group->Rect.Across(orientation);
        return std::pair(across.Begin, across.End);
    };
    std::stable_sort(sorted.begin(), sorted.end(), [&](const CGroup* a, const CGroup* b) { return key(a) < key(b); });

    CGroups merged;
    for (size_t first = 0; first < sorted.size();) {
        size_t end = first + 1;
        while (end < sorted.size() && key(sorted[end]) == key(sorted[first]))
            ++end;
        if (end - first >= 2) {
            std::vector<CGroup*> line(sorted.begin() + first, sorted.begin() + end);
            ChainLine(orientation, line, merged);
        }
        first = end;
    }
    if (merged.empty())
        return false;

    std::unordered_set<const CXVectorImage*> mergedImages;
    for (const std::unique_ptr<CGroup>& group : merged) {
        Korv::Assert(group->Images.size() >= 2);
        mergedImages.insert(group->Images.begin(), group->Images.end());
    }
    // Testing the first image is enough, since a group is absorbed with all its images or not at
    // all.
    std::erase_if(
        groups, [&](const std::unique_ptr<CGroup>& group) { return mergedImages.contains(group->Images.front()); });
    // Appended only after the erasure, which would otherwise remove the new groups as well, as
    // they hold the same images.
    std::move(merged.begin(), merged.end(), std::back_inserter(groups));
    return true;
}

// Compares neighbours only, so one call may miss a join: with 0 to 100, 10 to 20 and 50 to 60, the
// last does not touch the middle one and is left over. The next round finds it touching the joined
// 0 to 100.
void CXGradientSeparatorsExtractor::ChainLine(TOrientation orientation, std::vector<CGroup*>& line, CGroups& merged)
{
    std::stable_sort(line.begin(), line.end(), [&](const CGroup* a, const CGroup* b) {
        return a->Rect.Along(orientation).Begin < b->Rect.Along(orientation).Begin;
    });
    // From the far end back, so that a run of touching groups gathers into the one that is open.
    CGroup* open = nullptr;
    // The line must hold at least one group, or the unsigned index would wrap round; the caller
    // passes two or more.
    for (size_t k = line.size() - 1; k >= 1; --k) {
        CGroup* current = line[k];
        const CGroup* previous = line[k - 1];
        const CInterval currentAlong = current->Rect.Along(orientation);
        const CInterval previousAlong = previous->Rect.Along(orientation);
        // Sharing an edge is touching.
        const bool isJoined = previousAlong.Begin <= currentAlong.End && currentAlong.Begin <= previousAlong.End
            && CColorSummary::AreCompatible(previous->Colors, current->Colors);
        if (!isJoined) {
            open = nullptr;
            continue;
        }
        if (open == nullptr) {
            // A copy, so that the originals stay whole until MergeLines erases them.
            open = merged.emplace_back(std::make_unique<CGroup>(*current)).get();
        }
        open->Rect = previous->Rect | current->Rect;
        open->Images.insert(open->Images.end(), previous->Images.begin(), previous->Images.end());
        open->Colors.Add(previous->Colors);
        // The next comparison then sees the extent and colours of everything gathered so far.
        line[k - 1] = open;
    }
}

bool CXGradientSeparatorsExtractor::PassesTextTest(const CGroup& group, const CXTextWords& words) const
{
    const CSRect& band = group.Rect;
    int64_t insideArea = 0;
    int64_t crossingArea = 0;
    for (const CXTextWord* word : words.GetNearbyRectObjects(band)) {
        // At -1 the height of the word's rectangle sets the margin instead, and the word cannot
        // reject the band by containing it.
        const int lineHeight = word->GetLineHeight();
        const CSRect& rect = word->Rect();
        // A band within one word is a highlight of letters, or a letter itself.
        if (lineHeight != -1 && rect.Contains(band))
            return false;
        // What rendering adds around the letters.
        const int margin = (lineHeight != -1 ? lineHeight : rect.Height()) / 4;
        // With a line height of 40 the margin is 10: for a band from 100 to 300, a word from 95 to
        // 305 still fits across, while one starting at 290 does not yet cross.
        const bool isInside = band.Left - margin <= rect.Left && rect.Right <= band.Right + margin
            && band.Top - margin <= rect.Top && rect.Bottom <= band.Bottom + margin;
        const bool isCrossing = band.Left + margin < rect.Right && rect.Left < band.Right - margin
            && band.Top + margin < rect.Bottom && rect.Top < band.Bottom - margin;
        if (isInside)
            insideArea += rect.Area();
        else if (isCrossing)
            crossingArea += rect.Area();
    }
    // An inside area of 4000 outweighs a crossing area of 1000, but not one of 1001. Without text
    // inside, only the rule below can keep the band.
    if (insideArea != 0 && insideArea >= InsideToCrossingText * crossingArea)
        return true;
    // For a band of 10000 pixels both areas must stay below 2000, so a band without any text
    // passes as well.
    return isOnlyX && insideArea < band.Area() / OnlyXAreaToText && crossingArea < band.Area() / OnlyXAreaToText;
}

CXArray<CXVectorImage> CXGradientSeparatorsExtractor::CreateResults(
    const CGroups& groups, CXArray<CXVectorImage>& vectorImages) const
{
    std::unordered_set<const CXVectorImage*> mergedImages;
    std::unordered_set<const CXVectorImage*> singleImages;
    CXArray<CXVectorImage> joinedBands;
    for (const std::unique_ptr<CGroup>& group : groups) {
        if (group->Images.size() == 1) {
            singleImages.insert(group->Images.front());
            continue;
        }
        const auto band = Korv::MakeObject<CXVectorImage>(group->Rect);
        band->Point = group->Images.front()->Point;
        CXVectorImageInfos infos;
        for (const CXVectorImage* image : group->Images) {
            for (const CXVectorOperation* operation : image->Operations())
                band->AddOperation(operation);
            infos.insert(infos.end(), image->ObjectInfos().begin(), image->ObjectInfos().end());
            mergedImages.insert(image);
        }
        band->SetObjectInfos(std::move(infos));
        joinedBands.push_back(band);
    }

    CXArray<CXVectorImage> bands;
    // Walking the array rather than the groups gives single bands the order of the drawings,
    // whatever order joining left.
    for (auto image = vectorImages.rbegin(); image != vectorImages.rend(); ++image) {
        if (singleImages.contains(*image))
            bands.push_back(*image);
    }
    // Beside the raster, a band is also a drawing.
    if (isOnlyX) {
        // Comes after the bands have taken over the operations and infos, because erasing may
        // release the images that the groups point to.
        std::erase_if(vectorImages,
            [&](const CXVectorImage* image) { return singleImages.contains(image) || mergedImages.contains(image); });
    }
    // Undoes the backward walk, and must precede the insertion so that joined bands stay last.
    std::reverse(bands.begin(), bands.end());
    bands.insert(bands.end(), joinedBands.begin(), joinedBands.end());
    return bands;
}

} // namespace Pagora
