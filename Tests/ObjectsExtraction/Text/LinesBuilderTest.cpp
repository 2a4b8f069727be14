/*
 * Builds text lines from hand-made words and checks which words join, how merges are rated and
 * where marks end up. Most tests describe a scene of pieces and count or compare the lines that
 * come out of it, while others call the builder, the merge rating or the rough line search
 * directly. Places are written for a horizontal line; a scene turns them on the way in and turns
 * the results back, so one table can serve both orientations. Many cases come in pairs that stand
 * one step to either side of a limit, so changing a coordinate or a quality by one can change what
 * they check.
 */
#include "ObjectsExtraction/Src/Text/LinesBuilder.h"

#include "ObjectsExtraction/Src/Text/Lines/LineMergeQuality.h"
#include "ObjectsExtraction/Src/Text/RoughLines.h"
#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/ObjectsExtraction/Text/LineFixtures.h"
#include "Tests/Support/CallFrameTest.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using enum TTextGraphicsType;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// A word to be placed in a scene. The kind decides which statistics it gets: Letters have
// components like those of real letters, while the other two have the worst text quality, and
// Punctuation has the best punctuation quality besides.
struct CPiece {
    enum TKind { Letters, Punctuation, Blot };

    CSRect Rect;
    TKind Kind = Letters;
    // Used for Letters only; Build gives the other kinds WorstQuality whatever stands here.
    int TextQuality = BestQuality;
};

CPiece mark(const CSRect& rect)
{
    return {rect, CPiece::Punctuation, 0};
}

CPiece blot(const CSRect& rect)
{
    return {rect, CPiece::Blot, 0};
}

using CTuning = std::function<void(ILineFragmentsBuilderingParams&)>;

// The input of one run of the builder. The tests fill it by position as well as by name, so the
// order of the fields matters: pieces, setup, barriers, tuning.
struct CScene {
    std::vector<CPiece> Pieces;
    CLinesBuilderSetup Setup{.Resolution = 300, .Script = Latin};
    CRects Barriers{};
    // Build calls this without a check, so the default has to be a function that does nothing; an
    // empty std::function would throw.
    CTuning Tune = [](auto&) {};

    // Makes fresh words on each call and leaves the scene as it was, so a test may build, add a
    // piece or change an option, and build again. The rectangles come back in the order of the
    // lines.
    CRects Build() const
    {
        const TOrientation orientation = Setup.Orientation;
        CWordFragmentsList words;
        for (const CPiece& piece : Pieces) {
            const auto word = piece.Kind == CPiece::Letters
                ? MakeLetters(piece.Rect, piece.TextQuality, orientation)
                : MakeWord(Turned(piece.Rect, orientation), WorstQuality, orientation);
            if (piece.Kind == CPiece::Punctuation)
                word->SetPunctuationQuality(BestQuality);
            words.AddLast(CWordFragmentListNode::Share(*word));
        }
        // Barriers are turned together with the words, so that they still stand across the gap on
        // a vertical page.
        const auto barriers =
            ContainerOf([&](const CSRect& rect) { return MakeBlackSeparator(Turned(rect, orientation)); }, Barriers);
        CLinesBuilder builder(Setup);
        // The tuning comes after the builder is made from the setup and before it sees a word, so
        // it changes the parameters that this run uses.
        Tune(builder.Params());
        CLineFragmentsList lines;
        builder.BuildFromWordFragmentsList(words, &barriers->Map().Body(), lines);

        CRects rects;
        size_t wordCount = 0;
        for (const CLineFragmentListNode& line : lines) {
            // Transposing twice gives the first rectangle again, so the same call turns the result
            // back.
            rects.push_back(Turned(line.Rect(), orientation));
            wordCount += line->WordCount();
        }
        // Each scene also checks here that no word was lost or put into two lines, which a count
        // of lines alone would not show.
        EXPECT_EQ(wordCount, Pieces.size());
        return rects;
    }
};

struct CCase {
    const char* Name;
    size_t LineCount;
    CScene Scene;
};

