/*
 * Pins down which numbers belong to the predefined sets of barcode types and of probability image
 * kinds, so that a change to an enumeration or a set shows up here.
 */
#include "ObjectsExtraction/Inc/EnumerationSets.h"

#include <gmock/gmock.h>

#include <numeric>

namespace Pagora {
namespace {

std::vector<int> membersOf(const CBarcodeTypeSet& set)
{
    return {set.begin(), set.end()};
}

// The ordinary types are 0 to 26, without gaps. The primary and secondary sets share no member,
// and the additional types lie outside the ordinary ones.
TEST(EnumerationSets, BarcodeTypesPartTheOrdinaryCodes)
{
    std::vector<int> ordinary(27);
    std::iota(ordinary.begin(), ordinary.end(), 0);
    EXPECT_EQ(membersOf(AllBarcodeTypes), ordinary);
    EXPECT_FALSE(PrimaryBarcodeTypes.Intersects(SecondaryBarcodeTypes));
    EXPECT_FALSE(AllBarcodeTypes.Intersects(AdditionalBarcodeTypes));
    EXPECT_THAT(membersOf(SecondaryBarcodeTypes), testing::ElementsAre(5, 15, 16, 17, 19));
    // Besides the five secondary types this set lacks 12 and 22 to 26.
    EXPECT_THAT(membersOf(PrimaryTypesWithoutBypass),
        testing::ElementsAre(0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 13, 14, 18, 20, 21));

    // The last of the four words decides alone.
    EXPECT_TRUE(AdditionalBarcodeTypes.Intersects(CBarcodeTypeSet{0, 122}));
    EXPECT_FALSE(AdditionalBarcodeTypes.Intersects(CBarcodeTypeSet{}));
}

TEST(EnumerationSets, HeadKindsAreTheLastFive)
{
    const std::vector<TProbabilityImageType> kinds(HeadProbabilityImageKinds.begin(), HeadProbabilityImageKinds.end());
    using enum TProbabilityImageType;
    EXPECT_THAT(kinds, testing::ElementsAre(Kind7, Kind8, Kind9, Kind10, Kind11));
    // A search that starts past the last kind must answer -1.
    EXPECT_EQ(HeadProbabilityImageKinds.FindFrom(ProbabilityImageTypeCount), -1);
}

} // namespace
} // namespace Pagora
