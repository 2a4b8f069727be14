/*
 * Draws small pages and checks how many words the word builder makes of their shapes, and which
 * region a word covers.
 */
#include "ObjectsExtraction/Src/BornDigital/WordFragmentsWithXObjects.h"

#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/PageComponents.h"

namespace Pagora::Testing {
namespace {

class CWordFragmentsWithXObjectsTest : public CCallFrameTest {
protected:
    static CWordFragmentsList build(const CTestPage& drawn, bool isAggressive = false)
    {
        const CPageComponents page(drawn);
        CWordsBuilderingParams params = page.WordsParams();
        params.IsAggressiveMode = isAggressive;
        CWordFragmentsList words;
        CWordFragmentsList pictures;
        BuildWordFragmentsWithXObjects(params, page.All(), nullptr, nullptr, words, pictures);
        return words;
    }
};

TEST_F(CWordFragmentsWithXObjectsTest, SpacedLettersJoinOnlyWhereMostOfThePageIsSpaced)
{
    CTestPage page(600, 200);
    page.Dots({10, 10, 30, 40}, TOrientation::Horizontal, 35, 4);
    EXPECT_EQ(build(page).Count(), 1);
    // Aggressive mode keeps the four shapes apart on the same page that gives one word otherwise.
    EXPECT_EQ(build(page, true).Count(), 4);

    // Ten closer shapes now outnumber the four, so the wider gap no longer joins: four words and
    // one make 5.
    page.Dots({10, 100, 30, 130}, TOrientation::Horizontal, 24, 10);
    EXPECT_EQ(build(page).Count(), 5);
}

TEST_F(CWordFragmentsWithXObjectsTest, AFrameDoesNotCoverWhatIsInsideIt)
{
    const CWordFragmentsList words = build(CTestPage(400, 200).Frame({10, 10, 390, 190}, 3));
    // The region is asked because the bounding box of the frame would hold its centre (200, 100).
    EXPECT_FALSE(words.First()->Object().GetRegion()->Contains(Korv::CPoint{200, 100}));
}

} // namespace
} // namespace Pagora::Testing
