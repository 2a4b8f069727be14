// Hand-made head outputs over a page, for the decoders' tests.
#pragma once

#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeads.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/Regions.h"

namespace Pagora::Testing {

// Every value is the fill value, and the whole grid is covered. The grid is the page scaled to its size.
inline std::unique_ptr<CHeadOutput> MakeHeadOutput(
    Korv::CSize pageSize, Korv::CSize gridSize, int channelCount, const Korv::rational& resolution, float fill = 0)
{
    auto output =
        std::make_unique<CHeadOutput>(CHeadOutput{CDnnTensor(gridSize.Width, gridSize.Height, channelCount), resolution,
            CreateSizeScalingCoordinatesConverter(pageSize, gridSize), CreateRegionFromRect(Korv::CRect(gridSize))});
    std::ranges::fill(output->Tensor.View().Buffer(), fill);
    return output;
}

// Sets the channel over a rectangle of the grid.
inline void FillChannel(CHeadOutput& output, int channel, const Korv::CRect& rect, float value)
{
    const CVolumeView<float> volume = output.Tensor.View();
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        for (int x = rect.Left; x < rect.Right; ++x)
            volume(x, y, channel) = value;
    }
}

} // namespace Pagora::Testing
