/*
 * Checks the arithmetic of short rectangles, above all with empty operands. A rectangle is
 * half-open and is empty when its right edge is not beyond its left, or its bottom not beyond its
 * top. An empty one adds nothing to a union, and an empty result equals the default CSRect(),
 * whatever coordinates went in.
 */
#include "Inc/SRect.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <ranges>
#include <vector>

namespace Pagora {
namespace {

TEST(SRect, AnEmptyOperandNeverLeavesItsCoordinatesInAResult)
{
    // Taking plain minima and maxima would go wrong here: the inverted one united with {1, 2, 3,
    // 4} would reach down to 9 instead of 4.
    const CSRect box(0, 0, 10, 10), inverted(5, 5, 3, 9), none;
    const struct {
        CSRect A, B, Common, Bounds;
    } cases[] = {
        {box, {5, 5, 20, 20}, {5, 5, 10, 10}, {0, 0, 20, 20}},
        {box, {10, 0, 20, 10}, none, {0, 0, 20, 10}},
        {box, {-5, 20, 2, 30}, none, {-5, 0, 10, 30}},
        {inverted, {1, 2, 3, 4}, none, {1, 2, 3, 4}},
        // Its edges lie within the box's, but it has no pixel to share.
        {inverted, box, none, box},
        {inverted, {3, 3, 3, 8}, none, none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.A & c.B, c.Common);
        // The operands are swapped against the line above, so the empty one stands on either side.
        EXPECT_EQ(c.B | c.A, c.Bounds);
        EXPECT_EQ(c.A.Intersects(c.B), c.Common != none);
    }
    EXPECT_TRUE(box.Contains(box) && box.Contains(CSRect(50, 50, 50, 60)) && !inverted.Contains(box));
}

TEST(SRect, CanBeItsOwnOperand)
{
    const std::vector<CSRect> members = {{5, 5, 3, 9}, {2, 8, 6, 9}, {}, {-4, 10, 1, 12}, {3, 3, 3, 8}};
    CSRect bounds;
    // The target is also the first operand, so its old edges have to be read before they are
    // overwritten; the next loop does the same with the second.
    for (const CSRect& member : members)
        bounds.SetUnion(bounds, member);
    EXPECT_EQ(bounds, CSRect(-4, 8, 6, 12));

    CSRect nothing;
    for (const CSRect& member : {members[0], members[2], members[4]})
        nothing.SetUnion(member, nothing);
    EXPECT_EQ(nothing, CSRect());

    CSRect clipped = bounds;
    clipped.Intersection(clipped, {0, 0, 3, 10});
    EXPECT_EQ(clipped, CSRect(0, 8, 3, 10));
    // The two share just the edge at column 3, so the result is empty and comes back as CSRect(),
    // not as {3, 8, 3, 9}.
    clipped.Intersection({3, 0, 9, 9}, clipped);
    EXPECT_EQ(clipped, CSRect());
    EXPECT_EQ(CSRect::Union(bounds, clipped), bounds);
}

TEST(SRect, BoundsOfItemsIgnoreTheEmptyOnes)
{
    struct CItem {
        CSRect Box;
        bool Kept;
        const CSRect& Rect() const { return Box; }
    };
    const std::vector<CItem> none;
    const std::vector<CItem> one = {{{-3, 4, 5, 9}, true}};
    // The empty members lie outside the others, so a union that let their coordinates in would be larger.
    const std::vector<CItem> several = {{{5, 5, 3, 9}, true}, {{2, 8, 6, 9}, true}, {{-40, 0, -40, 50}, true},
        {{-4, 10, 1, 12}, false}, {{0, 2, 3, 3}, true}};

    EXPECT_EQ(BoundsOf(none), CSRect());
    EXPECT_EQ(BoundsOf(one), CSRect(-3, 4, 5, 9));
    EXPECT_EQ(BoundsOf(several), CSRect(-4, 2, 6, 12));
    // The filter drops the item that reached -4 and 12, and the projection names the member to
    // read instead of Rect().
    EXPECT_EQ(BoundsOf(several | std::views::filter(&CItem::Kept), &CItem::Box), CSRect(0, 2, 6, 9));
    const std::vector<const CItem*> pointers = {&several[3], &several[2], &several[1]};
    EXPECT_EQ(BoundsOf(pointers), CSRect(-4, 8, 6, 12));
    EXPECT_EQ(BoundsOf(std::vector<CSRect>{{7, 7, 7, 9}, {}}), CSRect());
    // Also holds the function to being usable in constant expressions.
    static_assert(BoundsOf(std::array{CSRect(0, 0, 2, 2), CSRect(1, 1, 3, 4)}) == CSRect(0, 0, 3, 4));
}

TEST(SRect, UnitesAsTheWideRectangleDoes)
{
    // Coordinates from a few values, the extremes among them, so that empty, inverted and touching operands are common.
    constexpr std::array<int, 7> values{-32768, -5, 0, 1, 7, 300, 32767};
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> pick(0, values.size() - 1);
    const auto any = [&] {
        // The order in which the four draws are made is up to the compiler, so the operands may
        // differ between builds; the failure message therefore prints them.
        return CSRect(values[pick(random)], values[pick(random)], values[pick(random)], values[pick(random)]);
    };
    for (int i = 0; i < 2000; ++i) {
        const CSRect a = any(), b = any();
        ASSERT_EQ(a | b, CSRect(a.ToRect() | b.ToRect()))
            << a.Left << ' ' << a.Top << ' ' << a.Right << ' ' << a.Bottom << " | " << b.Left << ' ' << b.Top << ' '
            << b.Right << ' ' << b.Bottom;
    }
}

TEST(SRect, GrowsWithoutWrappingAndScalesOutward)
{
    // The sides would reach -33000 and 33000 and stop at the limits of a short.
    EXPECT_EQ(InflateShortRect({-32000, 0, 32000, 10}, 1000, 1), CSRect(-32768, -1, 32767, 11));
    // Shrinking 10 columns by 7 a side would put the right edge at 3; it stays at the left one, 7,
    // so the result is empty but not inverted.
    EXPECT_EQ(InflateShortRect({0, 0, 10, 10}, -7, 0), CSRect(7, 0, 7, 10));
    // Halved, -1.5 and 1.5 round down to -2 and 1, and 2.5 rounds up to 3, so the result covers
    // the whole scaled area.
    EXPECT_EQ(ScaleRectByRational({-3, 3, 5, 8}, {1, 2}), CSRect(-2, 1, 3, 4));
}

TEST(SPoint, IsOrderedByRowFirst)
{
    // Row 1 comes before row 2 although its column is greater; columns decide only within a row.
    EXPECT_LT(CSPoint(3, 1), CSPoint(0, 2));
    EXPECT_LT(CSPoint(0, 2), CSPoint(1, 2));
}

} // namespace
} // namespace Pagora
