/*
 * Checks how the words of a page's content guide the text detector: which texts count, which grid
 * cells they seed, how far they cover a component, and which words are handed on from outside the
 * detection region. The fixture keeps the words, head results, region and mode as members, and
 * xWords() builds the object under test from their present state, so a test changes a member and
 * asks again. Words and regions are in page pixels, while seeds and components are in grid cells
 * of 4 pixels.
 */
#include "ObjectsExtraction/Src/Neural/TextDetectorXWords.h"

#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/ObjectsExtraction/Neural/HeadOutputs.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using Korv::CRect;
using testing::ElementsAre;
using testing::IsEmpty;
using enum TObjectDetectionHeadType;
using CRects = std::vector<CSRect>;

// A page of 300 dpi, which is the working frame too; the MultiClassObjects grid has 4 of its pixels to a cell.
constexpr Korv::CSize PageSize{2400, 3200};
constexpr CByOrientation<bool> HorizontalOnly{.Horizontal = true};
constexpr CByOrientation<bool> VerticalOnly{.Vertical = true};
// Where the networks looked.
constexpr CRect DetectionRect{0, 0, 1200, 3200};

class TextDetectorXWordsTest : public CCallFrameTest {
protected:
    CObjectDetectionHeadsResults heads;
    Korv::CPtr<Image::ICoordinatesConverter> converter = CreateCoordinatesConverter(PageSize);
    Korv::CPtr<Image::IRegion> detectionRegion = CreateRegionFromRect(DetectionRect);
    CInMemoryXPageContent content;
    Korv::CPtr<CWordFragments> horizontalWords = Korv::MakeObject<CWordFragments>();
    Korv::CPtr<CWordFragments> verticalWords = Korv::MakeObject<CWordFragments>();
    int modeCode = CTextDetectorXWords::BornDigitalModeCode;

    TextDetectorXWordsTest() { heads.GetSlot(MultiClassObjects) = MakeHeadOutput(PageSize, {600, 800}, 4, 75); }

    // The word is linked to the whole of its run, from character 0 to the run's count. It joins
    // neither list here, so a test can add it to the vertical words or use it alone.
    Korv::CPtr<CWordFragment> makeXWord(
        const CSRect& rect, std::u16string_view text, TXRotation rotation = TXRotation::None)
    {
        CInMemoryXTextRun& run = content.AddTextRun(text, rect.ToRect());
        run.TextState.Rotation = rotation;
        Korv::CPtr<CWordFragment> word = MakeWord(rect);
        word->SetXInfo(CreateXObjectInfo(CXTextRunInfos{MakePooled<CXTextRunObjectInfo>(run, 0, run.GetCharCount())}));
        return word;
    }

    void addXWord(const CSRect& rect, std::u16string_view text = u"word", TXRotation rotation = TXRotation::None)
    {
        horizontalWords->Add(makeXWord(rect, text, rotation));
    }

    CTextDetectorXWords xWords() const
    {
        return CTextDetectorXWords(modeCode, *horizontalWords, *verticalWords, converter, &heads, detectionRegion);
    }

    // Takes the seeds by value, since the call under test changes its argument in place and the
    // tests pass literal lists.
    std::vector<Korv::CPoint> seedsAfterMarking(std::vector<Korv::CPoint> seeds) const
    {
        xWords().AddXWordCellsToSeeds(seeds);
        return seeds;
    }
};

