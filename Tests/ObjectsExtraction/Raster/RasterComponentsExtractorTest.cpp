/*
 * Compares the ways of extracting raster components with each other and with a slow pixel-by-pixel
 * reference. The reference comes from CPixelMatrix: a flood fill splits a picture into areas, and
 * measure counts the strokes and holes of each one. Results are reduced to pairs of rectangle and
 * properties by summarize, so that lists can be compared by value and by order, while componentAt
 * looks a pixel up in an extended run-length image to see which component object it names. Later
 * tests cover the two list orders, thinning out, copies and late creation of the run-length image,
 * and conversion to another orientation.
 */
#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "ObjectsExtraction/Src/Raster/ExtendedRleImages.h"
#include "Platform/Image/ImageLines.h"
#include "Tests/Support/PixelMatrix.h"

#include <gmock/gmock.h>

#include <climits>
#include <optional>

namespace Pagora {
namespace {

using Testing::CPixelMatrix;
using enum CPixelMatrix::TNeighbours;

using CSummary = std::pair<CSRect, CRasterProperties>;

// The list order is kept, so EXPECT_EQ on two summaries also checks the order; tests that don't
// care about it use an unordered matcher.
std::vector<CSummary> summarize(const CRasterComponentsList& components)
{
    std::vector<CSummary> summaries;
    for (const auto& node : components)
        summaries.emplace_back(node.Rect(), node->Properties());
    return summaries;
}

// Redraws the area alone on an empty matrix before counting, because the bounding rectangle may
// also hold pixels of other components, such as a dot inside a ring.
CSummary measure(const CPixelMatrix::CPixels& area)
{
    const CSRect rect = CPixelMatrix::BoundsOf(area);
    // One white pixel is left free on each side. It joins the white outside the area into a single
    // region, and it keeps the first row white, so the look at the row above never leaves the
    // matrix.
    CPixelMatrix alone(rect.Width() + 2, rect.Height() + 2);
    for (const auto [x, y] : area)
        alone.Set(x - rect.Left + 1, y - rect.Top + 1);

    CRasterProperties properties;
    // Each white region but the outer one is a hole. A black 3 by 3 ring around one white pixel
    // gives two white regions, so one loop. White is joined by four neighbours because black is
    // joined by eight: two white pixels that touch only at a corner are parted by the black
    // diagonal between them.
    properties.LoopCount = static_cast<int>(alone.Inverted().FloodFill(Four).size()) - 1;
    for (int y = 0; y < alone.Height(); ++y) {
        int16_t run = 0;
        for (int x = 0; x < alone.Width(); ++x) {
            // A row of black, black, white, black gives runs of 1, 2, 0 and 1. The value 1 occurs
            // twice, so two strokes are counted, and the longest is 2.
            run = alone(x, y) ? run + 1 : 0;
            properties.BlackPixelCount += alone(x, y);
            properties.HorizontalStrokeCount += run == 1;
            // A vertical stroke is counted at its top pixel, the one with white above it.
            properties.VerticalStrokeCount += alone(x, y) && !alone(x, y - 1);
            properties.MaxHorizontalStroke = std::max(properties.MaxHorizontalStroke, run);
        }
    }
    return {rect, properties};
}

// Gives the component that owns the pixel, or null where the image shows white. The position of
// the stroke within its line is also the index into the data of that line, so strokes and data
// must stay in step.
const CRasterComponent* componentAt(const CExtendedRleImage& image, int x, int y)
{
    const CRleLine line = Image::CRleImageReader(*image.GetImage()).Line(y);
    return line.IsBlack(x) ? image.GetData()->GetLine(y)[line.FirstEndingAfter(x) - line.begin()].Component : nullptr;
}

TEST(RasterComponents, BothPathsAgreeWithAFloodFill)
{
    // The extremes are an empty picture, a fully black one, a single pixel and a chessboard. The
    // black squares of the chessboard touch only at corners, so with eight neighbours they form
    // one component full of holes.
    std::vector<CPixelMatrix> pictures{CPixelMatrix(9, 9), CPixelMatrix(9, 40).Inverted(),
        CPixelMatrix(1, 1).Inverted(), CPixelMatrix::Generate(31, 33, [](int x, int y) { return (x + y) % 2 == 0; })};
    // The third argument of Random runs from 15 to 70, which takes in both sparse and crowded
    // pictures.
    for (unsigned seed = 0; seed < 12; ++seed)
        pictures.push_back(CPixelMatrix::Random(50, 70, 15 + 5 * seed, seed));

    for (const CPixelMatrix& picture : pictures) {
        std::vector<CSummary> expected;
        for (const auto& area : picture.FloodFill(Eight))
            expected.push_back(measure(area));
        CRasterComponentsExtractor extractor(*picture.ToImage());
        // The flood fill reports lone pixels too, so the extractor must not drop them here.
        extractor.Params.RemoveSmallComponents = false;
        // The flood fill has an order of its own, so only the contents are compared with it. The
        // two paths that list by start are then compared with each other, order included.
        EXPECT_THAT(summarize(extractor.Extract()), testing::UnorderedElementsAreArray(expected));
        const auto withRasters = summarize(extractor.ExtractWithRasters().Components);
        EXPECT_THAT(withRasters, testing::UnorderedElementsAreArray(expected));
        EXPECT_EQ(summarize(extractor.ExtractInStartOrder()), withRasters);
    }
}

std::vector<CRleLineBuffer> linesOf(const Image::IImage& image)
{
    const Image::CRleImageReader reader(image);
    std::vector<CRleLineBuffer> lines;
    for (int y = 0; y < reader.Height(); ++y)
        lines.emplace_back(reader.Line(y));
    return lines;
}

// With both ends given, std::equal returns false for lists of different lengths, so images of
// different heights never count as the same.
bool areSameLines(const std::vector<CRleLineBuffer>& a, const std::vector<CRleLineBuffer>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const CRleLineBuffer& x, const CRleLineBuffer& y) { return x.Line() == y.Line(); });
}