// Builds each case once for each orientation. Only the number of lines is compared, so a case must
// be laid out so that a wrong join or a missed one changes that number.
void expectLineCounts(const std::vector<CCase>& cases, std::span<const TOrientation> orientations = BothOrientations)
{
    // Taken by value because the orientation is written into the case's own setup, replacing the
    // one it came with.
    for (CCase test : cases) {
        for (const TOrientation orientation : orientations) {
            test.Scene.Setup.Orientation = orientation;
            EXPECT_EQ(test.Scene.Build().size(), test.LineCount)
                << test.Name << (orientation == TOrientation::Vertical ? ", vertical" : "");
        }
    }
}

constexpr TOrientation OnlyHorizontal[] = {TOrientation::Horizontal};
const CLinesBuilderSetup ChinesePage{.Resolution = 300, .Script = Chinese};
const CLinesBuilderSetup ThaiPage{.Resolution = 300, .Script = Thai};
// The word that most scenes start from. It is 40 high and ends at 300, and the gaps and sizes in
// the tables are chosen against these two numbers.
const CPiece word{{100, 100, 300, 140}};

using LinesBuilder = CCallFrameTest;

TEST_F(LinesBuilder, JoinsWordsThatContinueEachOther)
{
    // Stands 25 after the word, close enough to join by default. The cases that use both therefore
    // show the effect of whatever else they change: a limit, a barrier or the quality of the text.
    const CPiece next{{325, 100, 500, 140}};
    // The cost of a gap beyond one height is spread over two more heights, 1024 pixels here, which
    // is why one pixel costs one step. For a gap of 820 that is 820 - 512 = 308, and 1024 - 308 =
    // 716.
    const CPiece tall{{0, 0, 1000, 512}};
    expectLineCounts({
        {"a gap of two heights", 1, {{word, {{380, 100, 500, 140}}}}},
        {"a wider gap", 2, {{word, {{381, 100, 500, 140}}}}},
        {"the aggressive mode asks for more", 2,
            {{word, {{370, 100, 500, 140}}}, {.Resolution = 300, .Script = Latin, .IsAggressiveMode = true}}},
        {"but not in Thai", 1,
            {{word, {{370, 100, 500, 140}}}, {.Resolution = 300, .Script = Thai, .IsAggressiveMode = true}}},
        // Between lines 512 high each pixel of a gap beyond a line height costs one: a gap of 820 rates 716, the least
        // that the aggressive mode merges, and one further 715.
        {"a merge that rates just enough for it", 1,
            {{tall, {{1820, 0, 2820, 512}}}, {.Resolution = 300, .Script = Latin, .IsAggressiveMode = true}}},
        {"and one that does not", 2,
            {{tall, {{1821, 0, 2821, 512}}}, {.Resolution = 300, .Script = Latin, .IsAggressiveMode = true}}},
        {"the host's limit", 2, {.Pieces = {word, next}, .Tune = [](auto& params) { params.SetShiftTolerance(25); }}},
        {"the host's huge numbers", 1,
            {.Pieces = {word, {{9000, 100, 9500, 140}}},
                .Tune =
                    [](auto& params) {
                        // The largest values of both types must act as no limit at all, and not
                        // overflow on the way: the gap here is 9000 - 300 = 8700.
                        params.SetShiftTolerance(INT32_MAX);
                        params.SetGapToHeightRatio(INT64_MAX);
                    }}},
        {"half a line lower", 2, {{word, {{325, 121, 500, 161}}}}},
        {"a long barrier", 2, {.Pieces = {word, next}, .Barriers = {{310, 50, 313, 211}}}},
        {"a short barrier", 1, {.Pieces = {word, next}, .Barriers = {{310, 50, 313, 210}}}},
        {"poor words start nothing", 2, {{{word.Rect, CPiece::Letters, 89}, {next.Rect, CPiece::Letters, 89}}}},
        {"but are absorbed", 1, {{{word.Rect, CPiece::Letters, 89}, next}}},
        {"unless they are no text", 2, {{word, {next.Rect, CPiece::Letters, 8}}}},
        {"but a word one step above that is", 1, {{word, {next.Rect, CPiece::Letters, 9}}}},
        {"in Thai no text reaches up to a quarter", 2, {{word, {next.Rect, CPiece::Letters, 256}}, ThaiPage}},
        {"and a word above it is absorbed", 1, {{word, {next.Rect, CPiece::Letters, 257}}, ThaiPage}},
        {"fair words start one", 1, {{{word.Rect, CPiece::Letters, 90}, {next.Rect, CPiece::Letters, 90}}}},
        {"in Thai a lone word must be likelier text than not", 2,
            {{{word.Rect, CPiece::Letters, 511}, {next.Rect, CPiece::Letters, 511}}, ThaiPage}},
        {"to start a line", 1, {{{word.Rect, CPiece::Letters, 512}, {next.Rect, CPiece::Letters, 512}}, ThaiPage}},
        {"unclassified words", 2,
            {{{word.Rect, CPiece::Letters, UndefinedQuality}, {next.Rect, CPiece::Letters, UndefinedQuality}}}},
        {"a speck inside", 1, {{word, blot({150, 110, 153, 113})}}},
        // A host may hand words off the page; a rect of nothing lies inside any other, however far away.
        {"an empty word", 1, {{{{-500, -20, -300, 20}}, blot({})}}},
        {"a frame around", 2, {{word, {{80, 0, 320, 240}}}}},
        {"what sticks out a little", 1, {{word, blot({200, 95, 260, 115})}}},
    });
}

