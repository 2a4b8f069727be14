/*
 * Decides which white blobs of one part of a page a zone loses. FindNonTextWhiteAreas looks the
 * part up among those already examined, and on a miss has its white extracted and stored. A judge
 * made for the current lines then rules on each blob: its rectangle goes, the margin up to the
 * black goes, or nothing does. Stored blobs and the cut image are in part coordinates, while the
 * part, the lines, the black components and the results are in page coordinates, so the shifts
 * between them have to stay in step.
 */
#include "ObjectsExtraction/Src/Zones/NonTextWhiteAreas.h"

#include "ObjectsExtraction/Src/Zones/WhiteComponents.h"
#include "Platform/Image/ImageLines.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {
namespace {

constexpr int MinSquareInchesForWhiteLines = 2;
// A blob is large when it has more white than this share of a square inch.
constexpr Korv::rational LargeBlobSquareInches{1, 8};
constexpr int MinWordsInTextBox = 3;
// A margin is straightened over about the height of a line of text.
constexpr CPoints MarginStep{14};

// The greatest width and the greatest height among the lines that reach into the rectangle.
Korv::CSize getMaxSizeOfIntersecting(const CSRect& rect, const CLineCandidates& lines)
{
    // Width and height are maximized apart, so lines of 300 x 20 and 50 x 40 give 300 x 40, a size
    // that neither of them has.
    Korv::CSize size;
    for (const CLineFragment* line : lines) {
        if (line->Rect().Intersects(rect))
            size = {std::max(size.Width, line->Rect().Width()), std::max(size.Height, line->Rect().Height())};
    }
    return size;
}

bool isCrossedByCandidateLine(const CSRect& rect, const CLineCandidates& lines)
{
    return std::any_of(lines.begin(), lines.end(), [&rect](const CLineFragment* line) {
        return rect.Across(line->Orientation()).Contains(line->Across())
            && Overlap(rect.Along(line->Orientation()), line->Along()) > 2 * line->Thickness();
    });
}

// Makes the first row of each group as large as the whole group.
void straightenMargin(std::vector<Korv::CRect>& rows, size_t groupSize)
{
    // With groups of 4, row 6 is added to row 4. The other rows keep their own size, which does no
    // harm once all are united, as the first one covers them. The group size must not be 0.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i - i % groupSize] |= rows[i];
}

// The white from the sides of the image that the rectangle touches up to the black, row by row.
Korv::CPtr<Image::IRegion> buildBorderMarginRegion(
    const CZoneSearch& search, const CSRect& rect, const Image::IImage& image)
{
    const Image::CRleImageReader reader(image);
    // At the left border thin specks do not end the margin: with 4 pixels to a point, strokes
    // shorter than 3 are passed over. Elsewhere the minimum of 0 accepts the first stroke of the
    // row.
    const int minStroke = rect.Left == 0 ? search.OnePoint() / 2 + 1 : 0;

    std::vector<Korv::CRect> left;
    std::vector<Korv::CRect> right;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        const CRleLine row = reader.Line(y);
        const CRleStroke* first = std::find_if(
            row.begin(), row.end(), [minStroke](CRleStroke stroke) { return stroke.Length() >= minStroke; });
        // A row without such a stroke is white right across and goes into both lists. The list of
        // a side that is touched thus gets one entry for each row, and its groups are made of
        // consecutive rows.
        if (first == row.end()) {
            left.emplace_back(rect.Left, y, rect.Right, y + 1);
            right.push_back(left.back());
            continue;
        }
        if (rect.Left == 0)
            left.emplace_back(0, y, first->Start, y + 1);
        if (rect.Right == reader.Width())
            right.emplace_back(row.Back().End, y, rect.Right, y + 1);
    }

    // The widest white in a group counts for the whole group, which evens out the ragged edge of
    // the black.
    straightenMargin(left, search.Pixels(MarginStep));
    straightenMargin(right, search.Pixels(MarginStep));
    left.insert(left.end(), right.begin(), right.end());
    return CreateRegionFromRects(left);
}

