/*
 * Changes gradient images stroke by stroke where a stroke stays a stroke, and by way of an
 * ordinary image where it does not. Cutting and restricting share one routine and differ only in
 * the frame they pass. Quarter and half turns are put together from transposition and mirroring,
 * while other angles and stretching convert the strengths to an image and back.
 */
#include "ObjectsExtraction/Src/Raster/GradientRleTransforms.h"

#include "ObjectsExtraction/Src/Raster/StrokeImageBuilder.h"
#include "Platform/System/MulDiv.h"
#include "Toolset/Images/ImageTransforms.h"

namespace Pagora {
namespace {

using CRecord = CGradientRleImageStrokeData;

// The frame's corner becomes the origin.
Korv::CPtr<CGradientRleImage> keepInsideRegion(
    const CGradientRleImage& source, const Image::IRegion& region, const Korv::CRect& frame)
{
    const Image::IImage& image = Korv::NotNull(source.GetImage());
    Korv::Assert(Image::GetImageRect(image).Contains(region.GetBoundingRect()));
    const Image::CRleImageReader reader(image);
    const int resolution = Image::GetImageResolution(image);

    CGradientRleImageBuilder builder({frame.Width(), frame.Height(), resolution, resolution});
    CRleLineBuffer regionLine;
    for (int y = frame.Top; y < frame.Bottom; ++y) {
        const CRleLine line = reader.Line(y);
        const std::span<const CRecord> records = Korv::NotNull(source.GetData()).GetLine(y);
        for (const CRleStroke window : region.GetRleLine(y, regionLine)) {
            // The reference matters: the stroke's address gives its index in the line, and with it
            // its record. A stroke that crosses two windows of the region yields two pieces.
            for (const CRleStroke& stroke : line.Crossing(window.Start, window.End)) {
                const CRleStroke piece(std::max(stroke.Start, window.Start), std::min(stroke.End, window.End));
                const int strength = records[&stroke - line.begin()].Strength;
                // A piece of 4 pixels from a stroke of 10 with strength 40 gets 40 * 4 / 10 = 16.
                // A whole stroke keeps its strength.
                builder.AddStroke(
                    piece.Shifted(-frame.Left), {System::MulDiv(strength, piece.Length(), stroke.Length())});
            }
        }
        // Rows without strokes are ended too, or the rows below would move up.
        builder.EndLine();
    }
    return builder.Finish();
}

} // namespace

Korv::CPtr<CGradientRleImage> CutGradientRleImage(const CGradientRleImage& source, const Image::IRegion& region)
{
    return keepInsideRegion(source, region, region.GetBoundingRect());
}

Korv::CPtr<CGradientRleImage> RestrictGradientRleImage(const CGradientRleImage& source, const Image::IRegion& region)
{
    return keepInsideRegion(source, region, Image::GetImageRect(Korv::NotNull(source.GetImage())));
}

Korv::CPtr<CGradientRleImage> MirrorGradientRleImage(const CGradientRleImage& source, Image::TMirrorDirection direction)
{
    return MirrorStrokeImage(source, direction);
}

Korv::CPtr<CGradientRleImage> TransposeGradientRleImage(const CGradientRleImage& source)
{
    // A stroke of 4 pixels with strength 22 adds 5 to each of the 4 vertical runs it meets, so
    // transposing twice need not restore the strengths.
    return TransposeStrokeImage(source, CRecord{0},
        [](CRecord& run, CRleStroke stroke, CRecord record) { run.Strength += record.Strength / stroke.Length(); });
}

Korv::rational NormalizeRotationAngle(Korv::rational degrees)
{
    // 270 gives 270 - 360 * 1 = -90. -180 gives -180 - 360 * (-1) = 180, while 180 itself stays.
    return degrees - Korv::rational(360) * ((degrees - 180) / 360).Ceil();
}

Korv::CPtr<CGradientRleImage> RotateGradientRleImage(const CGradientRleImage& source, Korv::rational degrees)
{
    using enum Image::TMirrorDirection;
    const Korv::rational angle = NormalizeRotationAngle(degrees);
    Korv::Assert(angle != 0);
    // Transposition leaves the top left corner in place, and the left-right mirror then takes it
    // to the top right, which is a clockwise quarter turn.
    if (angle.Abs() == 90)
        return MirrorGradientRleImage(*TransposeGradientRleImage(source), angle > 0 ? LeftRight : TopBottom);
    if (angle == 180)
        return MirrorGradientRleImage(*MirrorGradientRleImage(source, LeftRight), TopBottom);
    return CGradientRleImage::FromImage(*RotateImageIfNeeded(*source.CreateImage(), angle));
}

Korv::CPtr<CGradientRleImage> StretchGradientRleImage(const CGradientRleImage& source, Korv::CSize size, int resolution)
{
    // Size and resolution are set independently, and neither is derived from the other here.
    return CGradientRleImage::FromImage(*StretchImageToSize(*source.CreateImage(), size, resolution));
}

} // namespace Pagora
