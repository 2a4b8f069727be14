#include "ObjectsExtraction/Src/Neural/IdSegLinksResultsExtractor.h"

#include "Platform/Classification/ClassifiersManager.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"

#include <gmock/gmock.h>

namespace Pagora {
namespace {

using CSegment = CSegLinksNetModel::CSegment;
using testing::ElementsAre;

// Gives the groups it was given, whatever the image.
class CHandMadeSegLinksModel : public CSegLinksNetModel {
public:
    std::vector<CResultGroup> Groups;

    CHandMadeSegLinksModel() : CSegLinksNetModel("HandMade") {}
    std::vector<CResultGroup> Run(const Image::IImage&, int) const override { return Groups; }
};

// One layer of 32-pixel cells over a page of 640 x 320 pixels.
class IdSegLinksResultsExtractorTest : public testing::Test {
protected:
    static constexpr int Cell = 32;

    CHandMadeSegLinksModel model;
    CWordFragmentsList horizontal;
    CWordFragmentsList vertical;

    CSegLinksNetModel::CLayer& addGroup()
    {
        CSegLinksNetModel::CLayer layer(10, std::vector<CSegment>(20));
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x)
                layer[y][x].Anchor = Korv::CRect({x * Cell, y * Cell}, {Cell, Cell});
        }
        model.Groups.push_back({std::move(layer)});
        return model.Groups.back().front();
    }

    // Segments of fully linked cells from the first one on, to the right or downwards.
    static void addSegments(CSegLinksNetModel::CLayer& layer, Korv::CPoint first, int count, bool isVertical,
        int score = 900, float dw = 0.25F, float dy = 0)
    {
        for (int index = 0; index < count; ++index) {
            CSegment& segment = isVertical ? layer[first.Y + index][first.X] : layer[first.Y][first.X + index];
            segment.Score = CQuality(score);
            segment.VerticalQuality = isVertical ? BestQuality : WorstQuality;
            segment.Links.fill(BestQuality);
            segment.Dw = dw;
            segment.Dy = dy;
        }
    }

    void extract()
    {
        const CIdSegLinksResultsExtractor extractor(300, model);
        extractor.Extract(CreateGrayImage(640, 320, 300).Get(), nullptr, horizontal, vertical);
    }

    static std::vector<int> qualitiesOf(const CWordFragmentsList& list)
    {
        std::vector<int> qualities;
        for (const CWordFragmentListNode& node : list)
            qualities.push_back(node->TextQuality().Value());
        return qualities;
    }
};

TEST_F(IdSegLinksResultsExtractorTest, LinkedSegmentsMakeOneLine)
{
    addSegments(addGroup(), {2, 2}, 4, false);
    addSegments(model.Groups.back().front(), {12, 2}, 4, true);
    extract();
    ASSERT_THAT(Testing::RectsOf(horizontal), ElementsAre(CSRect(59, 64, 197, 96)));
    EXPECT_THAT(qualitiesOf(horizontal), ElementsAre(900));
    const CWordFragment& line = horizontal.First()->Object();
    EXPECT_TRUE(line.OwnRegion()->IsRect());
    EXPECT_EQ(line.PunctuationQuality(), WorstQuality);
    EXPECT_THAT(Testing::RectsOf(vertical), ElementsAre(CSRect(384, 59, 416, 197)));
    EXPECT_TRUE(vertical.First()->Object().IsVertical());
}

TEST_F(IdSegLinksResultsExtractorTest, ShortLinesLoseQuality)
{
    CSegLinksNetModel::CLayer& layer = addGroup();
    addSegments(layer, {2, 2}, 1, false);
    addSegments(layer, {2, 4}, 2, false);
    addSegments(layer, {2, 6}, 3, false);
    addSegments(layer, {10, 2}, 4, false, 541);
    // Boxes that only touch along the line are not linked.
    addSegments(layer, {10, 6}, 3, false, 900, 0);
    extract();
    EXPECT_THAT(qualitiesOf(horizontal), ElementsAre(629, 719, 810, 629, 629, 629));
    EXPECT_TRUE(vertical.IsEmpty());
}

TEST_F(IdSegLinksResultsExtractorTest, ASegmentJoinsTheCellsOfTheFinerLayerUnderIt)
{
    addGroup();
    CSegLinksNetModel::CLayer coarse(5, std::vector<CSegment>(10));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 10; ++x)
            coarse[y][x].Anchor = Korv::CRect({x * 2 * Cell, y * 2 * Cell}, {2 * Cell, 2 * Cell});
    }
    model.Groups.back().push_back(std::move(coarse));
    CSegLinksNetModel::CLayer& fine = model.Groups.back().front();
    // The coarse box covers (64, 64, 128, 128); the fine one, under its top left quarter, is moved down and made about
    // as high, so that the two are one place of a line.
    addSegments(model.Groups.back().back(), {1, 1}, 1, false, 900, 0);
    addSegments(fine, {2, 2}, 1, false, 900, 0, 0.5F);
    fine[2][2].Dh = 0.7F;
    // A fine one under an empty coarse cell stays a line of its own.
    addSegments(fine, {8, 2}, 1, false, 900, 0, 0.5F);
    extract();
    EXPECT_THAT(Testing::RectsOf(horizontal), ElementsAre(CSRect(64, 64, 128, 129), CSRect(256, 80, 288, 112)));
    EXPECT_THAT(qualitiesOf(horizontal), ElementsAre(719, 629));
}