// Reading the white of an image must give, on every path and in the same order, what the black of its inverse gives.
TEST(RasterComponents, TheWhiteOfAnImageIsTheBlackOfItsInverse)
{
    // White at the first and the last column, full and empty lines, and the widest image, finely patterned.
    std::vector<CPixelMatrix> pictures{CPixelMatrix(9, 9), CPixelMatrix(9, 40).Inverted(), CPixelMatrix(1, 1),
        CPixelMatrix(1, 1).Inverted(),
        CPixelMatrix::Generate(31, 33, [](int x, int y) { return (x + y) % 3 == 0 || x == 30; }),
        CPixelMatrix::Generate(13, 12, [](int x, int y) { return y % 4 == 1 || (y % 4 == 2 && 0 < x && x < 12); }),
        CPixelMatrix::Generate(MaxImageSide, 4, [](int x, int y) { return (x + y) % 2 == 0 || y == 3; })};
    for (unsigned seed = 0; seed < 6; ++seed)
        pictures.push_back(CPixelMatrix::Random(50, 70, 20 + 10 * seed, seed));

    for (const CPixelMatrix& picture : pictures) {
        CRasterComponentsExtractor white(*picture.ToImage(), TComponentPixels::White);
        CRasterComponentsExtractor inverse(*picture.Inverted().ToImage(), /*isInverted=*/true);
        // Specks too, which are most of the white areas at the borders.
        white.Params.RemoveSmallComponents = false;
        inverse.Params.RemoveSmallComponents = false;
        EXPECT_EQ(summarize(white.Extract()), summarize(inverse.Extract()));
        EXPECT_EQ(summarize(white.ExtractInStartOrder()), summarize(inverse.ExtractInStartOrder()));
        const CComponentsWithRasters whiteRasters = white.ExtractWithRasters();
        const CComponentsWithRasters inverseRasters = inverse.ExtractWithRasters();
        EXPECT_EQ(summarize(whiteRasters.Components), summarize(inverseRasters.Components));
        // The summaries say nothing about where the strokes lie, so the run-length images are
        // compared line by line as well.
        EXPECT_TRUE(
            areSameLines(linesOf(*whiteRasters.RleImage->GetImage()), linesOf(*inverseRasters.RleImage->GetImage())));
        // The first extractor was given no inversion flag, so the mark on its components has to
        // follow from reading the white pixels.
        for (const auto& node : whiteRasters.Components)
            EXPECT_TRUE(node->IsInverted());
    }
}

