// The shipped backbone and heads on a blank page: no head may come near the level at which its decoder would find
// something, so an empty page stays empty whatever the decoders make of it.
#include "ObjectsExtraction/Src/Neural/BackboneCalculator.h"
#include "Toolset/Images/ImageFunctions.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace Pagora {
namespace {

using enum TObjectDetectionHeadType;

float planeMaximum(const CObjectDetectionHeadsResults& heads, TObjectDetectionHeadType type, int channel)
{
    const CBufferView<const float> plane = CreateVolumeView(heads.Get(type)).GetPlane(channel).Buffer();
    return *std::ranges::max_element(plane);
}

TEST(TrainedHeadsTest, BlankPageRaisesNoHead)
{
    CBackboneCalculator calculator(CBackboneCalculatorSettings{.PageImage = CreateBWImage(1240, 1754, 300)});
    calculator.PreparePatches();
    const std::unique_ptr<CObjectDetectionHeadsResults> heads = calculator.CalculateHeads(AllHeadTypes);
    ASSERT_TRUE(heads->HasAllHeads());

    struct CCase {
        TObjectDetectionHeadType Head;
        int Channel;
        // The lowest level at which the channel's decoder takes a cell.
        float FiringLevel;
    };
    const CCase cases[] = {
        {MultiClassObjects, 1, 0.6F},
        {MultiClassObjects, 2, 0.7F},
        {MultiClassObjects, 3, 0.5F},
        {IndependentObjects, 0, 0.7F},
        {TextLines, 8, 0.5F},
        {Separators, 0, 0.2F},
        {Barcodes, 0, 0.1F},
    };
    for (const CCase& c : cases) {
        EXPECT_LT(planeMaximum(*heads, c.Head, c.Channel), c.FiringLevel)
            << GetHeadDescription(c.Head).Name << " " << c.Channel;
    }
}

} // namespace
} // namespace Pagora
