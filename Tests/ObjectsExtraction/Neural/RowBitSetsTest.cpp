#include "ObjectsExtraction/Src/Neural/RowBitSets.h"

#include <gmock/gmock.h>

namespace Pagora {
namespace {

using Korv::CPoint;
using testing::ElementsAre;

// Bits on both sides of word boundaries, set past the width so that the rows grow, and cleared again.
TEST(RowBitSetsTest, RowsGrowAndReadBackInRasterOrder)
{
    CRowBitSets bits(3, 10);
    for (const CPoint point : {CPoint{63, 2}, CPoint{0, 0}, CPoint{64, 0}, CPoint{9, 1}, CPoint{200, 1}})
        bits.Set(point);
    EXPECT_THAT(
        bits.GetPoints(), ElementsAre(CPoint{0, 0}, CPoint{64, 0}, CPoint{9, 1}, CPoint{200, 1}, CPoint{63, 2}));
    EXPECT_TRUE(bits.Has({200, 1}));
    EXPECT_FALSE(bits.Has({200, 0}));
    // Off the rows, left of column 0 and beyond the end read as clear.
    for (const CPoint point : {CPoint{0, -1}, CPoint{0, 3}, CPoint{-1, 0}, CPoint{100000, 1}})
        EXPECT_FALSE(bits.Has(point));

    bits.Set({64, 0}, false);
    // Clearing beyond the end changes nothing.
    bits.Set({5000, 2}, false);
    EXPECT_THAT(bits.GetPoints(), ElementsAre(CPoint{0, 0}, CPoint{9, 1}, CPoint{200, 1}, CPoint{63, 2}));
    EXPECT_THROW(bits.Set({0, 3}), Korv::CInternalError);
    EXPECT_THROW(bits.Set({-1, 0}), Korv::CInternalError);
}

} // namespace
} // namespace Pagora
