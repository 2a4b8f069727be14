/*
 * Pins the rating of an inverted zone and the count of notches in its outline. The fixture's page
 * is black over Zone and white beside it; rate wraps one word in a list and asks a new CZoneRater
 * on every call. The outline test needs no page and works on regions alone.
 */
#include "ObjectsExtraction/Src/Zones/ZoneQuality.h"

#include "ObjectsExtraction/Src/Zones/ZoneOutline.h"
#include "Tests/ObjectsExtraction/Zones/ZoneSearchTest.h"

namespace Pagora::Testing {
namespace {

// Subtracts in place; an empty list of cuts leaves the full rectangle.
Korv::CPtr<Image::IRegion> regionWithout(const CSRect& rect, const CRects& cuts)
{
    const auto region = MakeRegion({rect});
    region->Subtract(*MakeRegion(cuts));
    return region;
}

class ZoneQualityTest : public CZoneSearchTest {
protected:
    static constexpr CSRect Zone{0, 0, 600, 100};
    // A word as long as thick earns no bonus.
    static constexpr CSRect SquareWord{20, 0, 50, 30};
    // 91 by 30 is just over three times as long as thick.
    static constexpr CSRect LongWord{20, 0, 111, 30};
    // The left half is black.
    CZoneSearch search = searchOf(CTestPage(1200, 100).Fill(Zone), TTextGraphicsType::Latin);

    int rate(const CZoneRecord& zone, const CSRect& word = SquareWord, CQuality textQuality = BestQuality) const
    {
        const CWordFragmentsList words = CreateSharingList(std::array{MakeWord(word, textQuality)});
        return CZoneRater(search, words, nullptr).CalculateZoneQuality(zone);
    }
};

TEST_F(ZoneQualityTest, EachFlawLowersTheQuality)
{
    EXPECT_EQ(rate({MakeRegion({Zone})}), 1024);
    EXPECT_EQ(rate({MakeRegion({{0, 0, 600, 30}})}), 830) << "thin";
    EXPECT_EQ(rate({MakeRegion({{0, 0, 1200, 100}})}), 768) << "half white";
    // 15938 of the zone's 60000 pixels, about 27 percent, halve the rating.
    EXPECT_EQ(rate({.Region = MakeRegion({Zone}), .WhiteLinesOverlap = 15938}), 512) << "cut up by white rules";
    EXPECT_EQ(rate({MakeRegion({Zone})}, SquareWord, HalfQuality), 544) << "doubtful text";
    EXPECT_EQ(rate({regionWithout(Zone, {{590, 90, 600, 100}})}), 896) << "no rectangle";
    // One notch where 18 would be the worst.
    EXPECT_EQ(rate({regionWithout(Zone, {{590, 40, 600, 60}})}), 846) << "notched";
}

TEST_F(ZoneQualityTest, AZoneWithoutAWholeWordIsTheWorst)
{
    EXPECT_EQ(rate({MakeRegion({})}), 0);
    // The missing pixel lies inside SquareWord, so the word is no longer whole in the zone.
    EXPECT_EQ(rate({regionWithout(Zone, {{30, 10, 31, 11}})}), 0);
}

TEST_F(ZoneQualityTest, APixelOfAZoneIsRatedAndIsTheWorst)
{
    // Its ramps for white rules and for ink have equal ends.
    constexpr CSRect pixel{10, 10, 11, 11};
    EXPECT_EQ(rate({MakeRegion({pixel})}, pixel), 0);
}

TEST_F(ZoneQualityTest, OneLongStrongWordSavesAnyZone)
{
    const CZoneRecord worthless{.Region = MakeRegion({Zone}), .WhiteLinesOverlap = Zone.Area()};
    EXPECT_EQ(rate(worthless, LongWord), 682);
    EXPECT_EQ(rate(worthless, LongWord, CQuality(862)), 0);
}

TEST(ZoneOutlineTest, CountsTheBaysThatAreDeepAndWideEnough)
{
    // With a limit of 5 a bay must be more than 5 deep and at least 5 wide: 6 by 5 counts, 5 by 5
    // and 6 by 4 do not. A cut corner is a step, not a bay.
    const struct {
        CRects Cuts;
        int Notches;
    } cases[] = {
        {{}, 0},
        {{{0, 40, 6, 45}}, 1},
        {{{0, 40, 5, 45}}, 0},
        {{{0, 40, 6, 44}}, 0},
        {{{194, 40, 200, 45}}, 1},
        {{{0, 20, 10, 30}, {0, 60, 10, 70}}, 2},
        {{{0, 0, 30, 30}}, 0},
        // A hole shows in the profile of the top.
        {{{90, 40, 110, 60}}, 1},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(CountOutlineNotches(*regionWithout({0, 0, 200, 100}, test.Cuts), 5), test.Notches)
            << ::testing::PrintToString(test.Cuts);
    }
}

} // namespace
} // namespace Pagora::Testing
