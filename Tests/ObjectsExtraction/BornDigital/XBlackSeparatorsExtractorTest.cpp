/*
 * Checks which strokes, pictures and underscores become rules in the three modes, and how pieces
 * join or cancel each other. The extractor takes what it turns into a rule out of `pictures` and
 * `drawings` and leaves what it refuses, so the lists after one call are the input of the next.
 * Text is read from `content` and is not used up, so it can be extracted again as it stands. Words
 * have to be added before the call they are to influence. The expected rectangles are ordered,
 * with joined rules after those left alone.
 */
#include "ObjectsExtraction/Src/BornDigital/XBlackSeparatorsExtractor.h"

#include "Tests/ObjectsExtraction/BornDigital/XContentTest.h"

#include <random>

namespace Pagora::Testing {
namespace {

class CXBlackSeparatorsExtractorTest : public CXContentTest {
protected:
    CXArray<CXRasterImage> pictures;
    CXArray<CXVectorImage> drawings;

    CXArray<CXBlackSeparator> extract(TXMode mode)
    {
        return CXBlackSeparatorsExtractor(Context(mode)).Extract(words, pictures, drawings);
    }

    // The separators of the page's drawings, with the drawings read afresh.
    CXArray<CXBlackSeparator> extractFromDrawings(TXMode mode)
    {
        // Pictures left from an earlier call would add rules of their own, and drawings already
        // taken as rules would be missing in the next mode.
        pictures.clear();
        drawings = ExtractVectorImages(mode);
        return extract(mode);
    }

    void addPicture(const CSRect& rect, int64_t textArea = 0)
    {
        const auto picture = Korv::MakeObject<CXRasterImage>(rect);
        picture->Infos.push_back(Korv::MakeObject<CXRasterImageObjectInfo>(content->AddImage(rect.ToRect())));
        picture->TextArea = textArea;
        pictures.push_back(picture);
    }

