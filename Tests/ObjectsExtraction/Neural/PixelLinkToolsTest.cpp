/*
 * Checks how cells are joined into components through the links between neighbours, and how
 * existing components then grow into candidate cells. Small tests fix single rules on an 8 x 4
 * grid: both directions of a link count, extraction needs more than the threshold, and refinement
 * accepts the threshold itself. A random test then runs the real functions against a slow, plain
 * implementation of the same procedures and expects equal results, including the order of
 * components and of the pixels added to them. A change of rule therefore has to be made in the
 * plain class too.
 */
#include "ObjectsExtraction/Src/Neural/PixelLinkTools.h"

#include "Tests/ObjectsExtraction/Neural/HeadOutputs.h"

#include <gmock/gmock.h>

#include <limits>
#include <map>
#include <random>
#include <set>

namespace Pagora {
namespace {

using Korv::CPoint;
using Korv::CRect;
using testing::ElementsAre;

// Keeps the order of the components, so the tests check that order as well. A bounding rect hides
// the shape: a diagonal pair and a full 2 x 2 block look the same.
std::vector<CRect> boundingRects(const std::vector<Korv::CPtr<Image::IRegion>>& regions)
{
    std::vector<CRect> rects;
    for (const auto& region : regions)
        rects.push_back(region->GetBoundingRect());
    return rects;
}

// A page of 80 x 40 pixels with a seed grid of 8 x 4 cells and links of the same size, all links at the value.
class PixelLinkToolsTest : public testing::Test {
protected:
    // Must stay the first member, since the initializers of the links and the grid below read it.
    const Korv::CSize page{80, 40};
    std::unique_ptr<CHeadOutput> links = Testing::MakeHeadOutput(page, {8, 4}, 8, 75, 0.9F);
    Korv::CPtr<Image::ICoordinatesConverter> grid = CreateSizeScalingCoordinatesConverter(page, {8, 4});