// Takes the lines from the coordinates of a part to those of the page. Offset works in place, so
// it is applied to a clone, and the region that the line had before stays as it was.
void shiftWhiteLines(CBlackSeparatorsList& lines, int dx, int dy)
{
    for (CBlackSeparatorListNode& line : lines) {
        line->SetRect(line.Rect().Shifted(dx, dy));
        if (line->OwnRegion() != nullptr) {
            const auto region = line->OwnRegion()->Clone();
            region->Offset(dx, dy);
            line->SetRegion(region);
        }
    }
}

// What a zone loses to one of its white components.
enum class TCutOut { Nothing, Rectangle, Margin };

// Holds what all the blobs of a part are measured against, so that it is worked out once. With an
// inch of 300 pixels a large blob has more than 300 * 300 / 8 = 11250 white ones. The search, the
// lines and the black components are kept by reference and must outlive the judge.
class CWhiteBlobJudge {
public:
    CWhiteBlobJudge(const CZoneSearch& search, const CSRect& part, const CLineCandidates& lines,
        const CRasterComponentsMap& blackComponents) :
        search(search),
        part(part), lines(lines), blackComponents(blackComponents), inch(search.Pixels(CPoints{CPoints::PerInch})),
        largeBlob((int64_t{inch} * inch * LargeBlobSquareInches).Trunc()),
        maxLineSize(getMaxSizeOfIntersecting(part, lines)), isPhoto(IsPhotoImage(search.Page))
    {}

    // The rectangle is on the page.
    TCutOut Judge(const CSRect& rect, int64_t pixelCount) const;

private:
    const CZoneSearch& search;
    CSRect part;
    const CLineCandidates& lines;
    const CRasterComponentsMap& blackComponents;
    int inch;
    int64_t largeBlob;
    Korv::CSize maxLineSize;
    bool isPhoto;

    bool isLargeAndSolid(int64_t area, int64_t pixelCount) const;
    TCutOut judgeDenseBorderBlob(const CSRect& rect) const;
    bool dwarfsTheLines(const CSRect& rect) const;
    bool holdsBlackText(const CSRect& rect) const;
    bool hasEnoughObjectsArea(const CWordFragmentsList& words, int64_t minArea) const;
};

// The order of the tests matters. Size and solidity settle a blob wherever it lies; after that,
// the fewer sides of the part it touches, the more proof is needed that it is not part of the
// text.
TCutOut CWhiteBlobJudge::Judge(const CSRect& rect, int64_t pixelCount) const
{
    if (isLargeAndSolid(rect.Area(), pixelCount))
        return TCutOut::Rectangle;

    // Compares with the sides of the part, not of the page, so both rectangles must be in the same
    // coordinates. A blob in a corner counts 2.
    const int sidesOnBorder =
        (rect.Left == part.Left) + (rect.Top == part.Top) + (rect.Right == part.Right) + (rect.Bottom == part.Bottom);
    if (sidesOnBorder >= 2 && isPhoto)
        return TCutOut::Rectangle;
    // A blob inside the black may be a letter, so it is cut out only when it is huge beside the
    // lines and has black text of its own.
    if (sidesOnBorder == 0)
        return dwarfsTheLines(rect) && holdsBlackText(rect) ? TCutOut::Rectangle : TCutOut::Nothing;
    // Dense here means more than a sixth: 1200 white pixels in a rectangle of 60 x 100 are enough,
    // 1000 are not.
    if (6 * pixelCount > rect.Area())
        return judgeDenseBorderBlob(rect);
    // A sparse blob is a thin rim around the black, which its rectangle would swallow.
    return pixelCount > largeBlob && sidesOnBorder >= 2 ? TCutOut::Margin : TCutOut::Nothing;
}

// The larger the blob, the less of its rectangle it has to fill.
bool CWhiteBlobJudge::isLargeAndSolid(int64_t area, int64_t pixelCount) const
{
    // With a large blob at 11250, one of 12000 pixels must fill more than three quarters, so its
    // rectangle has to be under 16000. One of 24000 is past twice the limit and needs just over
    // half, a rectangle under 48000.
    return (pixelCount > largeBlob && 4 * pixelCount > 3 * area) || pixelCount > std::max(area / 2, 2 * largeBlob);
}

