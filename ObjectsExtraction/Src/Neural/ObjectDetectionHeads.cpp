#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeads.h"

#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Statistics/NumericalTools.h"

namespace Pagora {

bool CHeadOutput::IsInsideRegion(int row, int column) const
{
    const Korv::CPoint pixel{column, row};
    return Korv::CRect(Tensor.Size()).Contains(pixel) && Region->Contains(pixel);
}

CHeadOutput CopyHeadOutput(const CHeadOutput& source)
{
    return {CopyTensorFromVolume(source.Tensor.View()), source.Resolution, source.Converter->Clone(),
        source.Region->Clone()};
}

void CopyHeadOutputOwner(const std::unique_ptr<CHeadOutput>& source, std::unique_ptr<CHeadOutput>& target)
{
    Korv::Assert(target == nullptr);
    if (source != nullptr)
        target = std::make_unique<CHeadOutput>(CopyHeadOutput(*source));
}

Korv::CPtr<Image::IImage> CreateHeadChannelImage(
    const CHeadOutput& output, int channel, const Image::CRowBandsRunner& rowBands)
{
    constexpr float MaxGray = 255;
    const int resolution = std::max(1, output.Resolution.RoundAwayFromZero());
    const Korv::CSize size = output.Tensor.Size();
    const Korv::CPtr<Image::IImage> image = CreateGrayImage(size.Width, size.Height, resolution);
    // The image is new, so its rows are its own, and the bands write them apart.
    Image::CGrayImageWriter writer(*image);
    Image::ForEachRowBand(rowBands, size.Height, [&](int first, int end) {
        const auto paint = [&](int row, int column, float value) {
            // In this order a NaN gives 0.
            const float gray = std::min(std::max(0.F, value * MaxGray), MaxGray);
            writer.Line(row)[column] = static_cast<uint8_t>(RoundHalfAwayFromZero(gray));
        };
        ForEachPixelInRegion(output, channel, paint, Korv::CRect(0, first, size.Width, end));
    });
    return image;
}

CHeadTypeSet CObjectDetectionHeadsResults::GetMissingHeadsMask() const
{
    CHeadTypeSet missing;
    for (const TObjectDetectionHeadType type : AllHeadTypes)
        missing.Set(type, Find(type) == nullptr);
    return missing;
}

void CObjectDetectionHeadsResults::CopyTo(CObjectDetectionHeadsResults& target) const
{
    for (int index = 0; index < HeadTypeCount; ++index)
        CopyHeadOutputOwner(slots[index], target.slots[index]);
}

} // namespace Pagora