// A box drawn around a line is one component with one hole; letters that touch have more.
TEST_F(LinesBuilder, KeepsALineOutOfABoxButNotOutOfLettersAroundIt)
{
    for (const int holes : {1, 2}) {
        const CSRect boxRect(80, 0, 320, 240);
        const auto box = MakePooled<CWordFragment>(boxRect, TOrientation::Horizontal);
        EnsureRasterInfo(*box).AddComponent(*MakePooled<CRasterComponent>(
            boxRect, CRasterProperties{.BlackPixelCount = 4000, .LoopCount = holes, .HorizontalStrokeCount = 480}));
        // The box itself passes for the best text, so its quality cannot be what keeps the line
        // out. Only the number of holes differs between the two runs.
        box->SetTextQuality(BestQuality);
        const auto text = MakeLetters(word.Rect);
        // The array holds plain pointers; box and text own the words and have to live until the
        // lines have been checked.
        const CWordFragment* const words[] = {box, text};

        CLineFragmentsList lines;
        CLinesBuilder({.Resolution = 300, .Script = Latin}).BuildLineFragmentsFromSingleWords(words, nullptr, lines);
        EXPECT_EQ(lines.Count(), holes == 1 ? 2u : 1u) << holes << " holes";
    }
}

// The end of a line is shown by its last word of text, not by a mark that sticks out beyond it.
TEST_F(LinesBuilder, FacesANeighbourWithTheOutermostWordOfText)
{
    CLineFragmentsList lines;
    CLineFragment& line = AddLine(lines, word.Rect);
    // Sticks out to the left of the word by 20 and touches only its lowest quarter. Taken for the
    // end of the line, it would show the neighbour a piece 10 high in place of a word 40 high.
    const auto quote = MakeWord({80, 130, 90, 140}, WorstQuality);
    quote->SetPunctuationQuality(BestQuality);
    line.AddWord(*quote);

    // Level with the word and 40 away from it, one line height, while the mark between them is
    // only 20 away.
    const auto before = MakeLetters({0, 100, 60, 140});
    const CWordFragment* const words[] = {before};
    CLinesBuilder({.Resolution = 300, .Script = Latin}).BuildLineFragmentsFromSingleWords(words, nullptr, lines);
    EXPECT_THAT(RectsOf(lines), ElementsAre(CSRect(0, 100, 300, 140)));
}

TEST_F(LinesBuilder, FollowsASlantedRowWithoutTakingTheNextOne)
{
    CScene scene;
    // Each word starts 15 after the one before and 3 lower. The seventh has moved by 690 and 18,
    // which gives the right edge 890 and the bottom 148 expected below.
    for (int i = 0; i < 7; ++i)
        scene.Pieces.push_back({CSRect(100, 100, 200, 130).Shifted(115 * i, 3 * i)});
    EXPECT_THAT(scene.Build(), ElementsAre(CSRect(100, 100, 890, 148)));

    // Level with the row's rectangle, but not with the word at its end.
    scene.Pieces.push_back({{905, 100, 1005, 130}});
    // The new word is again 15 away, but its top is at 100 and that of the last word at 118. They
    // share only 12 of their 30 rows.
    EXPECT_EQ(scene.Build().size(), 2u);
}

