#include "ObjectsExtraction/Src/Preprocessing/RegionImageMerging.h"

#include "Platform/Image/ImageLines.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {
namespace {

// Writes the parts of the strokes in the columns [left, right), and leaves the line at the first stroke that reaches
// past them, which the next columns may share.
void appendPart(const CRleStroke*& stroke, int left, int right, CRleStrokesAppender& target)
{
    while (stroke->End <= left)
        ++stroke;
    for (; stroke->Start < right; ++stroke) {
        target.Add(stroke->Start > left ? stroke->Start : left, stroke->End < right ? stroke->End : right);
        if (stroke->End > right)
            return;
    }
}

// The inside line under the mask's strokes and the outside line between them, in one pass over the three.
void mergeLines(CRleLine mask, CRleLine inside, CRleLine outside, CRleLineBuffer& merged)
{
    // Each mask stroke cuts at most one stroke of either line in two, on either side.
    const int maxStrokes = inside.StrokeCount() + outside.StrokeCount() + 2 * mask.StrokeCount();
    merged.Rewrite(maxStrokes, [&](CRleStroke* words) {
        CRleStrokesAppender target(words);
        const CRleStroke* fromInside = inside.begin();
        const CRleStroke* fromOutside = outside.begin();
        int gapStart = 0;
        for (const CRleStroke covered : mask) {
            appendPart(fromOutside, gapStart, covered.Start, target);
            appendPart(fromInside, covered.Start, covered.End, target);
            gapStart = covered.End;
        }
        appendPart(fromOutside, gapStart, CRleStroke::TerminatorStart, target);
        return target.End();
    });
}

} // namespace

Korv::CPtr<const Image::IImage> MergeImagesByRegion(
    const Image::IRegion& region, const Image::IImage& inside, const Image::IImage& outside)
{
    Korv::Assert(inside.GetInfo() == outside.GetInfo());
    const Korv::CPtr<Image::IRegion> clipped = region.Clone();
    clipped->Intersect({0, 0, outside.GetWidth(), outside.GetHeight()});
    if (clipped->IsEmpty())
        return &outside;

    const Korv::CRect bounds = clipped->GetBoundingRect();
    const Image::CRleImageReader insideReader(inside);
    const Image::CRleImageReader outsideReader(outside);
    const Korv::CPtr<Image::IImage> result = CopyImage(outside);
    Image::CRleImageWriter writer(*result);
    CRleLineBuffer mask;
    CRleLineBuffer merged;
    for (int y = bounds.Top; y < bounds.Bottom; ++y) {
        const CRleLine maskLine = clipped->GetRleLine(y, mask);
        if (maskLine.IsEmpty())
            continue;
        mergeLines(maskLine, insideReader.Line(y), outsideReader.Line(y), merged);
        writer.SetLine(y, merged);
    }
    return result;
}

Korv::CPtr<const Image::IImage> MergeImagesByRect(
    const CSRect& rect, const Image::IImage& inside, const Image::IImage& outside)
{
    return MergeImagesByRegion(*CreateRegionFromShortRect(rect), inside, outside);
}

Korv::CPtr<const Image::IImage> PaintWhiteOutsideRegion(const Image::IImage& image, const Image::IRegion& region)
{
    const auto outside = CreateRegionFromRect(Image::GetImageRect(image));
    outside->Subtract(region);
    return PaintRegions(image, *outside, Image::WhiteColor);
}

} // namespace Pagora
