/*
 * Pins down which line fragments CLinesFilter keeps, often with cases one step either side of a
 * limit. A test puts lines into the list of their orientation, calls filter(), and compares what
 * remains. That call builds a new filter from the page, the setup and the options, so changes to
 * these must come before it. It also empties the lists, so one test can run many cases in turn,
 * while the setup and the scripted classifiers carry over between them.
 */
#include "ObjectsExtraction/Src/Text/LinesFilter.h"

#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/ObjectsExtraction/Text/LineFixtures.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/ScriptedClassifiers.h"
#include "Tests/Support/TestPage.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using enum TOrientation;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::SizeIs;
using CParams = ILineFragmentsFilteringParams;

// Names for numbered setters, held as pointers to members so that a case can list the options to
// switch on.
constexpr auto KeepLowQuality = &CParams::SetOption1;
constexpr auto KeepShort = &CParams::SetOption2;
constexpr auto HieroglyphRules = &CParams::SetOption3;
constexpr auto KeepWithoutMargins = &CParams::SetOption4;
constexpr auto KeepThin = &CParams::SetOption6;

// Unless a test says otherwise, the page is blank and the classifier gives a line its text quality.
class LinesFilter : public CCallFrameTest {
protected:
    using COptions = std::vector<void (CParams::*)(bool)>;

    CScriptedClassifiers classifiers;
    CTestPage page{700, 700};
    CLinesFilterSetup setup{.Resolution = 300};
    CByOrientation<CLineFragmentsList> lines;

    LinesFilter()
    {
        for (const CModelName& model : {Models::Lines, Models::CjkLines}) {
            // Only one feature is asked for, so Values()[0] is the text quality.
            classifiers.Script(model, {"LineQualityFeatures.TextQuality"},
                [](const CObjectFeatures& features) { return CQuality::FromFraction(features.Values()[0]); });
        }
    }

    // The rectangle is in the line's own coordinates, X running along the line: a vertical line
    // given {100, 300, 600, 340} lies at {300, 100, 340, 600} on the page.
    CLineFragment& add(const CSRect& rect, int quality = BestQuality, TOrientation way = Horizontal)
    {
        return AddLine(lines[way], rect, quality, way);
    }

    CLinesFilter createFilter(const COptions& options) const
    {
        CLinesFilter filter(*page.BWImage(), *page.Transposed().BWImage(), setup);
        for (const auto option : options)
            (filter.Params().*option)(true);
        return filter;
    }

    // Empties the lists, and gives what had survived in them.
    CRects filter(const COptions& options = {}, const Image::IRegion* excluded = nullptr)
    {
        createFilter(options).Filter(excluded, lines.Horizontal, lines.Vertical);
        // Rows come before columns in the result, which matters to ElementsAre.
        lines.Horizontal.Append(lines.Vertical);
        return RectsOf(std::exchange(lines.Horizontal, {}));
    }

    // A square block of characters, read both ways.
    void addGrid(int count, int columnPitch, int rowPitch)
    {
        constexpr int Size = 40;
        for (const TOrientation way : BothOrientations) {
            // A vertical line runs down the page, so the two pitches change places.
            const int along = way == Horizontal ? columnPitch : rowPitch;
            const int across = way == Horizontal ? rowPitch : columnPitch;
            for (int row = 0; row < count; ++row) {
                const CSRect first = CSRect(100, 100, 100 + Size, 100 + Size).Shifted(0, row * across);
                CLineFragment& line = add(first, BestQuality, way);
                for (int column = 1; column < count; ++column)
                    line.AddWord(*MakeLetters(first.Shifted(column * along, 0), BestQuality, way));
            }
        }
    }
};