    // A run of 30 pixels a character, from x = 300, with its letters from y = 500 to 540 and its underscores
    // from 544 to 548, as a font draws them below the base line.
    CInMemoryXTextRun& addText(std::u16string_view text, int left = 300)
    {
        CInMemoryXTextRun& run = content->AddTextRun(text, {left, 500, left + 30 * static_cast<int>(text.size()), 548});
        for (CXCharInfo& character : run.Chars) {
            const int top = character.Code == u'_' ? 544 : 500;
            const int bottom = character.Code == u'_' ? 548 : 540;
            // The extractor depends on VisibleRect: once it is emptied, the same underscores give
            // no rule.
            character.BoundingRect = character.VisibleRect =
                Korv::CRect(character.BoundingRect.Left, top, character.BoundingRect.Right, bottom);
        }
        return run;
    }
};

TEST_F(CXBlackSeparatorsExtractorTest, ALongStrokeIsARuleInEveryMode)
{
    const IXVectorObject& stroke = content->AddLine({300, 1000}, {2100, 1000}, 4);
    for (const TXMode mode : {TXMode::Strict, TXMode::Loose, TXMode::OnlyX}) {
        const CXArray<CXBlackSeparator> separators = extractFromDrawings(mode);
        ASSERT_EQ(separators.size(), 1u);
        EXPECT_EQ(separators[0]->Rect(), CSRect(300, 998, 2100, 1002));
        EXPECT_FALSE(separators[0]->IsVertical());
        EXPECT_EQ(&separators[0]->VectorImageInfos.at(0)->Object(), &stroke);
        EXPECT_TRUE(drawings.empty());
    }
}

TEST_F(CXBlackSeparatorsExtractorTest, SizeLimitsDependOnTheMode)
{
    // At 300 dpi 30 points are 125 pixels. A thickness of 50 exceeds a tenth of 400, while 140
    // stays under a tenth of 2000 and fails by the limit of 125 instead. The last stroke has the
    // measures of a good rule and fails by its dashes. IsRule is indexed by TXMode, so its order
    // must follow the enum.
    const struct {
        Korv::CPoint From, To;
        int Width;
        std::vector<Korv::rational> Dashes;
        std::array<bool, 3> IsRule;
    } cases[] = {
        // Shorter than 30 points.
        {{300, 1000}, {400, 1000}, 4, {}, {false, true, true}},
        {{300, 1000}, {312, 1000}, 4, {}, {false, true, false}},
        {{1000, 300}, {1000, 2000}, 4, {}, {true, true, true}},
        // Thicker than a tenth of its length, or than 30 points.
        {{300, 1000}, {700, 1000}, 50, {}, {false, true, true}},
        {{300, 1000}, {2300, 1000}, 140, {}, {false, true, false}},
        {{300, 1000}, {2100, 1000}, 4, {10, 10}, {false, false, false}},
    };
    for (const auto& sample : cases) {
        // Drops the stroke of the sample before, which would otherwise be counted with this one.
        content->VectorObjects = nullptr;
        content->AddLine(sample.From, sample.To, sample.Width).Paint->DashPattern = sample.Dashes;
        for (const TXMode mode : {TXMode::Strict, TXMode::Loose, TXMode::OnlyX}) {
            EXPECT_EQ(extractFromDrawings(mode).size(), sample.IsRule[static_cast<int>(mode)] ? 1u : 0u)
                << &sample - cases << " in mode " << static_cast<int>(mode);
            EXPECT_EQ(drawings.empty(), sample.IsRule[static_cast<int>(mode)]);
        }
    }
}

TEST_F(CXBlackSeparatorsExtractorTest, OnlyDrawingsOfSolidLinesAndFillsQualify)
{
    // The images share one rectangle, 1800 by 4, which is long and thin enough, so their
    // operations alone decide.
    const auto drawing = [&](std::initializer_list<Korv::CPtr<CXVectorOperation>> operations) {
        const auto image = Korv::MakeObject<CXVectorImage>(CSRect(300, 1000, 2100, 1004));
        for (const auto& operation : operations)
            image->AddOperation(operation);
        drawings.push_back(image);
    };
    const auto solid = Korv::MakeObject<CXVectorDrawLineOperation>(
        CSPoint(300, 1002), CSPoint(2100, 1002), 2, CXVectorColor(), true, AuxInfo::CVectorImageOperation());
    const auto dashed = Korv::MakeObject<CXVectorDrawLineOperation>(
        CSPoint(300, 1002), CSPoint(2100, 1002), 2, CXVectorColor(), false, AuxInfo::CVectorImageOperation());
    const auto fill = Korv::MakeObject<CXVectorFillRectOperation>(
        CSPoint(300, 1000), CSPoint(2100, 1004), CXVectorColor(), true, AuxInfo::CVectorImageOperation());
    const auto complex = Korv::MakeObject<CXVectorComplexOperation>(
        CSRect(300, 1000, 2100, 1004), CXVectorColor(), CXVectorComplexOperation::CPath());
    const auto elsewhere = Korv::MakeObject<CXVectorFillRectOperation>(
        CSPoint(300, 2000), CSPoint(2100, 2004), CXVectorColor(), true, AuxInfo::CVectorImageOperation());
    // A dashed line or a complex path spoils an image even beside a solid line or a fill. A fill
    // outside the rectangle, or no operation, is not enough to make a rule.
    drawing({solid, dashed});
    drawing({fill, complex});
    drawing({elsewhere});
    drawing({});
    EXPECT_TRUE(extract(TXMode::Strict).empty());
    EXPECT_EQ(drawings.size(), 4u);

    drawing({fill, solid});
    const CXArray<CXBlackSeparator> separators = extract(TXMode::Strict);
    ASSERT_EQ(separators.size(), 1u);
    EXPECT_EQ(separators[0]->Rect(), CSRect(300, 1000, 2100, 1004));
    EXPECT_EQ(drawings.size(), 4u);
}

TEST_F(CXBlackSeparatorsExtractorTest, PicturesAreRulesWhenThinAndOutsideText)
{
    // Both are 200 long: a height of 16 passes, and 20, a full tenth of the length, does not.
    addPicture({300, 200, 500, 216});
    addPicture({300, 400, 500, 420});
    addPicture({300, 600, 500, 616}, 100);
    addPicture({300, 800, 500, 816}, 100);
    // The third is a stroke of the word it lies in. The word over the fourth is more than twice as high as the
    // picture is thick, and so is not drawn with it.
    AddWord({250, 580, 550, 640});
    // Covers just x = 300 to 320 of its picture, whereas the word before it encloses the whole of
    // its own.
    AddWord({280, 790, 320, 830});

    const CXArray<CXBlackSeparator> separators = extract(TXMode::Strict);
    EXPECT_EQ(RectsOf(separators), (std::vector<CSRect>{{300, 200, 500, 216}, {300, 800, 500, 816}}));
    EXPECT_EQ(&separators[0]->RasterImageInfos.at(0)->Object(), &content->ImageObjects->GetAt(0));
    EXPECT_EQ(RectsOf(pictures), (std::vector<CSRect>{{300, 400, 500, 420}, {300, 600, 500, 616}}));
}

TEST_F(CXBlackSeparatorsExtractorTest, CloseParallelRulesAreDroppedUnlessOnlyTheContentCounts)
{
    // The first pair overlaps in height from 1001 to 1004, and the second has a gap of 2. Both are
    // close enough to conflict, and a conflict drops both members, so no rule is left of either
    // pair. The pictures stay in the list for the second call.
    addPicture({300, 1000, 2100, 1004});
    addPicture({300, 1001, 2100, 1005});
    addPicture({300, 1200, 2100, 1204});
    addPicture({300, 1206, 2100, 1210});
    EXPECT_EQ(RectsOf(extract(TXMode::Strict)), (std::vector<CSRect>{}));
    EXPECT_EQ(pictures.size(), 4u);
    // Neither are they joined, since their tops differ.
    EXPECT_EQ(extract(TXMode::OnlyX).size(), 4u);
    EXPECT_TRUE(pictures.empty());
}

TEST_F(CXBlackSeparatorsExtractorTest, PiecesOfARuleJoinWithinTheGapOfTheMode)
{
    // The gaps are 2 and 0 pixels, and Loose joins just the two pieces that touch at x = 1600.
    addPicture({300, 1000, 1000, 1004});
    addPicture({1002, 1000, 1600, 1004});
    addPicture({1600, 1000, 2100, 1004});
    const CXArray<CXBlackSeparator> loose = extract(TXMode::Loose);
    EXPECT_EQ(RectsOf(loose), (std::vector<CSRect>{{300, 1000, 1000, 1004}, {1002, 1000, 2100, 1004}}));
    EXPECT_EQ(loose[1]->RasterImageInfos.size(), 2u);

    // The call above took all the pictures, so the list starts empty here. The gaps are now 2, 2
    // and 3: OnlyX bridges 2 but not 3, and the piece from 2103 stays alone.
    addPicture({300, 1000, 1000, 1004});
    addPicture({1002, 1000, 1600, 1004});
    addPicture({1602, 1000, 2100, 1004});
    addPicture({2103, 1000, 2400, 1004});
    const CXArray<CXBlackSeparator> onlyX = extract(TXMode::OnlyX);
    EXPECT_EQ(RectsOf(onlyX), (std::vector<CSRect>{{2103, 1000, 2400, 1004}, {300, 1000, 2100, 1004}}));
    EXPECT_EQ(onlyX[1]->RasterImageInfos.size(), 3u);
}

TEST_F(CXBlackSeparatorsExtractorTest, OnlyTheContentJoinsUprightPiecesInColumnsAndFlatOnesInRows)
{
    // The upright pieces stand in one column with a gap of 2, and the flat ones lie on each other
    // without a gap. Loose needs them to touch, so it joins the flat pair into a rule 8 high.
    // OnlyX bridges the gap in the column but leaves the stacked flat pieces apart.
    const auto addPieces = [&] {
        addPicture({1000, 300, 1004, 1000});
        addPicture({1000, 1002, 1004, 1600});
        addPicture({300, 2000, 700, 2004});
        addPicture({300, 2004, 700, 2008});
    };
    addPieces();
    EXPECT_EQ(RectsOf(extract(TXMode::Loose)),
        (std::vector<CSRect>{{1000, 300, 1004, 1000}, {1000, 1002, 1004, 1600}, {300, 2000, 700, 2008}}));
    addPieces();
    EXPECT_EQ(RectsOf(extract(TXMode::OnlyX)),
        (std::vector<CSRect>{{300, 2000, 700, 2004}, {300, 2004, 700, 2008}, {1000, 300, 1004, 1600}}));
}

TEST_F(CXBlackSeparatorsExtractorTest, APieceAtACornerJoinsBothItsRowAndItsColumn)
{
    // The corner piece shares its top and bottom with the second picture and its left and right
    // with the third, so it can join in both directions. The column comes to 700 by 800, higher
    // than wide, and so counts as vertical.
    addPicture({300, 1000, 1000, 1004});
    addPicture({1000, 1000, 1600, 1004});
    addPicture({300, 1004, 1000, 1800});
    const CXArray<CXBlackSeparator> separators = extract(TXMode::Loose);
    EXPECT_EQ(RectsOf(separators), (std::vector<CSRect>{{300, 1000, 1600, 1004}, {300, 1000, 1000, 1800}}));
    ASSERT_EQ(separators.size(), 2u);
    EXPECT_FALSE(separators[0]->IsVertical());
    EXPECT_TRUE(separators[1]->IsVertical());
    const IXImageObject* corner = &content->ImageObjects->GetAt(0);
    EXPECT_EQ(&separators[0]->RasterImageInfos.at(0)->Object(), corner);
    // Two separators may hold the same picture, so code that goes through them can meet one image
    // twice.
    EXPECT_EQ(&separators[1]->RasterImageInfos.at(0)->Object(), corner);
    EXPECT_TRUE(pictures.empty());
}

TEST_F(CXBlackSeparatorsExtractorTest, UnderscoresMakeAHorizontalRule)
{
    // The underscores are characters 6 to 11, so they run from 300 + 6 * 30 = 480 to 300 + 12 * 30
    // = 660. End is one past the last of them.
    const IXTextRun& run = addText(u"Total ______ 42");
    const CXArray<CXBlackSeparator> separators = extract(TXMode::Strict);
    ASSERT_EQ(separators.size(), 1u);
    EXPECT_EQ(separators[0]->Rect(), CSRect(480, 544, 660, 548));
    EXPECT_FALSE(separators[0]->IsVertical());
    const CXTextRunObjectInfo& info = *separators[0]->TextRunInfos.at(0);
    EXPECT_EQ(std::tuple(&info.Run(), info.First(), info.End()), std::tuple(&run, 6, 12));

    // Four are too short for a rule beside the raster, but not for the content alone.
    content->TextGroups = nullptr;
    // Now 120 pixels long, just under the 125 that 30 points make.
    CInMemoryXTextRun& shorter = addText(u"Total ____ 42");
    EXPECT_TRUE(extract(TXMode::Strict).empty());
    EXPECT_EQ(RectsOf(extract(TXMode::OnlyX)), (std::vector<CSRect>{{480, 544, 600, 548}}));

    // Without the ink of the characters there is nothing to go by.
    for (CXCharInfo& character : shorter.Chars)
        character.VisibleRect = {};
    EXPECT_TRUE(extract(TXMode::OnlyX).empty());
}

TEST_F(CXBlackSeparatorsExtractorTest, UnderscoresOfTwoRunsJoinOnlyWhenClose)
{
    addText(u"___", 300);
    // The first run ends at 300 + 3 * 30 = 390, so the gap is 2 pixels.
    addText(u"___", 392);
    EXPECT_EQ(RectsOf(extract(TXMode::Loose)), (std::vector<CSRect>{{300, 544, 390, 548}, {392, 544, 482, 548}}));
    const CXArray<CXBlackSeparator> joined = extract(TXMode::OnlyX);
    EXPECT_EQ(RectsOf(joined), (std::vector<CSRect>{{300, 544, 482, 548}}));
    EXPECT_EQ(joined[0]->TextRunInfos.size(), 2u);
}

TEST_F(CXBlackSeparatorsExtractorTest, ALoneUnderscoreIsTextWhereLowWordsCrossIt)
{
    addText(u"_", 300);
    addText(u"_", 900);
    // The assertion also adds the word, so the test depends on it. The word shares y = 546 to 548
    // with the second underscore, which is no rule any more; the first has no word on it and
    // stays.
    EXPECT_EQ(AddWord({880, 546, 960, 552}).GetLineHeight(), 6);
    EXPECT_EQ(RectsOf(extract(TXMode::Loose)), (std::vector<CSRect>{{300, 544, 330, 548}}));
}

TEST_F(CXBlackSeparatorsExtractorTest, ConflictsAreThoseOfAllPairs)
{
    // The gap is 2 and the shared width 50 of 100. A gap of 3, a shared width of 48, or an upright
    // rectangle under a flat one is no conflict.
    EXPECT_TRUE(CXBlackSeparatorsExtractor::AreConflicting({0, 0, 100, 4}, {50, 6, 300, 10}));
    EXPECT_FALSE(CXBlackSeparatorsExtractor::AreConflicting({0, 0, 100, 4}, {50, 7, 300, 11}));
    EXPECT_FALSE(CXBlackSeparatorsExtractor::AreConflicting({0, 0, 100, 4}, {52, 6, 302, 10}));
    EXPECT_FALSE(CXBlackSeparatorsExtractor::AreConflicting({0, 0, 100, 4}, {0, 6, 4, 100}));
    // A pixel overlaps anything along its row.
    EXPECT_TRUE(CXBlackSeparatorsExtractor::AreConflicting({0, 0, 100, 4}, {900, 5, 901, 6}));

    // Small rectangles of all shapes, empty ones among them, crowded so that many pairs conflict.
    std::mt19937 random(7);
    const auto value = [&](int limit) { return static_cast<int>(random() % limit); };
    for (int round = 0; round < 20; ++round) {
        std::vector<CSRect> rects;
        for (int i = 0; i < 150; ++i) {
            const int left = value(300), top = value(300);
            // Each side is 0 to 3 times 0 to 11, so at most 33 pixels, and it is 0 whenever either
            // factor is, which supplies the empty rectangles. The compiler may choose the order in
            // which the arguments draw their numbers, but the expected flags come from the same
            // rectangles, so the check holds either way.
            rects.emplace_back(left, top, left + value(4) * value(12), top + value(4) * value(12));
        }
        std::vector<bool> expected(rects.size(), false);
        // Comparing all pairs directly is the reference for FindConflicts, which has to return one
        // flag for each rectangle in the order given. A rectangle is not compared with itself.
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = 0; j < rects.size(); ++j)
                expected[i] = expected[i] || (i != j && CXBlackSeparatorsExtractor::AreConflicting(rects[i], rects[j]));
        }
        ASSERT_EQ(CXBlackSeparatorsExtractor::FindConflicts(rects), expected) << round;
    }
}

} // namespace
} // namespace Pagora::Testing