TEST_F(LinesBuilder, TakesOnlyItsOwnWordsAndMergesThemWithTheOutput)
{
    // An ordinary word but for the raster image attached to it, which lets it in only when the
    // parameter allows such words.
    const auto picture = MakeLetters({520, 100, 700, 140});
    const auto image = Korv::MakeObject<CInMemoryXImageObject>();
    EnsureXInfo(*picture).Add(Korv::MakeObject<CXRasterImageObjectInfo>(*image));
    const auto inverted = MakeLetters({100, 200, 300, 240});
    inverted->SetInverted(true);
    const auto vertical = MakeLetters({300, 100, 500, 140}, BestQuality, TOrientation::Vertical);
    const auto plain = MakeLetters({320, 100, 500, 140});
    // The inverted and the vertical word do not fit the builder's setup and must stay out in both
    // runs; either of them would add a line or stretch the expected rectangle.
    const CWordFragment* const words[] = {picture, inverted, vertical, plain};

    for (const bool allowsPictures : {false, true}) {
        CLinesBuilder builder({.Resolution = 300, .Script = Latin});
        builder.Params().SetAllowXRasterImageWords(allowsPictures);
        CLineFragmentsList lines;
        // This line is in the output before the build. The new words must extend it, not start a
        // second line beside it: the plain word takes it to 500, and the picture, if allowed, to
        // 700.
        AddLine(lines, word.Rect);
        builder.BuildLineFragmentsFromSingleWords(words, nullptr, lines);
        EXPECT_THAT(RectsOf(lines), ElementsAre(CSRect(100, 100, allowsPictures ? 700 : 500, 140)));
    }
    // The script has no usable default, so a setup that leaves it out is refused when the builder
    // is made.
    EXPECT_THROW(CLinesBuilder({.Resolution = 300}), Korv::CInternalError);
}

TEST_F(LinesBuilder, RatesMergesByGapEdgesAndHeights)
{
    // Rates a single pair without running the whole builder, in the first pass and with no
    // barriers. The rules are made after the option is set, so that they are built from the
    // changed parameters.
    const auto rate = [](TTextGraphicsType script, const CSRect& first, const CSRect& second, bool isRelaxed = false) {
        const CLinesBuilderSetup setup{.Resolution = 300, .Script = script};
        CLinesBuilder builder(setup);
        builder.Params().SetOption6(isRelaxed);
        const CLineRules rules(setup, builder.Params(), nullptr);
        return CLineMergeQuality(rules, TAssemblyPass::First)
            .CalculateMergeQuality(*MakeLine({first}), *MakeLine({second}))
            .Value();
    };
    EXPECT_EQ(rate(Latin, {0, 0, 100, 40}, {140, 0, 200, 40}), 1024);
    // A gap of one height, as above, costs nothing. This one is 60, which is 20 too many out of
    // the 80 that would cost everything, so a quarter is lost: 1024 - 256 = 768.
    EXPECT_EQ(rate(Latin, {0, 0, 100, 40}, {160, 0, 200, 40}), 768);
    // The tops differ by 16 over an overlap of 24: (192 - 96) / 120 of the best.
    EXPECT_EQ(rate(Latin, {0, 0, 100, 40}, {100, 16, 200, 40}), 819);
    // Relaxed, touching lines get away with that shift, but pay for a band of 40 around a height of 24.
    EXPECT_EQ(rate(Latin, {0, 0, 100, 40}, {100, 16, 200, 40}, true), 887);

    EXPECT_EQ(rate(Chinese, {0, 0, 48, 48}, {69, 0, 117, 48}), 1024);
    // The gap is 42 against 21 in the line above, at the same height of 48, and half of the
    // quality is gone.
    EXPECT_EQ(rate(Chinese, {0, 0, 480, 48}, {522, 0, 570, 48}), 512);
    // Beside a long row a thinner piece is forgiven only while it is short.
    EXPECT_EQ(rate(Chinese, {0, 0, 480, 48}, {490, 8, 540, 40}), 921);
    // The same gap of 10 and the same height of 32 beside 48 as before; only the length has grown,
    // from 50 to 480.
    EXPECT_EQ(rate(Chinese, {0, 0, 480, 48}, {490, 8, 970, 40}), 0);
}