    std::vector<CRect> extract(const std::vector<CPoint>& seeds, float threshold = 0.5F) const
    {
        return boundingRects(ExtractPixelLinkComponents(seeds, grid.Get(), *links, threshold));
    }
};

TEST_F(PixelLinkToolsTest, SeedsJoinOnlyWhereBothLinksExceedTheThreshold)
{
    EXPECT_THAT(extract({}), ElementsAre());
    const std::vector<CPoint> row{{3, 1}, {1, 1}, {2, 1}, {2, 1}, {6, 1}};
    // Seeds may come unsorted and repeated. Cells 1 to 3 join, while 6 stays alone because 4 and 5
    // are not seeds.
    EXPECT_THAT(extract(row), ElementsAre(CRect(1, 1, 4, 2), CRect(6, 1, 7, 2)));
    EXPECT_THAT(extract({{1, 1}, {2, 2}}), ElementsAre(CRect(1, 1, 3, 3)));
    // The link back from (2, 1) towards (1, 1) is too weak; the diagonal to (2, 2) still holds.
    Testing::FillChannel(*links, GetOppositeLinkDirection(4), {2, 1, 3, 2}, 0.4F);
    EXPECT_THAT(extract({{1, 1}, {2, 1}, {3, 1}}), ElementsAre(CRect(1, 1, 2, 2), CRect(2, 1, 4, 2)));
    // The direct tie is broken, but (1, 1) reaches (2, 1) by way of (2, 2).
    EXPECT_THAT(extract({{1, 1}, {2, 1}, {2, 2}}), ElementsAre(CRect(1, 1, 3, 3)));
    // The links are exactly 0.9, and extraction needs more than the threshold.
    EXPECT_THAT(extract({{3, 1}, {4, 1}}, 0.9F), ElementsAre(CRect(3, 1, 4, 2), CRect(4, 1, 5, 2)));
    // The grid has rows 0 to 3, so a seed in row 4 is refused. A missing grid is refused even when
    // there are no seeds.
    EXPECT_THROW(extract({{1, 4}}), Korv::CInternalError);
    EXPECT_THROW(ExtractPixelLinkComponents({}, nullptr, *links, 0.5F), Korv::CInternalError);
}

TEST_F(PixelLinkToolsTest, CellsOutsideTheLinksAreNotFollowed)
{
    // A seed without links is not dropped: (4, 0) still comes out as a component of its own.
    links->Region->Subtract(CRect(4, 0, 5, 4));
    EXPECT_THAT(
        extract({{3, 0}, {4, 0}, {5, 0}}), ElementsAre(CRect(3, 0, 4, 1), CRect(4, 0, 5, 1), CRect(5, 0, 6, 1)));

    // With seed cells twice as fine as the links', two of them in one links cell join whatever the links say.
    grid = CreateSizeScalingCoordinatesConverter(page, {16, 8});
    // With links to the right at zero, the first two seeds can join just because both lie in links
    // cell (0, 0). The third lies in (1, 0) and stays apart.
    Testing::FillChannel(*links, 4, CRect(0, 0, 8, 4), 0);
    EXPECT_THAT(extract({{0, 0}, {1, 0}, {2, 0}}), ElementsAre(CRect(0, 0, 2, 1), CRect(2, 0, 3, 1)));
}

TEST_F(PixelLinkToolsTest, RefinementGrowsTheStrongestTieFirstAndAcceptsTheThreshold)
{
    CObjectDetectionHeadsResults heads;
    heads.GetSlot(TObjectDetectionHeadType::MultiClassObjects) = Testing::MakeHeadOutput(page, {8, 4}, 4, 75);
    // The fixture's pointer is null from here on, so extract() must not be called after this.
    heads.GetSlot(TObjectDetectionHeadType::Links) = std::move(links);
    CHeadOutput& linkOutput = *heads.GetSlot(TObjectDetectionHeadType::Links);
    // Links of exactly 0.3 to the left of column 3; the right component ties column 4 more strongly.
    Testing::FillChannel(linkOutput, 3, CRect(3, 0, 4, 4), 0.3F);
    Testing::FillChannel(linkOutput, 4, CRect(2, 0, 3, 4), 0.3F);
    Testing::FillChannel(linkOutput, 4, CRect(3, 0, 4, 4), 0.5F);

    std::vector<CPixelList> components{{{2, 0}}, {{5, 0}}};
    // (5, 0) already belongs to a component, (7, 3) touches none, and (3, 9) is off the grid,
    // which a candidate may be.
    const std::vector<CPoint> candidates{{0, 0}, {1, 0}, {3, 0}, {4, 0}, {5, 0}, {7, 3}, {3, 9}};
    RefinePixelLinkComponents(candidates, heads, 0.3F, components);
    // The first round adds (1, 0) and (3, 0), the second (0, 0). Column 4 goes to the other
    // component in the first round, before (3, 0) can offer its 0.5.
    EXPECT_THAT(components[0], ElementsAre(CPoint{2, 0}, CPoint{1, 0}, CPoint{3, 0}, CPoint{0, 0}));
    EXPECT_THAT(components[1], ElementsAre(CPoint{5, 0}, CPoint{4, 0}));

    std::vector<CPixelList> unchanged = components;
    RefinePixelLinkComponents(candidates, heads, 0.3F, unchanged);
    EXPECT_EQ(unchanged, components);
    // A pixel of a component, unlike a candidate, must lie on the grid.
    std::vector<CPixelList> offGrid{{{0, 4}}};
    EXPECT_THROW(RefinePixelLinkComponents(candidates, heads, 0.3F, offGrid), Korv::CInternalError);
}

TEST_F(PixelLinkToolsTest, RefinementTakesNoTieFromAValueThatIsNotANumber)
{
    CObjectDetectionHeadsResults heads;
    heads.GetSlot(TObjectDetectionHeadType::MultiClassObjects) = Testing::MakeHeadOutput(page, {8, 4}, 4, 75);
    heads.GetSlot(TObjectDetectionHeadType::Links) = std::move(links);
    // The link of (2, 0) towards its right-hand neighbour says nothing.
    Testing::FillChannel(
        *heads.GetSlot(TObjectDetectionHeadType::Links), 4, CRect(2, 0, 3, 1), std::numeric_limits<float>::quiet_NaN());

    std::vector<CPixelList> components{{{2, 0}}};
    RefinePixelLinkComponents(std::vector<CPoint>{{1, 0}, {3, 0}}, heads, 0.3F, components);
    EXPECT_THAT(components[0], ElementsAre(CPoint{2, 0}, CPoint{1, 0}));
}

// The procedures step by step, with ordered sets in place of bit rows and the converters called for every point: the
// quick ones must find the same components on pages of random links.
class CPlainPixelLinks {
public:
    // Keeps references to the grid and the links, so both must outlive this object.
    CPlainPixelLinks(const Image::ICoordinatesConverter& grid, const CHeadOutput& links) :
        grid(grid), links(links), gridSize(grid.GetTargetSize())
    {}

