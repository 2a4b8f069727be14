#include "ObjectsExtraction/Src/Zones/WhiteLines.h"

#include "Platform/Image/ImageLines.h"
#include "Tests/ObjectsExtraction/Zones/ZoneSearchTest.h"
#include "Tests/Support/PixelMatrix.h"

namespace Pagora::Testing {
namespace {

using WhiteLinesTest = CZoneSearchTest;

TEST_F(WhiteLinesTest, SmoothingClosesCracksAndDropsThinStrokes)
{
    CTestPage page(200, 100);
    page.Fill({10, 10, 50, 60}).Fill({52, 10, 90, 60}).Fill({120, 10, 125, 90}).Fill({10, 80, 100, 85});
    const CLineImages images = PrepareLineImages(searchOf(page));

    const CTestPage expected = CTestPage(200, 100).Fill({10, 10, 90, 60});
    EXPECT_EQ(ToArt(*images.Horizontal), ToArt(*expected.BWImage()));
    EXPECT_EQ(ToArt(*images.Vertical), ToArt(*expected.Transposed().BWImage()));

    const CZoneSearch thai = searchOf(page, TTextGraphicsType::Thai);
    EXPECT_EQ(PrepareLineImages(thai).Horizontal, &thai.Page);
}

TEST_F(WhiteLinesTest, BlackAreaPassesNarrowGapsAndEndsAtWideOnes)
{
    CTestPage page(600, 200);
    // It reaches the top of the page, and has a gap of 5 pixels on the left and one of 6 on the right.
    page.Fill({50, 0, 600, 120}).Erase({100, 0, 105, 120}).Erase({400, 0, 406, 120});
    const CSRect word(200, 40, 300, 70);

    for (const TOrientation orientation : BothOrientations) {
        const auto turn = [orientation](const CSRect& rect) {
            return CSRect::FromRanges(orientation, rect.Columns(), rect.Rows());
        };
        const CZoneSearch search = searchOf(page.Transposed(orientation));
        const CBlackAreaRecord area = MakeBlackAreaRecord(
            search, PrepareLineImages(search), turn(word), orientation, TBlackAreaExtent::WithOuterBounds);
        EXPECT_EQ(area.Bounds, turn({50, 0, 400, 120}));
        EXPECT_EQ(area.Outer, turn({49, 0, 401, 121}));
    }
}

// Whichever is asked for first, and in whichever orientation, an area measured before is what a fresh measurement
// gives: the record with outer bounds, and the bounds without them.
TEST_F(WhiteLinesTest, BlackAreasMeasuredOnceAreThoseMeasuredAfresh)
{
    CTestPage page(600, 400);
    page.Fill({50, 0, 400, 120}).Erase({100, 0, 105, 120}).Fill({300, 200, 600, 400}).Noise({0, 150, 600, 400}, 0.3);
    const CZoneSearch search = searchOf(page);
    const CLineImages images = PrepareLineImages(search);
    CBlackAreas areas(search, images);
    const CRects objects{{200, 40, 300, 70}, {60, 10, 90, 100}, {350, 250, 500, 280}, {320, 210, 330, 390},
        {0, 0, 1, 1}, {599, 399, 600, 400}};
    for (size_t i = 0; i < objects.size(); i += 2)
        areas.Record(objects[i], TOrientation::Horizontal);
    for (const CSRect& object : objects) {
        for (const TOrientation orientation : BothOrientations) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(object) << " " << static_cast<int>(orientation));
            const CBlackAreaRecord fresh =
                MakeBlackAreaRecord(search, images, object, orientation, TBlackAreaExtent::WithOuterBounds);
            EXPECT_EQ(areas.Bounds(object, orientation), fresh.Bounds);
            const CBlackAreaRecord record = areas.Record(object, orientation);
            EXPECT_EQ(record.Object, fresh.Object);
            EXPECT_EQ(record.Bounds, fresh.Bounds);
            EXPECT_EQ(record.Outer, fresh.Outer);
            EXPECT_EQ(areas.Bounds(object, orientation), fresh.Bounds);
        }
    }
}

