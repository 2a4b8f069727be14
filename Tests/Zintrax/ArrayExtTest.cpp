/*
 * Checks joining strings, filling with a sequence, and reversing and rotating a span in place.
 * Ranges or step counts that do not fit must throw.
 */
#include "Zintrax/ArrayExt.h"

#include <gtest/gtest.h>

namespace Zintrax {
namespace {

TEST(ArrayExt, JoinsAndCounts)
{
    // An empty string still counts as an element and gets its separator.
    EXPECT_EQ(JoinStrings<char16_t>({u"", u"y", u"z"}), u"; y; z");
    EXPECT_EQ(JoinStrings<char>({"x"}), "x");
    EXPECT_EQ(JoinStrings<char>({}), "");
    EXPECT_EQ(FillWithSequence(3), (std::vector{0, 1, 2}));
    EXPECT_THROW(FillWithSequence(-1), Korv::CInternalError);
}

TEST(ArrayExt, ReversesAndRotatesInPlace)
{
    std::vector<int> values{0, 1, 2, 3, 4};
    // The end is exclusive: indexes 1 to 3 are reversed and 4 stays.
    ReverseRange(std::span(values), 1, 4);
    EXPECT_EQ(values, (std::vector{0, 3, 2, 1, 4}));
    ReverseRange(std::span(values), 2, 2);
    EXPECT_EQ(values, (std::vector{0, 3, 2, 1, 4}));
    RotateLeft(std::span(values), 7);
    EXPECT_EQ(values, (std::vector{2, 1, 4, 0, 3})) << "seven steps are two";
    RotateLeft(std::span(values), 0);
    EXPECT_EQ(values, (std::vector{2, 1, 4, 0, 3}));

    EXPECT_THROW(ReverseRange(std::span(values), 3, 2), Korv::CInternalError);
    EXPECT_THROW(ReverseRange(std::span(values), 0, 6), Korv::CInternalError);
    EXPECT_THROW(RotateLeft(std::span(values), -1), Korv::CInternalError);
    std::vector<int> empty;
    // An empty span is refused even for no steps, as it has no length to reduce the count by.
    EXPECT_THROW(RotateLeft(std::span(empty), 0), Korv::CInternalError);
}

} // namespace
} // namespace Zintrax