TEST_F(TextDetectorXWordsTest, OnlyLettersAndDigitsMakeTextMeaningful)
{
    // One letter is enough, as the ballot box followed by "a" shows, but a single U+FFFD spoils
    // the text even after four letters.
    const struct {
        std::u16string_view Text;
        bool IsMeaningful;
    } cases[] = {
        {u"word", true},
        {u" \u00A0\t", false},
        {u"\u2610\u2612", false},
        {u"\u2605\u00A9", false},
        {u"\u2610a", true},
        {u"word\uFFFD", false},
    };
    for (const auto& [text, isMeaningful] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(text)));
        EXPECT_EQ(CTextDetectorXWords::HasMeaningfulXText(*makeXWord({0, 0, 40, 20}, text)), isMeaningful);
    }
    // A word without any content info breaks the precondition and throws, while info that holds no
    // text run just gives false.
    const Korv::CPtr<CWordFragment> raster = MakeWord({0, 0, 40, 20});
    EXPECT_THROW(CTextDetectorXWords::HasMeaningfulXText(*raster), Korv::CInternalError);
    raster->SetXInfo(MakePooled<CXObjectInfo>());
    EXPECT_FALSE(CTextDetectorXWords::HasMeaningfulXText(*raster));
    EXPECT_TRUE(CTextDetectorXWords::HasNoKind4TextRun(*makeXWord({0, 0, 40, 20}, u"a", TXRotation::Clockwise)));
    EXPECT_FALSE(CTextDetectorXWords::HasNoKind4TextRun(*makeXWord({0, 0, 40, 20}, u"a", TXRotation::Other)));
}

TEST_F(TextDetectorXWordsTest, WordsOfTextSeedTheirCellsInRasterOrder)
{
    // At 4 pixels a cell this word takes columns 100 to 119 and rows 100 to 109, so 20 * 10 cells.
    // The blank word and the one of rotation Other add none.
    addXWord({400, 400, 480, 440});
    addXWord({800, 400, 880, 440}, u"  ");
    addXWord({1200, 400, 1280, 440}, u"word", TXRotation::Other);
    // The repeated (5, 5) is kept once and (101, 101) is already among the word's cells, so only
    // two of these four add to the 200. Row 1 comes before row 5 despite its larger column: rows
    // lead the order.
    const std::vector<Korv::CPoint> seeds = seedsAfterMarking({{200, 1}, {5, 5}, {5, 5}, {101, 101}});
    ASSERT_EQ(seeds.size(), 2 + 20 * 10);
    EXPECT_EQ(seeds[0], Korv::CPoint(200, 1));
    EXPECT_EQ(seeds[1], Korv::CPoint(5, 5));
    EXPECT_EQ(seeds[2], Korv::CPoint(100, 100));
    EXPECT_EQ(seeds.back(), Korv::CPoint(119, 109));
    // The grid's rows end at 799, so a seed in row 800 is refused.
    EXPECT_THROW(seedsAfterMarking({{5, 800}}), Korv::CInternalError);

    // Outside the born-digital mode the seeds come back untouched, not even sorted.
    modeCode = 2;
    EXPECT_THAT(seedsAfterMarking({{5, 5}, {1, 1}}), ElementsAre(Korv::CPoint(5, 5), Korv::CPoint(1, 1)));
}

TEST_F(TextDetectorXWordsTest, WordBeyondTheCoveredCellsSeedsNothing)
{
    // The region is in cells and ends at row 105, halfway down the word's rows 100 to 109. The
    // word is then dropped whole, not clipped to the rows that are covered.
    heads.GetSlot(MultiClassObjects)->Region = CreateRegionFromRect({0, 0, 600, 105});
    addXWord({400, 400, 480, 440});
    EXPECT_THAT(seedsAfterMarking({}), IsEmpty());
    heads.GetSlot(MultiClassObjects)->Region = CreateRegionFromRect({0, 0, 600, 110});
    EXPECT_EQ(seedsAfterMarking({}).size(), 200);
}

TEST_F(TextDetectorXWordsTest, ComponentIsCoveredByTheWordsOfTheOrientationsAsked)
{
    // Cells of 400 to 480 by 400 to 440 pixels.
    const auto component = CreateRegionFromRect({100, 100, 120, 110});
    addXWord({400, 400, 460, 440});
    EXPECT_TRUE(xWords().IsCoveredByXWords(component, HorizontalOnly, 0.5F));
    // The word covers 60 of the component's 80 pixels, exactly 0.75, so the share has to exceed
    // the threshold and not just reach it.
    EXPECT_FALSE(xWords().IsCoveredByXWords(component, HorizontalOnly, 0.75F));
    EXPECT_FALSE(xWords().IsCoveredByXWords(component, VerticalOnly, 0.5F));
    // The vertical word fills the remaining 20 pixels, so the two lists together pass 0.9, which
    // neither does alone.
    verticalWords->Add(makeXWord({460, 400, 480, 440}, u"a"));
    EXPECT_TRUE(xWords().IsCoveredByXWords(component, {.Horizontal = true, .Vertical = true}, 0.9F));
    EXPECT_THROW(xWords().IsCoveredByXWords(nullptr, HorizontalOnly, 0.5F), Korv::CInternalError);

    modeCode = 2;
    EXPECT_FALSE(xWords().IsCoveredByXWords(component, HorizontalOnly, 0.5F));
}

