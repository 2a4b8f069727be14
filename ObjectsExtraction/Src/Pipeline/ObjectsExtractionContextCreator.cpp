/*
 * Fills the detection context with the rectangles of the page image that the networks should look
 * at, and with the facts that later steps choose by. The typical character size is measured first
 * from the content, because the tests for pictures, bars and boxes are relative to it. A scanned
 * page gives one rectangle around its content; a born-digital page gives its pictures and likely
 * checkboxes, merged where they are close and replaced by the content rectangle when one covers
 * nearly everything. Content coordinates are converted to image pixels before any comparison, and
 * a missing character size is marked by -1, which has to be tested before use.
 */
#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractionContextCreator.h"

#include "ObjectsExtraction/Src/BornDigital/XRasterImagesExtractor.h"
#include "ObjectsExtraction/Src/BornDigital/XTextRuns.h"
#include "Platform/Korv/Unicode.h"
#include "Platform/Objects/RectangularAreasMap.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageMargins.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Merging/RectsMergerByCoverageRatio.h"
#include "Toolset/Statistics/NumericalTools.h"

#include <algorithm>

namespace Pagora {

namespace {

// The scripts that the networks were trained on.
bool isDetectionScript(TTextGraphicsType script)
{
    using enum TTextGraphicsType;
    static const Korv::CBitSet<32, TTextGraphicsType> scripts{Latin, Cyrillic, Japanese, Chinese, Korean};
    return script != Unknown && scripts.Has(script);
}

int shorterSide(const Korv::CRect& rect)
{
    return std::min(rect.Width(), rect.Height());
}

int longerSide(const Korv::CRect& rect)
{
    return std::max(rect.Width(), rect.Height());
}

// Intersections can leave nothing of a rectangle, so this follows each clipping.
void removeEmpty(std::vector<Korv::CRect>& rects)
{
    std::erase_if(rects, [](const Korv::CRect& rect) { return rect.IsEmpty(); });
}

// Whether the two overlap or touch along both axes.
bool areTouching(const Korv::CRect& a, const Korv::CRect& b)
{
    // With one bottom at 10 and the other top at 10 the gap is 0 and they touch; with the other
    // top at 11 the gap is 1 and they do not.
    const int verticalGap = std::max(0, std::max(a.Top, b.Top) - std::min(a.Bottom, b.Bottom));
    const int horizontalGap = std::max(0, std::max(a.Left, b.Left) - std::min(a.Right, b.Right));
    return verticalGap < 1 && horizontalGap < 1;
}

} // namespace

bool IsCheckboxLike(int characterSize, const Korv::CRect& rect)
{
    // A box is one to four characters high, and not a long bar.
    constexpr int MaxSideInCharacters = 4;
    constexpr int MaxWidthInCharacters = 6;
    constexpr int MaxElongation = 5;
    // With an unknown size of -1 the limits below would be negative and mean nothing, so callers
    // have to rule it out.
    Korv::Assert(characterSize != -1);
    const int shorter = shorterSide(rect);
    const int longer = longerSide(rect);
    // For characters of 20, a 24 by 22 box passes. One of 18 by 18 is too small, and one 110 wide
    // and 20 high fails although it is within the width limit of 120, because 110 is more than 5 *
    // 20.
    return characterSize <= shorter && shorter <= MaxSideInCharacters * characterSize
        && rect.Width() <= MaxWidthInCharacters * characterSize
        && (rect.Width() <= rect.Height() || longer <= MaxElongation * shorter);
}

CObjectsExtractionContextCreator::CObjectsExtractionContextCreator(const IPreprocessingImage& imageSet,
    const Korv::CRect& pageRect, TInfoProcessingMode mode, const IXPageContent* content, TTextGraphicsType script,
    const Image::IRegion* region, bool isLowMemory) :
    CDebugInfoLogger(Korv::NotNull(GetFirstAvailableImage(imageSet))),
    imageSet(&imageSet), pageRect(pageRect), mode(mode), kindCode(imageSet.GetPageCodeB()), content(content),
    script(script), region(region), isLowMemory(isLowMemory)
{}

void CObjectsExtractionContextCreator::CreateContext(CObjectsDetectionContext& context) const
{
    // Measured once and handed on, since it takes a walk over all the characters of the content.
    const int characterSize = calculateCharacterSize();
    context.RegionRects.clear();
    buildRegionRects(characterSize, context.RegionRects, context.AreRegionsFromContent);
    context.HasTextLikeRasterImages = hasTextLikeRasterImages(characterSize);
    context.IsScriptSupported = isDetectionScript(script);
    context.ImageSet = imageSet;
    context.PageImage = &image();
    // Source is the working frame and target the page image, so ToTarget leads to the pixels of
    // the region rectangles and ToSource back from them. Content coordinates have a converter of
    // their own in the image set.
    context.Converter = CreateSizeScalingCoordinatesConverter(pageRect.Size(), Image::GetImageSize(image()));
    context.IsBornDigitalPage = isBornDigitalPage();
    context.IsLowMemory = isLowMemory;
}

const Image::IImage& CObjectsExtractionContextCreator::image() const
{
    return Korv::NotNull(GetFirstAvailableImage(*imageSet));
}

bool CObjectsExtractionContextCreator::isBornDigitalPage() const
{
    // The kind of the page is not enough: without content, or when only raster information is
    // wanted, the page is handled as a scanned one.
    return mode != TInfoProcessingMode::OnlyRasterInfo && kindCode == BornDigitalKindCode && content != nullptr;
}

Korv::CRect CObjectsExtractionContextCreator::toImage(const Korv::CRect& contentRect) const
{
    // Requires that the image set has a content converter, so it can be used only for pages that
    // come with one.
    return Korv::NotNull(imageSet->GetContentConverter()).ToTarget(contentRect);
}

Korv::CRect CObjectsExtractionContextCreator::imageObjectRect(const IXImageObject& object) const
{
    Korv::CRect rect = object.GetRect();
    // An empty clip rectangle means that the object is not clipped, not that it is hidden. The
    // clipping is done in content coordinates, before the conversion.
    if (!object.GetClipRect().IsEmpty())
        rect = rect & object.GetClipRect();
    return rect.IsEmpty() ? Korv::CRect{} : toImage(rect);
}

// The size is the median of the characters' longer sides in image pixels, so a few large headings
// hardly move it.
int CObjectsExtractionContextCreator::calculateCharacterSize() const
{
    if (content == nullptr)
        return NoCharacterSize;
    std::vector<int> sizes;
    for (const IXTextGroup& group : CXItems(content->GetTextGroups())) {
        for (const IXTextRun& run : CXItems(group.GetRuns())) {
            for (int i = 0; i < run.GetCharCount(); ++i) {
                const Korv::CRect rect = GetCharInfoRect(run.GetCharInfo(i));
                if (rect.IsEmpty())
                    continue;
                const Korv::CRect imageRect = toImage(rect);
                // Only positive sizes are collected, so a known character size is at least 1 and
                // can be divided by.
                if (!imageRect.IsEmpty() && longerSide(imageRect) > 0)
                    sizes.push_back(longerSide(imageRect));
            }
        }
    }
    if (sizes.empty())
        return NoCharacterSize;
    std::ranges::sort(sizes);
    // For an even count this is the upper of the two middle values: 10, 12, 14 and 30 give 14.
    return sizes[sizes.size() / 2];
}

// A picture that is dense with pieces, or no larger than a pair of characters, may well be text.
bool CObjectsExtractionContextCreator::hasTextLikeRasterImages(int characterSize) const
{
    constexpr int MinPiecesPerCharacterArea = 4;
    constexpr int MaxLongerSideInCharacters = 2;
    if (content == nullptr || mode == TInfoProcessingMode::OnlyRasterInfo || characterSize == NoCharacterSize)
        return false;
    // Widened before the multiplication, so that the product is computed in 64 bits.
    const int64_t characterArea = int64_t{characterSize} * characterSize;
    for (const IXImageObject& object : CXItems(content->GetImageObjects())) {
        const Korv::CRect rect = imageObjectRect(object);
        if (rect.IsEmpty())
            continue;
        // Both divisions round down. For characters of 20, a picture of 100 by 40 has 4000 / 400 =
        // 10 character areas, so 40 pieces make it dense and 39 do not. A picture smaller than one
        // character area gives 0, which must not be divided by, and is left to the size test.
        const int64_t characterAreas = rect.Area() / characterArea;
        const int64_t pieceCount = object.GetItemCount();
        if (characterAreas != 0 && pieceCount / characterAreas >= MinPiecesPerCharacterArea
            && shorterSide(rect) * 3 > characterSize)
            return true;
        // For characters of 20, a longer side of 39 is small enough and one of 40 is not.
        if (longerSide(rect) < MaxLongerSideInCharacters * characterSize)
            return true;
    }
    return false;
}

// No rectangles may mean two things, which the flag tells apart: when it is set, the content was
// consulted or is relied on alone; when it is clear, the page is too large or its image has no
// content.
void CObjectsExtractionContextCreator::buildRegionRects(
    int characterSize, std::vector<Korv::CRect>& rects, bool& areFromContent) const
{
    constexpr int NearlyWholePageNumerator = 9;
    constexpr int NearlyWholePageDenominator = 10;
    rects.clear();
    areFromContent = false;
    if (mode == TInfoProcessingMode::OnlyXInfo) {
        areFromContent = true;
        return;
    }
    const Image::IImage& pageImage = image();
    const Korv::CRect imageRect = Image::GetImageRect(pageImage);
    const double resolution = Image::GetImageResolution(pageImage);
    // An image of 12000 by 12000 pixels at 300 has exactly 1600 square inches and is still
    // accepted. The area is rounded before the comparison, so 1600.4 passes and 1600.5 does not.
    const double squareInches = static_cast<double>(imageRect.Area()) / (resolution * resolution);
    if (RoundHalfAwayFromZero(squareInches) > MaxPageAreaSquareInches)
        return;

    if (!isBornDigitalPage()) {
        const Korv::CRect contentRect = GetContentRectWithMargin(*imageSet);
        if (contentRect.IsEmpty())
            return;
        rects.push_back(contentRect);
        clipToRegion(rects);
        return;
    }

    // The pictures come merged among themselves already. They are merged again together with the
    // boxes, so that a box beside a picture falls into the same region.
    rects = rasterImageRegionRects(characterSize);
    const std::vector<Korv::CRect> checkboxes = checkboxCandidateRects(characterSize);
    rects.insert(rects.end(), checkboxes.begin(), checkboxes.end());
    if (!rects.empty())
        mergeAndClipToImage(rects);
    if (!rects.empty()) {
        // The part inside the image must exceed nine tenths: of 1000000 pixels, 900000 are not
        // enough and 900001 are. Separate regions would then save little, and one rectangle around
        // the content takes their place.
        const bool coversNearlyAll = std::ranges::any_of(rects, [&](const Korv::CRect& rect) {
            return NearlyWholePageDenominator * (rect & imageRect).Area() > NearlyWholePageNumerator * imageRect.Area();
        });
        if (coversNearlyAll) {
            const Korv::CRect contentRect = GetContentRectWithMargin(*imageSet);
            rects.clear();
            if (!contentRect.IsEmpty())
                rects.push_back(contentRect);
        }
        clipToRegion(rects);
    }
    // Set even when the content rectangle has replaced the regions or nothing is left of them,
    // since the page's content has been consulted.
    areFromContent = true;
}

std::vector<Korv::CRect> CObjectsExtractionContextCreator::rasterImageRegionRects(int characterSize) const
{
    Korv::Assert(content != nullptr);
    const Image::IImage& pageImage = image();
    // The region is the whole image, so the pictures are not yet limited to the requested region;
    // buildRegionRects clips to it at the end.
    const Korv::CPtr<Image::IRegion> imageRegion = CreateRegionFromRect(Image::GetImageRect(pageImage));
    const CXExtractionContext extraction{.Content = *content,
        .Converter = Korv::NotNull(imageSet->GetContentConverter()),
        .Region = *imageRegion,
        .Resolution = Image::GetImageResolution(pageImage),
        .IsStrict = false};
    const auto noWords = Korv::MakeObject<CXTextWords>();
    CXArray<CXRasterImage> images;
    CXRasterImagesExtractor(extraction, *noWords).Extract(images);

    std::vector<Korv::CRect> rects;
    for (const auto& rasterImage : images)
        rects.push_back(rasterImage->Rect().ToRect());
    // Merging goes before the thinness test, so narrow strips of one picture can join into a
    // rectangle thick enough to stay. For characters of 20, a shorter side of 6 is removed and one
    // of 7 is kept.
    if (!rects.empty())
        mergeAndClipToImage(rects);
    // Thinner than a third of a character, a picture is a rule or a frame and not a place to look for text.
    if (characterSize != NoCharacterSize)
        std::erase_if(rects, [&](const Korv::CRect& rect) { return shorterSide(rect) * 3 < characterSize; });
    return rects;
}

std::vector<Korv::CRect> CObjectsExtractionContextCreator::checkboxCandidateRects(int characterSize) const
{
    if (content == nullptr || characterSize == NoCharacterSize || content->GetImageObjects() == nullptr
        || content->GetImageObjects()->GetCount() == 0)
        return {};
    // Candidates come from two sources: pairs of bars that form a corner, and single objects that
    // already have the shape of a box.
    std::vector<Korv::CRect> candidates = cornerCandidateRects(characterSize);
    for (const IXImageObject& object : CXItems(content->GetImageObjects())) {
        if ((object.GetFlags() & IXImageObject::CheckboxPieceFlag) == 0)
            continue;
        const Korv::CRect rect = imageObjectRect(object);
        if (!rect.IsEmpty() && IsCheckboxLike(characterSize, rect) && rect.Left >= 0 && rect.Top >= 0)
            candidates.push_back(rect);
    }
    if (candidates.empty())
        return candidates;

    // A box around text is a frame of that text, not a box to tick. A page of forms has many of both.
    std::vector<CRectangularArea> textAreas;
    for (const Korv::CRect& rect : collectTextRects()) {
        if (rect.Left >= 0 && rect.Top >= 0)
            textAreas.emplace_back(CSRect(rect));
    }
    const CRectangularAreasMap<const CRectangularArea> textMap(textAreas);
    // Goes from the end, so that erasing a candidate does not shift those still to be visited.
    for (auto candidate = candidates.size(); candidate-- > 0;) {
        // Grown by a pixel on each side, so text that just reaches over the border still counts as
        // framed. It has to lie inside completely; text that merely crosses the box does not rule
        // it out.
        const CSRect grown(candidates[candidate].Inflated(1, 1));
        const auto framesText = [&](const CRectangularArea* text) { return grown.Contains(text->Rect()); };
        if (std::ranges::any_of(textMap.GetNearbyRectObjects(grown), framesText))
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(candidate));
    }
    return candidates;
}