TCutOut CWhiteBlobJudge::judgeDenseBorderBlob(const CSRect& rect) const
{
    // Its rectangle would take a line of text with it.
    if ((rect.Left == part.Left || rect.Right == part.Right) && isCrossedByCandidateLine(rect, lines))
        return TCutOut::Margin;
    // With 4 pixels to a point the limit is 7, and a blob of that width or less is left in the
    // zone, however tall it is.
    const int maxSliverWidth = 3 * search.OnePoint() / 2 + 1;
    return rect.Width() > maxSliverWidth ? TCutOut::Rectangle : TCutOut::Nothing;
}

// For lines of at most 200 x 40 the blob must be wider than 800 and higher than 10, or higher than
// 160 and wider than 50. The second test is the first one with both sizes transposed, for blobs
// that stand upright. Either way the longer side has to measure an inch.
bool CWhiteBlobJudge::dwarfsTheLines(const CSRect& rect) const
{
    constexpr int ratio = 4;
    const auto isFarWider = [](Korv::CSize blob, Korv::CSize line) {
        return blob.Width > ratio * line.Width && ratio * blob.Height > line.Height;
    };
    return rect.LongerSide() >= inch
        && (isFarWider(rect.Size(), maxLineSize) || isFarWider(rect.Size().Transposed(), maxLineSize.Transposed()));
}

// Builds words from the black components that lie wholly in the rectangle, first for one
// orientation and then, if those fall short, for the other. The words of the two are never added
// together.
bool CWhiteBlobJudge::holdsBlackText(const CSRect& rect) const
{
    const auto components = GetObjectsInsideRect(rect, blackComponents);
    return std::any_of(std::begin(BothOrientations), std::end(BothOrientations), [&](TOrientation orientation) {
        return hasEnoughObjectsArea(
            BuildClassifiedWordFragmentsFromComponents(search, components, orientation), rect.Area() / 8);
    });
}

// Both limits must be met: a few specks fail on area, and one big black shape fails on the count.
// Words below the quality thresholds add to neither.
bool CWhiteBlobJudge::hasEnoughObjectsArea(const CWordFragmentsList& words, int64_t minArea) const
{
    int count = 0;
    int64_t area = 0;
    for (const CWordFragmentListNode& word : words) {
        if (PassesInvertedZoneQualityThresholds(search, word.Object())) {
            ++count;
            area += word.Rect().Area();
        }
    }
    return count >= MinWordsInTextBox && area >= minArea;
}

// The answer is also part of the key under which a part is stored, so the lookup and the
// examination must both get it from here. An inch of 300 pixels asks for an area above 180000.
bool areWhiteLinesWanted(const CZoneSearch& search, const CSRect& part)
{
    const int64_t inch = search.Pixels(CPoints{CPoints::PerInch});
    return !search.IsFastMode && part.Area() > MinSquareInchesForWhiteLines * inch * inch;
}

} // namespace

const CExaminedParts::CPart* CExaminedParts::Find(const Image::IImage& rowImage, const CSRect& rect, bool hasWhiteLines)
{
    // The first lookup ties the object to its image. Images are compared by address, so an equal
    // copy would fail the assertion.
    if (image == nullptr)
        image = &rowImage;
    Korv::Assert(image.Get() == &rowImage);
    // The flag belongs to the key because sure white lines are taken out of the blobs: the same
    // rectangle has other blobs when lines are looked for.
    const auto found = std::find_if(parts.begin(), parts.end(),
        [&](const CPart& part) { return part.Rect == rect && part.HasWhiteLines == hasWhiteLines; });
    return found != parts.end() ? &*found : nullptr;
}

// A deque leaves its elements in place as it grows at the end, so references handed out earlier
// stay valid. Duplicates are not checked for; the caller tries Find first.
const CExaminedParts::CPart& CExaminedParts::Add(CPart part)
{
    return parts.emplace_back(std::move(part));
}