    // Floods from each seed not yet reached. Components come in the order of their first seeds, as
    // the comparison by index in the random test requires.
    std::vector<std::set<std::pair<int, int>>> Extract(const std::vector<CPoint>& seeds, float threshold) const
    {
        const std::set<std::pair<int, int>> seedSet = toSet(seeds);
        std::set<std::pair<int, int>> visited;
        std::vector<std::set<std::pair<int, int>>> components;
        for (const CPoint seed : seeds) {
            if (visited.contains(key(seed)))
                continue;
            std::set<std::pair<int, int>>& component = components.emplace_back();
            std::vector<CPoint> stack{seed};
            while (!stack.empty()) {
                const CPoint point = stack.back();
                stack.pop_back();
                // A cell can be pushed by several neighbours before it is popped; the later copies
                // are dropped here.
                if (!visited.insert(key(point)).second)
                    continue;
                component.insert(key(point));
                // The cell is already in its component at this point, so one without links ends as
                // a component of its own unless it was reached before, which needs links.
                const std::optional<CPoint> pointLinks = map(point);
                if (!pointLinks)
                    continue;
                for (int direction = 0; direction < LinkDirectionCount; ++direction) {
                    const CPoint neighbour = point + LinkDirectionOffsets[direction];
                    const std::optional<CPoint> neighbourLinks = map(neighbour);
                    if (!CRect(gridSize).Contains(neighbour) || !seedSet.contains(key(neighbour))
                        || visited.contains(key(neighbour)) || !neighbourLinks)
                        continue;
                    // Cells that share a links cell join without looking at the values, even when
                    // these are NaN. Otherwise both directions must exceed the threshold, and a
                    // comparison with NaN is false. Opposite directions add up to 7: 4 is to the
                    // right and 3 to the left.
                    if (*neighbourLinks == *pointLinks
                        || (link(direction, *pointLinks) > threshold
                            && link(7 - direction, *neighbourLinks) > threshold))
                        stack.push_back(neighbour);
                }
            }
        }
        return components;
    }

