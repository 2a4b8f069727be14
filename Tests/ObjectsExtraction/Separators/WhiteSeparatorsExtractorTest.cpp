/*
 * Tests the search for white separators, such as the gutter between two columns, in generated
 * text. The fixture collects lines of words and passes them to CWhiteSeparatorsExtractor, whose
 * results depend on the text on both sides, on the obstacles and on the parameters set. Two tests
 * go straight to CWhiteSeparatorsByWhiteRectsFinder in order to choose the limits themselves.
 * Lines and parameters stay in the fixture for the length of a test, so later expectations build
 * on earlier steps.
 */
#include "ObjectsExtraction/Src/Model/Params/SeparatorsParams.h"
#include "ObjectsExtraction/Src/Separators/WhiteSeparatorsByWhiteRectsFinder.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using namespace ::testing;
using enum TOrientation;

// Justified columns of six words a line, 30 pixels high at a pitch of 45. The second begins 150 pixels after the first.
class WhiteSeparators : public CCallFrameTest {
protected:
    // Follows from the layout in AddColumn and has to change with it. The sixth word ends at 100 +
    // 5 * 120 + 105 = 805, the second column begins at 100 + 855 = 955, and the last of 40 rows
    // ends at 100 + 39 * 45 + 30 = 1885.
    static constexpr CSRect Gutter{805, 100, 955, 1885};

    CWhiteSeparatorsExtractor extractor{{.Resolution = 300, .Script = TTextGraphicsType::Latin}};
    CLineFragments lines;

    // Rows are numbered from the top of the page, so a column can start beside any row of the
    // other. For vertical text the same numbers are used with x and y exchanged.
    void AddColumn(int index, int firstRow, int rowCount, TOrientation orientation = Horizontal)
    {
        for (int row = firstRow; row < firstRow + rowCount; ++row) {
            const int top = 100 + 45 * row;
            std::vector<CSRect> words;
            for (int left = 100 + 855 * index; words.size() < 6; left += 120)
                words.push_back(CSRect::FromRanges(orientation, {left, left + 105}, {top, top + 30}));
            lines.Add(MakeLine(words, orientation));
        }
    }
    void AddTwoColumns(int rowCount, TOrientation orientation = Horizontal)
    {
        AddColumn(0, 0, rowCount, orientation);
        AddColumn(1, 0, rowCount, orientation);
    }
    // The pointers do not own the words, so the result is good only while lines keeps them.
    std::vector<const CWordFragment*> Words() const
    {
        std::vector<const CWordFragment*> words;
        for (const CLineFragment* line : lines)
            words.insert(words.end(), line->Words().begin(), line->Words().end());
        return words;
    }
    std::vector<CSRect> Find(const std::vector<CSRect>& obstacles = {}) const
    {
        return RectsOf(extractor.Extract(lines.GetObjects(), obstacles));
    }
};

TEST_F(WhiteSeparators, FillTheGutterOfEitherOrientationFromLinesOrWords)
{
    // The two texts lie on top of each other, and vertical lines at x 820, 865 and 910 run right
    // through Gutter. It is still found whole, so text of one orientation must not block the
    // gutter of the other.
    AddTwoColumns(40, Horizontal);
    AddTwoColumns(40, Vertical);
    for (const CWhiteSeparatorsList& found :
        {extractor.Extract(lines.GetObjects(), {}), extractor.ExtractWithLineFragments(Words(), {})}) {
        ASSERT_THAT(RectsOf(found), ElementsAre(Gutter.Transposed(), Gutter));
        for (const CWhiteSeparatorListNode& separator : found) {
            EXPECT_EQ(separator->Quality(), BestQuality);
            // Length is measured along the separator, so it is 1785 for the lying one as well.
            EXPECT_EQ(separator->Length(), Gutter.Height());
            EXPECT_FALSE(separator->IsProvisional());
        }
    }
}

TEST_F(WhiteSeparators, AreCutByARuleButNotByASpeckOrAnEmptyObstacle)
{
    AddTwoColumns(40);
    // The rule covers rows 991 to 994, but the pieces end at 985 and start at 1000, where the
    // nearest text lines end and begin.
    EXPECT_THAT(Find({{100, 991, 1660, 994}}), ElementsAre(CSRect(805, 100, 955, 985), CSRect(805, 1000, 955, 1885)));
    EXPECT_THAT(Find({{870, 500, 879, 509}}), ElementsAre(Gutter));
    EXPECT_THAT(Find({{100, 990, 700, 990}, {400, 987, 400, 998}}), ElementsAre(Gutter));
}