TEST_F(TextDetectorXWordsTest, WordsOutsideTheRegionAreHandedOnAndCrossingOnesCut)
{
    // The detection region ends at x = 1200: the first word lies beyond it, the second within it,
    // and the third crosses the edge and keeps only 1200 to 1300.
    addXWord({1500, 100, 1600, 140});
    addXWord({100, 100, 200, 140});
    addXWord({1100, 200, 1300, 240});
    CWordFragmentsList output;
    xWords().CopyXWordFragmentsOutsideRegion(*horizontalWords, output);
    EXPECT_THAT(RectsOf(output), ElementsAre(CSRect(1500, 100, 1600, 140), CSRect(1200, 200, 1300, 240)));
    EXPECT_NE(output.First()->Object().XInfo(), nullptr);
    const CWordFragment& cut = output.Last()->Object();
    // A cut word no longer matches its run, so it carries no content info, unlike the word handed
    // on whole.
    EXPECT_EQ(cut.XInfo(), nullptr);
    EXPECT_EQ(cut.OwnRegion(), nullptr);
    EXPECT_EQ(cut.TextQuality(), BestQuality);

    // The list is emptied first because the call appends. Without a region nothing counts as
    // looked at, so all three words pass uncut.
    output.DeleteAll();
    CTextDetectorXWords(modeCode, *horizontalWords, *verticalWords, converter, nullptr, nullptr)
        .CopyXWordFragmentsOutsideRegion(*horizontalWords, output);
    EXPECT_EQ(RectsOf(output), RectsOf(*horizontalWords));
}

TEST_F(TextDetectorXWordsTest, ClassicTextUnderUncoveredPicturesIsAddedOnce)
{
    content.AddImage({1500, 1500, 2000, 2000});
    content.AddImage({1550, 1550, 1800, 1700});
    content.AddImage({100, 1500, 600, 2000});
    // Quality 513 is taken and 512 is not. The names of the next two give the share of their width
    // that the output already covers, and the last lies under the picture within the detection
    // region.
    const CSRect alone(1600, 1600, 1700, 1640), doubtful(1600, 1650, 1700, 1690), sevenTenths(1600, 1700, 1700, 1740),
        sixTenths(1600, 1800, 1700, 1840), inside(200, 1600, 300, 1640);
    auto classic = Korv::MakeObject<CWordFragments>();
    classic->Add(MakeWord(alone, CQuality(513)));
    classic->Add(MakeWord(doubtful, CQuality(512)));
    classic->Add(MakeWord(sevenTenths));
    classic->Add(MakeWord(sixTenths));
    classic->Add(MakeWord(inside));
    CWordFragmentsList output;
    for (const CSRect& rect : {CSRect(1600, 1700, 1670, 1740), CSRect(1600, 1800, 1660, 1840)})
        output.AddLast(CreateWordFragmentNodeFromRect(rect, TOrientation::Horizontal, false));
    const auto add = [&](const IXPageContent* page, const Image::IRegion* region) {
        CTextDetectorXWords::AddUncoveredClassicWordFragments(page, converter, converter, region, *classic, output);
    };

    add(&content, detectionRegion);
    EXPECT_THAT(
        RectsOf(output), ElementsAre(CSRect(1600, 1700, 1670, 1740), CSRect(1600, 1800, 1660, 1840), alone, sixTenths));
    // Without content the call returns before it needs a region; with pictures present, a missing
    // region throws.
    add(nullptr, nullptr);
    EXPECT_EQ(output.Count(), 4);
    EXPECT_THROW(add(&content, nullptr), Korv::CInternalError);
}

} // namespace
} // namespace Pagora::Testing