// Boxes drawn as four thin bars: a horizontal and a vertical one that meet at a corner span the box.
std::vector<Korv::CRect> CObjectsExtractionContextCreator::cornerCandidateRects(int characterSize) const
{
    constexpr int MinBarElongation = 4;
    constexpr int MaxBarLengthInCharacters = 6;
    std::vector<Korv::CRect> horizontal;
    std::vector<Korv::CRect> vertical;
    for (const IXImageObject& object : CXItems(content->GetImageObjects())) {
        if ((object.GetFlags() & IXImageObject::CheckboxPieceFlag) == 0)
            continue;
        const Korv::CRect rect = imageObjectRect(object);
        // For characters of 20, a bar may be at most 10 thick and must be at least four times as
        // long as it is thick; a horizontal one may be at most 120 long.
        const int shorter = shorterSide(rect);
        if (rect.IsEmpty() || shorter * 2 > characterSize || longerSide(rect) < MinBarElongation * shorter)
            continue;
        const bool isHorizontal = rect.Width() > rect.Height();
        if (isHorizontal && rect.Width() > MaxBarLengthInCharacters * characterSize)
            continue;
        (isHorizontal ? horizontal : vertical).push_back(rect);
    }
    std::vector<Korv::CRect> candidates;
    for (const Korv::CRect& h : horizontal) {
        for (const Korv::CRect& v : vertical) {
            // The bars must meet near their ends, within a quarter of a character, which rules out
            // crossings in the middle. With characters of 20, a bar from (10, 10) to (34, 12) and
            // one from (10, 10) to (12, 34) have both shifts 0 and span a 24 by 24 box, which
            // passes.
            const int sideShift = std::min(std::abs(h.Left - v.Left), std::abs(h.Right - v.Right));
            const int endShift = std::min(std::abs(h.Bottom - v.Bottom), std::abs(h.Top - v.Top));
            if (!areTouching(h, v) || sideShift * 4 > characterSize || endShift * 4 > characterSize)
                continue;
            const Korv::CRect box = h | v;
            // A box of four bars can be found once at each corner. The repeats are not removed
            // here; the regions go through merging later.
            if (IsCheckboxLike(characterSize, box))
                candidates.push_back(box);
        }
    }
    return candidates;
}

