/*
 * Turns a page already known to carry porous letters into the regions to repair. The whole page is
 * repaired and read in both orientations, and the holes that the repair closed under each word
 * tell porous words from plain ones. Words that read only fairly are compared with a new reading
 * of the untouched components. Both orientations add to one shared set of porous and other areas,
 * which in the end gives the whole page, separate regions or nothing.
 */
#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "ObjectsExtraction/Src/Preprocessing/Porous/OrientationResolver.h"
#include "ObjectsExtraction/Src/Preprocessing/Porous/PorousTextBuilder.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Statistics/NumericalTools.h"
#include "Toolset/Statistics/OrderStatistics.h"
#include "Toolset/Structures/PositionSort.h"

namespace Pagora {

namespace {

constexpr CQuality PunctuationThreshold{512};
// Below this a word reads too badly to be porous text, and is kept out of the regions.
constexpr CQuality WeakWordQuality{341};
// The lower bar lets weaker Arabic readings through. It is used both when words are first sorted
// and when the doubtful ones are reviewed, so the two stages agree.
constexpr CQuality ArabicWeakWordQuality{256};
// At least this good, a porous word is taken without a second look.
constexpr CQuality GoodPorousWordQuality{921};
// The rework must have closed at least this many holes of a word, and one for each 25 of its black pixels.
constexpr int MinClosedHoles = 7;
constexpr int MinClosedHolesThaiOrAggressive = 12;
constexpr int BlackPixelsPerClosedHole = 25;
// A thin word is no text; a thick punctuation mark is not plain text either.
constexpr CPoints MinWordThickness{1};
constexpr CPoints MaxPunctuationThickness{9};
// The typical text size when no word tells it.
constexpr CPoints DefaultTypicalSize{6};
// The whole page is porous when porous words outweigh the weak ones by 5 to 3 and cover a twentieth of it.
constexpr int WholePageShareDivisor = 20;

// A doubtful porous word that reads worse than this share of what the page read there before is kept apart.
constexpr CQuality MuchWorseReadingShare{768};

CQuality weakWordQuality(TTextGraphicsType script)
{
    return script == TTextGraphicsType::Arabic ? ArabicWeakWordQuality : WeakWordQuality;
}

// Whether nine tenths of the inner rectangle lie inside the outer one.
bool liesMostlyInside(const CSRect& inner, const CSRect& outer)
{
    // Compares areas without dividing: an inner rectangle of 100 pixels needs an overlap of at
    // least 90.
    return 9 * inner.Area() <= 10 * (inner & outer).Area();
}

} // namespace

// The repaired components are kept in a local because the word fragments made from them must not
// outlive them. GetComponentsInRect, by contrast, looks into the components of the page before the
// repair, so those must have been filled in by the caller.
Korv::CPtr<IPorousTextRegions> CPorousTextExpert::BuildRegions()
{
    const Korv::CPtr<const Image::IImage> repaired = ProcessPorousStrokes(*image, !isFastMode);
    const CRasterComponentsList repairedComponents = ExtractImageRasterComponents(*repaired, {});
    CWordFragmentsList horizontalList, verticalList;
    CWordFragmentRefs horizontal, vertical;
    buildOrientedWordFragments(repairedComponents, horizontalList, verticalList, horizontal, vertical);

    CPorousAreas areas;
    const int horizontalSize = CollectPorousAreas(horizontal, TOrientation::Horizontal, areas);
    const int horizontalCount = static_cast<int>(areas.Porous.size() + areas.Other.size());
    const int verticalSize = CollectPorousAreas(vertical, TOrientation::Vertical, areas);
    // The areas accumulate over both passes, so the vertical count is what the second pass added:
    // 12 entries after the first and 15 after both leave 3. Swapping the passes would swap the
    // counts.
    const int verticalCount = static_cast<int>(areas.Porous.size() + areas.Other.size()) - horizontalCount;

    Korv::CPtr<IPorousTextRegions> regions = CreatePageRegions<IPorousTextRegion>();
    // Weak words alone make no region. This return also guarantees that estimateTypicalSize gets
    // at least one counted area.
    if (areas.Porous.empty())
        return regions;
    const int typicalSize = estimateTypicalSize(horizontalSize, horizontalCount, verticalSize, verticalCount);
    if (IsWholePagePorous(areas.OtherArea, areas.PorousArea)) {
        const Korv::CPtr<IPorousTextRegion> region = CreatePageRegion<IPorousTextRegion>();
        region->SetRegion(*CreateRegionFromRect(Image::GetImageRect(*image)));
        region->SetInverted(0);
        AppendRegion(*regions, region);
        return regions;
    }
    for (const Korv::CPtr<IPorousTextRegion>& region :
        CPorousTextBuilder(areas.Porous, areas.Other, typicalSize, resolution).Build()) {
        region->SetInverted(0);
        AppendRegion(*regions, region);
    }
    return regions;
}

// Averages the two sizes by the number of areas, where -1 marks an orientation that gave none.
// With 30 horizontal areas of size 20 and 10 vertical ones of size 28 the result is (600 + 280) /
// 40 = 22.
int CPorousTextExpert::estimateTypicalSize(
    int horizontalSize, int horizontalCount, int verticalSize, int verticalCount) const
{
    if (horizontalSize == -1)
        return verticalSize != -1 ? verticalSize : DefaultTypicalSize.ToPositivePixels(resolution);
    if (verticalSize == -1)
        return horizontalSize;
    Korv::Assert(horizontalCount + verticalCount >= 1);
    return static_cast<int>((int64_t{horizontalCount} * horizontalSize + int64_t{verticalCount} * verticalSize)
        / (horizontalCount + verticalCount));
}

bool CPorousTextExpert::IsWholePagePorous(int64_t otherArea, int64_t porousArea) const
{
    // A porous area of zero always fails here, even when there is no other area.
    if (5 * porousArea <= 3 * otherArea)
        return false;
    // On a page of 2000 by 3000 pixels the porous words must cover more than 300000 pixels.
    return porousArea > CSRect(Image::GetImageRect(*image)).Area() / WholePageShareDivisor;
}

// Reads the same components once as horizontal and once as vertical text, so one piece of print
// can yield words in both lists. The resolver then fills the two output lists, which must come in
// empty.
void CPorousTextExpert::buildOrientedWordFragments(const CRasterComponentsList& list,
    CWordFragmentsList& horizontalList, CWordFragmentsList& verticalList, CWordFragmentRefs& horizontal,
    CWordFragmentRefs& vertical) const
{
    Korv::Assert(horizontal.empty() && vertical.empty());
    horizontalList = BuildClassifiedWordFragments(list, TOrientation::Horizontal);
    verticalList = BuildClassifiedWordFragments(list, TOrientation::Vertical);
    const auto refsOf = [](const CWordFragmentsList& words) {
        const std::vector<const CWordFragment*> objects = ConstObjectsOf(words);
        return CWordFragmentRefs(objects.begin(), objects.end());
    };
    COrientationResolver(isCjk()).Resolve(list, refsOf(horizontalList), refsOf(verticalList), horizontal, vertical);
}

// Sorts each word by quality and by closed holes. Good porous words go straight to the areas,
// doubtful ones are reviewed together at the end, and plain ones only lend their components to
// that review. The result is -1 whenever no word needed the review, even if porous words were
// found.
int CPorousTextExpert::CollectPorousAreas(
    std::span<const Korv::CPtr<const CWordFragment>> words, TOrientation orientation, CPorousAreas& areas)
{
    const CQuality weakQuality = weakWordQuality(script);
    // For CJK any porous word below the best possible quality gets the second look.
    const CQuality goodQuality = isCjk() ? BestQuality : GoodPorousWordQuality;
    const int minClosedHoles =
        script == TTextGraphicsType::Thai || isAggressiveMode ? MinClosedHolesThaiOrAggressive : MinClosedHoles;
    const int minThickness = MinWordThickness.ToPositivePixels(resolution);
    const int maxPunctuationThickness = MaxPunctuationThickness.ToPositivePixels(resolution);

    std::vector<CWeightedValue<int>> sizes;
    std::vector<const CWordFragment*> secondLook;
    std::vector<const CRasterComponent*> porousComponents, plainComponents;
    for (const auto& word : words) {
        Korv::Assert(word->IsVertical() == (orientation == TOrientation::Vertical));
        const CSRect& rect = word->Rect();
        if (rect.ShorterSide() <= minThickness)
            continue;
        const CQuality quality = word->TextQuality();
        if (quality < weakQuality) {
            // A word too weak for text that passes as punctuation goes into neither list, so it
            // does not count against the porous area.
            if (word->PunctuationQuality() < PunctuationThreshold) {
                areas.Other.push_back(rect);
                areas.OtherArea += rect.Area();
            }
            continue;
        }
        // The weight runs from 1 at zero quality to 5 at full scale, so well-read words dominate
        // the median. Plain and good porous words count here too, not just the doubtful ones.
        sizes.push_back({rect.Thickness(orientation), RoundHalfAwayFromZero(4.0 * quality / CQuality::Scale) + 1});
        Korv::Assert(word->RasterInfo() != nullptr);

        // The holes that the rework closed under the word.
        std::vector<const CRasterComponent*> inside;
        // Starts from minus the holes left after the repair and adds those that the page had
        // there: 30 before and 4 after make 26 closed.
        int closedHoles = -word->Properties().LoopCount;
        for (const CRasterComponent* component : GetComponentsInRect(rect).Components) {
            if (liesMostlyInside(component->Rect(), rect)) {
                inside.push_back(component);
                closedHoles += component->Properties().LoopCount;
            }
        }
        // A word is plain only when it falls short of both bars. With 5 closed holes and 120 black
        // pixels it misses the minimum of 7, but 25 * 5 = 125 reaches 120 and it counts as porous.
        if (closedHoles < minClosedHoles
            && int64_t{BlackPixelsPerClosedHole} * closedHoles < word->Properties().BlackPixelCount) {
            if (word->PunctuationQuality() < PunctuationThreshold || rect.ShorterSide() > maxPunctuationThickness)
                plainComponents.insert(plainComponents.end(), inside.begin(), inside.end());
        } else if (quality < goodQuality) {
            secondLook.push_back(word);
            porousComponents.insert(porousComponents.end(), inside.begin(), inside.end());
        } else {
            areas.Porous.push_back(rect);
            areas.PorousArea += rect.Area();
        }
    }
    // A doubtful word always brings components along: without any, its count of closed holes is
    // zero or less and can reach neither bar while the word has black pixels.
    Korv::Assert(secondLook.empty() == porousComponents.empty());
    if (secondLook.empty())
        return -1;
    Korv::Assert(!sizes.empty());
    const int typicalSize = GetWeightedMedian(sizes);
    porousComponents.insert(porousComponents.end(), plainComponents.begin(), plainComponents.end());
    reviewDoubtfulPorousWords(secondLook, porousComponents, orientation, areas);
    return typicalSize;
}

// Compares the reading after the repair with the reading before it, word by word. A word may also
// end up in neither list, when it reads at least half well but is not clearly worse than before,
// or when too little black was read there before.
void CPorousTextExpert::reviewDoubtfulPorousWords(std::span<const CWordFragment* const> words,
    std::span<const CRasterComponent* const> pageComponents, TOrientation orientation, CPorousAreas& areas) const
{
    const CQuality weakQuality = weakWordQuality(script);
    // The page as it was, read again around the doubtful porous words with the plain text beside them.
    CRasterComponentsList original = CreateSharingList(pageComponents);
    // Two overlapping words can both have listed the same component, and a doubled one would count
    // twice in the new reading.
    RemoveDuplicateComponents(original);
    const CWordFragmentsList rebuilt = BuildClassifiedWordFragments(original, orientation);
    const CRectangularAreasMap<const CWordFragment> rebuiltMap(rebuilt);

    for (const CWordFragment* word : words) {
        const CSRect& rect = word->Rect();
        const CQuality quality = word->TextQuality();
        int64_t black = 0;
        std::vector<CQualityPerPiece> pieces;
        for (const CWordFragment* before : rebuiltMap.GetNearbyRectObjects(rect)) {
            if (!liesMostlyInside(before->Rect(), rect))
                continue;
            // A fragment without raster information has no pixel count to ask for, so its whole
            // rectangle stands in.
            black += before->RasterInfo() != nullptr ? before->Properties().BlackPixelCount : before->Rect().Area();
            if (const int64_t overlap = (before->Rect() & rect).Area(); overlap != 0)
                pieces.push_back({before->TextQuality(), overlap});
        }
        // Where nothing was read before, the worst quality is assumed. Such a word still cannot
        // become porous, because the black count is then zero.
        const CQuality before = pieces.empty() ? WorstQuality : CombineQualities(pieces);
        // Below half quality the word must strictly beat both the weak bar and the earlier
        // reading; from half quality on, a tie is enough.
        const bool isBetter = (quality < HalfQuality && quality > weakQuality && quality > before)
            || (quality >= HalfQuality && quality >= before);
        if (black > word->Properties().BlackPixelCount / 2 && isBetter) {
            areas.Porous.push_back(rect);
            // A word below half quality can still shape a region, but it adds nothing to the area
            // that decides whether the whole page is porous.
            if (quality >= HalfQuality)
                areas.PorousArea += rect.Area();
        } else if (quality < HalfQuality || quality < MultiplyQualities(before, MuchWorseReadingShare)) {
            areas.Other.push_back(rect);
            areas.OtherArea += rect.Area();
        }
    }
}

void RemoveDuplicateComponents(CRasterComponentsList& list)
{
    // Ties are broken by the whole rectangle so that equal ones end up side by side, which lets
    // the loop compare each node with its successor alone.
    SortByPosition(list, TSortEdge::Left, TTieBreak::WholeRect);
    for (CRasterComponentListNode* node = list.First(); node != nullptr;) {
        // The successor is fetched first because the node may be deleted. Of three equal
        // rectangles the first two go and the third stays, since it differs from the one after it.
        CRasterComponentListNode* next = node->Next();
        if (next != nullptr && next->Rect() == node->Rect())
            delete node;
        node = next;
    }
}

} // namespace Pagora