TEST(RasterComponents, OnePathListsThemAsTheyEndAndTheOtherAsTheyStart)
{
    const CSRect tall(0, 0, 2, 50), early(5, 10, 7, 12), late(5, 40, 7, 42);
    const auto picture = CPixelMatrix::Generate(10, 60, [&](int x, int y) {
        return tall.Contains(CSPoint(x, y)) || early.Contains(CSPoint(x, y)) || late.Contains(CSPoint(x, y));
    });
    const CRasterComponentsExtractor extractor(*picture.ToImage());
    using testing::ElementsAre, testing::Key;
    EXPECT_THAT(summarize(extractor.Extract()), ElementsAre(Key(early), Key(tall), Key(late)));
    // The three start in rows 0, 10 and 40, which gives tall, early, late on both paths that list
    // by start.
    EXPECT_THAT(summarize(extractor.ExtractWithRasters().Components), ElementsAre(Key(tall), Key(early), Key(late)));
    EXPECT_THAT(summarize(extractor.ExtractInStartOrder()), ElementsAre(Key(tall), Key(early), Key(late)));
}

// One labelling serves both orders: the places that come with the start order give the end order, thinned or not.
TEST(RasterComponents, TheStartOrderComesWithThePlacesOfTheEndOrder)
{
    std::vector<CPixelMatrix> pictures{CPixelMatrix(9, 9), CPixelMatrix(9, 40).Inverted()};
    for (unsigned seed = 0; seed < 6; ++seed)
        pictures.push_back(CPixelMatrix::Random(60, 80, 20 + 10 * seed, seed));
    // So many dots that the smallest size class is thinned out.
    pictures.push_back(CPixelMatrix::Generate(800, 800,
        [](int x, int y) { return (x >= 780 && y >= 780) || (x % 4 < 2 && y % 4 < 2 && y / 4 * 200 + x / 4 < 5000); }));
    for (const CPixelMatrix& picture : pictures) {
        const CRasterComponentsExtractor extractor(*picture.ToImage());
        // The end order is filled in only on request.
        EXPECT_TRUE(extractor.ExtractWithRasters().EndOrder.empty());
        const CComponentsWithRasters found = extractor.ExtractWithRasters(TComponentEndOrder::With);
        const std::vector<CSummary> byStart = summarize(found.Components);
        EXPECT_EQ(byStart, summarize(extractor.ExtractInStartOrder()));
        std::vector<CSummary> byEnd;
        // Each entry is an index into the list in start order. With places 1, 0 the second
        // component to start would come first in the end order. Using at() makes a place outside
        // the list throw instead of reading past its end.
        for (const int place : found.EndOrder)
            byEnd.push_back(byStart.at(place));
        EXPECT_EQ(byEnd, summarize(extractor.Extract()));
    }
}

// Thinning leaves the survivors in the order in which they start, and the run-length image shows only them.
TEST(RasterComponents, ThinnedOutComponentsKeepTheStartOrderAndLeaveTheRaster)
{
    const CSRect tall(0, 0, 2, 50), early(10, 10, 15, 15), late(10, 40, 15, 45);
    // Dots of 2 by 2 stand in columns 32, 36 and so on to 56, and in rows 0 to 56: 7 across and 15
    // down, so 105 small components against the limit of 3 set below.
    const auto isDot = [](int x, int y) { return x >= 30 && x % 4 < 2 && y % 4 < 2; };
    const auto picture = CPixelMatrix::Generate(60, 60, [&](int x, int y) {
        const CSPoint point(x, y);
        return tall.Contains(point) || early.Contains(point) || late.Contains(point) || isDot(x, y);
    });
    CRasterComponentsExtractor extractor(*picture.ToImage());
    extractor.Params.CountLimit = 3;
    extractor.Params.AreaRatio = Korv::rational(1, 1'000'000);
    extractor.Params.ThinOutByFixedLimit = false;

    using testing::ElementsAre, testing::Key;
    const auto [components, image, endOrder] = extractor.ExtractWithRasters();
    EXPECT_THAT(summarize(components), ElementsAre(Key(tall), Key(early), Key(late)));
    EXPECT_EQ(summarize(extractor.ExtractInStartOrder()), summarize(components));
    // Addresses are compared, not values: the image has to name the very objects in the list. The
    // rectangles are solid, so their top left pixel is black.
    for (const auto& node : components)
        EXPECT_EQ(componentAt(*image, node.Rect().Left, node.Rect().Top), &node.Object());
    EXPECT_EQ(componentAt(*image, 30, 0), nullptr);
    // This pixel is black in the picture, as part of the dot that starts at 56, 56. Null therefore
    // means that the dot has left the run-length image too.
    EXPECT_EQ(componentAt(*image, 57, 57), nullptr);
}