TEST_F(LinesBuilder, AttachesPunctuationAndAccents)
{
    // A dot of 6 that stands on the bottom of the word, 10 after its end.
    const CPiece stop = mark({310, 134, 316, 140});
    const CPiece accent = mark({150, 92, 156, 98});
    // Half as high as the word, and so too large for a Latin accent. It ends 4 above the word.
    const CPiece largeAccent = blot({150, 76, 168, 96});
    const CPiece next{{325, 100, 500, 140}};
    // Two words too far apart to join and twelve marks 10 apart between them. The marks crowd each
    // other, so none is attached and the 14 pieces stay 14 lines.
    CScene leader{{word, {{600, 100, 700, 140}}}};
    for (int i = 0; i < 12; ++i)
        leader.Pieces.push_back(mark(stop.Rect.Shifted(10 * i, 0)));
    // Beside a line 2048 high a dot of 20 is a poor full stop, worth 100, and the gap beyond one line height takes 1024
    // steps to cost all: at a gap of 2375 the mark's quality comes to 68, the least that joins, and one further to 67.
    const CPiece tall{{0, 0, 2100, 2048}};
    // The gap is 4475 - 2100 = 2375, which is 327 more than the height. That leaves 1024 - 327 =
    // 697 parts of 1024, and 100 * 697 / 1024 is 68. With 696 parts it is 67.
    const CPiece dot = mark({4475, 2028, 4495, 2048});
    CScene permissiveLeader = leader;
    // Keeps the two words and the first six marks. These join the first word once crowds are
    // permitted, and the second word is still too far away, hence two lines.
    permissiveLeader.Pieces.resize(8);
    permissiveLeader.Tune = [](auto& params) { params.SetOption9(true); };

    // Except where the table adds a second word, a result of 1 means that the mark was attached
    // and 2 that it stayed alone. A dot may be up to a quarter of the line's height: 10 beside 40
    // is attached, 11 is not.
    expectLineCounts(
        {
            {"a full stop", 1, {{word, stop}}},
            {"one too far away", 2, {{word, mark(stop.Rect.Shifted(50, 0))}}},
            {"one behind a barrier", 2, {.Pieces = {word, stop}, .Barriers = {{301, 0, 303, 300}}}},
            {"one of a quarter of the height", 1, {{word, mark({304, 130, 314, 140})}}},
            {"a larger one", 2, {{word, mark({304, 129, 315, 140})}}},
            {"no extending", 2, {.Pieces = {word, stop}, .Tune = [](auto& params) { params.SetOption1(true); }}},
            {"a dotted leader", 14, leader},
            {"a permitted crowd", 2, permissiveLeader},
            {"a dash nearby", 1, {{word, mark({315, 118, 335, 122})}}},
            {"a dash a line's height away", 2, {{word, mark({340, 118, 360, 122})}}},
            {"an accent", 1, {{word, accent}}},
            {"no merging by neighbours", 2,
                {.Pieces = {word, accent}, .Tune = [](auto& params) { params.SetOption0(true); }}},
            {"an accent over doubtful text", 2, {{{word.Rect, CPiece::Letters, 698}, accent}}},
            {"over sure text", 1, {{{word.Rect, CPiece::Letters, 699}, accent}}},
            {"a full stop after a lone word of poor text", 2, {{{word.Rect, CPiece::Letters, 221}, stop}}},
            {"after one of fair text", 1, {{{word.Rect, CPiece::Letters, 222}, stop}}},
            {"in Thai, a full stop after a lone word of poor text", 2,
                {{{word.Rect, CPiece::Letters, 511}, stop}, ThaiPage}},
            {"after one of fair Thai text", 1, {{{word.Rect, CPiece::Letters, 512}, stop}, ThaiPage}},
            // A lone Thai word below 512 is offered no marks, so a sure word stands beside it and makes the line a
            // host; the accent over it still needs the word under it to be surer than 307.
            {"a Thai accent over doubtful text", 2, {{{word.Rect, CPiece::Letters, 307}, next, accent}, ThaiPage}},
            {"over sure Thai text", 1, {{{word.Rect, CPiece::Letters, 308}, next, accent}, ThaiPage}},
            {"a large sign in Latin", 2, {{word, largeAccent}}},
            {"a large sign in Thai", 1, {{word, largeAccent}, {.Resolution = 300, .Script = Thai}}},
            {"a page without text", 2, {{{word.Rect, CPiece::Letters, 0}, stop}}},
            {"a mark that rates just enough", 1, {{tall, dot}}},
            {"and one that does not", 2, {{tall, mark(dot.Rect.Shifted(1, 0))}}},
        },
        OnlyHorizontal);

    // Equally far from both rows, a mark is taken for an accent of the lower one.
    const CScene between{{word, mark({150, 144, 156, 150}), {word.Rect.Shifted(0, 54)}}};
    // The mark lies 4 below the upper row and 4 above the lower one. The upper rectangle stays as
    // it was, and the lower one grows from 154 up to 144.
    EXPECT_THAT(between.Build(), UnorderedElementsAre(word.Rect, CSRect(100, 144, 300, 194)));
}