// The number of facing rows decides: none or one gives no separator, two give half the quality and
// three the best. Each AddColumn adds one row to those already there.
TEST_F(WhiteSeparators, NeedTextOnBothSides)
{
    AddColumn(0, 0, 40);
    EXPECT_THAT(Find(), IsEmpty());
    AddColumn(1, 10, 1);
    EXPECT_THAT(Find(), IsEmpty());
    AddColumn(1, 11, 1);
    EXPECT_EQ(extractor.Extract(lines.GetObjects(), {}).First()->Object().Quality(), HalfQuality);
    AddColumn(1, 12, 1);
    EXPECT_EQ(extractor.Extract(lines.GetObjects(), {}).First()->Object().Quality(), BestQuality);
}

TEST_F(WhiteSeparators, AreTrimmedToTheTextBesideThemUnlessThatIsTurnedOff)
{
    AddTwoColumns(20);
    // A line in the first column only. The rows below 985 then have text on one side, so the
    // gutter is trimmed back to 985; with the option set it runs on to 1030, where the text ends.
    lines.Add(MakeLine({{100, 1000, 200, 1030}}));
    EXPECT_THAT(Find(), ElementsAre(CSRect(805, 100, 955, 985)));

    CWhiteSeparatorsExtractionParams params;
    params.SetOption1(true);
    extractor.SetParams(params);
    EXPECT_THAT(Find(), ElementsAre(CSRect(805, 100, 955, 1030)));
}

TEST_F(WhiteSeparators, PassOverAFrameThatIsNoText)
{
    AddTwoColumns(40);
    // The box of this word spans the gutter, but its region is just a top and a left bar 3 pixels
    // thick. With that region and the worst quality it does not cut the gutter. Without a region
    // the word counts as its whole box and cuts the gutter in two. The pointer is kept so that the
    // word can be changed after its line was added.
    const Korv::CPtr<CWordFragment> frame = MakeWord({700, 500, 1100, 800}, WorstQuality);
    frame->SetRegion(MakeRegion({{700, 500, 1100, 503}, {700, 500, 703, 800}}));
    lines.Add(&CreateLineFragmentNode(*frame)->Object());
    EXPECT_THAT(Find(), ElementsAre(Gutter));
    frame->SetRegion(nullptr);
    EXPECT_THAT(Find(), SizeIs(2));
}

TEST_F(WhiteSeparators, FollowTheCallersParameters)
{
    AddTwoColumns(3);
    EXPECT_THAT(Find(), SizeIs(1));

    // Default parameters are not the same as none set: the same three rows, 120 pixels high, give
    // a separator before this call and nothing after it.
    CWhiteSeparatorsExtractionParams params;
    extractor.SetParams(params);
    EXPECT_THAT(Find(), IsEmpty());

    params.SetSeparatorLengthRatio(0);
    extractor.SetParams(params);
    // A ratio of zero is accepted by SetParams and fails only when the search runs. The first
    // ratio is put back to 1 so that the second failure can come only from the other one.
    EXPECT_ANY_THROW(Find());
    params.SetSeparatorLengthRatio(1);
    params.SetFinderRatio(0);
    extractor.SetParams(params);
    EXPECT_ANY_THROW(Find());
}

// The word spacing of these lines is not measured, so it is the line height, and five of those are the gutter's width.
TEST_F(WhiteSeparators, AsNarrowAsTheLeastWidthHaveHalfTheQuality)
{
    AddTwoColumns(40);
    CWhiteSeparatorsExtractionParams params;
    params.SetSeparatorLengthRatio(1);
    params.SetFinderRatio({2, 3});
    params.SetWhiteRectLengthRatio(5);
    extractor.SetParams(params);
    const CWhiteSeparatorsList found = extractor.Extract(lines.GetObjects(), {});
    ASSERT_THAT(RectsOf(found), ElementsAre(Gutter));
    EXPECT_EQ(found.First()->Object().Quality(), HalfQuality);

    // 5.1 line heights are 153 pixels, 3 more than the gutter has.
    params.SetWhiteRectLengthRatio({51, 10});
    extractor.SetParams(params);
    EXPECT_THAT(Find(), IsEmpty());
}

