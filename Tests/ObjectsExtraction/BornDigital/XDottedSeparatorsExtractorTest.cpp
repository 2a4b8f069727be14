/*
 * Checks how runs of dots or hyphens and dashed drawings become dotted separators. Each call names
 * one source: text runs are read from `content` and stay there, while accepted drawings are taken
 * out of `drawings` and refused ones remain. Words added before the call can make a dashed line
 * count as text.
 */
#include "ObjectsExtraction/Src/BornDigital/XDottedSeparatorsExtractor.h"

#include "Tests/ObjectsExtraction/BornDigital/XContentTest.h"

namespace Pagora::Testing {
namespace {

class CXDottedSeparatorsExtractorTest : public CXContentTest {
protected:
    CXArray<CXVectorImage> drawings;

    CXArray<CXDottedSeparator> extract(TXMode mode, TXDottedSource source)
    {
        CXArray<CXDottedSeparator> separators;
        CXDottedSeparatorsExtractor(Context(mode)).Extract(source, words, drawings, separators);
        return separators;
    }

    CXArray<CXDottedSeparator> extractFromDrawings(TXMode mode)
    {
        // Reads the drawings anew, since those accepted by an earlier call are gone from the list.
        drawings = ExtractVectorImages(mode);
        return extract(mode, TXDottedSource::VectorImages);
    }

    // A line of text 6 pixels high at the height of y = 1000.
    CInMemoryXTextRun& addText(std::u16string_view text, int left = 300, int charWidth = 20)
    {
        return content->AddTextRun(text, {left, 1000, left + charWidth * static_cast<int>(text.size()), 1006});
    }

