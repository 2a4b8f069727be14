#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/ObjectsExtraction/Pipeline/PipelineTest.h"
#include "Toolset/Images/Converters.h"

namespace Pagora::Testing {
namespace {

using namespace ::testing;

class BornDigitalPage : public CPipelineTest {
protected:
    Korv::CPtr<CInMemoryXPageContent> content = Korv::MakeObject<CInMemoryXPageContent>();

    // The content is given in the pixels of the page.
    Korv::CPtr<IExtractedObjects> extractWithContent(const CTestPage& page)
    {
        images = Korv::MakeObject<CImageSet>(page.BWImage());
        images->ContentConverter = CreateCoordinatesConverter(page.Rect().ToRect().Size());
        images->CodeB = PageCodeB::BornDigital;
        return MakeExtractedObjects(*Korv::MakeObject<CPlainPageImage>(images), content, nullptr, 0, *params);
    }
};

TEST_F(BornDigitalPage, ReadFromItsContentAloneHasTheContentsObjectsAndNoRaster)
{
    content->AddTextRun(u"Total", {200, 300, 330, 340});
    content->AddTextRun(u"amount", {400, 300, 570, 340});
    content->AddTextRun(u"due", {640, 300, 730, 340});
    content->AddLine({200, 500}, {1800, 500}, 4);
    content->AddAnnotation({1000, 1000, 1200, 1100});
    params->SetInfoProcessingMode(TInfoProcessingMode::OnlyXInfo);
    // The raster is not looked at, whatever it shows.
    CTestPage page(2000, 1400);
    page.Fill({100, 800, 1900, 900});
    const auto result = extractWithContent(page);

    EXPECT_EQ(result->GetReductionLevel(), 0);
    EXPECT_THAT(RectsIn(result->GetRasterComponents()), IsEmpty());
    EXPECT_EQ(Image::GetImageRect(*result->GetRleImage()->GetImage()), page.Rect().ToRect());
    EXPECT_THAT(RectsIn(result->GetHorzWordFragments()), SizeIs(3));
    EXPECT_THAT(RectsIn(result->GetHorzXWordFragments()), SizeIs(3));
    const CBlackSeparators& rules = *result->GetHorzBlackSeparators();
    ASSERT_EQ(rules.Size(), 1);
    EXPECT_EQ(rules.GetAt(0)->Quality(), BestQuality);
    EXPECT_NE(rules.GetAt(0)->XInfo(), nullptr);
    EXPECT_THAT(RectsIn(result->GetXAnnotations()), ElementsAre(CSRect(1000, 1000, 1200, 1100)));
    EXPECT_THAT(RectsIn(result->GetCheckmarks()), IsEmpty());
    EXPECT_THAT(RectsIn(result->GetAnchors()), IsEmpty());
    EXPECT_THAT(RectsIn(result->GetInvertedZones()), IsEmpty());
}

TEST_F(BornDigitalPage, ScannedTooHasItsWordsLinkedToTheContentInTheWorkingFrame)
{
    CTestPage page(2480, 1400, 600);
    const std::vector<CSRect> inked = page.Text({200, 400}, "Invoice total", {.Points = 12});
    ASSERT_EQ(inked.size(), 2);
    content->AddTextRun(u"Invoice", inked[0].ToRect());
    content->AddTextRun(u"total", inked[1].ToRect());
    const auto result = extractWithContent(page);
    ASSERT_EQ(result->GetReductionLevel(), 1);

    const std::vector<CSRect> xWords = RectsIn(result->GetHorzXWordFragments());
    ASSERT_THAT(xWords, SizeIs(2));
    EXPECT_EQ(xWords[0], ScaleRectByRational(inked[0], {1, 2}));
    const CWordFragments& words = *result->GetHorzWordFragments();
    EXPECT_THAT(words.GetNearbyRectObjects(xWords[0]), Contains(Property(&CWordFragment::XInfo, Ne(nullptr))));
}

} // namespace
} // namespace Pagora::Testing
