/*
 * Checks how feature values come out of shapes, images and plain numbers. Group names become a set
 * of feature keys, a calculator produces a value for each key, and the tests read the values back
 * by key. Features are registered globally, so the last test uses a group of its own and ties the
 * registration to the life of a local object.
 */
#include "Platform/Classification/FeaturesCalculator.h"
#include "Platform/Objects/WordFragment.h"
#include "Tests/Support/TestPage.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Pagora::Testing {
namespace {

CFeaturesSet setOfGroups(std::initializer_list<std::string_view> groups)
{
    std::vector<std::string> keys;
    for (const std::string_view group : groups)
        std::ranges::copy(CFeatureInfo::GetGroupKeys(group), std::back_inserter(keys));
    return CFeaturesSet(keys);
}

CFeaturesSet shapeFeatures()
{
    return setOfGroups({GeometricFeaturesGroup, RasterFeaturesGroup});
}

TEST(Features, ShapeOfVerticalFragmentIsMeasuredAlongItsLine)
{
    // The fragment is 25 pixels wide and 100 high, but its line runs vertically, so 100 counts as
    // its width and 25 as its height. At 300 dpi these are 24 and 6 points.
    CWordFragment fragment({500, 100, 525, 200}, TOrientation::Vertical);
    fragment.SetRasterInfo(Korv::MakeObject<CRasterObjectInfo>());
    fragment.RasterInfo()->AddComponent(
        *Korv::MakeObject<CRasterComponent>(CSRect(), CRasterProperties{600, 3, 120, 150}));
    fragment.RasterInfo()->AddComponent(
        *Korv::MakeObject<CRasterComponent>(CSRect(), CRasterProperties{400, 1, 80, 100}));

    const CObjectFeatures features =
        CFeaturesCalculator::Calculate(shapeFeatures(), CExtendedRasterProperties(fragment), 300);
    // Together the components have 1000 black pixels, 4 holes, and 200 and 250 runs. The area of
    // 2500 gives a black share of 0.4 and holds four squares of side 25, hence 1 hole and 0.5
    // components per square. The runs swap with the axes: 250 / 25 = 10 per row, 200 / 100 = 2 per
    // column. The outline is (200 + 250) / (100 + 25) = 3.6.
    const std::pair<const char*, double> expected[] = {{"Geometric.LogWidth", std::log(24)},
        {"Geometric.LogHeight", std::log(6)}, {"Geometric.LogAspect", std::log(4)}, {"Raster.BlackShare", 0.4},
        {"Raster.HolesPerSquare", 1}, {"Raster.ComponentsPerSquare", 0.5}, {"Raster.RunsPerRow", 10},
        {"Raster.RunsPerColumn", 2}, {"Raster.MeanHorizontalRun", 0.16}, {"Raster.MeanVerticalRun", 0.2},
        {"Raster.Outline", 3.6}};
    for (const auto& [key, value] : expected)
        EXPECT_NEAR(features.GetValue(key), value, 1e-9) << key;
}

TEST(Features, AreFiniteAndIgnorePositionAndLongestStrokes)
{
    const auto valuesOf = [](const CExtendedRasterProperties& shape) {
        const CObjectFeatures features = CFeaturesCalculator::Calculate(shapeFeatures(), shape, 300);
        return std::vector(features.Values().begin(), features.Values().end());
    };
    // The two shapes differ only in place and in the last two raster numbers, and the values must
    // be exactly equal.
    EXPECT_EQ(valuesOf({{0, 0, 40, 20}, {300, 1, 70, 60, 5, 1}, 2}),
        valuesOf({{900, 700, 940, 720}, {300, 1, 70, 60, 33, 9}, 2}));
    // An empty rectangle without pixels or components offers zeros as divisors and as arguments of
    // logarithms.
    for (const double value : valuesOf({{}, {}, 0}))
        EXPECT_TRUE(std::isfinite(value));
}

TEST(Features, HandwritingMeasuresTheImageInEqualBands)
{
    // Three rows: the third band and the sixth each take a share of two rows.
    const auto image = ImageFromArt({"######", "#....#", "##..##"});
    // The two holes expected below can come only from this count, since the picture encloses no
    // white area.
    const auto info = Korv::MakeObject<CRasterObjectInfo>(CRasterProperties{.LoopCount = 2});
    const CObjectFeatures features = CFeaturesCalculator::CalculateHandwritingFeatures(
        setOfGroups({RasterFeaturesGroup, HandwritingFeaturesGroup}), *info, *image);

    // In 96ths of the ink, which is 12 black pixels. A band is 3/8 of a row, so the third one
    // takes 2/8 of the first row and 1/8 of the second: (2 * 6 + 1 * 2) / 8 / 12 = 14 / 96.
    const double inkOfBands[] = {18, 18, 14, 6, 6, 10, 12, 12};
    for (int band = 0; band < 8; ++band)
        EXPECT_NEAR(features.GetValue("Handwriting.BandInk" + std::to_string(band)), inkOfBands[band] / 96, 1e-9)
            << band;
    EXPECT_NEAR(features.GetValue("Handwriting.BandCrossings7"), 1, 1e-9);
    // The columns hold 1, 2, 1, 1, 2 and 1 runs.
    EXPECT_NEAR(features.GetValue("Raster.RunsPerColumn"), 8. / 6, 1e-9);
    EXPECT_EQ(features.GetValue("Raster.Holes"), 2);
    // The set still asks for handwriting features, which a shape without an image cannot supply.
    EXPECT_THROW(
        CFeaturesCalculator::Calculate(features.GetFeaturesSet(), {{0, 0, 6, 3}, {}, 1}, 300), Korv::CInternalError);
}

TEST(Features, SetFollowsAFeatureThatIsRegisteredAnew)
{
    const auto twice = +[](const int& source) { return 2. * source; };
    const auto thrice = +[](const int& source) { return 3. * source; };
    // The optional lets the test end the registration at a chosen moment; while it lasts, a second
    // feature with the same key is refused.
    std::optional<CFeatureInfo> feature(std::in_place, "Test", "Multiple", "", twice);
    const CFeaturesSet set = setOfGroups({"Test"});
    EXPECT_EQ(CObjectFeatures::Calculate(set, 5).GetValue("Test.Multiple"), 10);
    EXPECT_THROW(CFeatureInfo("Test", "Multiple", "", thrice), Korv::CInternalError);
    EXPECT_THROW(CObjectFeatures::Calculate(set, 5.), Korv::CInternalError) << "another type of source";

    feature.reset();
    // The set outlives its feature. It fails while the key is unregistered and then picks up the
    // new function: 3 * 5 = 15.
    EXPECT_THROW(CObjectFeatures::Calculate(set, 5), Korv::CInternalError);
    feature.emplace("Test", "Multiple", "", thrice);
    EXPECT_EQ(CObjectFeatures::Calculate(set, 5).GetValue("Test.Multiple"), 15);
}

} // namespace
} // namespace Pagora::Testing
