#include "ObjectsExtraction/Src/Text/SkewedWordsBuilder.h"

#include "ObjectsExtraction/Src/Model/Params/SkewedWordsBuilderingParams.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/PageComponents.h"
#include "Tests/Support/TestObjects.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using CSkewedWordsBuilderTest = CCallFrameTest;
using enum TSkewedWordsMode;

std::vector<Korv::CPtr<CSkewedWordFragment>> build(const CTestPage& drawn, TSkewedWordsMode mode = Book)
{
    const auto params = Korv::MakeObject<CSkewedWordsBuilderingParams>();
    params->SetMode(mode);
    const CPageComponents page(drawn);
    std::vector<Korv::CPtr<CSkewedWordFragment>> words;
    CSkewedWordsBuilder(drawn.Resolution(), page.Raster(), *params).Build(page.All(), words);
    return words;
}

TEST_F(CSkewedWordsBuilderTest, SlantedWordsComeOutWholeWithTheirSlopeAndAllTheirInk)
{
    CTestPage page(2400, 500);
    const CSRect falling = page.Text({100, 150}, "numerous", {.Points = 10, .Slope = 0.27}).front();
    const CSRect rising = page.Text({1500, 350}, "consumers", {.Points = 10, .Slope = -0.27}).front();

    const auto words = build(page);

    ASSERT_THAT(RectsOf(words), ::testing::UnorderedElementsAre(falling, rising));
    for (const CSkewedWordFragment* word : words) {
        EXPECT_NEAR(word->Skew(), word->Rect() == falling ? 0.27 : -0.27, 0.04);
        EXPECT_NEAR(word->Height(), 24, 5);
        EXPECT_NEAR(word->Length(), 1.036 * word->Rect().Width(), 3);
        EXPECT_EQ(CountBlackPixels(*word->GetImage()), CountBlackPixels(*page.BWImage(), word->Rect()));
    }
}

TEST_F(CSkewedWordsBuilderTest, SpecksAndPicturesComeLastAloneAndUpright)
{
    const CSRect picture(100, 100, 420, 401);
    const CSRect speck(452, 110, 455, 113);
    const CSRect letter(430, 100, 450, 130);
    const auto words = build(CTestPage(600, 500).Frame(picture, 4).Fill(speck).Fill(letter));

    ASSERT_THAT(RectsOf(words), ::testing::ElementsAre(letter, picture, speck));
    EXPECT_EQ(words[1]->Skew(), 0);
    EXPECT_EQ(words[1]->Height(), picture.Height());
    EXPECT_EQ(words[1]->Length(), picture.Width());
    EXPECT_TRUE(build(CTestPage(50, 50)).empty());
}

TEST_F(CSkewedWordsBuilderTest, OnlyAShortRowOfSpacedDigitsOnAReceiptIsANumber)
{
    const auto digits = [](int count, TOrientation orientation, int period) {
        return CTestPage(1000, 300).Dots({100, 100, 120, 130}, orientation, period, count);
    };
    EXPECT_EQ(build(digits(3, TOrientation::Horizontal, 50), Book).size(), 3u);
    EXPECT_EQ(build(digits(3, TOrientation::Horizontal, 50), Receipt).size(), 1u);
    EXPECT_EQ(build(digits(3, TOrientation::Horizontal, 85), Receipt).size(), 3u);
    EXPECT_EQ(build(digits(9, TOrientation::Horizontal, 50), Receipt).size(), 9u);
    EXPECT_EQ(build(digits(3, TOrientation::Vertical, 32), Receipt).size(), 3u);
}

} // namespace
} // namespace Pagora::Testing