TEST_F(WhiteLinesTest, OuterBoundsPassSpeckledLinesUpToTheFirstNearlyWhiteOne)
{
    // Below the area: lines a third black, then one just too speckled to be nearly white, then one just clean enough.
    // The specks sit on both sides of the boundaries of the blocks in which lines are counted.
    const CSRect area(50, 0, 400, 120);
    CTestPage page(600, 200);
    page.Fill(area);
    for (int y = 120; y < 140; ++y) {
        for (int x = area.Left; x < area.Right; x += 3)
            page.Fill({x, y, x + 1, y + 1});
    }
    // Across the text a line is nearly white below one black pixel in 24: 15 in 350 are too many, 14 are not.
    const auto speckle = [&page](int y, int count) {
        for (int speck = 0; speck < count; ++speck) {
            const int x = 63 + speck / 2 * 32 + speck % 2;
            page.Fill({x, y, x + 1, y + 1});
        }
    };
    speckle(140, 15);
    speckle(141, 14);

    for (const TOrientation orientation : BothOrientations) {
        const auto turn = [orientation](const CSRect& rect) {
            return CSRect::FromRanges(orientation, rect.Columns(), rect.Rows());
        };
        const CZoneSearch search = searchOf(page.Transposed(orientation), TTextGraphicsType::Thai);
        const CBlackAreaRecord record = MakeBlackAreaRecord(search, PrepareLineImages(search), turn({200, 40, 300, 70}),
            orientation, TBlackAreaExtent::WithOuterBounds);
        EXPECT_EQ(record.Bounds, turn(area));
        EXPECT_EQ(record.Outer, turn({49, 0, 401, 141}));
    }
}

TEST_F(WhiteLinesTest, ALineBesideTheTextIsBlackByItsShareAndItsStrokesInsideTheSpan)
{
    // Ten lines below a black box, all drawn with the same strokes, either take the black area on or end it.
    const CSRect box(50, 0, 400, 120);
    const CSRect word(200, 40, 300, 70);
    const CSRect narrowWord(200, 40, 208, 70);
    const CSRect wordOf99(200, 40, 299, 70);
    using CStrokes = std::vector<CInterval>;
    const auto dashes = [](int start, int length, int period, int count, CStrokes more = {}) {
        for (int dash = 0; dash < count; ++dash)
            more.push_back({start + dash * period, start + dash * period + length});
        return more;
    };
    const struct {
        CSRect Object;
        CStrokes Strokes;
        bool IsBlack;
    } cases[] = {
        // Two thirds of 99 columns are black, and no fewer; a hundred columns hold ten strokes, not eleven.
        {wordOf99, {{200, 266}}, true},
        {wordOf99, {{200, 265}}, false},
        {word, dashes(200, 7, 10, 10), true},
        {word, dashes(200, 7, 9, 11), false},
        // Strokes that the span cuts count with their part inside it, and one that only touches it does not count.
        {word, {{150, 234}, {266, 350}}, true},
        {word, {{150, 233}, {267, 350}}, false},
        {word, dashes(202, 7, 10, 10, {{190, 200}, {300, 310}}), true},
        {word, dashes(202, 7, 10, 10, {{190, 201}}), false},
        // A span narrower than ten pixels still allows one stroke.
        {narrowWord, {{200, 206}}, true},
        {narrowWord, {{200, 203}, {204, 208}}, false},
    };
    for (const auto& c : cases) {
        CTestPage page(600, 200);
        page.Fill(box);
        for (const CInterval stroke : c.Strokes)
            page.Fill({stroke.Begin, box.Bottom, stroke.End, box.Bottom + 10});
        for (const TOrientation orientation : BothOrientations) {
            const auto turn = [orientation](const CSRect& rect) {
                return CSRect::FromRanges(orientation, rect.Columns(), rect.Rows());
            };
            // No smoothing, which would close the gaps between the strokes.
            const CZoneSearch search = searchOf(page.Transposed(orientation), TTextGraphicsType::Thai);
            const CBlackAreaRecord area = MakeBlackAreaRecord(
                search, PrepareLineImages(search), turn(c.Object), orientation, TBlackAreaExtent::BoundsOnly);
            EXPECT_EQ(area.Bounds, turn({box.Left, box.Top, box.Right, box.Bottom + (c.IsBlack ? 10 : 0)}))
                << testing::PrintToString(c.Object) << " over " << testing::PrintToString(c.Strokes);
        }
    }
}

