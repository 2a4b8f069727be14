#include "Zintrax/ArrayExt.h"

#include <gtest/gtest.h>

namespace Zintrax {
namespace {

TEST(ArrayExt, JoinsAndCounts)
{
    EXPECT_EQ(JoinStrings<char16_t>({u"", u"y", u"z"}), u"; y; z");
    EXPECT_EQ(JoinStrings<char>({"x"}), "x");
    EXPECT_EQ(JoinStrings<char>({}), "");
    EXPECT_EQ(FillWithSequence(3), (std::vector{0, 1, 2}));
    EXPECT_THROW(FillWithSequence(-1), Korv::CInternalError);
}

} // namespace
} // namespace Zintrax