namespace {

// The image itself when the rectangle covers it, as the part of a page of noise does.
Korv::CPtr<const Image::IImage> cutRect(const Image::IImage& image, const CSRect& rect)
{
    if (rect == CSRect(Image::GetImageRect(image)))
        return &image;
    return CutImageShortRect(image, rect);
}

// Expects the part already cut from the rows, but the columns of the whole page. The reference
// returned points into the store of examined parts, not to a local.
const CExaminedParts::CPart& examinePart(const CZoneSearch& search, const CSRect& part, const Image::IImage& cut,
    const Image::IImage& columnImage, CExaminedParts& examined)
{
    CExaminedParts::CPart found{.Rect = part, .HasWhiteLines = areWhiteLinesWanted(search, part)};
    // The columns of the part are cut from those of the page, which are there already.
    const Korv::CPtr<const Image::IImage> transposedCut =
        found.HasWhiteLines ? cutRect(columnImage, part.Transposed()) : nullptr;
    // Just rectangles and pixel counts are kept, so the components are extracted without a raster.
    const CComponentsWithRasters white = ExtractRegionBlackSeparatorsAndComponents(
        search, cut, TComponentRaster::Without, found.HasWhiteLines ? &found.WhiteLines : nullptr, transposedCut.Get());
    found.Blobs.reserve(white.Components.Count());
    for (const CRasterComponentListNode& blob : white.Components)
        found.Blobs.push_back({.Rect = blob.Rect(), .PixelCount = blob->Properties().BlackPixelCount});
    // From here on the lines are in page coordinates while the blobs stay in those of the part, so
    // a stored part must not be shifted again.
    shiftWhiteLines(found.WhiteLines, part.Left, part.Top);
    return examined.Add(std::move(found));
}

} // namespace

CNonTextWhiteAreas FindNonTextWhiteAreas(const CZoneSearch& search, const CSRect& part, const CLineImages& images,
    const CLineCandidates& lines, const CRasterComponentsMap& blackComponents, CExaminedParts& examined)
{
    const Image::IImage& rowImage = *images.Horizontal;
    // The part's image is cut again for another look only when a margin needs its rows.
    Korv::CPtr<const Image::IImage> cut;
    const auto cutPart = [&]() -> const Image::IImage& {
        if (cut == nullptr)
            cut = cutRect(rowImage, part);
        return *cut;
    };
    const CExaminedParts::CPart* white = examined.Find(rowImage, part, areWhiteLinesWanted(search, part));
    if (white == nullptr)
        white = &examinePart(search, part, cutPart(), *images.Vertical, examined);

    // Made anew even for a part found in the store, because the verdicts depend on the lines of
    // this call.
    const CWhiteBlobJudge judge(search, part, lines, blackComponents);
    CNonTextWhiteAreas areas{
        .Region = CreateRegion(), .WhiteLines = CreateSharingList(ConstObjectsOf(white->WhiteLines))};
    std::vector<CSRect> rects;
    for (const CExaminedParts::CBlob& blob : white->Blobs) {
        // The shifted copy is for the judge alone. The rectangle that is collected stays in part
        // coordinates, like the rows of the cut image from which margins are built.
        const TCutOut cutOut = judge.Judge(blob.Rect.Shifted(part.Left, part.Top), blob.PixelCount);
        if (cutOut == TCutOut::Rectangle)
            rects.push_back(blob.Rect);
        else if (cutOut == TCutOut::Margin)
            areas.Region->Unite(*buildBorderMarginRegion(search, blob.Rect, cutPart()));
    }
    // The rectangles are turned into one region and united in one go rather than blob by blob.
    areas.Region->Unite(*CreateRegionFromShortRects(rects));
    // Must follow the last union, since everything gathered so far is in part coordinates. The
    // white lines were shifted when they were stored.
    areas.Region->Offset(part.Left, part.Top);
    return areas;
}

} // namespace Pagora
