/*
 * Checks how text fragments are made from the grids of the detection heads together with
 * born-digital words. The fixture starts with a page of pure background; a test raises channels
 * over page rectangles or adds words, changes the script, mode or regions, and calls detect(),
 * which sorts what it finds into horizontal, vertical and handwriting lists. Those lists are
 * fields and outlive the call, so a test that detects again first empties the ones it filled. The
 * last two tests use heads calculated from a rendered page instead of painted ones.
 */
#include "ObjectsExtraction/Src/Neural/TextDetector.h"

#include "ObjectsExtraction/Src/Neural/BackboneCalculator.h"

#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/ObjectsExtraction/Neural/HeadOutputs.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"
#include "Toolset/Async/Async.h"
#include "Toolset/Async/ProcessorWorkSharing.h"

#include <gmock/gmock.h>

namespace Pagora {
namespace {

using Korv::CRect;
using testing::ElementsAre;

using THead = TObjectDetectionHeadType;

// A page of 1200 x 800 pixels at 300 dpi, which is also the working page. The MultiClassObjects grid has a cell for
// 4 x 4 pixels, the others one for 8 x 8. Everything is background and every link is strong.
class TextDetectorTest : public testing::Test {
protected:
    static constexpr Korv::CSize Page{1200, 800};

    CObjectDetectionHeadsResults heads;
    CObjectsDetectionContext context{{CRect(Page)}};
    Korv::CPtr<Image::ICoordinatesConverter> converter = CreateCoordinatesConverter(Page);
    Korv::CPtr<CWordFragments> horizontalXWords = Korv::MakeObject<CWordFragments>();
    Korv::CPtr<CWordFragments> verticalXWords = Korv::MakeObject<CWordFragments>();
    TTextGraphicsType script = TTextGraphicsType::Latin;
    // In this mode born-digital words have a say over the cells they cover. Tests set 0 to leave
    // the decision to the heads.
    int modeCode = CTextDetector::BornDigitalModeCode;
    // Heads and region rectangles have to be given or left out together, so a test that clears
    // this for a valid call also clears the regions.
    bool passHeads = true;
    // Null keeps the work on the calling thread.
    Morlen::IWorkSharing* workSharing = nullptr;
    CWordFragmentsList horizontal;
    CWordFragmentsList vertical;
    CWordFragmentsList handwriting;
    // Keeps the runs alive for the whole test, because the infos in addXWord are built from a
    // plain reference to the run.
    std::vector<Korv::CPtr<CInMemoryXTextRun>> xRuns;

    TextDetectorTest()
    {
        const Korv::CSize fine{Page.Width / 4, Page.Height / 4};
        const Korv::CSize coarse{Page.Width / 8, Page.Height / 8};
        // The page has 300 dpi, so 8 pixels to a cell give 300 / 8 = 75/2, and 4 pixels give the
        // 75 of the fine grid.
        const Korv::rational coarseResolution(75, 2);
        heads.GetSlot(THead::MultiClassObjects) = Testing::MakeHeadOutput(Page, fine, 4, 75);
        heads.GetSlot(THead::ObjectProperties) = Testing::MakeHeadOutput(Page, coarse, 4, coarseResolution);
        heads.GetSlot(THead::IndependentObjects) = Testing::MakeHeadOutput(Page, coarse, 2, coarseResolution);
        heads.GetSlot(THead::Links) = Testing::MakeHeadOutput(Page, coarse, 8, coarseResolution, 0.9F);
        heads.GetSlot(THead::TextLines) = Testing::MakeHeadOutput(Page, coarse, 9, coarseResolution, 0.9F);
        Testing::FillChannel(head(THead::MultiClassObjects), MultiClassChannel::Background, CRect(fine), 1);
        // Just the score channel is cleared, and the other text-line channels stay at 0.9, so a
        // test makes a text line by filling this one channel.
        Testing::FillChannel(head(THead::TextLines), TextLineScoreChannel, CRect(coarse), 0);
    }