    void addDashes(Korv::CPoint from, Korv::CPoint to) { content->AddLine(from, to, 2).Paint->DashPattern = {6, 4}; }
};

TEST_F(CXDottedSeparatorsExtractorTest, ARunOfFullStopsIsALeader)
{
    // Eight letters precede the ten dots, so these run from 300 + 8 * 20 = 460 to 300 + 18 * 20 =
    // 660.
    const IXTextRun& run = addText(u"Contents..........7");
    const CXArray<CXDottedSeparator> separators = extract(TXMode::Strict, TXDottedSource::TextRuns);
    ASSERT_EQ(separators.size(), 1u);
    EXPECT_EQ(separators[0]->Rect(), CSRect(460, 1000, 660, 1006));
    EXPECT_FALSE(separators[0]->IsVertical());
    const CXTextRunObjectInfo& info = *separators[0]->TextRunInfos.at(0);
    EXPECT_EQ(std::tuple(&info.Run(), info.First(), info.End()), std::tuple(&run, 8, 18));
}

TEST_F(CXDottedSeparatorsExtractorTest, ALeaderNeedsFiveDots)
{
    // An ellipsis counts as three dots: with one full stop it makes 4 and fails, with two it makes
    // 5. Dots and hyphens are counted apart, so four of both give nothing and five of both give
    // two separators. At 70 pixels a character even two ellipses are 140 long, over the 125 of 30
    // points.
    const struct {
        std::u16string_view Text;
        int Count;
    } cases[] = {{u"a....b", 0}, {u"a.....b", 1}, {u"\u2026.", 0}, {u"\u2026\u2026", 1}, {u"..\u2026", 1}, {u"..--", 0},
        {u"....----", 0}, {u".....-----", 2}, {u"-----", 1}};
    for (const auto& sample : cases) {
        content->TextGroups = nullptr;
        // Wide enough to be long beside the raster; strict, so that neighbours do not join.
        addText(sample.Text, 300, 70);
        EXPECT_EQ(static_cast<int>(extract(TXMode::Strict, TXDottedSource::TextRuns).size()), sample.Count)
            << &sample - cases;
    }
}

TEST_F(CXDottedSeparatorsExtractorTest, PiecesOfOneLeaderJoinUnlessStrict)
{
    // Three points are 12.5 pixels at 300 dpi. The first two runs have a gap of 12, from 360 to
    // 372, and join into six dots. The other two have a gap of 13 and stay at three dots each,
    // which is too few. The dots are thus counted after the joining.
    addText(u"...", 300);
    addText(u"...", 372);
    // Further than 3 points.
    addText(u"...", 1000);
    addText(u"...", 1073);
    const CXArray<CXDottedSeparator> joined = extract(TXMode::Loose, TXDottedSource::TextRuns);
    EXPECT_EQ(RectsOf(joined), (std::vector<CSRect>{{300, 1000, 432, 1006}}));
    EXPECT_EQ(joined[0]->TextRunInfos.size(), 2u);
    EXPECT_TRUE(extract(TXMode::Strict, TXDottedSource::TextRuns).empty());
}

TEST_F(CXDottedSeparatorsExtractorTest, DashedDrawingsAreDottedLines)
{
    addDashes({300, 1000}, {2100, 1000});
    addDashes({1000, 1500}, {1000, 3000});
    content->AddLine({300, 500}, {2100, 500}, 2);
    const CXArray<CXDottedSeparator> separators = extractFromDrawings(TXMode::Strict);
    EXPECT_EQ(RectsOf(separators), (std::vector<CSRect>{{300, 999, 2100, 1001}, {999, 1500, 1001, 3000}}));
    EXPECT_TRUE(separators[1]->IsVertical());
    EXPECT_EQ(separators[1]->VectorImageInfos.size(), 1u);
    EXPECT_EQ(RectsOf(drawings), (std::vector<CSRect>{{300, 499, 2100, 501}}));

    // Text runs take nothing from the drawings.
    EXPECT_TRUE(extract(TXMode::Strict, TXDottedSource::TextRuns).empty());
    EXPECT_EQ(drawings.size(), 1u);
}

TEST_F(CXDottedSeparatorsExtractorTest, ADrawingWithASolidLineIsNoDottedLine)
{
    const auto image = Korv::MakeObject<CXVectorImage>(CSRect(300, 999, 2100, 1001));
    // The dashed line comes first and the solid one second; the solid one keeps the whole drawing
    // from being a separator, so it stays in the list.
    for (const bool isSolid : {false, true})
        image->AddOperation(Korv::MakeObject<CXVectorDrawLineOperation>(
            CSPoint(300, 1000), CSPoint(2100, 1000), 1, CXVectorColor(), isSolid, AuxInfo::CVectorImageOperation()));
    drawings.push_back(image);
    EXPECT_TRUE(extract(TXMode::Loose, TXDottedSource::VectorImages).empty());
    EXPECT_EQ(drawings.size(), 1u);
}

TEST_F(CXDottedSeparatorsExtractorTest, StrictLinesAreLongAndThin)
{
    addDashes({300, 1000}, {400, 1000});
    EXPECT_TRUE(extractFromDrawings(TXMode::Strict).empty());
    EXPECT_EQ(extractFromDrawings(TXMode::Loose).size(), 1u);
    EXPECT_EQ(extractFromDrawings(TXMode::OnlyX).size(), 1u);
}

TEST_F(CXDottedSeparatorsExtractorTest, WordsAcrossADashedLineMakeItText)
{
    addDashes({1000, 500}, {1000, 900});
    addDashes({1500, 500}, {1500, 900});
    // These two words cover 200 of the line's 400 pixels; the single word on the other line covers
    // 100, and that line remains a separator.
    AddWord({950, 600, 1050, 700});
    AddWord({950, 750, 1050, 850});
    // One word across is not enough when it is high.
    AddWord({1450, 600, 1550, 700});
    EXPECT_EQ(RectsOf(extractFromDrawings(TXMode::Loose)), (std::vector<CSRect>{{1499, 500, 1501, 900}}));
}

TEST_F(CXDottedSeparatorsExtractorTest, CloseParallelLinesAreDroppedInEveryMode)
{
    // The lines cover y = 999 to 1001 and 1001 to 1003, so they touch. Unlike black separators,
    // they cancel each other in OnlyX too.
    addDashes({300, 1000}, {2100, 1000});
    // Not of the same length, or they would be joined into one.
    addDashes({350, 1002}, {2150, 1002});
    for (const TXMode mode : {TXMode::Strict, TXMode::Loose, TXMode::OnlyX})
        EXPECT_TRUE(extractFromDrawings(mode).empty()) << static_cast<int>(mode);
}

} // namespace
} // namespace Pagora::Testing