TEST_F(LinesFilter, KeepsLinesWithTheProportionsAndMarginsOfText)
{
    // With a thickness of 40, a length of 80 is just twice as much and 79 is not; in hieroglyphs,
    // 80 makes two squares and 200 makes five. At 300 dots per inch four points are 16.7 pixels:
    // 16 passes and 15 fails. KeepLowQuality does not save a line whose word has a quality of 366.
    const struct {
        const char* Name;
        CSRect Rect;
        int Quality;
        COptions Options;
        bool IsKept;
    } cases[] = {
        {"twice as long as thick", {100, 100, 180, 140}, 1024, {}, true},
        {"shorter", {100, 100, 179, 140}, 1024, {}, false},
        {"sure and upright", {100, 100, 120, 140}, 960, {KeepShort}, true},
        {"less sure and upright", {100, 100, 120, 140}, 959, {KeepShort}, false},
        {"four points", {100, 100, 200, 116}, 1024, {}, true},
        {"thinner", {100, 100, 200, 115}, 1024, {}, false},
        {"thinner, but wanted", {100, 100, 200, 115}, 1024, {KeepThin}, true},
        {"no thickness", {100, 100, 200, 100}, 1024, {KeepThin}, false},
        {"a good word", {100, 100, 300, 140}, 367, {}, true},
        {"no good word", {100, 100, 300, 140}, 366, {KeepLowQuality}, false},
        {"two hieroglyphs", {100, 100, 180, 140}, 1024, {HieroglyphRules}, false},
        {"five hieroglyphs", {100, 100, 300, 140}, 606, {HieroglyphRules}, true},
        {"five worse ones", {100, 100, 300, 140}, 605, {HieroglyphRules}, false},
        {"near the top", {100, 3, 300, 43}, 1024, {}, true},
        {"at the top", {100, 2, 300, 42}, 1024, {}, false},
        {"at the top, but wanted", {100, 0, 300, 40}, 1024, {KeepWithoutMargins}, true},
        {"with one end at the edge", {0, 100, 300, 140}, 1024, {}, true},
        {"below the page", {100, 800, 300, 840}, 1024, {}, false},
        {"above the page", {100, -100, 300, -60}, 1024, {}, false},
        {"beyond both ends", {-50, 100, 800, 140}, 1024, {}, false},
    };
    for (const auto& test : cases) {
        // The page is blank and square, so a line must fare alike in both orientations.
        for (const TOrientation way : BothOrientations) {
            add(test.Rect, test.Quality, way);
            // One line goes in, so the count is 0 or 1 and can be compared with the flag.
            EXPECT_EQ(filter(test.Options).size(), test.IsKept) << test.Name;
        }
    }

    lines.Horizontal.AddLast(CreateLineFragmentNode(*MakeWord({100, 100, 300, 140})));
    EXPECT_THAT(filter(), ElementsAre()) << "a solid bar has too few letters";
}

TEST_F(LinesFilter, ObeysTheClassifierAndTheExcludedRegion)
{
    const CSRect rect(100, 100, 300, 140);
    for (const int quality : {268, 269}) {
        classifiers.Script(Models::Lines, CQuality(quality));
        add(rect);
        EXPECT_EQ(filter().size(), quality == 269);
        add(rect);
        EXPECT_EQ(filter({KeepLowQuality}).size(), 1u);
    }
    for (const int left : {290, 300}) {
        // The words cover 100 to 300 and 330 to 500. A region from 290 cuts 10 pixels into the
        // first word, while one from 300 fills just the gap and does no harm. The classifier still
        // answers 269 from the loop above, so the region alone decides.
        add(rect).AddWord(*MakeLetters({330, 100, 500, 140}));
        EXPECT_EQ(filter({}, MakeRegion({{left, 0, 330, 300}})).size(), left == 300);
    }
}

TEST_F(LinesFilter, InkBesideALineIsNoMarginUnlessTheLineIsInverted)
{
    // The first bar touches the bottom of the first line, but leaves two blank rows above the
    // second, which are enough. The block surrounds the third line, whose inverted text needs ink
    // around it; the fourth is inverted on blank paper and goes.
    page.Fill({50, 140, 350, 150}).Fill({50, 250, 350, 400});
    add({100, 100, 300, 140});
    add({100, 152, 300, 192});
    add({100, 300, 300, 340}).SetInverted(true);
    add({100, 500, 300, 540}).SetInverted(true);
    EXPECT_THAT(filter(), ElementsAre(CSRect(100, 152, 300, 192), CSRect(100, 300, 300, 340)));
}

TEST_F(LinesFilter, BornDigitalLinesNeedOnlyTwoCharacters)
{
    setup.IsOnlyXInfo = true;
    const auto content = Korv::MakeObject<CInMemoryXPageContent>();
    const CInMemoryXTextRun& run = content->AddTextRun(u"to", {100, 100, 110, 110});
    // The run holds two characters, and the word refers to the first one or both. At 10 by 10
    // pixels it is shorter and thinner than the ordinary limits allow, so only the count can
    // decide.
    for (const int count : {1, 2}) {
        const auto word = MakeWord({100, 100, 110, 110});
        EnsureXInfo(*word).Add(Korv::MakeObject<CXTextRunObjectInfo>(run, 0, count));
        lines.Horizontal.AddLast(CreateLineFragmentNode(*word));
        EXPECT_EQ(filter().size(), count == 2);
    }
}

TEST_F(LinesFilter, DropsAVerticalLineOfTwoColumns)
{
    // Both splits leave a gap of 8 pixels along the line. At 140 it parts two columns 36 wide; at
    // 115 the parts are 11 and 61 wide, too unequal for two columns.
    for (const int split : {140, 115}) {
        CLineFragment& line = add({100, 100, 500, split - 4}, BestQuality, Vertical);
        line.AddWord(*MakeLetters({100, split + 4, 500, 180}, BestQuality, Vertical));
        EXPECT_EQ(filter({HieroglyphRules, KeepLowQuality}).size(), split == 115);
    }
}