    CHeadOutput& head(THead type) { return *heads.GetSlot(type); }

    // The rectangle is in page pixels, and a multiple of 8.
    void fill(THead type, int channel, const CRect& pageRect, float value)
    {
        // Multiples of 8 fall on whole cells in both grids: {80, 80, 280, 120} becomes {20, 20,
        // 70, 30} at 4 pixels to a cell and {10, 10, 35, 15} at 8.
        CHeadOutput& output = head(type);
        Testing::FillChannel(output, channel, output.Converter->ToTarget(pageRect), value);
    }
    // The background gets what the channel leaves over, so the two add up to 1 in the cells. The
    // direction is written as given and need not have unit length, as the test with {1, 1} shows.
    void addText(const CRect& rect, int channel, float score, CFPoint direction = {1, 0})
    {
        fill(THead::MultiClassObjects, MultiClassChannel::Background, rect, 1 - score);
        fill(THead::MultiClassObjects, channel, rect, score);
        fill(THead::ObjectProperties, PropertiesChannel::DirectionX, rect, static_cast<float>(direction.X));
        fill(THead::ObjectProperties, PropertiesChannel::DirectionY, rect, static_cast<float>(direction.Y));
    }

    // A born-digital word of one run over the rectangle of the working page.
    void addXWord(const CRect& rect, std::u16string_view text, TXRotation rotation = TXRotation::None)
    {
        auto run = Korv::MakeObject<CInMemoryXTextRun>();
        for (const char16_t code : text)
            run->Chars.push_back({code});
        run->TextState.Rotation = rotation;
        // The text and the rotation are set before this, since the range of the info is taken from
        // the character count at this moment.
        const CXTextRunInfos infos{Korv::MakeObject<CXTextRunObjectInfo>(*run, 0, run->GetCharCount())};
        // The word goes among the horizontal ones whatever its rotation, which is recorded in the
        // run alone.
        horizontalXWords->Add(
            &CreateWordFragmentNodeForXObjects(CSRect(rect), TOrientation::Horizontal, false, infos)->Object());
        // This has to come last, because the move empties the pointer that the lines above use.
        xRuns.push_back(std::move(run));
    }