TEST_F(IdSegLinksResultsExtractorTest, AWeakLineThatContradictsAStrongerOneGoes)
{
    addSegments(addGroup(), {2, 2}, 4, false);
    // Half a thickness lower, crossing the first line's band.
    addSegments(addGroup(), {2, 2}, 4, false, 600, 0.25F, 0.5F);
    extract();
    EXPECT_THAT(qualitiesOf(horizontal), ElementsAre(900));

    horizontal.DeleteAll();
    addSegments(model.Groups.front().front(), {2, 2}, 4, false, 600);
    extract();
    EXPECT_THAT(qualitiesOf(horizontal), ElementsAre(600, 600));
}

TEST_F(IdSegLinksResultsExtractorTest, ALineCrossedFourTimesGoesWhateverTheCrossings)
{
    // The crossings, of one segment each, are strong enough beside the line to count against it.
    addSegments(addGroup(), {2, 5}, 12, false, 700);
    CSegLinksNetModel::CLayer& crossings = addGroup();
    for (const int column : {3, 6, 9, 12})
        addSegments(crossings, {column, 5}, 1, true);
    extract();
    EXPECT_TRUE(horizontal.IsEmpty());
    EXPECT_EQ(vertical.Count(), 4);

    // Two crossings cover too little of the line, and being weaker than it they go themselves.
    horizontal.DeleteAll();
    vertical.DeleteAll();
    crossings[5][6].Score = crossings[5][9].Score = WorstQuality;
    extract();
    EXPECT_THAT(qualitiesOf(horizontal), ElementsAre(700));
    EXPECT_TRUE(vertical.IsEmpty());
}

TEST(IdSegLinksResultsExtractorTrainedTest, FindsPrintedLines)
{
    Testing::CTestPage page(1200, 500);
    const std::vector<CSRect> first = page.Text({100, 150}, "Sign on the dotted line", {.Points = 16});
    const std::vector<CSRect> second = page.Text({100, 350}, "Valid until 2031", {.Points = 16});
    const CSegLinksNetModel& model =
        CClassifiersManager::GetObject().GetSegLinksNetModel("SegLinks.IdCards", "TextDetector");
    CWordFragmentsList horizontal;
    CWordFragmentsList vertical;
    CIdSegLinksResultsExtractor(300, model).Extract(page.ColorImage().Get(), nullptr, horizontal, vertical);

    EXPECT_TRUE(vertical.IsEmpty());
    // Each line lies mostly in one sure fragment; the network may leave a piece of a line to a weaker one.
    for (const CSRect& expected : {first.front() | first.back(), second.front() | second.back()}) {
        const auto covers = [&](const CWordFragmentListNode& line) {
            return line->TextQuality() > HalfQuality
                && CQuality::FromRatio((line.Rect() & expected).Area(), expected.Area()) > CQuality(716);
        };
        EXPECT_TRUE(std::ranges::any_of(horizontal, covers))
            << testing::PrintToString(expected) << " in " << testing::PrintToString(Testing::RectsOf(horizontal));
    }
}

TEST_F(IdSegLinksResultsExtractorTest, LinesAreMappedBackToThePage)
{
    // The image is the page at twice its size.
    const Korv::CPtr<Image::ICompoundCoordinatesConverter> converter = CreateCompoundCoordinatesConverter();
    converter->Append(*CreateSizeScalingCoordinatesConverter({320, 160}, {640, 320}));
    addSegments(addGroup(), {2, 2}, 4, false);
    CIdSegLinksResultsExtractor(300, model)
        .Extract(CreateGrayImage(640, 320, 300).Get(), converter.Get(), horizontal, vertical);
    EXPECT_THAT(Testing::RectsOf(horizontal), ElementsAre(CSRect(30, 32, 99, 48)));
}

TEST_F(IdSegLinksResultsExtractorTest, HugeBoxesAreClippedToThePage)
{
    addSegments(addGroup(), {5, 5}, 1, false, 900, 20);
    extract();
    EXPECT_THAT(Testing::RectsOf(horizontal), ElementsAre(CSRect(0, 160, 640, 192)));
}

TEST_F(IdSegLinksResultsExtractorTest, AnImageIsNeeded)
{
    const CIdSegLinksResultsExtractor extractor(300, model);
    EXPECT_THROW(extractor.Extract(nullptr, nullptr, horizontal, vertical), Korv::CInternalError);
}

} // namespace
} // namespace Pagora