TEST_F(WhiteLinesTest, OuterBoundsPassManyLinesOfSpecklesOnEitherSide)
{
    // The speckled lines above and below the box fill several groups of lines, and the nearly white lines that end
    // them lie inside a group.
    const CSRect box(50, 100, 400, 160);
    CTestPage page(600, 300);
    page.Fill(box);
    for (const CInterval rows : {CInterval{27, box.Top}, CInterval{box.Bottom, 237}}) {
        for (int y = rows.Begin; y < rows.End; ++y) {
            for (int x = box.Left; x < box.Right; x += 3)
                page.Fill({x, y, x + 1, y + 1});
        }
    }
    for (const TOrientation orientation : BothOrientations) {
        const auto turn = [orientation](const CSRect& rect) {
            return CSRect::FromRanges(orientation, rect.Columns(), rect.Rows());
        };
        const CZoneSearch search = searchOf(page.Transposed(orientation), TTextGraphicsType::Thai);
        const CBlackAreaRecord record = MakeBlackAreaRecord(search, PrepareLineImages(search),
            turn({200, 120, 300, 140}), orientation, TBlackAreaExtent::WithOuterBounds);
        EXPECT_EQ(record.Bounds, turn(box));
        EXPECT_EQ(record.Outer, turn({49, 26, 401, 237}));
    }
}

TEST(LineBlackCounts, BracketTheCountOfEverySpanAndMeetItOnBlockBoundaries)
{
    // Widths below, at and above a block, and lines whose last block is narrower than the others; sparse lines, and
    // dense ones whose strokes run across several blocks.
    for (const auto& [width, density] :
        {std::pair{1, 40}, {31, 40}, {32, 40}, {33, 40}, {70, 40}, {96, 40}, {70, 97}, {96, 97}}) {
        const auto image = Testing::CPixelMatrix::Random(width, 6, density, static_cast<unsigned>(width)).ToImage();
        const Image::CRleImageReader reader(*image);
        const CLineBlackCounts counts(*image);
        const auto isBoundary = [width](int x) { return x <= 0 || x >= width || x % 32 == 0; };
        for (int y = 0; y < reader.Height(); ++y) {
            for (int left = -1; left <= width + 1; ++left) {
                for (int right = left; right <= width + 1; ++right) {
                    const int exact = reader.Line(y).CountBlack(left, right);
                    const int atLeast = counts.AtLeast(y, left, right);
                    const int atMost = counts.AtMost(y, left, right);
                    ASSERT_TRUE(atLeast <= exact && exact <= atMost)
                        << width << " wide, line " << y << ", " << left << ".." << right << ": " << atLeast
                        << " <= " << exact << " <= " << atMost;
                    if (isBoundary(left) && isBoundary(right)) {
                        ASSERT_EQ(atLeast, atMost) << width << " wide, line " << y << ", " << left << ".." << right;
                    }
                }
            }
        }
    }
}

TEST(LineBlackCounts, PassOnlyLinesThatHoldTheBlackAndWholeGroupsOfThem)
{
    // Dense enough for whole groups to be passed, with a height that leaves the last group short.
    const int width = 90;
    const int height = 45;
    for (const int density : {60, 95, 100}) {
        const auto image =
            Testing::CPixelMatrix::Random(width, height, density, static_cast<unsigned>(density)).ToImage();
        const Image::CRleImageReader reader(*image);
        const CLineBlackCounts counts(*image);
        int passedGroups = 0;
        for (const auto& [left, right] : {std::pair{-3, 100}, {0, 90}, {5, 30}, {7, 16}, {8, 16}, {40, 47}}) {
            const CLineBlackCounts::CSpan span = counts.SpanOf(left, right);
            for (const int black : {1, 5, 12, 30}) {
                for (const int step : {+1, -1}) {
                    for (int y = 0; y < height; ++y) {
                        const int stop = counts.PassLinesWithAtLeast(y, step, span, black);
                        for (int passed = y; passed != stop; passed += step) {
                            ASSERT_GE(reader.Line(passed).CountBlack(left, right), black)
                                << density << "%, " << left << ".." << right << ", line " << passed << " from " << y;
                        }
                        passedGroups += stop != y;
                    }
                }
            }
        }
        EXPECT_GT(passedGroups, 0) << density << "%";
    }
    // Solid black is passed up to the border from the edge of a group, in either direction.
    const auto solid = Testing::CPixelMatrix::Random(width, height, 100, 1).ToImage();
    const CLineBlackCounts counts(*solid);
    const CLineBlackCounts::CSpan span = counts.SpanOf(0, width);
    EXPECT_EQ(counts.PassLinesWithAtLeast(0, +1, span, width), height);
    EXPECT_EQ(counts.PassLinesWithAtLeast(height - 1, -1, span, width), -1);
    EXPECT_EQ(counts.PassLinesWithAtLeast(3, +1, span, width), 3);
    EXPECT_EQ(counts.PassLinesWithAtLeast(0, +1, span, width + 1), 0);
}