// The runs of two characters or more, single significant characters, and groups of more than one character.
std::vector<Korv::CRect> CObjectsExtractionContextCreator::collectTextRects() const
{
    std::vector<Korv::CRect> rects;
    for (const IXTextGroup& group : CXItems(content->GetTextGroups())) {
        Korv::CRect groupRect;
        int groupCharCount = 0;
        for (const IXTextRun& run : CXItems(group.GetRuns())) {
            const Korv::CRect contentRect = GetNonSpaceCharactersRect(run);
            if (contentRect.IsEmpty())
                continue;
            const Korv::CRect rect = toImage(contentRect);
            if (rect.IsEmpty())
                continue;
            int charCount = 0;
            for (int i = 0; i < run.GetCharCount(); ++i) {
                if (!Korv::IsSpace(run.GetCharInfo(i).Code))
                    ++charCount;
            }
            groupCharCount += charCount;
            groupRect = groupRect | rect;
            // The second test counts spaces too: a run of one letter and a space adds no rectangle
            // of its own, though its letter still counts for the group.
            if (charCount >= 2 || (run.GetCharCount() == 1 && IsSignificantXCharacter(run.GetCharInfo(0).Code)))
                rects.push_back(rect);
        }
        // Catches words whose letters are drawn in separate runs, none of which may have been long
        // enough alone.
        if (groupCharCount > 1) {
            Korv::Assert(!groupRect.IsEmpty());
            rects.push_back(groupRect);
        }
    }
    return rects;
}

void CObjectsExtractionContextCreator::mergeAndClipToImage(std::vector<Korv::CRect>& rects) const
{
    const Image::IImage& pageImage = image();
    // At 300 the margin is 300 * 4 / 72 = 16 pixels. At very low resolutions the division gives 0,
    // and 1 is used instead.
    const int margin = std::max(1, Image::GetImageResolution(pageImage) * RegionsMergeMarginPoints / 72);
    RectsMergerByCoverageRatio::MergeRects(RegionsMergeCoverage, margin, rects);
    const Korv::CRect imageRect = Image::GetImageRect(pageImage);
    for (Korv::CRect& rect : rects)
        rect = rect & imageRect;
    removeEmpty(rects);
}

void CObjectsExtractionContextCreator::clipToRegion(std::vector<Korv::CRect>& rects) const
{
    if (region == nullptr || rects.empty())
        return;
    // Only the bounding rectangle of the region counts, so parts of a rectangle may lie outside an
    // irregular region. Without a region nothing is clipped.
    const Korv::CRect bounds = region->GetBoundingRect();
    for (Korv::CRect& rect : rects)
        rect = rect & bounds;
    removeEmpty(rects);
}

} // namespace Pagora
