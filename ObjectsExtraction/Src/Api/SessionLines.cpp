// The session's methods for lines and the sizes of text.
#include "ObjectsExtraction/Src/Api/Session.h"
#include "ObjectsExtraction/Src/Text/LinesBuilder.h"
#include "ObjectsExtraction/Src/Text/LinesFilter.h"
#include "ObjectsExtraction/Src/Text/TextPropertiesCalculator.h"

namespace Pagora {

namespace {

// The builder, the filter and the calculator all take the flag from here, so they agree on the
// mode.
bool isOnlyXInfo(const IObjectsExtractionParams& params)
{
    return params.GetInfoProcessingMode() == TInfoProcessingMode::OnlyXInfo;
}

// Lines of different orientation or polarity are built apart. The builder starts with a line for each word, and on a
// page of noise nearly all of them go again: they come from a pool of their own, which goes with the call, and only
// the lines handed over are copied to the page's pool.
class CLinesByKind {
public:
    // The polarity serves as an index: false picks the first list of the orientation, true the
    // second.
    CLineFragmentsList& Of(TOrientation orientation, bool isInverted) { return lists[orientation][isInverted]; }

    // Filters the lists in place. The horizontal and vertical lines of one polarity go in
    // together, so there are two passes, and lines of different polarity never meet in one.
    // `excluded` may be null.
    void Filter(const CLinesFilter& filter, const Image::IRegion* excluded)
    {
        for (const bool isInverted : {false, true})
            filter.Filter(excluded, lists.Horizontal[isInverted], lists.Vertical[isInverted]);
    }

