#include "ObjectsExtraction/Src/BornDigital/XGradientSeparatorsExtractor.h"

#include "Tests/ObjectsExtraction/BornDigital/XContentTest.h"

namespace Pagora::Testing {
namespace {

constexpr uint32_t Grey = 0xC8C8C8;
constexpr uint32_t LighterGrey = 0xCDCDCD;

class CXGradientSeparatorsExtractorTest : public CXContentTest {
protected:
    CXArray<CXVectorImage> drawings;

    CXArray<CXVectorImage> extract(TXMode mode)
    {
        drawings = ExtractVectorImages(mode);
        return CXGradientSeparatorsExtractor(Context(mode)).Extract(words, drawings);
    }

    CInMemoryXVectorObject& addFill(const Korv::CRect& rect, uint32_t color = Grey)
    {
        CInMemoryXVectorObject& fill = content->AddRectangle(rect, {.FilledNonZero = true});
        fill.Paint->FillColor.Value = color;
        return fill;
    }
};

TEST_F(CXGradientSeparatorsExtractorTest, ThickSolidStrokesAndFillsAreBands)
{
    // At 300 dpi the step is 50 pixels, and a stroke needs a half width of 12.
    content->AddLine({300, 1000}, {1500, 1000}, 24).Paint->StrokeColor.Value = Grey;
    content->AddLine({300, 1200}, {1500, 1200}, 22).Paint->StrokeColor.Value = Grey;
    CInMemoryXVectorObject& dashed = content->AddLine({300, 1400}, {1500, 1400}, 24);
    dashed.Paint->StrokeColor.Value = Grey;
    dashed.Paint->DashPattern = {10, 10};
    content->AddLine({300, 1600}, {1500, 1700}, 24).Paint->StrokeColor.Value = Grey;
    addFill({300, 1800, 1500, 1900});
    for (const int top : {990, 1190, 1390, 1640, 1840})
        AddWord({400, top, 600, top + 20});

    EXPECT_EQ(RectsOf(extract(TXMode::Loose)), (std::vector<CSRect>{{300, 988, 1500, 1012}, {300, 1800, 1500, 1900}}));
    EXPECT_EQ(drawings.size(), 5u);
}

TEST_F(CXGradientSeparatorsExtractorTest, TouchingStripesOfLikeColoursJoin)
{
    const IXVectorObject& first = addFill({300, 1000, 700, 1100});
    addFill({700, 1000, 1100, 1100}, LighterGrey);
    const IXVectorObject& last = addFill({1100, 1000, 1500, 1100});
    // Of the same colour, but not of the same height.
    addFill({1500, 1000, 1900, 1090});
    // Of another colour.
    addFill({300, 1100, 700, 1200}, 0x0000FF);
    AddWord({400, 1040, 500, 1060});
    AddWord({1600, 1040, 1700, 1060});
    AddWord({400, 1140, 500, 1160});

    const CXArray<CXVectorImage> bands = extract(TXMode::Loose);
    ASSERT_EQ(RectsOf(bands),
        (std::vector<CSRect>{{1500, 1000, 1900, 1090}, {300, 1100, 700, 1200}, {300, 1000, 1500, 1100}}));
    const CXVectorImage& joined = *bands[2];
    EXPECT_EQ(joined.Operations().size(), 3u);
    ASSERT_EQ(joined.ObjectInfos().size(), 3u);
    EXPECT_EQ(&joined.ObjectInfos().front()->Object(), &first);
    EXPECT_EQ(&joined.ObjectInfos().back()->Object(), &last);
    EXPECT_FALSE(joined.IsBackground || joined.TouchesText);
    // Beside the raster, the stripes stay drawings too.
    EXPECT_EQ(drawings.size(), 5u);
}

TEST_F(CXGradientSeparatorsExtractorTest, AStripeJoinsWhenEveryStripeIsLikeTheAverageOfTheOther)
{
    // Red channels 110, 107 and 100, of equal areas. The two on the right join first, with an average of 103: the
    // left one is within 7 of that, but the stripe of 100 is 10 from it, so it stays apart.
    addFill({300, 1000, 700, 1100}, 110);
    addFill({700, 1000, 1100, 1100}, 107);
    addFill({1100, 1000, 1500, 1100}, 100);
    AddWord({400, 1040, 500, 1060});
    AddWord({800, 1040, 900, 1060});

    const CXArray<CXVectorImage> bands = extract(TXMode::Loose);
    EXPECT_EQ(RectsOf(bands), (std::vector<CSRect>{{300, 1000, 700, 1100}, {700, 1000, 1500, 1100}}));
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[1]->Operations().size(), 2u);
}

TEST_F(CXGradientSeparatorsExtractorTest, ABandCarriesTextInsideIt)
{
    addFill({300, 1500, 1200, 1700});
    EXPECT_TRUE(extract(TXMode::Loose).empty());
    // With only the content, a band with little text on it is still one; it leaves the drawings.
    EXPECT_EQ(extract(TXMode::OnlyX).size(), 1u);
    EXPECT_TRUE(drawings.empty());

    AddWord({400, 1550, 700, 1600});
    EXPECT_EQ(extract(TXMode::Strict).size(), 1u);
    // Words that cross its edges count against it.
    AddWord({800, 1480, 1100, 1530});
    AddWord({800, 1670, 1100, 1720});
    EXPECT_TRUE(extract(TXMode::Strict).empty());
}

TEST_F(CXGradientSeparatorsExtractorTest, ABandInsideAWordIsNone)
{
    addFill({300, 1500, 1200, 1520});
    AddWord({250, 1450, 1250, 1550});
    for (const TXMode mode : {TXMode::Strict, TXMode::Loose, TXMode::OnlyX})
        EXPECT_TRUE(extract(mode).empty()) << static_cast<int>(mode);
}

TEST_F(CXGradientSeparatorsExtractorTest, BesideTheRasterAStrictBandIsAnInchLong)
{
    addFill({300, 1500, 590, 1700});
    AddWord({400, 1550, 500, 1600});
    EXPECT_TRUE(extract(TXMode::Strict).empty());
    EXPECT_EQ(extract(TXMode::Loose).size(), 1u);
}

} // namespace
} // namespace Pagora::Testing