    // Grows the components in place, in rounds. All offers of a round are gathered before any cell
    // is handed out, so a cell added now makes its own offers in the next round.
    void Refine(const std::vector<CPoint>& candidates, float threshold, std::vector<CPixelList>& components) const
    {
        // The order of the candidates has no effect, since they are looked up in a set; the order
        // of growth comes from the components.
        std::set<std::pair<int, int>> free = toSet(candidates);
        for (const CPixelList& component : components) {
            for (const CPoint pixel : component)
                free.erase(key(pixel));
        }
        // A pixel makes its offers once, as all the cells it offered are handed out in the same
        // round. If two components share a pixel, the earlier one makes the offers.
        std::set<std::pair<int, int>> processed;
        for (bool grew = true; grew;) {
            std::map<std::pair<int, int>, std::vector<std::pair<int, float>>> offers;
            // Keeps the order in which cells were first offered. Walking the map instead would
            // append them row by row, and the final comparison sees the order.
            std::vector<CPoint> offered;
            for (int component = 0; component < std::ssize(components); ++component) {
                for (const CPoint pixel : components[component]) {
                    if (processed.contains(key(pixel)))
                        continue;
                    if (const std::optional<CPoint> pixelLinks = map(pixel)) {
                        for (int direction = 0; direction < LinkDirectionCount; ++direction) {
                            const CPoint neighbour = pixel + LinkDirectionOffsets[direction];
                            const std::optional<CPoint> neighbourLinks = map(neighbour);
                            if (neighbour.Y < 0 || neighbour.Y >= gridSize.Height || neighbour.X < 0
                                || !free.contains(key(neighbour)) || !neighbourLinks)
                                continue;
                            // The order of the arguments matters for NaN: std::min returns the
                            // first when the comparison is false, so a NaN in the pixel's own link
                            // stays NaN and fails the test below.
                            const float strength =
                                std::min(link(direction, *pixelLinks), link(7 - direction, *neighbourLinks));
                            // Unlike in extraction, a strength equal to the threshold is enough.
                            if (strength >= threshold) {
                                auto& list = offers[key(neighbour)];
                                if (list.empty())
                                    offered.push_back(neighbour);
                                list.emplace_back(component, strength);
                            }
                        }
                    }
                    processed.insert(key(pixel));
                }
            }
            for (const CPoint point : offered) {
                const std::vector<std::pair<int, float>>& list = offers[key(point)];
                auto best = list.begin();
                for (auto offer = list.begin(); offer != list.end(); ++offer) {
                    // Strictly greater, so the first of equal offers wins: with 0.3, 0.5 and 0.5
                    // from components 0, 1 and 2, the cell goes to 1.
                    if (offer->second > best->second)
                        best = offer;
                }
                components[best->first].push_back(point);
                free.erase(key(point));
            }
            // Each round that offers something shrinks the free set, so the loop ends.
            grew = !offered.empty();
        }
    }

private:
    const Image::ICoordinatesConverter& grid;
    const CHeadOutput& links;
    const Korv::CSize gridSize;

    // Row first, so that the sets run row by row. The test builds its cells as {y, x} to match.
    static std::pair<int, int> key(CPoint point) { return {point.Y, point.X}; }
    static std::set<std::pair<int, int>> toSet(const std::vector<CPoint>& points)
    {
        std::set<std::pair<int, int>> set;
        for (const CPoint point : points)
            set.insert(key(point));
        return set;
    }

    // Goes from a grid cell through the page to the links cell under it, and gives nothing if that
    // is off the links' grid or outside their region.
    std::optional<CPoint> map(CPoint cell) const
    {
        const CPoint mapped = links.Converter->ToTarget(grid.ToSource(cell));
        const Korv::CSize size = links.Tensor.Size();
        if (mapped.X < 0 || mapped.X >= size.Width || mapped.Y < 0 || mapped.Y >= size.Height
            || !links.IsInsideRegion(mapped.Y, mapped.X))
            return std::nullopt;
        return mapped;
    }