TEST_F(LinesBuilder, RatesMarksAboveAndBelowAText)
{
    // The word covers rows 100 to 140. A mark 6 above it rates 558, but one 6 below only 292
    // unless far marks are allowed. Beyond the end of the word at 300 a mark may start up to 6
    // away, its own width: 306 still rates 1024, 307 nothing.
    const struct {
        CSRect Mark;
        CMarksGeometry Geometry;
        int Quality;
    } cases[] = {
        {{150, 93, 156, 99}, {}, 1024},
        {{150, 88, 156, 94}, {}, 558},
        {{150, 146, 156, 152}, {}, 292},
        {{150, 146, 156, 152}, {.IsFar = true}, 558},
        {{150, 117, 156, 123}, {}, 0},
        {{150, 80, 156, 100}, {}, 0},
        {{150, 80, 156, 100}, {.IsLoose = true}, 1024},
        {{306, 93, 312, 99}, {}, 1024},
        {{307, 93, 313, 99}, {}, 0},
    };
    for (const auto& test : cases) {
        for (const TOrientation way : BothOrientations) {
            // Word, mark and orientation are turned together, so both ways must give the same
            // number.
            EXPECT_EQ(CLinesBuilder::CalculateNeighbourQuality(
                          Turned(word.Rect, way), Turned(test.Mark, way), 40, test.Geometry, way)
                          .Value(),
                test.Quality)
                << ::testing::PrintToString(test.Mark);
        }
    }
}

TEST_F(LinesBuilder, AttachesBlanksButNotUnderlines)
{
    // The gap of 70 is below two heights, so the two words join without help. The number of lines
    // therefore depends only on what becomes of the blot.
    const CPiece next{{370, 100, 500, 140}};
    const CTuning joins = [](auto& params) { params.SetOption10(true); };
    // The blank fills the gap between the words, just below their bottom edge. An underline lies
    // beneath a word, and the last blot has no word after it, so neither is attached even with the
    // option on.
    expectLineCounts({
        {"a blank", 1, {.Pieces = {word, next, blot({303, 143, 367, 146})}, .Tune = joins}},
        {"not asked for", 2, {{word, next, blot({303, 143, 367, 146})}}},
        {"an underline", 2, {.Pieces = {word, next, blot({100, 143, 300, 146})}, .Tune = joins}},
        {"after the last word", 2, {.Pieces = {word, next, blot({503, 143, 567, 146})}, .Tune = joins}},
    });
}

