/*
 * Copies gradient images by reading each run-length image line by line and rebuilding it, strokes
 * and stroke data together, in a builder.
 */
#include "ObjectsExtraction/Src/Pipeline/GradientImagesCopy.h"

#include "ObjectsExtraction/Src/Raster/GradientImages.h"
#include "ObjectsExtraction/Src/Raster/StrokeImageBuilder.h"

namespace Pagora {

Korv::CPtr<IGradientImages> CopyGradientImages(const IGradientImages& source)
{
    const auto horizontal = Korv::MakeObject<CGradientRleImage>();
    CopyGradientRleImage(Korv::NotNull(source.GetHorizontalGradientImage()), *horizontal);
    const auto vertical = Korv::MakeObject<CGradientRleImage>();
    CopyGradientRleImage(Korv::NotNull(source.GetVerticalGradientImage()), *vertical);
    return Korv::MakeObject<CGradientImages>(
        source.GetVersion(), horizontal, vertical, source.GetLowStrength(), source.GetTypicalStrength());
}

void CopyGradientRleImage(const CGradientRleImage& source, CGradientRleImage& target)
{
    const Image::IImage& image = Korv::NotNull(source.GetImage());
    const CGradientRleImageData& data = Korv::NotNull(source.GetData());
    const Image::CRleImageReader reader(image);
    CGradientRleImageBuilder builder(image.GetInfo());
    for (int y = 0; y < reader.Height(); ++y) {
        const CRleLine line = reader.Line(y);
        // The data must hold at least one record for each stroke of the line: a line of 3 strokes
        // passes on its first 3 records and no more.
        builder.AddLine(line, data.GetLine(y).first(line.StrokeCount()));
    }
    const Korv::CPtr<const CGradientRleImage> copy = builder.Finish();
    // The target is touched only after the last line is built, so a copy that fails on the way
    // leaves it as it was.
    target.SetImage(copy->GetImage());
    target.SetData(copy->GetData());
}

} // namespace Pagora