TEST(RasterComponents, TheExtendedImageShowsTheKeptComponentsAndNamesThem)
{
    const auto picture = CPixelMatrix::Random(40, 50, 35, 4);
    // The second argument only marks the components as inverted; the black pixels are still the
    // ones read, as the comparison with the flood fill shows.
    const CRasterComponentsExtractor extractor(*picture.ToImage(), true);
    const auto [components, image, endOrder] = extractor.ExtractWithRasters();
    const auto copy = CopyExtendedRleImage(*image);
    const auto transposed = TransposeExtendedRleImage(*image);
    // The strokes of an image that no one else holds move; those of one that is held are copied, and stay.
    const auto moved = MoveExtendedRleImage(CopyExtendedRleImage(*image));
    // The loops below go on reading the held image, so they would fail if its strokes had been
    // taken away.
    const auto movedWhileHeld = MoveExtendedRleImage(image);

    int keptCount = 0;
    for (const auto& area : picture.FloodFill(Eight)) {
        // The first pixel decides which component the area should have, and the loop over the area
        // then requires the same one, or null, at each of its pixels. An area split in two would
        // fail there, and two merged areas would fail the check of the bounds.
        const CRasterComponent* component = componentAt(*image, area[0].X, area[0].Y);
        ASSERT_EQ(component == nullptr, area.size() == 1) << "at 300 dpi only lone pixels are dropped";
        if (component != nullptr) {
            ++keptCount;
            EXPECT_EQ(component->Rect(), CPixelMatrix::BoundsOf(area));
            EXPECT_TRUE(component->IsInverted());
        }
        for (const auto [x, y] : area)
            EXPECT_EQ(componentAt(*image, x, y), component);
    }
    // Each kept area was counted once, so a component in the list that matches no area shows up as
    // a difference here.
    EXPECT_EQ(components.Count(), keptCount);
    EXPECT_EQ(extractor.Extract().Count(), keptCount);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            EXPECT_EQ(componentAt(*copy, x, y), componentAt(*image, x, y));
            EXPECT_EQ(componentAt(*moved, x, y), componentAt(*image, x, y));
            EXPECT_EQ(componentAt(*movedWhileHeld, x, y), componentAt(*image, x, y));
            // Only the coordinates change places. The transposed image names the same component
            // objects as its source, not transposed ones.
            EXPECT_EQ(componentAt(*transposed, y, x), componentAt(*image, x, y));
        }
    }
}

// The image made after the labelled components have moved, and after the caller has let the labelled image go, names
// them where they are now, as the image made at once names its own, with the thinned-out areas left out of both.
TEST(RasterComponents, ARunLengthImageMadeLaterShowsTheComponentsAsTheyAreNow)
{
    const auto picture = CPixelMatrix::Random(60, 80, 30, 7);
    // Each call labels a new image, so the two results share no component objects and can't be
    // compared by address.
    const auto thinningExtractor = [&picture] {
        CRasterComponentsExtractor extractor(*picture.ToImage());
        extractor.Params.CountLimit = 3;
        extractor.Params.AreaRatio = Korv::rational(1, 1'000'000);
        return extractor;
    };
    const CComponentsWithRasters now = thinningExtractor().ExtractWithRasters(TComponentEndOrder::With);

    std::optional<CLabelledComponents> later;
    // Assigning to the optional moves the labelled components out of the temporary result, so the
    // image is made from a place other than the one where they were labelled.
    later = thinningExtractor().ExtractLabelled(TComponentEndOrder::With);
    ASSERT_EQ(later->Found().RleImage, nullptr);
    later->MakeRleImage();
    const Korv::CPtr<CExtendedRleImage> image = later->Found().RleImage;
    // A second call must change nothing: the pointer taken before it still has to be the current
    // one.
    later->MakeRleImage();
    EXPECT_EQ(later->Found().RleImage, image);

    const CComponentsWithRasters& found = later->Found();
    EXPECT_EQ(summarize(found.Components), summarize(now.Components));
    EXPECT_EQ(found.EndOrder, now.EndOrder);
    std::vector<const CRasterComponent*> nowComponents, foundComponents;
    for (const auto& node : now.Components)
        nowComponents.push_back(&node.Object());
    for (const auto& node : found.Components)
        foundComponents.push_back(&node.Object());
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            // Turns an address into its position in its own list, which is comparable between the
            // two results. White and thinned-out pixels give -1.
            const auto place = [](const std::vector<const CRasterComponent*>& components, const CRasterComponent* c) {
                return c == nullptr ? -1 : std::ranges::find(components, c) - components.begin();
            };
            EXPECT_EQ(place(foundComponents, componentAt(*image, x, y)),
                place(nowComponents, componentAt(*now.RleImage, x, y)));
        }
    }
}