TEST_F(WhiteLinesTest, ACandidateIsAThickDenseLineWithLittleWhiteButItsLetters)
{
    const auto isCandidate = [this](const CRects& words, const CSRect& foreignWhite = {}) {
        CTestPage page = CTestPage(600, 100).Fill({0, 0, 600, 100}).Erase(foreignWhite);
        CLineFragmentsList lines;
        CLineFragment& line = lines.AddLast(CLineFragmentListNode::Create())->Object();
        line.SetInverted(true);
        for (const CSRect& rect : words) {
            // The letters are the upper half of each word.
            const auto word = MakeWord({rect.Left, rect.Top, rect.Right, rect.Center().Y});
            page.Erase(word->Rect());
            word->SetRect(rect);
            line.AddWord(*word);
        }
        return !SelectInvertedLineCandidates(searchOf(page), lines).empty();
    };

    EXPECT_TRUE(isCandidate({{10, 10, 22, 40}}));
    EXPECT_FALSE(isCandidate({{10, 10, 21, 40}})) << "too short";
    EXPECT_TRUE(isCandidate({{10, 10, 200, 19}}));
    EXPECT_FALSE(isCandidate({{10, 10, 200, 18}})) << "too thin";
    EXPECT_TRUE(isCandidate({{10, 10, 110, 50}}, {10, 30, 110, 35}));
    EXPECT_FALSE(isCandidate({{10, 10, 110, 50}}, {10, 30, 110, 36})) << "too much foreign white";
    EXPECT_TRUE(isCandidate({{0, 10, 51, 40}, {150, 10, 200, 40}}));
    EXPECT_FALSE(isCandidate({{0, 10, 50, 40}, {150, 10, 200, 40}})) << "half of it is a gap";
}

TEST_F(WhiteLinesTest, OnlyAnUndisputedLongLineRemovesCrossingOnes)
{
    const CSRect undisputed(0, 0, 400, 30);
    const CRects disputed{{0, 200, 400, 230}, {100, 150, 130, 350}};
    const CSRect acrossDisputed(300, 190, 330, 260);
    CByOrientation<CLineCandidates> candidates{linesOf({undisputed, disputed[0]}),
        linesOf({{50, 0, 80, 60}, disputed[1], acrossDisputed}, TOrientation::Vertical)};

    RemoveCrossingCandidates(candidates);
    EXPECT_EQ(RectsOf(candidates.Horizontal), (CRects{undisputed, disputed[0]}));
    EXPECT_EQ(RectsOf(candidates.Vertical), (CRects{disputed[1], acrossDisputed}));
}

TEST_F(WhiteLinesTest, HolesOfLettersLeaveTheBlackComponents)
{
    const auto black = ContainerOf(MakeComponent, {{0, 0, 500, 100}, {20, 20, 30, 30}, {195, 20, 205, 30}});
    CRasterComponentsMap map(*black);
    RemoveComponentsInsideCandidates(map, {.Horizontal = linesOf({{20, 10, 200, 40}})});
    EXPECT_EQ(RectsOf(map.GetObjects()), (CRects{{0, 0, 500, 100}, {195, 20, 205, 30}}));
}

} // namespace
} // namespace Pagora::Testing
