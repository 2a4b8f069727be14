/*
 * Checks how fragments that show one character together are merged into an isolated hieroglyph.
 * The fixture's page holds two halves of a character and, far to the right, a loner. The build
 * helper gives the fragments a text quality, marks them as classified and runs the builder, which
 * changes the list in place. Each test alters one condition and looks at whether the halves
 * merged: two fragments are left if they did, three if not.
 */
#include "ObjectsExtraction/Src/Cjk/IsolatedHieroglyphsBuilder.h"

#include "Tests/ObjectsExtraction/Cjk/CjkTest.h"

namespace Pagora::Testing {
namespace {

using ::testing::ElementsAre;

class IsolatedHieroglyphsBuilderTest : public CCjkTest {
protected:
    // Covers both halves, each 15 columns wide, and the 10 columns between them.
    const CSRect whole{100, 100, 140, 140};
    const CSRect loner{400, 100, 420, 140};
    const CTracedPage page{CRects{{100, 100, 115, 140}, {125, 100, 140, 140}, loner}};
    // Must be declared after the page, since members are initialised in order of declaration and
    // the parameters point to the page's raster.
    CWordsBuilderingParams params = page.Params();

    CWordFragmentsList build(CQuality textQuality) const
    {
        CWordFragmentsList fragments = page.Fragments();
        for (CWordFragmentListNode& node : fragments) {
            node->SetTextQuality(textQuality);
            // Set by hand because the builder refuses fragments that nobody has classified.
            node.IsClassified = true;
        }
        CIsolatedHieroglyphsBuilder(params, 40).Build(fragments);
        return fragments;
    }
};

TEST_F(IsolatedHieroglyphsBuilderTest, MergesPartsAndClassifiesTheResult)
{
    const CXTextWords noXWords;
    for (const CXTextWords* xWords : {static_cast<const CXTextWords*>(nullptr), &noXWords}) {
        params.XObjects = xWords;
        const CWordFragmentsList fragments = build(CQuality(100));
        // The loner keeps its place, while the merged character is added at the end.
        ASSERT_THAT(RectsOf(fragments), ElementsAre(loner, whole));
        for (const CWordFragmentListNode& node : fragments)
            EXPECT_TRUE(node.IsClassified && node->IsIsolatedHieroglyph());
        // The loner keeps the quality of 100 that it came with. The merged character gets a
        // verdict of its own, and its type mask is filled in when XObjects is set, even to an
        // empty list.
        EXPECT_EQ(fragments.First()->Object().TextQuality(), 100);
        EXPECT_EQ(fragments.Last()->Object().TextQuality(), BestQuality);
        EXPECT_EQ(fragments.Last()->Object().TypeMask() != 0, xWords != nullptr);
    }
}

TEST_F(IsolatedHieroglyphsBuilderTest, GoodTextIsNoPartExceptInKorean)
{
    const CWordFragmentsList untouched = build(BestQuality);
    EXPECT_EQ(RectsOf(untouched), RectsOf(page.Fragments()));
    EXPECT_FALSE(untouched.First()->Object().IsIsolatedHieroglyph());

    params.TextGraphicsType = TTextGraphicsType::Korean;
    // In Korean the halves merge although they already pass for the best text.
    EXPECT_EQ(build(BestQuality).Count(), 2);
}

TEST_F(IsolatedHieroglyphsBuilderTest, PartsStayApartAcrossASeparator)
{
    // The separator stands between the halves and reaches just one row into them, from 100 to 101.
    // That is enough here, while a word is ended by a separator across more than half of its line.
    const auto separators = ContainerOf(MakeBlackSeparator, {{119, 0, 121, 101}});
    params.VertBlackSeparators = separators;
    EXPECT_EQ(build(WorstQuality).Count(), 3);
}

TEST_F(IsolatedHieroglyphsBuilderTest, PartsStayApartUnlessTheyShowOneSymbol)
{
    // The parts are poor text, which would let them merge, but half quality for the symbol they
    // make is not enough.
    classifiers.ScriptSymbols([](const CRLEImageData&) { return HalfQuality; });
    EXPECT_EQ(build(WorstQuality).Count(), 3);
}

TEST_F(IsolatedHieroglyphsBuilderTest, RefusesWhatItCannotWorkWith)
{
    // Fresh fragments carry no classified mark. This refusal comes from Build, the two below from
    // the constructor.
    CWordFragmentsList unclassified = page.Fragments();
    EXPECT_THROW(CIsolatedHieroglyphsBuilder(params, 40).Build(unclassified), Korv::CInternalError);
    EXPECT_THROW(CIsolatedHieroglyphsBuilder(params, 0), Korv::CInternalError);
    // Cleared last, because without a raster the checks above could throw for the wrong reason.
    params.PageRaster = nullptr;
    EXPECT_THROW(CIsolatedHieroglyphsBuilder(params, 40), Korv::CInternalError);
}

} // namespace
} // namespace Pagora::Testing
