/*
 * Checks the function that adds classic words to the output where they lie under a picture of the
 * content, outside the detection region, and are not covered by words already there. Pictures are
 * brought from the content's frame to the page image and on to the working page, where the words
 * and the region are compared with them. The fixture's add() uses one converter for both steps, so
 * only the test of scales tells the frames apart.
 */
#include "ObjectsExtraction/Src/Neural/UncoveredClassicWordFragments.h"

#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/Regions.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using testing::ElementsAre;

// The content, the page image and the working page share one frame; the networks looked at the left half.
constexpr Korv::CSize PageSize{2400, 3200};

class UncoveredClassicWordFragmentsTest : public CCallFrameTest {
protected:
    Korv::CPtr<Image::ICoordinatesConverter> converter = CreateCoordinatesConverter(PageSize);
    Korv::CPtr<Image::IRegion> detectionRegion = CreateRegionFromRect({0, 0, 1200, 3200});
    CInMemoryXPageContent content;
    Korv::CPtr<CWordFragments> classic = Korv::MakeObject<CWordFragments>();
    CWordFragmentsList output;

    void add(const IXPageContent* page, const Image::IRegion* region)
    {
        AddUncoveredClassicWordFragments(page, converter, converter, region, *classic, output);
    }
};

TEST_F(UncoveredClassicWordFragmentsTest, SureTextUnderPicturesOutsideTheRegionIsAddedOnce)
{
    // The second picture lies within the first, and the word "alone" is under both, yet it is
    // added once.
    content.AddImage({1500, 1500, 2000, 2000});
    content.AddImage({1550, 1550, 1800, 1700});
    content.AddImage({100, 1500, 600, 2000});
    // Its clip reaches the text, and the picture itself does not.
    content.AddImage({1500, 2500, 1510, 2510}).ClipRect = {1500, 2500, 2000, 2700};
    const CSRect alone(1600, 1600, 1700, 1640), doubtful(1600, 1650, 1700, 1690), sevenTenths(1600, 1700, 1700, 1740),
        sixTenths(1600, 1800, 1700, 1840), inside(200, 1600, 300, 1640), clipped(1600, 2600, 1700, 2640),
        apart(1600, 2800, 1700, 2840);
    classic->Add(MakeWord(alone, CQuality(513)));
    classic->Add(MakeWord(doubtful, CQuality(512)));
    for (const CSRect& rect : {sevenTenths, sixTenths, inside, clipped, apart})
        classic->Add(MakeWord(rect));
    // These cover 70 and 60 of the 100 pixels of two classic words: at 0.7 the word is left out,
    // at 0.6 it is still added.
    for (const CSRect& rect : {CSRect(1600, 1700, 1670, 1740), CSRect(1600, 1800, 1660, 1840)})
        output.AddLast(CreateWordFragmentNodeFromRect(rect, TOrientation::Horizontal, false));

    add(&content, detectionRegion);
    EXPECT_THAT(RectsOf(output),
        ElementsAre(CSRect(1600, 1700, 1670, 1740), CSRect(1600, 1800, 1660, 1840), alone, sixTenths, clipped));
    EXPECT_EQ(output.Last()->Object().TextQuality(), BestQuality);
}

TEST_F(UncoveredClassicWordFragmentsTest, PicturesGoToThePageImageAndThenToTheWorkingPage)
{
    // The content has a quarter of the page image's scale, the working page half of it.
    const auto contentToPage = CreateSizeScalingCoordinatesConverter({600, 800}, PageSize);
    const auto workingToPage = CreateSizeScalingCoordinatesConverter({1200, 1600}, PageSize);
    const auto workingRegion = CreateRegionFromRect({0, 0, 600, 1600});
    // Times 4 the picture spans 1600 to 2000 on the page image, and halved, 800 to 1000 on the
    // working page. The word from 850 to 950 is under it, and the one from 1050 is not.
    content.AddImage({400, 400, 500, 500});
    const CSRect underPicture(850, 850, 950, 870), beside(1050, 850, 1150, 870);
    for (const CSRect& rect : {underPicture, beside})
        classic->Add(MakeWord(rect));
    // Both converters have the same type, so their order matters: swapped, they would put the
    // picture at 200 to 250, away from both words.
    AddUncoveredClassicWordFragments(&content, workingToPage, contentToPage, workingRegion, *classic, output);
    EXPECT_THAT(RectsOf(output), ElementsAre(underPicture));
}

TEST_F(UncoveredClassicWordFragmentsTest, WithoutContentNothingIsNeeded)
{
    classic->Add(MakeWord({1600, 1600, 1700, 1640}));
    // Neither a missing content nor one without pictures adds anything, and the former does not
    // even need a region.
    add(nullptr, nullptr);
    add(&content, detectionRegion);
    EXPECT_TRUE(output.IsEmpty());
    // The region becomes a precondition once there is a picture to compare with it.
    content.AddImage({1500, 1500, 2000, 2000});
    EXPECT_THROW(add(&content, nullptr), Korv::CInternalError);
}

} // namespace
} // namespace Pagora::Testing
