/*
 * Checks MulDiv on signs, halves such as 2.5 to 3, and a product beyond 32 bits; a zero divisor or
 * an overflowing result gives -1.
 */
#include "Platform/System/MulDiv.h"

#include <gtest/gtest.h>

TEST(MulDiv, RoundsHalvesAwayFromZeroWithoutOverflow)
{
    const struct {
        int A, B, C, Result;
    } cases[] = {{5, 1, 2, 3}, {-5, 1, 2, -3}, {5, 1, -2, -3}, {-4, 1, 3, -1}, {-5, 1, -2, 3}, {7, -3, 2, -11},
        {1 << 30, 6, 4, 3 << 29}, {1, 1, 0, -1}, {1 << 30, 4, 1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(System::MulDiv(c.A, c.B, c.C), c.Result) << c.A << " * " << c.B << " / " << c.C;
}