TEST_F(LinesFilter, KeepsTheBetterOfOverlappingParallelLines)
{
    // Shifted by 29, the lines share 11 of their 40 rows and compete; shifted by 30 they share 10,
    // a quarter, and both stay. At equal quality the upper one wins, and one point more is enough
    // for the lower. With IsCjk, even a single shared row makes them compete.
    const CSRect upper(100, 100, 300, 140);
    const auto survivors = [&](int shift, int lowerQuality) {
        add(upper, 800);
        add(upper.Shifted(0, shift), lowerQuality);
        return filter();
    };
    EXPECT_THAT(survivors(29, 800), ElementsAre(upper));
    EXPECT_THAT(survivors(29, 801), ElementsAre(upper.Shifted(0, 29)));
    EXPECT_EQ(survivors(30, 800).size(), 2u);
    setup.IsCjk = true;
    EXPECT_THAT(survivors(39, 800), ElementsAre(upper)) << "interlocking strokes";
}

TEST_F(LinesFilter, KeepsOneOfTwoCrossingLines)
{
    // As a column, the longer line shares 40 by 40 pixels with the shorter row, leaving it 460
    // pixels of its own length against 160. That outweighs a quality lower by 300, but not one
    // lower by 500.
    const CSRect shorter(200, 300, 400, 340), longer(100, 300, 600, 340);
    const auto survivors = [&](const CSRect& row, int rowQuality, const CSRect& column, int columnQuality) {
        add(row, rowQuality);
        add(column, columnQuality, Vertical);
        return filter();
    };
    EXPECT_THAT(survivors(shorter, 1000, longer, 500), ElementsAre(shorter)) << "clearly better";
    EXPECT_THAT(survivors(shorter, 1000, longer, 700), ElementsAre(longer.Transposed())) << "more ink of its own";
    EXPECT_THAT(survivors(longer, 700, {300, 200, 340, 216}, 1000), ElementsAre(longer)) << "inside a word";
    EXPECT_EQ(survivors(shorter, 500, {400, 100, 600, 140}, 1000).size(), 2u) << "apart";

    // The same ink read both ways, with nothing of its own and equal qualities: the row stays.
    const CSRect square(100, 100, 300, 300);
    add(square, 800);
    add(square, 800, Vertical);
    // Called directly because filter() joins the two lists, and a square looks the same in both,
    // so the survivor's orientation would be lost. KeepShort is needed as a square is not twice as
    // long as thick.
    createFilter({KeepShort}).Filter(nullptr, lines.Horizontal, lines.Vertical);
    EXPECT_THAT(RectsOf(std::exchange(lines.Horizontal, {})), ElementsAre(square));
    EXPECT_THAT(RectsOf(std::exchange(lines.Vertical, {})), ElementsAre());
}

TEST_F(LinesFilter, ReadsAGridOfCharactersAlongItsNarrowerGaps)
{
    for (const COptions& options : {COptions(), COptions{HieroglyphRules}}) {
        // The same characters go in as six rows and six columns, and one set must survive. Gaps
        // are 4 pixels along the rows and 20 between them; six characters at a pitch of 44 end at
        // 100 + 5 * 44 + 40 = 360.
        addGrid(6, 44, 60);
        EXPECT_THAT(filter(options), AllOf(SizeIs(6), Contains(CSRect(100, 100, 360, 140))));
        addGrid(6, 60, 44);
        EXPECT_THAT(filter(options), AllOf(SizeIs(6), Contains(CSRect(100, 100, 140, 360))));
    }
    addGrid(6, 50, 50);
    EXPECT_THAT(filter({HieroglyphRules}), Contains(CSRect(100, 100, 390, 140))) << "rows when in doubt";
}

TEST_F(LinesFilter, FindsLargeIrregularFragmentsOfLowQuality)
{
    const auto corner = [](int side, int quality) {
        const auto word = MakeWord({0, 0, side, 300}, CQuality(quality));
        // Two strips 10 pixels wide along the top and left cover only about a tenth of the
        // rectangle, which makes the fragment irregular.
        word->SetRegion(MakeRegion({{0, 0, side, 10}, {0, 0, 10, 300}}));
        return word;
    };
    // Owns the words while the raw pointers below are in use. The first is one pixel too narrow,
    // the second one point too good and the third a full square, so only index 3 is found, and
    // only with the option on.
    const Korv::CPtr<CWordFragment> held[] = {
        corner(132, 384), corner(133, 385), MakeWord({0, 0, 300, 300}, WorstQuality), corner(133, 384)};
    const std::vector<const CWordFragment*> words(std::begin(held), std::end(held));
    EXPECT_THAT(createFilter({}).FindLargeNonTextFragments(words), ElementsAre());
    EXPECT_THAT(createFilter({&CParams::SetOption0}).FindLargeNonTextFragments(words), ElementsAre(3));
}

} // namespace
} // namespace Pagora::Testing