// A blank three times as long as thick is worth a third of one five times as long, and one four times two thirds. Below
// a line 1024 high, whose next word touches the blank's end, each pixel of the gap before the blank costs one in 1024:
// each blank is placed where its quality comes to 68, the least that joins, and one pixel further on.
TEST_F(LinesBuilder, AStubbyBlankNeedsItsNeighboursCloser)
{
    const CTuning joins = [](auto& params) { params.SetOption10(true); };
    const struct {
        int Length, GapBefore;
        // The blank is 100 thick, so its lengths are three and four times that. At a gap of 819
        // there remain 1024 - 819 = 205, a third of which is 68; at 921 there remain 103, two
        // thirds of which is 68.
        size_t LineCount;
    } cases[] = {{300, 819, 1}, {300, 820, 2}, {400, 921, 1}, {400, 922, 2}};
    for (const auto& [length, gapBefore, lineCount] : cases) {
        const CPiece before{{0, 0, 1000, 1024}};
        const CSRect blank(1000 + gapBefore, 1024, 1000 + gapBefore + length, 1124);
        // The next word starts where the blank ends, so that side costs nothing and the gap before
        // the blank alone decides.
        const CPiece after{{blank.Right, 0, blank.Right + 1000, 1024}};
        const CScene scene{.Pieces = {before, after, blot(blank)}, .Tune = joins};
        EXPECT_EQ(scene.Build().size(), lineCount) << length << " long, " << gapBefore << " after the word";
    }
}

TEST_F(LinesBuilder, AttachesDigitGroupsAndHyphensToHieroglyphs)
{
    CScene digits{{word}, ChinesePage};
    // Three groups 29 high with 4 between them form a stack from 72 to 167, far taller than the
    // word beside it. Their quality of 100 is poor for text.
    for (const int top : {72, 105, 138})
        digits.Pieces.push_back({{350, top, 380, top + 29}, CPiece::Letters, 100});
    digits.Tune = [](auto& params) { params.SetOption3(false); };
    EXPECT_EQ(digits.Build().size(), 4u);
    // The setup flag is all that changes between the two builds. With it the stack joins the word
    // as one sign, and the line takes on the stack's height.
    digits.Setup.HasFourDigitHieroglyphs = true;
    EXPECT_THAT(digits.Build(), ElementsAre(CSRect(100, 72, 380, 167)));

    // Too thin for a punctuation mark.
    CScene hyphen{{word, blot({340, 119, 380, 121})}, ChinesePage};
    // Only 2 high, at the middle of the word's height and one line height after its end.
    EXPECT_EQ(hyphen.Build().size(), 2u);
    hyphen.Tune = [](auto& params) { params.SetOption6(true); };
    EXPECT_THAT(hyphen.Build(), ElementsAre(CSRect(100, 100, 380, 140)));
}

TEST_F(LinesBuilder, RoughLinesGoByTheWordSpacingAndLeaveSpecksOut)
{
    const auto inverted = MakeLetters({100, 0, 300, 40});
    inverted->SetInverted(true);
    // The list keeps the words alive, since the vector below holds plain pointers to them. The
    // gaps are 29 and then 30 at a word spacing of 12, and the two specks are the same size but
    // differ by one step of quality, 407 and 408.
    const Korv::CPtr<CWordFragment> held[] = {inverted, MakeLetters(word.Rect), MakeLetters({329, 100, 500, 140}),
        MakeLetters({530, 100, 700, 140}), MakeWord({900, 300, 909, 309}, CQuality(407)),
        MakeWord({900, 400, 909, 409}, CQuality(408))};
    const std::vector<const CWordFragment*> words(std::begin(held), std::end(held));
    // The gap of 29 is bridged and the one of 30 is not; the speck of 407 is dropped and that of
    // 408 kept as a line. The inverted word comes last, though it is the first word given and the
    // highest on the page.
    EXPECT_THAT(RectsOf(BuildBothDirectionLineFragments(
                    {.Resolution = 300, .Script = Latin, .LineHeight = 40, .WordSpacing = 12}, words, {})),
        ElementsAre(CSRect(100, 100, 500, 140), held[3]->Rect(), held[5]->Rect(), inverted->Rect()));
}

} // namespace
} // namespace Pagora::Testing
