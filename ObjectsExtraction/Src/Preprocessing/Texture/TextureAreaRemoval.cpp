/*
 * Erases the black areas that fit the element limits of a texture region, and copies all other
 * strokes to a new image. EraseTextureAreas puts the regions with small elements into one pass,
 * gives each of the others its own, and intersects the results. A pass feeds the rows to an
 * extractor that buffers a window of them, and writes a row only when the areas in it are complete
 * or already too tall to be elements. The window must thus be at least as deep as the largest
 * element of the pass, or as the image.
 */
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureAreaRemoval.h"

#include "Inc/Points.h"
#include "Platform/Image/ImageLines.h"
#include "Platform/Objects/RectangularAreaIterator.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/RleMorphology.h"

namespace Pagora {
namespace {

// Elements above this size get a pass of their own.
constexpr CPoints MaxSharedPassElementSize{6};

struct CCandidate {
    CTextureElementLimits Limits;

    const CSRect& Rect() const { return Limits.Bounds; }
};

// Writes the oldest buffered line without the runs of texture elements of the candidates.
void writeOldestLine(CBlackAreasExtractor& extractor, CRectangularAreaVertIterator<const CCandidate>& candidates, int y,
    Image::CRleImageWriter& writer, CRleLineBuffer& line)
{
    // The row must be that of the oldest buffered line. The callers ensure it by counting rows up
    // by one per call, while each call drops one line at its end.
    const auto& inRow = candidates.MoveTo({y, y + 1});
    line.Clear();
    for (const auto& [stroke, area] : extractor.OldestBufferedLine()) {
        const bool isElement = std::ranges::any_of(
            inRow, [area](const CCandidate* candidate) { return IsTextureArea(*area, candidate->Limits); });
        if (!isElement)
            line.Add(stroke.Start, stroke.End);
    }
    writer.SetLine(y, line);
    extractor.DropBufferedLine();
}

} // namespace

CTextureElementLimits::CTextureElementLimits(const ITextureRegion& region) :
    Bounds(region.GetRect()), ElementMass(region.GetElementMass()), ElementSize(region.GetElementSize()),
    Shape(region.IsRectangular() ? nullptr : region.GetRegion())
{}

bool IsTextureArea(const CExtractionBlackAreaData& area, const CTextureElementLimits& limits)
{
    // The limits are inclusive: with mass 12 and size 5, a solid 4 by 3 area passes and a line of
    // 6 pixels does not. An area that crosses the region's border is kept whole.
    return area.PixelCount <= limits.ElementMass && area.Rect.LongerSide() <= limits.ElementSize
        && limits.Bounds.Contains(area.Rect) && (limits.Shape == nullptr || limits.Shape->Contains(area.Rect.ToRect()));
}

Korv::CPtr<const Image::IImage> EraseTextureAreas(
    const Image::IImage& image, std::span<const ITextureRegion* const> regions, const CConnectedTextureChecker& checker)
{
    const int sharedPassLimit = MaxSharedPassElementSize.ToPositivePixels(Image::GetImageResolution(image.GetInfo()));
    std::vector<const ITextureRegion*> shared(regions.begin(), regions.end());
    std::vector<const ITextureRegion*> large;
    int windowDepth = 0;
    // Walking backwards makes erasing simple: erase returns the element after the removed one,
    // which has been seen already, and the next step goes to the one before.
    for (auto region = shared.end(); region != shared.begin();) {
        --region;
        // The window is as deep as the largest element in the pass, so one region with big
        // elements would deepen it for all.
        if ((*region)->GetElementSize() > sharedPassLimit) {
            large.push_back(*region);
            region = shared.erase(region);
        } else {
            windowDepth = std::max(windowDepth, (*region)->GetElementSize());
        }
    }

    // With no shared regions this is the source image itself.
    Korv::CPtr<const Image::IImage> result = EraseSmallTextureAreas(image, shared, checker, windowDepth);
    // A pixel stays black only if no pass erased it.
    for (const ITextureRegion* region : large) {
        const ITextureRegion* const alone[]{region};
        // Each pass reads the source and not the result so far, so the order of the large regions
        // does not matter.
        result = IntersectRleImages(*result, *EraseSmallTextureAreas(image, alone, checker, region->GetElementSize()));
    }
    return result;
}

Korv::CPtr<const Image::IImage> EraseSmallTextureAreas(const Image::IImage& image,
    std::span<const ITextureRegion* const> regions, const CConnectedTextureChecker& checker, int windowDepth)
{
    if (regions.empty())
        return &image;
    Korv::Assert(windowDepth > 0);

    const Image::CRleImageReader reader(image);
    // An area that is still growing after so many rows is taller than every element; the depth of a region from the
    // host may exceed the image.
    const int depth = std::min(windowDepth, reader.Height());
    std::vector<CCandidate> candidateRecords;
    candidateRecords.reserve(regions.size());
    for (const ITextureRegion* region : regions)
        candidateRecords.push_back({CTextureElementLimits(*region)});
    std::vector<const CCandidate*> loaded;
    // Pointers are taken once the records are complete, as a growing vector could move them.
    for (const CCandidate& candidate : candidateRecords)
        loaded.push_back(&candidate);
    CRectangularAreaVertIterator<const CCandidate> candidates(std::move(loaded));

    const Korv::CPtr<Image::IImage> result = CreateBWImageLike(image.GetInfo());
    Image::CRleImageWriter writer(*result);
    CBlackAreasExtractor extractor(checker, TLineKeeping::Buffered);
    CRleLineBuffer line;
    int nextRow = 0;
    for (int y = 0; y < reader.Height(); ++y) {
        extractor.AddLine(reader.Line(y));
        // With depth 3, row 0 is written after row 3 was added. An area that holds row 0 and has
        // reached row 3 is at least 4 tall, which is too much for an element; any other area in
        // row 0 is finished.
        if (y >= depth)
            writeOldestLine(extractor, candidates, nextRow++, writer, line);
        // Only the window's areas are of use, and a page of noise has millions.
        if ((y + 1) % CBlackAreasExtractor::LinesBetweenFinishing == 0)
            extractor.DropUnreferencedAreas();
    }
    // The last rows, as many as the window is deep, are still buffered; the image has ended, so
    // their areas are final.
    for (; nextRow < reader.Height(); ++nextRow)
        writeOldestLine(extractor, candidates, nextRow, writer, line);
    return result;
}

} // namespace Pagora