    // The horizontal lines before the vertical ones, and of each the inverted ones last.
    Korv::CPtr<CLineFragments> HandOver()
    {
        // Must precede the creation of the result, which outlives this call.
        const CResultHeapSwitcher resultHeap;
        const auto result = Korv::MakeObject<CLineFragments>();
        // Has to stand before the first copy is created: a node from this object's own pool would
        // not survive the call.
        const CLinePool::CBypass toPagePool(*pool);
        for (const TOrientation orientation : BothOrientations) {
            for (CLineFragmentsList& lines : lists[orientation]) {
                CLineFragmentsList copies;
                // For example, three ordinary and one inverted horizontal line and two ordinary
                // vertical ones are handed over in the order 3, 1, 2.
                for (const CLineFragmentListNode& line : lines)
                    line->CopyTo(copies.AddLast(CLineFragmentListNode::Create())->Object());
                // Emptying each list as soon as it is copied means that only one list at a time
                // exists twice. It also means that a second HandOver would find nothing.
                lines.DeleteAll();
                result->AddFromList(copies);
            }
        }
        return result;
    }

private:
    using CLinePool = Korv::CBlockPool<CAllocatedOnBlockManager<CLineFragment>>;
    // Before the lists, which go first.
    std::unique_ptr<CLinePool> pool = std::make_unique<CLinePool>();
    CByOrientation<std::array<CLineFragmentsList, 2>> lists;
};

// The lines of the words of the given orientations, the ordinary ones before the inverted ones of each.
CLinesByKind buildLines(const IObjectsExtractionParams& page, int resolution,
    const ILineFragmentsBuilderingParams& params, CBorrowed<CWordFragment> words,
    CBorrowed<CRectangularObject> barriers, std::span<const TOrientation> orientations = BothOrientations)
{
    // Built once and shared by all the runs below: four for both orientations, two for a single
    // one.
    const CRectangularAreasMap<const CRectangularObject> barriersMap(barriers);
    CLinesByKind lines;
    for (const TOrientation orientation : orientations) {
        for (const bool isInverted : {false, true}) {
            // Each run is given the whole array of words, and the orientation and polarity set
            // here tell the builder which ones concern it. The script and modes come from the
            // session, the rest from `params`.
            CLinesBuilder builder({.Resolution = resolution,
                .Script = page.GetTextGraphicsType(),
                .Orientation = orientation,
                .IsInverted = isInverted,
                .IsAggressiveMode = page.GetAggressiveTextExtraction(),
                .IsOnlyXInfo = isOnlyXInfo(page),
                .HasFourDigitHieroglyphs = page.GetHas4DigitsHieroglyphs()});
            builder.SetParams(params);
            builder.BuildLineFragmentsFromSingleWords(words, &barriersMap.Body(), lines.Of(orientation, isInverted));
        }
    }
    // If the return moves the object, the pool stays at its address, since it is held by pointer,
    // and the nodes in the lists remain valid.
    return lines;
}

CLinesFilter createFilter(
    const IObjectsExtractionParams& page, IExtractedObjects& extracted, const ILineFragmentsFilteringParams& params)
{
    // The image, its transposed form and the resolution are all taken from the same object, so
    // they match one another.
    CLinesFilter filter(Korv::NotNull(extracted.GetWorkingImage()),
        Korv::NotNull(extracted.GetTransposedWorkingImage()),
        {.Resolution = extracted.GetResolution(),
            .IsOnlyXInfo = isOnlyXInfo(page),
            .IsCjk = IsCjkTextGraphicsType(page.GetTextGraphicsType())});
    filter.SetParams(params);
    return filter;
}

// Takes the words that the filter finds to be pictures out of the array, and returns the region that they cover.
Korv::CPtr<Image::IRegion> setPicturesAside(const CLinesFilter& filter, std::vector<const CWordFragment*>& words)
{
    const Korv::CPtr<Image::IRegion> pictures = Image::CreateRegionObject();
    // The indices refer to the array as it was searched, so the slots are only set to null here;
    // erasing at once would shift the later ones. With indices 1 and 3 of five words, slots 1 and
    // 3 become null and the erasure below leaves words 0, 2 and 4. An index must not occur twice,
    // as its slot would already be null.
    for (const int index : filter.FindLargeNonTextFragments(words))
        pictures->Unite(*std::exchange(words[index], nullptr)->GetRegion());
    std::erase(words, nullptr);
    return pictures;
}

CTextPropertiesCalculator createCalculator(const IObjectsExtractionParams& page, int resolution)
{
    return {resolution, page.GetTextGraphicsType(), isOnlyXInfo(page)};
}

} // namespace

Korv::CPtr<CLineFragments> CObjectsExtractionSession::BuildLineFragments(CBorrowed<CWordFragment> words,
    CBorrowed<CRectangularObject> barriers, IExtractedObjects* extracted,
    const ILineFragmentsBuilderingParams* buildParams, const ILineFragmentsFilteringParams* filterParams)
{
    const CCall call("BuildLineFragments");
    const int resolution = Korv::NotNull(extracted).GetResolution();
    // The number is that of `extracted`, which holds the resolution, counted from zero.
    call.Require(resolution >= 1, 2);
    call.Require(buildParams != nullptr, 3);
    if (filterParams == nullptr)
        return buildLines(*sessionParams, resolution, *buildParams, words, barriers).HandOver();

    // One filter serves twice: it finds the pictures among the words before lines are built, and
    // judges the finished lines afterwards.
    const CLinesFilter filter = createFilter(*sessionParams, *extracted, *filterParams);
    // A copy, because setting pictures aside removes entries and the caller's array is only
    // borrowed.
    std::vector<const CWordFragment*> text(words.begin(), words.end());
    const Korv::CPtr<Image::IRegion> pictures = setPicturesAside(filter, text);
    CLinesByKind lines = buildLines(*sessionParams, resolution, *buildParams, text, barriers);
    // The pictures' words are no longer in any line, but the filter still needs to know the area
    // that they covered.
    lines.Filter(filter, pictures);
    return lines.HandOver();
}

Korv::CPtr<CLineFragments> CObjectsExtractionSession::FilterLineFragments(
    const CLineFragments* lines, IExtractedObjects* extracted, const ILineFragmentsFilteringParams* params)
{
    const CCall call("FilterLineFragments");
    // In this method the numbers count from one, unlike in BuildLineFragments.
    call.Require(lines != nullptr, 1);
    call.Require(Korv::NotNull(extracted).GetResolution() >= 1, 2);
    call.Require(params != nullptr, 3);

    CLinesByKind copies;
    // Sorting into lists by kind can change the order: an inverted horizontal line followed by an
    // ordinary one comes back after it.
    for (const CLineFragment* line : *lines) {
        CLineFragmentsList& list = copies.Of(line->Orientation(), line->IsInverted());
        line->CopyTo(list.AddLast(CLineFragmentListNode::Create())->Object());
    }
    // No words are examined here, so there is no region of pictures to pass.
    copies.Filter(createFilter(*sessionParams, *extracted, *params), nullptr);
    return copies.HandOver();
}

Korv::CPtr<CLineFragments> CObjectsExtractionSession::BuildOneDirectionLineFragments(CBorrowed<CWordFragment> words,
    CBorrowed<CRectangularObject> barriers, int resolution, const ILineFragmentsBuilderingParams* params)
{
    const CCall call("BuildOneDirectionLineFragments");
    call.Require(resolution >= 1, 2);
    call.Require(params != nullptr, 3);
    // With an empty array the body does not run, so front() is not called on it. The first word is
    // compared with itself, but still gets its null check.
    for (const CWordFragment* word : words)
        call.Require(Korv::NotNull(word).Orientation() == words.front()->Orientation(), 0);
    // Must come before front() is used below. The caller gets an empty collection, not null.
    if (words.empty())
        return CLinesByKind().HandOver();
    // An array of one element, to fit the span that buildLines takes; only the two polarities of
    // this orientation are built.
    const TOrientation orientation[] = {words.front()->Orientation()};
    return buildLines(*sessionParams, resolution, *params, words, barriers, orientation).HandOver();
}

int CObjectsExtractionSession::EstimateLineHeight(CBorrowed<CLineFragment> lines, bool useKernelRects, int resolution)
{
    const CCall call("EstimateLineHeight");
    // The resolution is reported as 1 although it is the third argument; hosts rely on that
    // number.
    call.Require(resolution >= 1, 1);
    return createCalculator(*sessionParams, resolution).EstimateLineHeightByLines(lines, useKernelRects);
}

int CObjectsExtractionSession::EstimateLineHeight(CBorrowed<CWordFragment> words, bool useKernelRects, int resolution)
{
    const CCall call("EstimateLineHeight");
    call.Require(resolution >= 1, 1);
    return createCalculator(*sessionParams, resolution).EstimateLineHeight(words, useKernelRects);
}

int CObjectsExtractionSession::EstimateInterlineDistance(
    CBorrowed<CLineFragment> lines, bool useKernelRects, int resolution, int lineHeight)
{
    const CCall call("EstimateInterlineDistance");
    // Here too the numbers, 1 and 2, are not the positions of the arguments.
    call.Require(resolution >= 1, 1);
    call.Require(lineHeight >= 1, 2);
    return createCalculator(*sessionParams, resolution)
        .EstimateInterlineDistanceByLines(lines, useKernelRects, lineHeight);
}

int CObjectsExtractionSession::EstimateInterlineDistance(
    CBorrowed<CWordFragment> words, bool useKernelRects, int resolution, int lineHeight)
{
    const CCall call("EstimateInterlineDistance");
    call.Require(resolution >= 1, 1);
    call.Require(lineHeight >= 1, 2);
    return createCalculator(*sessionParams, resolution).EstimateInterlineDistance(words, useKernelRects, lineHeight);
}

int CObjectsExtractionSession::EstimateWordSpacing(
    CBorrowed<CWordFragment> words, std::span<const CSRect> obstacles, int resolution, int lineHeight)
{
    const CCall call("EstimateWordSpacing");
    // In this method 2 and 3 are the positions counted from zero, unlike in the other estimates.
    call.Require(resolution >= 1, 2);
    call.Require(lineHeight >= 1, 3);
    return createCalculator(*sessionParams, resolution)
        .EstimateWordSpacing(words, /*useKernels=*/false, obstacles, lineHeight);
}

} // namespace Pagora
