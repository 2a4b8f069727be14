/*
 * Checks intersection, union, containment and area of rectangles, above all with operands that are
 * empty or lie apart.
 */
#include "Platform/Korv/Rect.h"

#include <gtest/gtest.h>

namespace Korv {
namespace {

TEST(Rect, AnEmptyOperandCountsOnlyWhereItLies)
{
    // An empty operand adds nothing to the bounds, yet containment still looks at its position:
    // the flat {2, 2, 2, 8} is inside the box and {50, 50, 50, 60} is not.
    const CRect box(0, 0, 10, 10), none;
    const struct {
        CRect Other, Common, Bounds;
        bool IsInside;
    } cases[] = {
        {{5, 5, 20, 20}, {5, 5, 10, 10}, {0, 0, 20, 20}, false},
        {{10, 0, 20, 10}, none, {0, 0, 20, 10}, false},
        {{-40, -40, -30, -30}, none, {-40, -40, 10, 10}, false},
        {{2, 2, 2, 8}, none, box, true},
        {{50, 50, 50, 60}, none, box, false},
        {{12, 2, 14, 2}, none, box, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(box & c.Other, c.Common);
        EXPECT_EQ(c.Other | box, c.Bounds);
        EXPECT_EQ(box.Contains(c.Other), c.IsInside);
    }
    EXPECT_EQ(CRect(3, 3, 1, 8) | CRect(), none);
    EXPECT_TRUE(none.IsNull() && !CRect(1, 1, 1, 1).IsNull());
}

TEST(Rect, AreasNeedSixtyFourBits)
{
    // 200000 * 100000 is 2e10, past any 32-bit integer.
    EXPECT_EQ(CRect(-100000, 0, 100000, 100000).Area(), 20'000'000'000);
    EXPECT_EQ(CSize(70000, 70000).Area(), 4'900'000'000);
}

} // namespace
} // namespace Korv
