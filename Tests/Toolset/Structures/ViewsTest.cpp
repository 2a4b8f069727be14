/*
 * Checks how plane and volume views map coordinates to memory, and that they refuse null memory
 * for cells, negative sizes and planes out of range.
 */
#include "Toolset/Structures/Views.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

TEST(Views, VolumeIsPlanar)
{
    std::vector<float> cells(4 * 3 * 5);
    const CVolumeView<const float> volume = CVolumeView(cells.data(), 4, 3, 5);
    EXPECT_EQ(volume.Buffer().size(), cells.size());
    // A plane has 4 * 3 = 12 cells, so plane 2 starts at 24, and (1, 2) in it is 24 + 2 * 4 + 1 =
    // 33.
    EXPECT_EQ(volume.GetPlane(2).Data(), &cells[24]);
    EXPECT_EQ(&volume.GetPlane(2)(1, 2), &cells[33]);
    EXPECT_EQ(&volume(1, 2, 2), &cells[33]);
    EXPECT_THROW(volume.GetPlane(5), Korv::CInternalError);
}

TEST(Views, NeedMemoryUnlessEmpty)
{
    float cell = 0;
    EXPECT_NO_THROW(CVolumeView<float>(nullptr, 0, 5, 3));
    EXPECT_THROW(CVolumeView<float>(nullptr, 2, 2, 1), Korv::CInternalError);
    // The product of these sizes is 1, so the sign of each must be checked.
    EXPECT_THROW(CVolumeView<float>(&cell, -1, -1, 1), Korv::CInternalError);
    EXPECT_THROW(CPlaneView<float>(nullptr, {0, 5}), Korv::CInternalError);
    EXPECT_THROW(CBufferView<float>(&cell, -1), Korv::CInternalError);
}

} // namespace
} // namespace Pagora
