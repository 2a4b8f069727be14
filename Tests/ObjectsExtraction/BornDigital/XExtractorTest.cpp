#include "ObjectsExtraction/Src/BornDigital/XExtractor.h"

#include "Tests/ObjectsExtraction/BornDigital/XContentTest.h"

namespace Pagora::Testing {
namespace {

class CXExtractorTest : public CXContentTest {
protected:
    // The separators and images of the page, judged against the words of all its characters.
    CXGraphics extractAll(TXMode mode) const
    {
        const CXExtractor extractor(Context(mode), nullptr);
        return extractor.ExtractAll(*extractor.ExtractTextWords({}, CXBlackSeparators(), CXDottedSeparators()));
    }
};

TEST_F(CXExtractorTest, ARuleIsNoLongerADrawing)
{
    content->AddLine({300, 1000}, {2100, 1000}, 4);
    content->AddLine({300, 1200}, {400, 1200}, 4);
    const CXGraphics graphics = extractAll(TXMode::Strict);
    EXPECT_EQ(RectsOf(*graphics.BlackSeparators), (std::vector<CSRect>{{300, 998, 2100, 1002}}));
    EXPECT_EQ(RectsOf(*graphics.VectorImages), (std::vector<CSRect>{{300, 1198, 400, 1202}}));
    EXPECT_EQ(extractAll(TXMode::OnlyX).BlackSeparators->Size(), 2);
}

TEST_F(CXExtractorTest, ALeaderIsADottedSeparatorAndNoWord)
{
    content->AddTextRun(u"..........", {300, 800, 500, 806});
    content->AddTextRun(u"Contents", {600, 780, 760, 806});
    const CXExtractor extractor(Context(TXMode::Strict), nullptr);
    const CXGraphics graphics =
        extractor.ExtractAll(*extractor.ExtractTextWords({}, CXBlackSeparators(), CXDottedSeparators()));
    EXPECT_EQ(RectsOf(*graphics.DottedSeparators), (std::vector<CSRect>{{300, 800, 500, 806}}));
    const auto words = extractor.ExtractTextWords({}, *graphics.BlackSeparators, *graphics.DottedSeparators);
    EXPECT_EQ(RectsOf(*words), (std::vector<CSRect>{{600, 780, 760, 806}}));
}

TEST_F(CXExtractorTest, ABandNeedsAWordOnItBesideTheRaster)
{
    content->AddRectangle({300, 1500, 1200, 1700}, {.FilledNonZero = true}).Paint->FillColor.Value = 0xC8C8C8;
    EXPECT_TRUE(extractAll(TXMode::Strict).GradientSeparators->IsEmpty());
    const CXGraphics onlyX = extractAll(TXMode::OnlyX);
    EXPECT_EQ(RectsOf(*onlyX.GradientSeparators), (std::vector<CSRect>{{300, 1500, 1200, 1700}}));
    EXPECT_TRUE(onlyX.VectorImages->IsEmpty());

    content->AddTextRun(u"Heading", {400, 1560, 680, 1600});
    const CXGraphics strict = extractAll(TXMode::Strict);
    EXPECT_EQ(RectsOf(*strict.GradientSeparators), (std::vector<CSRect>{{300, 1500, 1200, 1700}}));
    EXPECT_EQ(strict.VectorImages->Size(), 1);
}

} // namespace
} // namespace Pagora::Testing
