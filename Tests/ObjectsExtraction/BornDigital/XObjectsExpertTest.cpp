/*
 * Feeds hand-made separators, vector images and raster images to the expert and compares the
 * rectangles of the model lists that it fills. Each test builds one input collection, passes it
 * with the fixture's page rectangle to one conversion method, and reads the result from the output
 * list. The raster conversion has two outputs, and its test checks which of them each image
 * reaches.
 */
#include "ObjectsExtraction/Src/BornDigital/XObjectsExpert.h"

#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using namespace ::testing;

class CXObjectsExpertTest : public CCallFrameTest {
protected:
    const CSRect page{0, 0, 2480, 3508};
    const CXObjectsExpert expert{300};
};

TEST_F(CXObjectsExpertTest, TwentyOneRulesInTheRowsOfOneTileAreAHatching)
{
    // Rules that cross the tile from side to side still lie within its rows.
    for (const int count : {20, 21}) {
        CXBlackSeparators xSeparators;
        // Rules one pixel high at a pitch of two: 20 of them span y 1002 to 1041, and the 21st
        // ends at 1043. That one more rule removes the whole set, not just the surplus.
        for (int i = 0; i < count; ++i)
            xSeparators.Add(Korv::MakeObject<CXBlackSeparator>(CSRect(300, 1002 + 2 * i, 2100, 1003 + 2 * i)));
        CBlackSeparatorsList separators;
        expert.CreateBlackSeparatorsFromXBlackSeparators(xSeparators, page, separators);
        EXPECT_THAT(RectsOf(separators), SizeIs(count == 21 ? 0 : 20)) << count;
    }
}

TEST_F(CXObjectsExpertTest, ABandGivesAnEdgeOnEachSide)
{
    CXVectorImages bands;
    bands.Add(Korv::MakeObject<CXVectorImage>(CSRect(10, 10, 110, 30)));
    CGradientSeparatorsList separators;
    expert.CreateGradientSeparatorsFromObjectEdges(bands, page, separators);
    // Each edge becomes a strip two pixels thick centred on it, so the left side at x = 10 gives 9
    // to 11.
    EXPECT_THAT(RectsOf(separators),
        ElementsAre(CSRect(9, 10, 11, 30), CSRect(10, 9, 110, 11), CSRect(109, 10, 111, 30), CSRect(10, 29, 110, 31)));
}

TEST_F(CXObjectsExpertTest, APictureShapedBeyondTheClipIsCutToIt)
{
    // A shape scaled outward may pass the page edge by a pixel; one wholly outside makes nothing.
    CXRasterImages images;
    const auto shaped = Korv::MakeObject<CXRasterImage>(CSRect(2300, 100, 2481, 300));
    shaped->SetShape(MakeRegion({CSRect(2300, 100, 2481, 200), CSRect(2400, 200, 2481, 300)}));
    images.Add(shaped);
    const auto outside = Korv::MakeObject<CXRasterImage>(CSRect(2480, 400, 2490, 500));
    outside->SetShape(MakeRegion({CSRect(2480, 400, 2490, 500)}));
    images.Add(outside);
    images.Add(Korv::MakeObject<CXRasterImage>(CSRect(0, 0, 2480, 3200)));

    CWordFragmentsList words;
    CWordFragmentsList pictures;
    expert.CreateWordFragmentsFromXRasterImages(images, page, TOrientation::Horizontal, words, pictures);
    ASSERT_THAT(RectsOf(words), ElementsAre(CSRect(2300, 100, 2480, 300)));
    ASSERT_NE(words.First()->Object().OwnRegion(), nullptr);
    // Both parts of the shape lose their last column: 181 and 81 wide become 180 and 80, so the
    // area is 26000, not 26200.
    EXPECT_EQ(words.First()->Object().OwnRegion()->GetArea(), 180 * 100 + 80 * 100);
    EXPECT_THAT(RectsOf(pictures), ElementsAre(CSRect(0, 0, 2480, 3200)));
}

} // namespace
} // namespace Pagora::Testing
