/*
 * Tests the resolution estimate that a page services session makes from word fragments. Each test
 * collects words by orientation, then asks a new session for an estimate within the range set on
 * the script.
 */
#include "Platform/Services/PageServices.h"

#include "Platform/Korv/Factory.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

class PageServicesTest : public testing::Test {
protected:
    CByOrientation<CWordFragments> words;

    // Length runs along the text and thickness across it, so the two swap sides for vertical
    // words. Repeated calls add to the words already there.
    void addWords(int count, TOrientation orientation, int length, int thickness, CQuality quality = HalfQuality)
    {
        for (int i = 0; i < count; ++i) {
            const CSRect rect = orientation == TOrientation::Horizontal ? CSRect(0, 0, length, thickness)
                                                                        : CSRect(0, 0, thickness, length);
            const auto word = Korv::MakeObject<CWordFragment>(rect, orientation);
            word->SetTextQuality(quality);
            words[orientation].Add(word);
        }
    }

    // The words are at half the image's resolution.
    int estimate(TTextGraphicsType type = TTextGraphicsType::Latin, int maxResolution = 6400) const
    {
        const auto services = Korv::CreateObject<IPageServices>(PageServicesName);
        const auto script = services->GetScript(type);
        script->SetResolutionRange(40, maxResolution);
        return Korv::CheckCast<IPageServicesSessionPrivate>(services->CreateSession())
            ->EstimateResolution(words.Horizontal, words.Vertical, 150, 300, *script);
    }
};

TEST_F(PageServicesTest, EstimatesFromTheThicknessOfMostOfTheSureText)
{
    addWords(14, TOrientation::Horizontal, 20, 10);
    addWords(5, TOrientation::Vertical, 100, 20);
    addWords(30, TOrientation::Horizontal, 500, 90, CQuality(511));
    // There are 19 words of the default quality here, and the 30 of quality 511 do not help. The
    // twentieth brings an estimate.
    EXPECT_EQ(estimate(), -1);

    addWords(1, TOrientation::Horizontal, 20, 10);
    EXPECT_EQ(estimate(), 360);
    EXPECT_EQ(estimate(TTextGraphicsType::Japanese), 288);
    // An estimate of 360 above the limit of 359 is dropped, not reduced to the limit.
    EXPECT_EQ(estimate(TTextGraphicsType::Latin, 359), -1);
}

} // namespace
} // namespace Pagora
