#include "Platform/Image/PdfReader.h"
#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/ObjectsExtraction/Pipeline/PipelineTest.h"
#include "Toolset/Images/Converters.h"

namespace Pagora::Testing {
namespace {

using namespace ::testing;

// Content whose drawings the host cannot read, with an error of the given kind.
class CUnreadableDrawingsContent : public CInMemoryXPageContent {
public:
    std::optional<int> ErrorKind;

    const IXCollection<IXVectorObject>* GetVectorObjects() const override
    {
        if (ErrorKind)
            throw Image::CPdfReadingException(*ErrorKind, "a damaged drawing");
        return CInMemoryXPageContent::GetVectorObjects();
    }
};

class CMessagesLog : public IMessageSink {
public:
    std::vector<int> Codes;

    void AddMessage(int code, const std::string&, int) override { Codes.push_back(code); }
};

class BornDigitalPage : public CPipelineTest {
protected:
    Korv::CPtr<CUnreadableDrawingsContent> content = Korv::MakeObject<CUnreadableDrawingsContent>();

    // The content is given in the pixels of the page.
    Korv::CPtr<IExtractedObjects> extractWithContent(const CTestPage& page, const Image::IRegion* region = nullptr)
    {
        images = Korv::MakeObject<CImageSet>(page.BWImage());
        images->ContentConverter = CreateCoordinatesConverter(page.Rect().ToRect().Size());
        images->CodeB = PageCodeB::BornDigital;
        return MakeExtractedObjects(*Korv::MakeObject<CPlainPageImage>(images), content, region, 0, *params);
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

// Content that lies beyond the page image is no object of the page, even where the caller's region reaches there;
// within the image, only what lies in the caller's region is taken.
TEST_F(BornDigitalPage, NothingBeyondTheImageOrTheCallersRegionIsTaken)
{
    content->AddTextRun(u"Total", {200, 300, 330, 340});
    content->AddAnnotation({1000, 1000, 1200, 1100});
    content->AddAnnotation({1600, 1000, 1800, 1100});
    content->AddAnnotation({2100, 1000, 2200, 1100});
    params->SetInfoProcessingMode(TInfoProcessingMode::OnlyXInfo);
    const CTestPage page(2000, 1400);
    const struct {
        const char* Name;
        Korv::CPtr<const Image::IRegion> Region;
        std::vector<CSRect> Annotations;
    } cases[] = {
        {"no region", nullptr, {{1000, 1000, 1200, 1100}, {1600, 1000, 1800, 1100}}},
        {"a region beyond the image", MakeRegion({{0, 0, 3000, 1400}}),
            {{1000, 1000, 1200, 1100}, {1600, 1000, 1800, 1100}}},
        {"a region of the left of the image", MakeRegion({{0, 0, 1500, 1400}}), {{1000, 1000, 1200, 1100}}},
    };
    for (const auto& [name, region, annotations] : cases) {
        SCOPED_TRACE(name);
        const auto result = extractWithContent(page, region);
        EXPECT_THAT(RectsIn(result->GetXAnnotations()), ElementsAreArray(annotations));
        EXPECT_THAT(RectsIn(result->GetHorzXWordFragments()), ElementsAre(CSRect(200, 300, 330, 340)));
    }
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

// The characters of the content are matched with the fragments of a halved page in page pixels, at the page's
// resolution. One word of the content over two words of the raster, far apart, is cut between them by its characters,
// and each fragment is linked to its own characters alone.
TEST_F(BornDigitalPage, AContentWordOverTwoFragmentsOfAHalvedPageIsCutByItsCharacters)
{
    CTestPage page(2480, 1400, 600);
    const std::vector<CSRect> first = page.Text({200, 400}, "Invoice", {.Points = 12});
    const std::vector<CSRect> second = page.Text({1400, 400}, "total", {.Points = 12});
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    CInMemoryXTextRun& run = content->AddTextRun(u"Invoicetotal", (first[0] | second[0]).ToRect());
    // Seven characters over the first word and five over the second.
    const auto placeCharacters = [&](const CSRect& word, int begin, int end) {
        for (int i = begin; i < end; ++i) {
            const int left = word.Left + word.Width() * (i - begin) / (end - begin);
            const int right = word.Left + word.Width() * (i - begin + 1) / (end - begin);
            run.Chars[i].BoundingRect = run.Chars[i].VisibleRect = Korv::CRect(left, word.Top, right, word.Bottom);
        }
    };
    placeCharacters(first[0], 0, 7);
    placeCharacters(second[0], 7, 12);
    const auto result = extractWithContent(page);
    ASSERT_EQ(result->GetReductionLevel(), 1);

    const CWordFragments& words = *result->GetHorzWordFragments();
    const auto charactersOf = [&](const CSRect& inked) {
        std::vector<std::pair<int, int>> ranges;
        for (const CWordFragment* word : words.GetNearbyRectObjects(ScaleRectByRational(inked, {1, 2}))) {
            if (word->XInfo() != nullptr) {
                for (const CXTextRunObjectInfo* characters : word->XInfo()->ObjectsOf<CXTextRunObjectInfo>())
                    ranges.emplace_back(characters->First(), characters->End());
            }
        }
        return ranges;
    };
    EXPECT_THAT(charactersOf(first[0]), ElementsAre(std::pair(0, 7)));
    EXPECT_THAT(charactersOf(second[0]), ElementsAre(std::pair(7, 12)));
}

TEST_F(BornDigitalPage, UnderscoresInARunAreARuleAndNoWord)
{
    // 30 pixels a character, letters from y = 500 to 540 on their origins, the underscores below them.
    CInMemoryXTextRun& run = content->AddTextRun(u"Total ______ 42", {300, 500, 750, 548});
    run.TextState.TextSize = 50;
    run.TextState.LineOffset = 25;
    for (CXCharInfo& character : run.Chars) {
        const bool isUnderscore = character.Code == u'_';
        character.BoundingRect = character.VisibleRect = Korv::CRect(character.BoundingRect.Left,
            isUnderscore ? 544 : 500, character.BoundingRect.Right, isUnderscore ? 548 : 540);
        character.Origin.Y = 540;
    }
    params->SetInfoProcessingMode(TInfoProcessingMode::OnlyXInfo);
    const auto result = extractWithContent(CTestPage(2480, 3508));

    EXPECT_THAT(RectsIn(result->GetHorzBlackSeparators()), ElementsAre(CSRect(480, 544, 660, 548)));
    const CWordFragments& words = *result->GetHorzWordFragments();
    ASSERT_THAT(RectsOf(words), ElementsAre(CSRect(300, 500, 450, 540), CSRect(690, 500, 750, 540)));
    EXPECT_EQ(words.GetAt(0)->BaseLine(), 540);
    EXPECT_EQ(words.GetAt(0)->UpperLine(), 515);
}

TEST_F(BornDigitalPage, RunsThatTouchAreOneWord)
{
    params->SetInfoProcessingMode(TInfoProcessingMode::OnlyXInfo);
    for (const int gap : {1, 2}) {
        content = Korv::MakeObject<CUnreadableDrawingsContent>();
        content->AddTextRun(u"to", {300, 500, 360, 540});
        content->AddTextRun(u"day", {360 + gap, 500, 450 + gap, 540});
        const auto result = extractWithContent(CTestPage(2000, 1400));
        EXPECT_THAT(RectsIn(result->GetHorzWordFragments()), SizeIs(gap == 1 ? 1 : 2)) << gap;
    }
}

TEST_F(BornDigitalPage, InvisibleTextCountsOnlyWithoutTheRaster)
{
    content->AddTextRun(u"hidden", {300, 500, 480, 540}).TextState.RenderKind = TXRenderKind::Invisible;
    EXPECT_THAT(RectsIn(extractWithContent(CTestPage(2000, 1400))->GetHorzXWordFragments()), IsEmpty());
    params->SetInfoProcessingMode(TInfoProcessingMode::OnlyXInfo);
    EXPECT_THAT(RectsIn(extractWithContent(CTestPage(2000, 1400))->GetHorzXWordFragments()),
        ElementsAre(CSRect(300, 500, 480, 540)));
}

TEST_F(BornDigitalPage, UnreadableDrawingsCostOnlyTheDrawings)
{
    content->AddTextRun(u"Total", {200, 300, 330, 340});
    content->AddLine({200, 500}, {1800, 500}, 4);
    content->ErrorKind = 0;
    params->SetInfoProcessingMode(TInfoProcessingMode::OnlyXInfo);
    const auto result = extractWithContent(CTestPage(2000, 1400));
    const auto messages = Korv::MakeObject<CMessagesLog>();
    result->SetSharedObject(messages);

    EXPECT_THAT(RectsIn(result->GetHorzWordFragments()), ElementsAre(CSRect(200, 300, 330, 340)));
    EXPECT_THAT(RectsIn(result->GetHorzBlackSeparators()), IsEmpty());
    EXPECT_THAT(messages->Codes, ElementsAre(IMessageSink::ContentReadingErrorCode));
}

// A run of the content whose text size no int holds makes no word, and is told; the runs beside it keep theirs, and
// the raster's words over them their link to the content.
TEST_F(BornDigitalPage, ADamagedRunCostsOnlyItsOwnWords)
{
    CTestPage page(2480, 1400);
    const std::vector<CSRect> inked = page.Text({200, 400}, "Invoice total due", {.Points = 12});
    ASSERT_EQ(inked.size(), 3);
    content->AddTextRun(u"Invoice", inked[0].ToRect());
    content->AddTextRun(u"total", inked[1].ToRect()).TextState.TextSize = int64_t{1} << 31;
    content->AddTextRun(u"due", inked[2].ToRect());
    for (const TInfoProcessingMode mode : {TInfoProcessingMode::OnlyXInfo, TInfoProcessingMode::RasterAndXInfo}) {
        SCOPED_TRACE(static_cast<int>(mode));
        params->SetInfoProcessingMode(mode);
        const auto result = extractWithContent(page);
        const auto messages = Korv::MakeObject<CMessagesLog>();
        result->SetSharedObject(messages);
        ASSERT_EQ(result->GetReductionLevel(), 0);

        EXPECT_THAT(RectsIn(result->GetHorzXWordFragments()), ElementsAre(inked[0], inked[2]));
        const CWordFragments& words = *result->GetHorzWordFragments();
        const auto isLinkedAt = [&](const CSRect& rect) {
            const auto fragments = words.GetNearbyRectObjects(rect);
            return std::any_of(fragments.begin(), fragments.end(),
                [&](const CWordFragment* word) { return word->Rect() == rect && word->XInfo() != nullptr; });
        };
        EXPECT_TRUE(isLinkedAt(inked[0]));
        EXPECT_FALSE(isLinkedAt(inked[1]));
        EXPECT_TRUE(isLinkedAt(inked[2]));
        // Like every error of the content, it is told at each pass of the words, by each set of born-digital objects
        // that reads the run: one set in OnlyXInfo, two where the raster is read too.
        EXPECT_THAT(messages->Codes, SizeIs(mode == TInfoProcessingMode::OnlyXInfo ? 2 : 4));
        EXPECT_THAT(messages->Codes, Each(IMessageSink::ContentReadingErrorCode));
        // The raster finds the damaged run's word all the same.
        EXPECT_EQ(words.GetNearbyRectObjects(inked[1]).empty(), mode == TInfoProcessingMode::OnlyXInfo);
    }
}

TEST_F(BornDigitalPage, AFatalReadingErrorReachesTheCallerWhoMayAskAgain)
{
    content->AddTextRun(u"Total", {200, 300, 330, 340});
    content->AddLine({200, 500}, {1800, 500}, 4);
    content->ErrorKind = Image::FatalPdfErrorKind;
    params->SetInfoProcessingMode(TInfoProcessingMode::OnlyXInfo);
    const auto result = extractWithContent(CTestPage(2000, 1400));

    EXPECT_THROW(result->GetHorzBlackSeparators(), Image::CPdfReadingException);
    content->ErrorKind.reset();
    EXPECT_THAT(RectsIn(result->GetHorzBlackSeparators()), ElementsAre(CSRect(200, 498, 1800, 502)));
}

TEST_F(BornDigitalPage, TwentyOneRulesWithinTheRowsOfOneTileAreAHatching)
{
    params->SetInfoProcessingMode(TInfoProcessingMode::OnlyXInfo);
    // The tiles are 12 points, 50 pixels, square from the top left corner: the rules lie in the rows 1000 to 1050.
    for (const int count : {20, 21}) {
        content = Korv::MakeObject<CUnreadableDrawingsContent>();
        for (int i = 0; i < count; ++i)
            content->AddLine({300, 1001 + 2 * i}, {2100, 1001 + 2 * i}, 2);
        const auto result = extractWithContent(CTestPage(2480, 3508));
        EXPECT_THAT(RectsIn(result->GetHorzBlackSeparators()), SizeIs(count == 21 ? 0 : 20)) << count;
    }
}

TEST_F(BornDigitalPage, ABoxGluedToTheInkOfItsLabelStaysWhereTheTextTellsThemApart)
{
    CTestPage page(2480, 1400);
    const CSRect box(300, 300, 350, 350);
    page.Frame(box, 3);
    // So close that the box and the first letter make one fragment of the raster. Only the born-digital words tell
    // them apart: without them the box goes, though this kind of page allows separate words.
    const std::vector<CSRect> label = page.Text({358, 345}, "Yes", {.Points = 12});
    for (const bool hasText : {false, true}) {
        content = Korv::MakeObject<CUnreadableDrawingsContent>();
        if (hasText)
            content->AddTextRun(u"Yes", label.at(0).ToRect());
        const auto result = extractWithContent(page);
        const std::vector<CSRect> fragments = RectsIn(result->GetHorzWordFragments());
        ASSERT_THAT(fragments, Not(IsEmpty()));
        ASSERT_TRUE(fragments[0].Contains(box) && fragments[0].Right > label.at(0).Left);
        EXPECT_EQ(RectsIn(result->GetCheckmarks()), hasText ? std::vector{box} : std::vector<CSRect>()) << hasText;
    }
}

} // namespace
} // namespace Pagora::Testing
