#include "ObjectsExtraction/Src/Zones/BlackAreas.h"

#include "Platform/Image/ImageLines.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/RleMorphology.h"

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
    CEdgeScanner(const Image::IImage& image, CInterval span, const CLineRules& rules) :
        reader(image), span(span), rules(rules)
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
    CInterval span;
    const CLineRules& rules;

    bool hasLine(int y) const { return 0 <= y && y < reader.Height(); }
    int countBlack(int y) const { return reader.Line(y).CountBlack(span.Begin, span.End); }

    bool isBlack(int y) const
    {
        const int strokeCount = static_cast<int>(reader.Line(y).Crossing(span.Begin, span.End).size());
        return countBlack(y) * rules.MinBlackShare.Denominator() >= span.Length() * rules.MinBlackShare.Numerator()
            && (strokeCount < 2 || strokeCount * rules.MinPixelsPerStroke <= span.Length());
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

    std::optional<int> findWhiteLine(int first, int step) const
    {
        for (int y = first; hasLine(y); y += step) {
            if (countBlack(y) * rules.PixelsPerSpeck < span.Length())
                return y;
        }
        return std::nullopt;
    }
};

// Moves the four sides of a rectangle outward, each scanned over the rectangle's own extent.
template<class FindEdges>
CSRect expand(const CSRect& rect, const CLineImages& images, TOrientation orientation, FindEdges findEdges)
{
    const CInterval along = rect.Along(orientation);
    const CInterval across = rect.Across(orientation);
    const CSRect expanded = CSRect::FromRanges(orientation,
        findEdges(CEdgeScanner(*images[Across(orientation)], across, BeyondEnds), along),
        findEdges(CEdgeScanner(*images[orientation], along, BesideText), across));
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

CBlackAreaRecord MakeBlackAreaRecord(const CZoneSearch& search, const CLineImages& images, const CSRect& object,
    TOrientation orientation, TBlackAreaExtent extent)
{
    Korv::Assert(!object.IsEmpty());
    const int maxMisses = search.OnePoint() + 1;
    const CSRect bounds = expand(object, images, orientation,
        [maxMisses](const CEdgeScanner& scanner, CInterval lines) { return scanner.FindBlackEdges(lines, maxMisses); });
    if (extent == TBlackAreaExtent::BoundsOnly)
        return {object, bounds, bounds};

    const CSRect outer = expand(bounds, images, orientation,
        [](const CEdgeScanner& scanner, CInterval lines) { return scanner.FindWhiteEdges(lines); });
    return {object, bounds, outer};
}

} // namespace Pagora