// A space of 18 pixels between two words runs down 40 lines 30 pixels high. It is narrower than two thirds of a line,
// but wider than a half (CJK text searched for horizontal separators) and than a third (born-digital text).
TEST_F(WhiteSeparators, WordSpacesNeedAShareOfTheLineHeightThatDependsOnTheText)
{
    constexpr CSRect River{400, 100, 418, 1885};
    std::vector<Korv::CPtr<CWordFragment>> words;
    for (int top = 100; top < River.Bottom; top += 45) {
        words.push_back(MakeWord({100, top, River.Left, top + 30}));
        words.push_back(MakeWord({River.Right, top, 700, top + 30}));
    }
    const CWhiteSeparatorLimits limits{
        .MinWhiteRectWidth = 9, .MinSeparatorLength = 45, .SeparatorLengthRatio = {2, 3}};

    using enum TTextGraphicsType;
    const struct {
        TTextGraphicsType Script;
        bool IsOnlyXInfo;
        TOrientation Orientation;
        bool IsFound;
    } cases[] = {{Latin, false, Vertical, false}, {Latin, true, Vertical, true}, {Chinese, false, Horizontal, true},
        {Chinese, false, Vertical, false}};
    for (const auto& test : cases) {
        // Turns only the rectangle handed to the finder and not the word itself, so a single set
        // of words serves every case. The separator is expected in the turned coordinates too.
        const auto turned = [&](const CSRect& rect) { return test.Orientation == Vertical ? rect : rect.Transposed(); };
        std::vector<CSeparatedObject> objects;
        CTextProperties text{.LineHeight = 30};
        for (const auto& word : words) {
            objects.emplace_back(turned(word->Rect()), *word);
            text.TextRect |= turned(word->Rect());
        }
        const CWhiteSeparatorsByWhiteRectsFinder finder(
            {300, test.Script, false, test.IsOnlyXInfo}, test.Orientation, text, limits, objects);
        const CWhiteSeparatorsList found = finder.Find();
        if (!test.IsFound) {
            EXPECT_THAT(RectsOf(found), IsEmpty()) << static_cast<int>(test.Script);
            continue;
        }
        ASSERT_THAT(RectsOf(found), ElementsAre(turned(River)));
        // Twice the least width is two thirds of the way up the ramp of the width.
        EXPECT_EQ(found.First()->Object().Quality(), CQuality(682));
    }
}

// The gap between the two words is far too short to be a separator, so the text beside it need not be rated; but a word
// without a text quality there is an error all the same.
TEST_F(WhiteSeparators, TakeAWordWithoutATextQualityForAnErrorBesideAHopelessGap)
{
    const Korv::CPtr<CWordFragment> left = MakeWord({100, 100, 200, 130});
    const Korv::CPtr<CWordFragment> right = MakeWord({300, 100, 400, 130}, UndefinedQuality);
    // Builds a new finder on every call, so the second call sees the quality set in between. The
    // gap is 30 pixels high against a least length of 1000, hence the empty result once both words
    // are rated.
    const auto find = [&] {
        const CTextProperties text{.TextRect = {100, 100, 400, 130}, .LineHeight = 30};
        const CWhiteSeparatorLimits limits{
            .MinWhiteRectWidth = 10, .MinSeparatorLength = 1000, .SeparatorLengthRatio = {1, 2}};
        const CWhiteSeparatorsByWhiteRectsFinder finder(
            {300, TTextGraphicsType::Latin}, Vertical, text, limits, {{left->Rect(), *left}, {right->Rect(), *right}});
        return finder.Find();
    };
    EXPECT_THROW(find(), Korv::CInternalError);
    right->SetTextQuality(BestQuality);
    EXPECT_TRUE(find().IsEmpty());
}

TEST_F(WhiteSeparators, LimitsDependOnTheScriptAndOnWhatCouldBeMeasured)
{
    using enum TTextGraphicsType;
    const CTextProperties measured{.LineHeight = 12, .InterlineDistance = 8, .WordSpacing = 9};
    const CTextProperties heightOnly{.LineHeight = 12};
    // A measured line pitch gives a length of 12 + 8 = 20; without it, one and a half line heights
    // give 18. Korean doubles 18 to 36, and IsOnlyXInfo makes it four times as long, 72 or 80. The
    // width is half the word spacing rounded up, 5 for a spacing of 9, or half the line height if
    // no spacing was measured. Arabic gets 6 even with a measured spacing, and the Chinese case
    // doubles 5 to 10.
    const struct {
        TTextGraphicsType Script;
        bool IsOnlyXInfo;
        CTextProperties Text;
        int Length;
        int Width;
    } cases[] = {{Latin, false, measured, 20, 5}, {Latin, false, heightOnly, 18, 6}, {Arabic, false, measured, 20, 6},
        {Korean, false, heightOnly, 36, 6}, {Latin, true, heightOnly, 72, 6}, {Chinese, true, measured, 80, 10}};
    for (const auto& test : cases) {
        const CWhiteSeparatorsExtractor tuned({300, test.Script, false, test.IsOnlyXInfo});
        EXPECT_EQ(tuned.GetMinSeparatorLength(test.Text), test.Length);
        EXPECT_EQ(tuned.GetMinWhiteRectWidth(test.Text), test.Width);
    }
}

} // namespace
} // namespace Pagora::Testing
