#include "ObjectsExtraction/Src/Zones/BlackAreas.h"

#include "Platform/Image/ImageLines.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/RleMorphology.h"

#include <numeric>

namespace Pagora {
namespace {

constexpr CPoints MaxCrackWidth{1, 2};

// When a line of pixels counts as black, and when as white.
struct CLineRules {
    Korv::rational MinBlackShare;
    // A line that is chopped finer is text or a screen.
    int MinPixelsPerStroke;
    // A nearly white line has less than one black pixel in so many.
    int PixelsPerSpeck;
};

// Beyond the ends of a text there may be more of its letters; above and below it the ground is expected to be clean.
constexpr CLineRules BeyondEnds{.MinBlackShare{1, 2}, .MinPixelsPerStroke = 6, .PixelsPerSpeck = 16};
constexpr CLineRules BesideText{.MinBlackShare{2, 3}, .MinPixelsPerStroke = 10, .PixelsPerSpeck = 24};

// Walks over the lines of an image, away from a range of them, and looks at one span of each.
class CEdgeScanner {
public:
    CEdgeScanner(const Image::IImage& image, const CLineBlackCounts* counts, CInterval span, const CLineRules& rules) :
        reader(image), counts(counts), span(span), rules(rules)
    {}

    CInterval FindBlackEdges(CInterval lines, int maxMisses) const
    {
        return {lines.Begin - measureBlackDepth(lines.Begin - 1, -1, maxMisses),
            lines.End + measureBlackDepth(lines.End, +1, maxMisses)};
    }

    CInterval FindWhiteEdges(CInterval lines) const
    {
        return {findWhiteLine(lines.Begin - 1, -1).value_or(lines.Begin),
            findWhiteLine(lines.End + 1, +1).value_or(lines.End)};
    }

private:
    Image::CRleImageReader reader;
    const CLineBlackCounts* counts;
    CInterval span;
    const CLineRules& rules;

    bool hasLine(int y) const { return 0 <= y && y < reader.Height(); }

    // The strokes are counted as they are summed, and only as far as the span allows: on noise a line fails by them
    // after a few.
    bool isBlack(int y) const
    {
        const CRleLine line = reader.Line(y);
        const int maxStrokeCount = std::max(1, span.Length() / rules.MinPixelsPerStroke);
        const CRleStroke* const first = line.FirstEndingAfter(span.Begin);
        // The terminator starts beyond every column, so the scan ends there by itself.
        const CRleStroke* stroke = first;
        int black = 0;
        for (; span.Begin < span.End && stroke->Start < span.End; ++stroke) {
            if (stroke - first == maxStrokeCount)
                return false;
            black += stroke->Length();
        }
        if (stroke != first)
            black -= std::max(0, span.Begin - first->Start) + std::max(0, stroke[-1].End - span.End);
        return black * rules.MinBlackShare.Denominator() >= span.Length() * rules.MinBlackShare.Numerator();
    }

    // Each black line makes up for one miss; the misses that are left in the end are not a part of the area.
    int measureBlackDepth(int first, int step, int maxMisses) const
    {
        int examined = 0;
        int misses = 0;
        for (int y = first; hasLine(y) && misses <= maxMisses; y += step, ++examined)
            misses = isBlack(y) ? std::max(0, misses - 1) : misses + 1;
        return examined - misses;
    }