    float link(int direction, CPoint cell) const
    {
        const Korv::CSize size = links.Tensor.Size();
        // The tensor lies in memory channel by channel, then row by row. With links of 8 x 4,
        // direction 4 at (2, 1) is at 4 * 32 + 1 * 8 + 2 = 138. The cell is not checked, so it
        // must come from map().
        return links.Tensor.View().Data()[direction * size.Area() + int64_t{cell.Y} * size.Width + cell.X];
    }
};

// Grids finer, coarser and as fine as the links', links of few values so that strengths tie and meet the thresholds
// exactly, holes in the links' region, and seeds and candidates on the borders and repeated.
TEST(PixelLinkToolsRandomTest, ComponentsAreThoseOfThePlainProcedures)
{
    std::mt19937 random(7);
    const Korv::CSize page{240, 120};
    // The cells are squares of 40, 30, 20 and 10 page pixels. Those of 30 and 40 do not nest, so
    // borders of the two grids can cross each other's cells.
    const std::vector<Korv::CSize> grids{{6, 3}, {8, 4}, {12, 6}, {24, 12}};
    const std::vector<float> values{0.1F, 0.2F, 0.3F, 0.5F, 0.7F, std::numeric_limits<float>::quiet_NaN()};
    const std::vector<float> thresholds{0.2F, 0.3F, 0.5F};
    const auto pick = [&](const auto& choices) { return choices[random() % choices.size()]; };
    for (int trial = 0; trial < 400; ++trial) {
        const Korv::CSize gridSize = pick(grids);
        const Korv::CSize linksSize = pick(grids);
        std::unique_ptr<CHeadOutput> links = Testing::MakeHeadOutput(page, linksSize, 8, 75);
        for (float& value : links->Tensor.View().Buffer())
            value = pick(values);
        if (random() % 2 == 0) {
            const int left = static_cast<int>(random() % linksSize.Width);
            const int top = static_cast<int>(random() % linksSize.Height);
            // The hole may reach past the right or bottom border, where there is nothing to take
            // away.
            links->Region->Subtract(CRect(left, top, left + 2, top + 3));
        }
        const Korv::CPtr<Image::ICoordinatesConverter> grid = CreateSizeScalingCoordinatesConverter(page, gridSize);
        const auto randomPoints = [&](int count, int margin) {
            std::vector<CPoint> points;
            // A margin of 1 on a width of 8 gives -1 to 8. The cast comes before the subtraction,
            // which would wrap around in unsigned numbers.
            for (int index = 0; index < count; ++index)
                points.push_back({static_cast<int>(random() % (gridSize.Width + 2 * margin)) - margin,
                    static_cast<int>(random() % (gridSize.Height + 2 * margin)) - margin});
            return points;
        };
        const float threshold = pick(thresholds);
        const CPlainPixelLinks plain(*grid, *links);
        SCOPED_TRACE(testing::Message() << "trial " << trial);

        // No margin, since a seed off the grid throws.
        const std::vector<CPoint> seeds = randomPoints(static_cast<int>(random() % (gridSize.Area() + 1)), 0);
        const std::vector<std::set<std::pair<int, int>>> expected = plain.Extract(seeds, threshold);
        const std::vector<Korv::CPtr<Image::IRegion>> regions =
            ExtractPixelLinkComponents(seeds, grid.Get(), *links, threshold);
        // Stops here on a mismatch, because the loop below indexes both lists.
        ASSERT_EQ(regions.size(), expected.size());
        for (size_t component = 0; component < regions.size(); ++component) {
            std::set<std::pair<int, int>> cells;
            for (int y = 0; y < gridSize.Height; ++y) {
                for (int x = 0; x < gridSize.Width; ++x) {
                    if (regions[component]->Contains(CPoint{x, y}))
                        cells.insert({y, x});
                }
            }
            EXPECT_EQ(cells, expected[component]);
            // The scan above sees the grid alone; the area also reveals cells outside it.
            EXPECT_EQ(regions[component]->GetArea(), std::ssize(cells));
        }

        CObjectDetectionHeadsResults heads;
        heads.GetSlot(TObjectDetectionHeadType::MultiClassObjects) = Testing::MakeHeadOutput(page, gridSize, 4, 75);
        // The plain object still refers to this output. Moving the pointer leaves the output where
        // it is, so the reference holds for Refine below.
        heads.GetSlot(TObjectDetectionHeadType::Links) = std::move(links);
        std::vector<CPixelList> components(1 + random() % 4);
        for (CPixelList& component : components) {
            // Pixels may repeat within a component or lie in two, and both versions must treat
            // that alike.
            for (const CPoint pixel : randomPoints(1 + static_cast<int>(random() % 3), 0))
                component.push_back(pixel);
        }
        const std::vector<CPoint> candidates = randomPoints(static_cast<int>(random() % (gridSize.Area() + 1)), 1);
        // Copied before either version runs, as both change their list in place.
        std::vector<CPixelList> expectedComponents = components;
        plain.Refine(candidates, threshold, expectedComponents);
        RefinePixelLinkComponents(candidates, heads, threshold, components);
        EXPECT_EQ(components, expectedComponents);
    }
}

} // namespace
} // namespace Pagora
