#include "ObjectsExtraction/Src/BornDigital/XExtractor.h"

#include "Platform/Image/PdfReader.h"
#include "Tests/ObjectsExtraction/BornDigital/XContentTest.h"

namespace Pagora::Testing {
namespace {

// Content whose text the host cannot read, with an error that it may be asked again after.
class CUnreadableTextContent : public CInMemoryXPageContent {
public:
    const IXCollection<IXTextGroup>* GetTextGroups() const override
    {
        throw Image::CPdfReadingException(0, "a damaged font");
    }
};

class CCountedMessages : public IMessageSink {
public:
    int Count = 0;

    void AddMessage(int, const std::string&, int) override { ++Count; }
};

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

// A drawing of a width whose half no int holds is damaged content: it costs the drawings, and the separators made of
// them, but not the pictures read before them.
TEST_F(CXExtractorTest, AnImpossibleLineWidthCostsTheDrawings)
{
    content->AddImage({300, 300, 900, 600});
    content->AddLine({300, 1000}, {2100, 1000}, 4);
    content->AddLine({300, 1200}, {2100, 1200}).Paint->LineWidth = int64_t{1} << 32;
    const auto messages = Korv::MakeObject<CCountedMessages>();
    const CXExtractor extractor(Context(TXMode::Strict), messages);
    const CXGraphics graphics =
        extractor.ExtractAll(*extractor.ExtractTextWords({}, CXBlackSeparators(), CXDottedSeparators()));
    EXPECT_EQ(messages->Count, 1);
    EXPECT_TRUE(graphics.VectorImages->IsEmpty());
    EXPECT_EQ(RectsOf(*graphics.RasterImages), (std::vector<CSRect>{{300, 300, 900, 600}}));
    EXPECT_TRUE(graphics.BlackSeparators->IsEmpty());
}

// The words of a pass recover from an error of the host's text; the separators, which read the text too, pass it on
// to the caller, who then has none of the kinds that are found with them either.
TEST_F(CXExtractorTest, OnlyTheWordsRecoverFromUnreadableText)
{
    const auto unreadable = Korv::MakeObject<CUnreadableTextContent>();
    unreadable->AddLine({300, 1000}, {2100, 1000}, 4);
    const auto messages = Korv::MakeObject<CCountedMessages>();
    const CXExtractor extractor({*unreadable, *converter, *region, Resolution}, messages);
    const auto words = extractor.ExtractTextWords({}, CXBlackSeparators(), CXDottedSeparators());
    EXPECT_TRUE(words->IsEmpty());
    EXPECT_EQ(messages->Count, 1);
    EXPECT_THROW(extractor.ExtractAll(*words), Image::CPdfReadingException);
    EXPECT_EQ(messages->Count, 1);
}

} // namespace
} // namespace Pagora::Testing