    // A nearly white line has fewer than one black pixel for each speck's worth of the span. Where no such line is
    // near, as on noise, the scan runs to the image border: the block counts settle most lines, and the strokes of the
    // others are counted only as far as the test needs.
    std::optional<int> findWhiteLine(int first, int step) const
    {
        Korv::Assert(counts != nullptr);
        const int blackOfNonWhiteLine = (span.Length() + rules.PixelsPerSpeck - 1) / rules.PixelsPerSpeck;
        const CLineBlackCounts::CSpan blocks = counts->SpanOf(span.Begin, span.End);
        for (int y = first; hasLine(y); y += step) {
            y = counts->PassLinesWithAtLeast(y, step, blocks, blackOfNonWhiteLine);
            if (!hasLine(y))
                break;
            if (counts->AtLeast(y, blocks) >= blackOfNonWhiteLine)
                continue;
            if (counts->AtMost(y, blocks) < blackOfNonWhiteLine
                || reader.Line(y).CountBlackUpTo(span.Begin, span.End, blackOfNonWhiteLine) < blackOfNonWhiteLine)
                return y;
        }
        return std::nullopt;
    }
};

// Moves the four sides of a rectangle outward, each scanned over the rectangle's own extent.
template<class FindEdges>
CSRect expand(const CSRect& rect, const CLineImages& images, const CLineImagesBlackCounts* counts,
    TOrientation orientation, FindEdges findEdges)
{
    const auto countsOf = [counts](TOrientation which) {
        return counts != nullptr && (*counts)[which].has_value() ? &*(*counts)[which] : nullptr;
    };
    const CInterval along = rect.Along(orientation);
    const CInterval across = rect.Across(orientation);
    const TOrientation acrossOrientation = Across(orientation);
    const CSRect expanded = CSRect::FromRanges(orientation,
        findEdges(CEdgeScanner(*images[acrossOrientation], countsOf(acrossOrientation), across, BeyondEnds), along),
        findEdges(CEdgeScanner(*images[orientation], countsOf(orientation), along, BesideText), across));
    Korv::Assert(!expanded.IsEmpty() && expanded.Contains(rect));
    return expanded;
}

} // namespace

Korv::CPtr<const Image::IImage> CZoneSearch::Transposed() const
{
    if (!TransposedPage)
        return TransposeBWImage(Page);
    // The copy comes from elsewhere; one of another page would have every zone sought in the wrong columns.
    Korv::CPtr<const Image::IImage> transposed = TransposedPage();
    Korv::Assert(transposed != nullptr && Image::GetImageSize(*transposed) == Image::GetImageSize(Page).Transposed());
    return transposed;
}

CLineImages PrepareLineImages(const CZoneSearch& search)
{
    const bool isSmoothed = !search.IsFastMode && search.Script != TTextGraphicsType::Thai;
    const int crack = isSmoothed ? MaxCrackWidth.ToPixels(search.Resolution()) : 0;
    if (crack == 0)
        return {.Horizontal = &search.Page, .Vertical = search.Transposed()};

    const int thinStroke = 2 * crack + 1;
    const auto rows = RemoveShortStrokes(*CloseHorizontalGaps(search.Page, crack), thinStroke);
    const auto columns = CloseHorizontalGaps(*RemoveShortStrokes(*TransposeBWImage(*rows), thinStroke), crack);
    return {.Horizontal = TransposeBWImage(*columns), .Vertical = columns};
}

CLineBlackCounts::CLineBlackCounts(const Image::IImage& image) :
    reader(image), width(reader.Width()), boundaryCount((width + BlockWidth - 1) / BlockWidth + 1),
    blackBefore(std::make_unique_for_overwrite<uint16_t[]>(static_cast<size_t>(reader.Height()) * boundaryCount)),
    isCounted(reader.Height(), 0), groupBoundaryCount(lastBoundary(GroupBlockWidth) + 1),
    groupBlackBefore(std::make_unique_for_overwrite<uint16_t[]>(
        static_cast<size_t>((reader.Height() + GroupHeight - 1) / GroupHeight) * groupBoundaryCount)),
    isGroupCounted((reader.Height() + GroupHeight - 1) / GroupHeight, 0)
{}

namespace {

// Each block's own count goes to the boundary after it, so that summing along the line gives the counts before the
// boundaries. The width is a constant, since on noise the division by it is done for every stroke of many lines.
template<int BlockWidth>
void countBlocks(CRleLine line, std::span<uint16_t> blocks)
{
    std::fill(blocks.begin(), blocks.end(), 0);
    for (const CRleStroke stroke : line) {
        // Strokes lie inside the line, so the division is that of a number that is not negative.
        int start = stroke.Start;
        unsigned block = static_cast<unsigned>(start) / BlockWidth;
        // Most strokes of a noise page end in the block where they start.
        for (int blockEnd = static_cast<int>(block + 1) * BlockWidth; blockEnd < stroke.End; blockEnd += BlockWidth) {
            blocks[block + 1] = static_cast<uint16_t>(blocks[block + 1] + blockEnd - start);
            start = blockEnd;
            ++block;
        }
        blocks[block + 1] = static_cast<uint16_t>(blocks[block + 1] + stroke.End - start);
    }
}

} // namespace

void CLineBlackCounts::countLine(int y) const
{
    uint16_t* line = blackBefore.get() + static_cast<size_t>(y) * boundaryCount;
    countBlocks<BlockWidth>(reader.Line(y), {line, static_cast<size_t>(boundaryCount)});
    std::partial_sum(line, line + boundaryCount, line);
    isCounted[y] = 1;
}

void CLineBlackCounts::countGroup(int group) const
{
    const std::span<uint16_t> sums{groupBlackBefore.get() + static_cast<size_t>(group) * groupBoundaryCount,
        static_cast<size_t>(groupBoundaryCount)};
    std::vector<uint16_t> blocks(groupBoundaryCount);
    std::fill(sums.begin(), sums.end(), std::numeric_limits<uint16_t>::max());
    const int first = group * GroupHeight;
    for (int y = first; y < std::min(first + GroupHeight, reader.Height()); ++y) {
        countBlocks<GroupBlockWidth>(reader.Line(y), blocks);
        std::transform(sums.begin(), sums.end(), blocks.begin(), sums.begin(),
            [](uint16_t fewest, uint16_t count) { return std::min(fewest, count); });
    }
    std::partial_sum(sums.begin(), sums.end(), sums.begin());
    isGroupCounted[group] = 1;
}

int CLineBlackCounts::PassLinesWithAtLeast(int y, int step, const CSpan& span, int black) const
{
    if (span.GroupFirst >= span.GroupLast)
        return y;
    const int height = reader.Height();
    while (0 <= y && y < height) {
        const int group = y / GroupHeight;
        const int groupFirst = group * GroupHeight;
        const int groupLast = std::min(groupFirst + GroupHeight, height) - 1;
        // Only a whole group is passed; the scan goes up to its edge one line at a time.
        if (y != (step > 0 ? groupFirst : groupLast) || groupAtLeast(group, span) < black)
            break;
        y = step > 0 ? groupLast + 1 : groupFirst - 1;
    }
    return y;
}

CLineImagesBlackCounts CountLineImagesBlack(const CLineImages& images)
{
    CLineImagesBlackCounts counts;
    for (const TOrientation orientation : BothOrientations)
        counts[orientation].emplace(*images[orientation]);
    return counts;
}

namespace {

CBlackAreaRecord makeBlackAreaRecord(const CZoneSearch& search, const CLineImages& images,
    const CLineImagesBlackCounts* counts, const CSRect& object, TOrientation orientation)
{
    Korv::Assert(!object.IsEmpty());
    const int maxMisses = search.OnePoint() + 1;
    const CSRect bounds = expand(object, images, nullptr, orientation,
        [maxMisses](const CEdgeScanner& scanner, CInterval lines) { return scanner.FindBlackEdges(lines, maxMisses); });
    if (counts == nullptr)
        return {object, bounds, bounds};

    const CSRect outer = expand(bounds, images, counts, orientation,
        [](const CEdgeScanner& scanner, CInterval lines) { return scanner.FindWhiteEdges(lines); });
    return {object, bounds, outer};
}

} // namespace

CBlackAreaRecord MakeBlackAreaRecord(const CZoneSearch& search, const CLineImages& images, const CSRect& object,
    TOrientation orientation, TBlackAreaExtent extent)
{
    if (extent == TBlackAreaExtent::BoundsOnly)
        return makeBlackAreaRecord(search, images, nullptr, object, orientation);
    const CLineImagesBlackCounts counts = CountLineImagesBlack(images);
    return makeBlackAreaRecord(search, images, &counts, object, orientation);
}

CSRect CBlackAreas::Bounds(const CSRect& object, TOrientation orientation)
{
    const auto [place, isNew] = bounds.try_emplace(keyOf(object, orientation));
    if (isNew)
        place->second = makeBlackAreaRecord(search, images, nullptr, object, orientation).Bounds;
    return place->second;
}

CBlackAreaRecord CBlackAreas::Record(const CSRect& object, TOrientation orientation)
{
    if (!counts.Horizontal.has_value())
        counts = CountLineImagesBlack(images);
    const CBlackAreaRecord record = makeBlackAreaRecord(search, images, &counts, object, orientation);
    bounds.insert_or_assign(keyOf(object, orientation), record.Bounds);
    return record;
}

} // namespace Pagora
