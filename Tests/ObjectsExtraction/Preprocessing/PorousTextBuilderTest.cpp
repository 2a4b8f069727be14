#include "ObjectsExtraction/Src/Preprocessing/Porous/PorousTextBuilder.h"

#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/Printers.h"

namespace Pagora::Testing {
namespace {

using CRects = std::vector<CSRect>;
using CArea = CPorousTextBuilder::CArea;

constexpr int TypicalSize = 10;

class PorousTextBuilderTest : public CCallFrameTest {
protected:
    CQuality mergeQuality(const CRects& porous, const CRects& other, const CSRect& first, const CSRect& second) const
    {
        const CPorousTextBuilder builder(porous, other, TypicalSize, 300);
        const auto find = [&](const CSRect& rect) {
            for (const CArea* area : builder.AreasMap().GetObjects()) {
                if (area->Rect() == rect && area->IsPorous())
                    return area;
            }
            throw std::logic_error("no such area");
        };
        return CalculatePorousAreasMergeQuality(
            *find(first), *find(second), CQuality(512), builder.Neighbourhood(), builder.AreasMap());
    }
};

TEST_F(PorousTextBuilderTest, OverlappingAreasMergeWhateverLiesAround)
{
    const CRects porous{{0, 0, 100, 20}, {90, 5, 200, 25}};
    EXPECT_EQ(mergeQuality(porous, {{100, 0, 400, 40}}, porous[0], porous[1]), BestQuality);
}

TEST_F(PorousTextBuilderTest, CloseAreasMergeByThePorousShareAroundThem)
{
    const CRects porous{{0, 0, 100, 20}, {110, 0, 200, 20}};
    // Only the smaller area and the word between them lie outside the larger one: 1800 porous pixels against 100.
    EXPECT_EQ(mergeQuality(porous, {{100, 5, 110, 15}}, porous[0], porous[1]), CQuality(1800 * 1024 / 1900));
    EXPECT_EQ(mergeQuality(porous, {}, porous[0], porous[1]), BestQuality);
    // Far apart, they merge at nothing.
    const CRects far{{0, 0, 100, 20}, {500, 0, 600, 20}};
    EXPECT_EQ(mergeQuality(far, {}, far[0], far[1]), WorstQuality);
}

TEST_F(PorousTextBuilderTest, OtherWordsBetweenKeepAreasApart)
{
    // A gap of one width: the distance alone rates 538.
    const CRects porous{{0, 0, 100, 20}, {200, 0, 300, 20}};
    EXPECT_EQ(CPorousTextBuilder(porous, {}, TypicalSize, 300).Build().size(), 1);
    // Half of what the union adds is not porous.
    const CRects other{{100, 0, 200, 20}};
    EXPECT_EQ(CPorousTextBuilder(porous, other, TypicalSize, 300).Build().size(), 2);
}

TEST_F(PorousTextBuilderTest, RegionsLeaveOutTheOtherWordsTheyOverlap)
{
    const CRects porous{{0, 0, 100, 20}, {105, 0, 200, 20}, {0, 400, 100, 420}};
    const CRects other{{100, 0, 105, 20}, {150, 10, 160, 20}};
    const auto regions = CPorousTextBuilder(porous, other, TypicalSize, 300).Build();
    // A merged area comes after the areas that stayed alone.
    ASSERT_EQ(regions.size(), 2);
    EXPECT_EQ(regions[0]->GetRect(), porous[2]);
    EXPECT_TRUE(regions[0]->IsRectangular());
    EXPECT_EQ(regions[1]->GetRect(), CSRect(0, 0, 200, 20));
    EXPECT_FALSE(regions[1]->IsRectangular());
    const auto shape = regions[1]->GetRegion();
    EXPECT_FALSE(shape->Intersects(Korv::CRect{100, 0, 105, 20}));
    // A porous area inside keeps all its pixels.
    EXPECT_TRUE(shape->Contains(Korv::CRect{105, 0, 200, 20}));
}

TEST_F(PorousTextBuilderTest, NothingWithoutPorousAreas)
{
    EXPECT_TRUE(CPorousTextBuilder({}, CRects{{0, 0, 10, 10}}, TypicalSize, 300).Build().empty());
}

} // namespace
} // namespace Pagora::Testing