TEST(RasterComponents, OneDotTooManyCostsTheWholeSizeClass)
{
    // The square counts too. With 4999 dots there are 5000 components and all stay; one more dot
    // makes 5001, and then the whole class of dots goes, leaving just the square.
    for (const auto& [dotCount, keptCount] : {std::pair(4999, 5000), std::pair(5000, 1)}) {
        const auto image = CPixelMatrix::Generate(800, 800, [dots = dotCount](int x, int y) {
            return (x >= 780 && y >= 780) || (x % 4 < 2 && y % 4 < 2 && y / 4 * 200 + x / 4 < dots);
        }).ToImage();
        const CRasterComponentsExtractor extractor(*image);
        EXPECT_EQ(extractor.Extract().Count(), keptCount);
        const auto [components, rleImage, endOrder] = extractor.ExtractWithRasters();
        EXPECT_EQ(components.Count(), keptCount);
        // The sum is one word for each of the 800 lines and one for each stroke: 20 strokes for
        // the square and 2 for each dot. It comes to 10818 with all 5000 components and to 820
        // with the square alone, so removed dots leave no strokes behind.
        EXPECT_EQ(CountRleWords(*rleImage->GetImage()), 800 + 20 + 2 * (keptCount - 1));
    }
}

TEST(RasterComponents, ThinningRemovesTheSmallestClassesButNeverLargeComponents)
{
    const auto countKept = [](std::initializer_list<int> sizes) {
        CRasterComponentsList components, removed;
        for (const int size : sizes)
            components.AddLast(CRasterComponentListNode::Create(CSRect(0, 0, size, size)));
        // At most 3 components should remain, but those with a side of 16 or more are never
        // removed to get there.
        ThinOutSmallComponents(3, 16, components, removed);
        return components.Count();
    };
    EXPECT_EQ(countKept({2, 2, 3}), 3);
    EXPECT_EQ(countKept({2, 3, 3, 20}), 3);
    // Removing the 2 leaves four, still over the limit, so the three 3s go together and only the
    // 20 is left. In the case above, removing the 2 was enough.
    EXPECT_EQ(countKept({2, 3, 3, 3, 20}), 1);
    // Only the 15 may go. Four remain although the limit is 3.
    EXPECT_EQ(countKept({15, 16, 16, 17, 20}), 4);
    // Three components are within the limit, yet the empty one still raises the error, so sizes
    // are checked even when nothing needs thinning.
    EXPECT_THROW(countKept({0, 2, 3}), Korv::CInternalError);
}

TEST(RasterComponents, TheFixedLimitGrowsWithTheResolutionWithoutOverflow)
{
    const auto limitAt = [](int resolution) {
        return CRasterComponentsExtractor(*CPixelMatrix(1, 1).ToImage(resolution)).Params.FixedCountLimit;
    };
    EXPECT_EQ(limitAt(300), 233'064);
    // Eight times the resolution gives 64 times the limit, since 233,064 * 64 is 14,916,096: it
    // grows with the square of the resolution. At INT_MAX it stops at the largest int.
    EXPECT_EQ(limitAt(2400), 14'916'096);
    EXPECT_EQ(limitAt(INT_MAX), INT_MAX);
}

TEST(RasterComponents, ConvertedInfoFollowsTheAxesAndTheConvertedComponents)
{
    const auto source = MakePooled<CRasterComponent>(CSRect(0, 0, 4, 2), CRasterProperties{8, 0, 2, 4, 4, 1});
    const auto target = MakePooled<CRasterComponent>();
    CRasterObjectInfo info;
    info.AddComponent(*source);
    CConvertedComponentsMap map;
    // The map is still empty. A component without a converted counterpart is an error and is not
    // passed over.
    EXPECT_THROW(CreateRasterInfoForObject(TOrientationConversion::Transpose, info, map), Korv::CInternalError);

    map.Set(source, target);
    EXPECT_EQ(CreateRasterInfoForObject(TOrientationConversion::Rotate180, info, map)->Properties(), info.Properties());
    const auto turned = CreateRasterInfoForObject(TOrientationConversion::RotateClockwise, info, map);
    // A quarter turn swaps the horizontal and vertical figures, 2 with 4 and 4 with 1, while the 8
    // black pixels and the loop count stay. The half turn above changes none of them.
    EXPECT_EQ(turned->Properties(), (CRasterProperties{8, 0, 4, 2, 1, 4}));
    ASSERT_EQ(turned->Components().size(), 1u);
    EXPECT_EQ(turned->Components()[0].Get(), target.Get());
}

} // namespace
} // namespace Pagora