    // The detector is built from the present values of the fields, so changes made between two
    // calls take effect in the second.
    void detect(bool copyXWordsOutside = false)
    {
        const CTextDetector detector(script, modeCode, 300, passHeads ? &heads : nullptr, converter.Get(),
            horizontalXWords.Get(), verticalXWords.Get(), context, copyXWordsOutside, workSharing);
        detector.Detect(horizontal, vertical, handwriting);
    }
};

TEST_F(TextDetectorTest, PrintedTextFollowsTheDirectionOfTheHead)
{
    addText({80, 80, 280, 120}, MultiClassChannel::PrintedText, 0.95F);
    addText({80, 200, 280, 240}, MultiClassChannel::PrintedText, 0.95F, {0, 1});
    // A direction halfway between the axes decides for neither, and the component is expected in
    // both lists.
    addText({400, 80, 600, 120}, MultiClassChannel::PrintedText, 0.95F, {1, 1});
    fill(THead::ObjectProperties, PropertiesChannel::InvertedText, {400, 80, 600, 120}, 0.9F);
    // Too thin, and too weak.
    addText({80, 400, 280, 408}, MultiClassChannel::PrintedText, 0.95F);
    // The strip above is 8 pixels high, or 1.92 points at 300 dpi. This one has the height of the
    // accepted text, so its score of 0.75 is what rules it out.
    addText({80, 600, 280, 640}, MultiClassChannel::PrintedText, 0.75F);
    detect();

    EXPECT_THAT(Testing::RectsOf(horizontal), ElementsAre(CSRect(80, 80, 280, 120), CSRect(400, 80, 600, 120)));
    EXPECT_THAT(Testing::RectsOf(vertical), ElementsAre(CSRect(400, 80, 600, 120), CSRect(80, 200, 280, 240)));
    EXPECT_TRUE(handwriting.IsEmpty());
    const CWordFragment& first = horizontal.First()->Object();
    EXPECT_EQ(first.TextQuality(), BestQuality);
    EXPECT_EQ(first.PunctuationQuality(), WorstQuality);
    EXPECT_FALSE(first.IsInverted());
    // The last horizontal fragment is the diagonal one, the only one with the inverted property
    // raised.
    EXPECT_TRUE(horizontal.Last()->Object().IsInverted());
    EXPECT_TRUE(vertical.Last()->Object().IsVertical());
}

// The same three pieces are detected three times: without a text line, with one across them, and
// with a script that has no handwriting.
TEST_F(TextDetectorTest, HandwritingJoinsAlongATextLine)
{
    const std::vector<CRect> pieces{{80, 80, 280, 144}, {344, 80, 544, 144}, {608, 80, 808, 144}};
    for (const CRect& piece : pieces)
        addText(piece, MultiClassChannel::Handwriting, 0.9F);
    detect();
    EXPECT_THAT(Testing::RectsOf(handwriting),
        ElementsAre(CSRect(80, 80, 280, 144), CSRect(344, 80, 544, 144), CSRect(608, 80, 808, 144)));

    handwriting.DeleteAll();
    // The line covers the pieces and the two gaps of 64 pixels between them.
    fill(THead::TextLines, TextLineScoreChannel, {64, 72, 824, 152}, 0.9F);
    detect();
    ASSERT_THAT(Testing::RectsOf(handwriting), ElementsAre(CSRect(80, 80, 808, 144)));
    const CWordFragment& line = handwriting.First()->Object();
    EXPECT_FALSE(line.IsSignature());
    // The gaps belong to the joined region: 728 * 64 is 46592 pixels, while the three pieces alone
    // have 3 * 200 * 64 = 38400.
    EXPECT_EQ(line.OwnRegion()->GetArea(), 728 * 64);
    EXPECT_TRUE(horizontal.IsEmpty());

    // Scripts without handwriting keep it all printed.
    handwriting.DeleteAll();
    script = TTextGraphicsType::Thai;
    detect();
    EXPECT_TRUE(handwriting.IsEmpty());
    // With Thai the text line no longer matters: the pieces come out as printed text, and they are
    // not joined.
    EXPECT_EQ(Testing::RectsOf(horizontal), std::vector<CSRect>(pieces.begin(), pieces.end()));
}

TEST_F(TextDetectorTest, HandwritingJoinsOnlyAlongItsDirection)
{
    // The text line covers the three pieces, so it is not what keeps the last one apart. The
    // centroids are (180, 112), (444, 136) and (708, 232): a fall of 24 over 264 and then of 96
    // over 264.
    fill(THead::TextLines, TextLineScoreChannel, {64, 64, 1000, 400}, 0.9F);
    // The line through the centroids of the first two falls by 5 degrees, that through the last two by 20.
    for (const CRect& piece : {CRect{80, 80, 280, 144}, {344, 104, 544, 168}, {608, 200, 808, 264}})
        addText(piece, MultiClassChannel::Handwriting, 0.9F);
    detect();
    // The joined pair is given its rotated rectangle.
    const std::vector<CSRect> lines = Testing::RectsOf(handwriting);
    ASSERT_EQ(lines.size(), 2u);
    // The bounds of a rotated rectangle may reach beyond the pieces, so only containment is
    // checked for the pair. The lone piece keeps its exact rectangle.
    EXPECT_TRUE(lines[0].Contains(CSRect(80, 80, 544, 168)));
    EXPECT_EQ(lines[1], CSRect(608, 200, 808, 264));
}

TEST_F(TextDetectorTest, ARingRoundADotJoinsWithoutADirection)
{
    // Both pieces have their centroid at (400, 400), so no line runs through them; they overlap entirely.
    const Korv::CPtr<Image::IRegion> ring = CreateRegionFromRect({320, 320, 480, 480});
    // The hole is 96 pixels wide and the dot 32, so 32 pixels lie between dot and ring on each
    // side: they are separate components whose bounds overlap.
    ring->Subtract(CRect{352, 352, 448, 448});
    // The ring is not a rectangle, so it is painted piece by piece.
    for (const CRect& rect : ring->GetRects())
        addText(rect, MultiClassChannel::Handwriting, 0.9F);
    addText({384, 384, 416, 416}, MultiClassChannel::Handwriting, 0.9F);
    fill(THead::TextLines, TextLineScoreChannel, {320, 320, 480, 480}, 0.9F);
    detect();
    EXPECT_THAT(Testing::RectsOf(handwriting), ElementsAre(CSRect(320, 320, 480, 480)));
}

// At 300 dpi, 12 points are 50 pixels. The first signature is 120 high and passes, the one at 600
// is 40 high, or 9.6 points, and does not. The stroke is just 16 high, but its gap of 120 pixels
// is 28.8 points, under 40, so it joins the first one and is not lost for its height.
TEST_F(TextDetectorTest, SignaturesNeedTwelvePoints)
{
    fill(THead::IndependentObjects, IndependentChannel::Signature, {200, 200, 600, 320}, 0.9F);
    // A stroke closer than 40 points sideways belongs to it.
    fill(THead::IndependentObjects, IndependentChannel::Signature, {720, 240, 800, 256}, 0.9F);
    fill(THead::IndependentObjects, IndependentChannel::Signature, {200, 600, 600, 640}, 0.9F);
    detect();
    ASSERT_THAT(Testing::RectsOf(handwriting), ElementsAre(CSRect(200, 200, 800, 320)));
    EXPECT_TRUE(handwriting.First()->Object().IsSignature());
    EXPECT_TRUE(horizontal.IsEmpty());

    handwriting.DeleteAll();
    // The grids are unchanged, so it is the script alone that now keeps the signature out.
    script = TTextGraphicsType::Arabic;
    detect();
    EXPECT_TRUE(handwriting.IsEmpty());
}

// The grids hold nothing but background, so whatever is found here comes from the words. Of the
// five only the first counts: the second is a space and a box symbol, the third contains a
// replacement character, and the last two fail for their rotation and their coverage.
TEST_F(TextDetectorTest, MeaningfulBornDigitalWordsSeedText)
{
    const std::u16string texts[] = {u"Hi", u" \u2610", u"H\uFFFD", u"Yes"};
    for (int index = 0; index < 4; ++index) {
        // One whose rotation is not a quarter turn says nothing of the cells.
        addXWord({80, 80 + 80 * index, 280, 120 + 80 * index}, texts[index],
            index == 3 ? TXRotation::Other : TXRotation::None);
    }
    // Nor does one that a patch did not wholly cover.
    addXWord({80, 400, 280, 440}, u"Go");
    // This is the last cell under the word: 280 / 4 = 70 and 440 / 4 = 110 are its exclusive ends.
    // Losing that one cell is enough to disqualify the word.
    head(THead::MultiClassObjects).Region->Subtract(CRect(69, 109, 70, 110));
    detect();
    EXPECT_THAT(Testing::RectsOf(horizontal), ElementsAre(CSRect(80, 80, 280, 120)));
    EXPECT_TRUE(vertical.IsEmpty());

    // In another mode they are not looked at.
    horizontal.DeleteAll();
    modeCode = 0;
    detect();
    EXPECT_TRUE(horizontal.IsEmpty());
}

// The heads call the first component handwriting and the second vertical, and the born-digital
// words on them overrule both.
TEST_F(TextDetectorTest, ComponentsOnBornDigitalWordsStayPrintedAndTakeTheirOrientation)
{
    addText({80, 80, 280, 144}, MultiClassChannel::Handwriting, 0.9F);
    addText({400, 80, 600, 120}, MultiClassChannel::PrintedText, 0.95F, {0, 1});
    addXWord({80, 80, 280, 144}, u"Hi");
    addXWord({400, 80, 600, 120}, u"Yes");
    detect();
    EXPECT_THAT(Testing::RectsOf(horizontal), ElementsAre(CSRect(80, 80, 280, 144), CSRect(400, 80, 600, 120)));
    EXPECT_TRUE(vertical.IsEmpty());
    EXPECT_TRUE(handwriting.IsEmpty());

    horizontal.DeleteAll();
    // With the same heads and words, the other mode lets the verdict of the heads stand.
    modeCode = 0;
    detect();
    EXPECT_TRUE(horizontal.IsEmpty());
    EXPECT_THAT(Testing::RectsOf(vertical), ElementsAre(CSRect(400, 80, 600, 120)));
    EXPECT_THAT(Testing::RectsOf(handwriting), ElementsAre(CSRect(80, 80, 280, 144)));
}

// The grids hold no text, so the fragments here are copies of born-digital words, asked for by the
// argument of detect().
TEST_F(TextDetectorTest, WithoutDetectionRegionBornDigitalWordsAreHandedOn)
{
    horizontalXWords = Testing::MakeWords({{10, 10, 60, 30}, {70, 10, 120, 30}});
    context.RegionRects.clear();
    passHeads = false;
    detect(true);
    EXPECT_THAT(Testing::RectsOf(horizontal), ElementsAre(CSRect(10, 10, 60, 30), CSRect(70, 10, 120, 30)));
    EXPECT_TRUE(vertical.IsEmpty());

    // With the region, a word across its border keeps what lies outside, and one inside it is dropped.
    horizontal.DeleteAll();
    // The region ends at x = 80. The word from 10 to 60 is inside and goes, while the one from 70
    // to 120 keeps 80 to 120.
    context.RegionRects = {{0, 0, 80, 800}};
    passHeads = true;
    // Outside the born-digital mode the words cannot seed text inside the region, which leaves
    // just the copies to compare.
    modeCode = 0;
    detect(true);
    EXPECT_THAT(Testing::RectsOf(horizontal), ElementsAre(CSRect(80, 10, 120, 30)));
}

// Heads without regions are refused first, then regions without heads.
TEST_F(TextDetectorTest, PreconditionsAreChecked)
{
    context.RegionRects.clear();
    EXPECT_THROW(detect(), Korv::CInternalError);
    context.RegionRects = {CRect(Page)};
    passHeads = false;
    EXPECT_THROW(detect(), Korv::CInternalError);
    passHeads = true;
    // One missing head is enough for a refusal, even though the others are there.
    heads.GetSlot(THead::TextLines).reset();
    EXPECT_THROW(detect(), Korv::CInternalError);
    script = TTextGraphicsType::Unknown;
    EXPECT_THROW(detect(), Korv::CInternalError);
}

// Threads lent for the rows and components find the fragments of the calling thread alone, in the same order, on a
// page of the trained heads with many words, a vertical column, an inverted line and born-digital words that decide
// for some of the components.
TEST_F(TextDetectorTest, LentThreadsFindTheSameFragments)
{
    Testing::CTestPage page(Page.Width, Page.Height);
    std::string text;
    for (int line = 0; line < 10; ++line)
        text += "Pack my box with five dozen liquor jugs\n";
    // Ten lines of eight words make 80, well above the 40 fragments that are asserted further
    // down.
    const std::vector<CSRect> words = page.Text({60, 90}, text);
    page.Text({1080, 80}, "VERTICAL", {.Points = 16, .Orientation = TOrientation::Vertical});
    page.Invert({50, 560, 1000, 620});
    CBackboneCalculator calculator(CBackboneCalculatorSettings{.PageImage = page.GrayImage()});
    calculator.PreparePatches();
    // Replaces the painted heads of the fixture, so the background and links set up there play no
    // part in this test.
    heads = std::move(*calculator.CalculateHeads(AllHeadTypes));
    // The mode is still the born-digital one, so these words decide for the components they cover.
    for (const int word : {0, 9, 17})
        addXWord(words[word].ToRect(), u"Box");

    using CFragment = std::tuple<CSRect, TOrientation, bool, bool>;
    // The lists are emptied between the passes, so the fragments are copied into plain values that
    // can be compared, their order included.
    const auto fragmentsOf = [](const CWordFragmentsList& list) {
        std::vector<CFragment> fragments;
        for (const CWordFragmentListNode& node : list) {
            const CWordFragment& fragment = node.Object();
            fragments.emplace_back(
                fragment.Rect(), fragment.Orientation(), fragment.IsInverted(), fragment.IsSignature());
        }
        return fragments;
    };
    std::vector<std::vector<CFragment>> alone;
    // The pass without lent threads has to come first, since it fills the result that the second
    // pass is compared with.
    for (const bool isShared : {false, true}) {
        SCOPED_TRACE(isShared);
        // The processor is declared before the sharing that refers to it, so it is destroyed after
        // it.
        Async::CAsyncProcessor processor(4);
        Async::CProcessorWorkSharing sharing(processor);
        // Set anew in each pass, because the sharing lives no longer than the pass.
        workSharing = isShared ? &sharing : nullptr;
        horizontal.DeleteAll();
        vertical.DeleteAll();
        handwriting.DeleteAll();
        detect();
        const std::vector<std::vector<CFragment>> found{
            fragmentsOf(horizontal), fragmentsOf(vertical), fragmentsOf(handwriting)};
        if (!isShared) {
            alone = found;
            // Enough words that the components are shared out in several parts.
            EXPECT_GT(alone[0].size(), 40U);
            // An empty vertical list would make the comparison of that list say nothing.
            EXPECT_FALSE(alone[1].empty());
        } else {
            EXPECT_EQ(found, alone);
        }
    }
}

// Runs the detector on its own, without the fixture: no born-digital words, mode 0 and heads
// calculated from a rendered page. What it finds therefore comes from the network alone.
TEST(TextDetectorTrainedTest, FindsPrintedWordsInTheTrainedHeads)
{
    Testing::CTestPage page(1200, 600);
    const std::vector<CSRect> words = page.Text({100, 200}, "Sign on the dotted line\nand date it");
    CBackboneCalculator calculator(CBackboneCalculatorSettings{.PageImage = page.GrayImage()});
    calculator.PreparePatches();
    const std::unique_ptr<CObjectDetectionHeadsResults> heads = calculator.CalculateHeads(AllHeadTypes);

    const CObjectsDetectionContext context{{CRect(0, 0, 1200, 600)}};
    const auto noWords = Korv::MakeObject<CWordFragments>();
    CWordFragmentsList horizontal;
    CWordFragmentsList vertical;
    CWordFragmentsList handwriting;
    CTextDetector(TTextGraphicsType::Latin, 0, 300, heads.get(), CreateCoordinatesConverter({1200, 600}).Get(),
        noWords.Get(), noWords.Get(), context, false)
        .Detect(horizontal, vertical, handwriting);

    // Each printed word lies mostly in a horizontal fragment of its own, and nothing is taken for handwriting.
    const std::vector<CSRect> found = Testing::RectsOf(horizontal);
    // Two words merged into one fragment, or one word split in two, would change this count.
    EXPECT_EQ(found.size(), words.size()) << testing::PrintToString(found);
    for (const CSRect& word : words) {
        const auto holds = [&](const CSRect& fragment) {
            // The overlap is measured against the area of the word and not of the fragment, so a
            // fragment may reach beyond the print, but it must cover most of it.
            return CQuality::FromRatio((fragment & word).Area(), word.Area()) > CQuality(716);
        };
        EXPECT_TRUE(std::ranges::any_of(found, holds))
            << testing::PrintToString(word) << " in " << testing::PrintToString(found);
    }
    EXPECT_TRUE(handwriting.IsEmpty()) << testing::PrintToString(Testing::RectsOf(handwriting));
}

} // namespace
} // namespace Pagora
