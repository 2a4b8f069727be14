#include "ObjectsExtraction/Src/Pipeline/NeuralSteps.h"
#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractionContextCreator.h"
#include "Platform/Classification/ClassifiersManager.h"
#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/ObjectsExtraction/Pipeline/PipelineTest.h"
#include "Tests/Support/ScopedSettings.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageMargins.h"
#include "Toolset/Images/Regions.h"

#include <atomic>

namespace Pagora::Testing {
namespace {

using namespace ::testing;
using enum TOrientation;

TEST(EstimatedResolution, ImageResolutionStandsWhenNearTheEstimate)
{
    struct CCase {
        int ImageResolution;
        int Estimate;
        int PageCodeB;
        int Expected;
    };
    const CCase cases[] = {
        {300, 280, 0, 300},
        {300, 200, 0, 200},
        {300, 400, 0, 300},
        {300, 400, 3, 400},
        {150, 200, 0, 200},
        {300, -1, 0, 300},
        {300, 300, 3, 300},
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(ChooseEstimatedResolution(c.ImageResolution, c.Estimate, c.PageCodeB), c.Expected)
            << c.ImageResolution << " " << c.Estimate << " " << c.PageCodeB;
    }
}

TEST(CheckboxShape, DependsOnTheCharacterSize)
{
    EXPECT_TRUE(IsCheckboxLike(20, {0, 0, 30, 30}));
    EXPECT_TRUE(IsCheckboxLike(20, {0, 0, 20, 80}));
    EXPECT_FALSE(IsCheckboxLike(20, {0, 0, 19, 30}));
    EXPECT_FALSE(IsCheckboxLike(20, {0, 0, 90, 90}));
    EXPECT_FALSE(IsCheckboxLike(20, {0, 0, 130, 25}));
    EXPECT_THROW(IsCheckboxLike(-1, {0, 0, 30, 30}), Korv::CInternalError);
}

class DetectionContext : public CPipelineTest {
protected:
    // Born-digital when there is content.
    CObjectsDetectionContext Create(int width, int height, int resolution, const Image::IRegion* region = nullptr,
        const IXPageContent* content = nullptr)
    {
        CTestPage page(width, height, resolution);
        page.Fill({300, 300, 2000, 2500});
        images = Korv::MakeObject<CImageSet>(page.BWImage());
        if (content != nullptr) {
            images->CodeB = 3;
            images->ContentConverter = CreateCoordinatesConverter({width, height});
        }
        const CObjectsExtractionContextCreator creator(*images, {0, 0, width, height}, params->GetInfoProcessingMode(),
            content, params->GetTextGraphicsType(), region, false);
        CObjectsDetectionContext context;
        creator.CreateContext(context);
        return context;
    }
};

TEST_F(DetectionContext, ScannedPageIsLookedAtAroundItsInk)
{
    const CObjectsDetectionContext context = Create(2480, 3508, 300);
    EXPECT_THAT(context.RegionRects, ElementsAre(Korv::CRect{250, 250, 2050, 2550}));
    EXPECT_TRUE(context.IsScriptSupported);
    EXPECT_FALSE(context.AreRegionsFromContent);
    EXPECT_FALSE(IsContextEmpty(context));
    EXPECT_FALSE(IsWholeImage(context));

    const auto region = CreateRegionFromRect({0, 0, 1000, 3508});
    EXPECT_THAT(Create(2480, 3508, 300, region).RegionRects, ElementsAre(Korv::CRect{250, 250, 1000, 2550}));

    CObjectsDetectionContext copy;
    context.CopyTo(copy);
    EXPECT_EQ(copy.RegionRects, context.RegionRects);
    EXPECT_NE(copy.Converter.Get(), context.Converter.Get());
}

TEST_F(DetectionContext, HugePagesAndOnlyXInfoAreNotLookedAt)
{
    // 50 x 40 inches.
    const CObjectsDetectionContext huge = Create(5000, 4000, 100);
    EXPECT_THAT(huge.RegionRects, IsEmpty());
    EXPECT_TRUE(IsContextEmpty(huge));

    params->SetInfoProcessingMode(TInfoProcessingMode::OnlyXInfo);
    const CObjectsDetectionContext onlyX = Create(2480, 3508, 300);
    EXPECT_THAT(onlyX.RegionRects, IsEmpty());
    EXPECT_TRUE(onlyX.AreRegionsFromContent);
    EXPECT_FALSE(IsContextEmpty(onlyX));
}

// Characters 20 pixels high; pictures are where the networks look, boxes that may be ticked included.
TEST_F(DetectionContext, BornDigitalPagesAreLookedAtWhereTheirPicturesAre)
{
    constexpr Korv::CRect Box{500, 500, 530, 530};
    const auto content = Korv::MakeObject<CInMemoryXPageContent>();
    content->AddTextRun(u"Total", {100, 100, 200, 120});
    const CObjectsDetectionContext withoutPictures = Create(2480, 3508, 300, nullptr, content);
    EXPECT_THAT(withoutPictures.RegionRects, IsEmpty());
    EXPECT_TRUE(withoutPictures.AreRegionsFromContent);
    EXPECT_TRUE(withoutPictures.IsBornDigitalPage);
    EXPECT_FALSE(withoutPictures.HasTextLikeRasterImages);

    content->AddImage(Box).Flags = IXImageObject::CheckboxPieceFlag;
    const CObjectsDetectionContext withBox = Create(2480, 3508, 300, nullptr, content);
    EXPECT_THAT(withBox.RegionRects, ElementsAre(Box));
    // No longer than two characters, the picture may be text.
    EXPECT_TRUE(withBox.HasTextLikeRasterImages);

    content->AddImage({0, 0, 2480, 3508});
    EXPECT_THAT(Create(2480, 3508, 300, nullptr, content).RegionRects, ElementsAre(Korv::CRect{250, 250, 2050, 2550}));
}

// A box drawn as bars is a checkbox unless it frames a word.
TEST_F(DetectionContext, BoxesOfBarsAreCandidatesUnlessTheyHoldText)
{
    const auto content = Korv::MakeObject<CInMemoryXPageContent>();
    content->AddTextRun(u"Total", {100, 100, 200, 120});
    for (const Korv::CRect& bar : {Korv::CRect{500, 500, 530, 504}, Korv::CRect{500, 500, 504, 530}})
        content->AddImage(bar).Flags = IXImageObject::CheckboxPieceFlag;
    EXPECT_THAT(Create(2480, 3508, 300, nullptr, content).RegionRects, ElementsAre(Korv::CRect{500, 500, 530, 530}));

    content->AddTextRun(u"ab", {506, 506, 526, 526});
    EXPECT_THAT(Create(2480, 3508, 300, nullptr, content).RegionRects, IsEmpty());
}

class ClassicWordsMerge : public CPipelineTest {
protected:
    // A detected word of 100 x 100 and a classic word of sure text away from it, of the given share of that area.
    int MergedCount(int percentOfDetected, TTextGraphicsType script)
    {
        CWordFragmentsList detected;
        detected.AddLast(CreateWordFragmentNodeFromRect({0, 0, 100, 100}, Horizontal, false));
        CWordFragmentsList classicList;
        auto classic = CreateWordFragmentNodeFromRect({500, 500, 500 + percentOfDetected, 600}, Horizontal, false);
        classic->Object().SetTextQuality(CQuality(900));
        classic->Object().SetPunctuationQuality(CQuality(0));
        classicList.AddLast(std::move(classic));
        const auto classicWords = CWordFragments::CreateFromList(classicList);
        CWordFragmentsList merged;
        MergeWithClassicWordFragments(script, 0, merged, detected, *classicWords, {0, 0, 1000, 1000});
        return merged.Count();
    }
};

TEST_F(ClassicWordsMerge, SureTextTheDetectionMissedIsKeptUnlessItIsMuch)
{
    EXPECT_EQ(MergedCount(10, TTextGraphicsType::Latin), 2);
    EXPECT_EQ(MergedCount(20, TTextGraphicsType::Latin), 1);
    EXPECT_EQ(MergedCount(20, TTextGraphicsType::Chinese), 2);
}

// A component belongs to a detected fragment when more than half of it lies inside, however little more.
TEST_F(ClassicWordsMerge, ComponentsMoreThanHalfInsideAreAttached)
{
    const auto justOverHalf = Korv::MakeObject<CRasterComponent>(CSRect{0, 0, 1025, 5});
    const auto exactlyHalf = Korv::MakeObject<CRasterComponent>(CSRect{0, 5, 1026, 10});
    CRasterComponents components;
    for (const auto& component : {justOverHalf, exactlyHalf})
        components.Add(component);
    CWordFragmentsList fragments;
    fragments.AddLast(CreateWordFragmentNodeFromRect({0, 0, 513, 10}, Horizontal, false));
    AttachRasterComponents(fragments, components);
    const auto attached = fragments.First()->Object().Components();
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_EQ(attached[0].Get(), justOverHalf.Get());
}

constexpr CExtractAllOptions AllSkipped{TExtractAllOption::SkipLayoutProbabilities,
    TExtractAllOption::SkipArtifactProbabilities, TExtractAllOption::SkipFaces};

class ExtractAllTest : public CPipelineTest {
protected:
    CTestPage page{1200, 900};

    // Enough words of enough shapes for the workers to share their classification.
    static CTestPage densePage()
    {
        CTestPage dense(2400, 1800);
        constexpr std::string_view Lines[] = {"The quick brown fox jumps over the lazy dog",
            "Pack my box with five dozen jugs", "Sphinx of black quartz, judge my vow",
            "How vexingly quick daft zebras jump"};
        for (int line = 0; line < 20; ++line)
            dense.Text({100, 60 + 60 * line}, Lines[line % 4], {.Points = 8 + line % 5});
        dense.Text({100, 1300}, "Total amount", {.Points = 12});
        dense.Frame({100, 1400, 160, 1460}, 3);
        dense.Fill({100, 1700, 2300, 1704});
        return dense;
    }
};

constexpr CExtractAllOptions WithFaces{
    TExtractAllOption::SkipLayoutProbabilities, TExtractAllOption::SkipArtifactProbabilities};

TEST_F(ExtractAllTest, ThreadCountBelowOneIsAnInternalError)
{
    page.Text({100, 100}, "Some words", {.Points = 12});
    const auto result = Extract(page);
    EXPECT_THROW(result->ExtractAll({}, 0), Korv::CInternalError);
}

// Without detection regions no network runs, and the head kinds are blank images of the page.
TEST_F(ExtractAllTest, WithoutRegionsTheHeadKindsAreBlank)
{
    params->SetInfoProcessingMode(TInfoProcessingMode::OnlyXInfo);
    const auto result = Extract(page);
    const CSRect pageRect = result->GetPageRect();
    for (int kind = 7; kind < ProbabilityImageTypeCount; ++kind) {
        const CProbabilityImage& image =
            Korv::NotNull(result->GetProbabilityImage(static_cast<TProbabilityImageType>(kind)));
        EXPECT_EQ(Image::GetImageSize(*image.GetImage()), pageRect.ToRect().Size());
        EXPECT_EQ(GetContentRectWithMargin(*image.GetImage()), Korv::CRect{});
    }
    EXPECT_THROW(result->GetProbabilityImage(TProbabilityImageType{12}), Korv::CInternalError);
}

// Each image comes with the way from the working frame to its pixels.
TEST_F(ExtractAllTest, ProbabilityImagesMapTheWorkingFrameToTheirPixels)
{
    using enum TProbabilityImageType;
    page.Text({100, 100}, "The quick brown fox jumps over the lazy dog", {.Points = 12});
    const auto result = Extract(page);
    const Korv::CSize pageSize = result->GetPageRect().ToRect().Size();
    for (const TProbabilityImageType kind : {Kind0, Kind1, Kind2, Kind3, Kind4, Kind6, Kind7, Kind9}) {
        const CProbabilityImage& image = Korv::NotNull(result->GetProbabilityImage(kind));
        const Image::ICoordinatesConverter& converter = Korv::NotNull(image.GetCoordinatesConverter());
        EXPECT_EQ(converter.GetSourceSize(), pageSize) << static_cast<int>(kind);
        EXPECT_EQ(converter.GetTargetSize(), Image::GetImageSize(*image.GetImage())) << static_cast<int>(kind);
    }
    // Black lines are looked for only on the low-resolution gray image.
    EXPECT_THROW(result->GetProbabilityImage(Kind5), Korv::CInternalError);
}

// The layout network gives its three kinds in one run, which the three share.
TEST_F(ExtractAllTest, OneRunOfTheLayoutNetworkFillsItsThreeKinds)
{
    using enum TProbabilityImageType;
    page.Text({100, 100}, "The quick brown fox jumps over the lazy dog", {.Points = 12});
    const auto result = Extract(page);
    const CProbabilityImage* middle = result->GetProbabilityImage(Kind1);
    const auto converterOf = [](const CProbabilityImage* image) {
        return &Korv::NotNull(Korv::NotNull(image).GetCoordinatesConverter());
    };
    for (const TProbabilityImageType kind : {Kind0, Kind2})
        EXPECT_EQ(converterOf(result->GetProbabilityImage(kind)), converterOf(middle)) << static_cast<int>(kind);
    EXPECT_EQ(result->GetProbabilityImage(Kind1), middle);
}

// The seals network sees the page at 100 dpi, in whole blocks of 32 pixels.
TEST_F(ExtractAllTest, SealsAreSoughtOnWholeBlocks)
{
    CTestPage small(1000, 700);
    small.Text({100, 100}, "Seal", {.Points = 12});
    const auto result = Extract(small);
    const CProbabilityImage& seals = Korv::NotNull(result->GetProbabilityImage(TProbabilityImageType::Kind6));
    // 333 x 233 at 100 dpi, padded to 352 x 256, of which the network gives one pixel for eight.
    constexpr int NetworkStride = 8;
    EXPECT_EQ(Image::GetImageSize(*seals.GetImage()), (Korv::CSize{352 / NetworkStride, 256 / NetworkStride}));
}

// A page whose side at 100 dpi, padded to whole blocks, would be longer than an image can be has no seal, and keeps its
// other objects; one that just fits is still looked at.
TEST_F(ExtractAllTest, SealsOfPagesTooLongAtTheSealsResolutionAreBlank)
{
    struct CCase {
        Korv::CSize Size;
        int Resolution;
        bool IsLookedAt;
    };
    // 65532 and 32768 pixels at 100 dpi once padded; 32736 is a whole number of blocks.
    for (const CCase& tooLong :
        {CCase{{8, 32766}, 50, false}, CCase{{32766, 8}, 100, false}, CCase{{8, 32736}, 100, true}}) {
        SCOPED_TRACE(testing::Message() << tooLong.Size.Width << " x " << tooLong.Size.Height);
        CTestPage strip(tooLong.Size.Width, tooLong.Size.Height, tooLong.Resolution);
        strip.Fill({2, 2, 6, 6});
        const auto result = Extract(strip);
        const CProbabilityImage& seals = Korv::NotNull(result->GetProbabilityImage(TProbabilityImageType::Kind6));
        const Korv::CSize pageSize = result->GetPageRect().ToRect().Size();
        EXPECT_EQ(Image::GetImageSize(*seals.GetImage()) != pageSize, tooLong.IsLookedAt);
        EXPECT_EQ(Korv::NotNull(seals.GetCoordinatesConverter()).GetSourceSize(), pageSize);
        if (!tooLong.IsLookedAt) {
            EXPECT_EQ(GetContentRectWithMargin(*seals.GetImage()), Korv::CRect{});
        }
        EXPECT_THAT(RectsIn(result->GetRasterComponents()), Not(IsEmpty()));
    }
}

// Every kind answers the same whether ExtractAll or a getter made it, on the whole page and within a region, on one
// thread and with workers to spare, which share the classification of the words that the networks wait for and seek
// the faces beside the other steps. The networks cut the page into patches by whether they have workers and how many
// (stripes by default only with workers, edge patches joined only while there are more patches than workers), and
// probabilities blended over seams that differ differ by a few gray levels. So the stripes are forced both ways, which
// cuts this page alike for any number of workers; only its upper part with three workers keeps apart the two patches
// that one worker joins, and there the probabilities agree in size alone.
TEST_F(ExtractAllTest, GettersAgreeWithExtractAll)
{
    const CScopedSetting stripes(ExtractionSection, "Final.RunBackboneOnStripes", "True");
    const CTestPage dense = densePage();
    const auto wordsOf = [](const CWordFragments* words) {
        std::vector<std::pair<CSRect, int>> verdicts;
        for (const CWordFragment* word : Korv::NotNull(words))
            verdicts.emplace_back(word->Rect(), word->TextQuality());
        return verdicts;
    };
    const Korv::CPtr<const Image::IRegion> upperPart = CreateRegionFromRect({0, 0, 2400, 700});
    const Image::IRegion* const regions[] = {nullptr, upperPart.Get()};
    for (const auto& [threadCount, options] : {std::pair{1, AllSkipped}, std::pair{3, WithFaces}}) {
        for (const Image::IRegion* region : regions) {
            SCOPED_TRACE(testing::Message() << threadCount << " threads, " << (region == nullptr ? "page" : "region"));
            const auto all = Extract(dense, region);
            all->ExtractAll(options, threadCount);
            const auto lazy = Extract(dense, region);

            EXPECT_THAT(wordsOf(all->GetHorzWordFragments()), SizeIs(Gt(40)));
            EXPECT_EQ(wordsOf(lazy->GetHorzWordFragments()), wordsOf(all->GetHorzWordFragments()));
            EXPECT_THAT(RectsIn(all->GetHorzTextLineWordFragments()), Not(IsEmpty()));
            EXPECT_EQ(RectsIn(lazy->GetHorzTextLineWordFragments()), RectsIn(all->GetHorzTextLineWordFragments()));
            EXPECT_EQ(RectsIn(lazy->GetTextDetectionWordFragments()), RectsIn(all->GetTextDetectionWordFragments()));
            EXPECT_EQ(RectsIn(lazy->GetHorzBlackSeparators()), RectsIn(all->GetHorzBlackSeparators()));
            EXPECT_EQ(RectsIn(lazy->GetHorzDottedSeparators()), RectsIn(all->GetHorzDottedSeparators()));
            EXPECT_EQ(RectsIn(lazy->GetVertWhiteSeparators()), RectsIn(all->GetVertWhiteSeparators()));
            EXPECT_EQ(RectsIn(lazy->GetInvertedZones()), RectsIn(all->GetInvertedZones()));
            EXPECT_EQ(RectsIn(lazy->GetAnchors()), RectsIn(all->GetAnchors()));
            EXPECT_EQ(RectsIn(lazy->GetRasterComponents()), RectsIn(all->GetRasterComponents()));
            EXPECT_EQ(RectsIn(lazy->GetFaces()), RectsIn(all->GetFaces()));
            for (const auto& result : {all, lazy}) {
                Korv::CheckCast<IExtractedObjectsMixinOption>(result)->SetOptions(
                    IExtractedObjectsMixinOption::NeuralVariants);
            }
            EXPECT_EQ(RectsIn(lazy->GetCheckmarks()), RectsIn(all->GetCheckmarks()));
            EXPECT_EQ(wordsOf(lazy->GetVertWordFragments()), wordsOf(all->GetVertWordFragments()));
            const Image::IImage& allKind9 =
                *Korv::NotNull(all->GetProbabilityImage(TProbabilityImageType::Kind9)).GetImage();
            const Image::IImage& lazyKind9 =
                *Korv::NotNull(lazy->GetProbabilityImage(TProbabilityImageType::Kind9)).GetImage();
            EXPECT_EQ(Image::GetImageSize(lazyKind9), Image::GetImageSize(allKind9));
            if (threadCount == 1 || region == nullptr) {
                EXPECT_EQ(GrayPixels(lazyKind9), GrayPixels(allKind9));
            }
        }
    }
}

// With the networks asked for, the barcodes head joins the module's own network, and its heads serve the other kinds.
TEST_F(ExtractAllTest, BarcodesOfTheHeadsShareTheirRun)
{
    page.Text({100, 100}, "The quick brown fox jumps over the lazy dog", {.Points = 12});
    const auto result = Extract(page);
    Korv::CheckCast<IExtractedObjectsMixinOption>(result)->SetOptions(IExtractedObjectsMixinOption::NeuralVariants);
    const CBarcodes* barcodes = result->GetBarcodes(AllBarcodeTypes);
    EXPECT_THAT(RectsIn(barcodes), IsEmpty());
    EXPECT_EQ(result->GetBarcodes(AllBarcodeTypes), barcodes);
    EXPECT_THAT(RectsIn(result->GetHorzTextLineWordFragments()), Not(IsEmpty()));
}

// ID cards take their text lines from the seg-links network, and have no handwriting.
TEST_F(ExtractAllTest, SegLinksPagesTakeTheirLinesFromTheSegLinksNetwork)
{
    page.Text({100, 100}, "The quick brown fox jumps over the lazy dog", {.Points = 12});
    const auto extracted = [&] {
        images = Korv::MakeObject<CImageSet>(page.BWImage());
        images->CodeA = 3;
        return Extract();
    };
    const auto all = extracted();
    all->ExtractAll(AllSkipped, 1);
    const auto lazy = extracted();
    EXPECT_THAT(RectsIn(lazy->GetTextDetectionWordFragments()), IsEmpty());
    EXPECT_EQ(RectsIn(lazy->GetHorzTextLineWordFragments()), RectsIn(all->GetHorzTextLineWordFragments()));
    EXPECT_EQ(RectsIn(lazy->GetVertTextLineWordFragments()), RectsIn(all->GetVertTextLineWordFragments()));
    EXPECT_THAT(RectsIn(all->GetTextDetectionWordFragments()), IsEmpty());
}

// A page too large for the networks keeps its classic words and checkmarks, the same objects, in the neural kinds.
TEST_F(ExtractAllTest, WhereTheNetworksCannotLookTheClassicObjectsStand)
{
    // 50 x 40 inches.
    CTestPage huge(5000, 4000, 100);
    huge.Text({200, 200}, "The quick brown fox jumps over the lazy dog", {.Points = 24});
    huge.Frame({200, 600, 240, 640}, 3);
    const auto result = Extract(huge);
    const CWordFragments& horizontal = Korv::NotNull(result->GetHorzWordFragments());
    const CWordFragments& vertical = Korv::NotNull(result->GetVertWordFragments());
    const CCheckmarks& checkmarks = Korv::NotNull(result->GetCheckmarks());
    EXPECT_THAT(RectsOf(horizontal), Not(IsEmpty()));
    EXPECT_THAT(RectsOf(checkmarks), Not(IsEmpty()));
    EXPECT_TRUE(Korv::NotNull(result->GetHorzTextLineWordFragments()).IsEqual(horizontal));
    EXPECT_TRUE(Korv::NotNull(result->GetVertTextLineWordFragments()).IsEqual(vertical));
    Korv::CheckCast<IExtractedObjectsMixinOption>(result)->SetOptions(IExtractedObjectsMixinOption::NeuralVariants);
    EXPECT_TRUE(Korv::NotNull(result->GetHorzWordFragments()).IsEqual(horizontal));
    EXPECT_TRUE(Korv::NotNull(result->GetVertWordFragments()).IsEqual(vertical));
    EXPECT_TRUE(Korv::NotNull(result->GetCheckmarks()).IsEqual(checkmarks));
}

// A network that cannot be read fails on a worker; the failure reaches the caller, and a later getter tries again.
TEST_F(ExtractAllTest, FailureOfTheNetworksIsRaisedAndRetriedLater)
{
    page.Text({100, 100}, "The quick brown fox jumps over the lazy dog", {.Points = 12});
    const auto result = Extract(page);
    CClassifiersManager& manager = CClassifiersManager::GetObject();
    manager.SetModelsFolder("/nonexistent");
    const auto extractAll = [&] { result->ExtractAll(AllSkipped, 2); };
    EXPECT_THAT(extractAll,
        Throws<Korv::CCheckException>(Property(&Korv::CCheckException::Id, Eq("ERR_ZX_COROUTINE_EXCEPTION"))));
    manager.SetModelsFolder("");
    EXPECT_THAT(RectsIn(result->GetHorzTextLineWordFragments()), Not(IsEmpty()));
}

// A classic step that fails while the networks run leaves at once, once they have let go of the page; their outputs
// are dropped and made again when asked for.
TEST_F(ExtractAllTest, FailureOfAClassicStepWaitsForTheNetworks)
{
    page.Text({100, 100}, "The quick brown fox jumps over the lazy dog", {.Points = 12});
    const auto result = Extract(page);
    // Black lines are found only on the low-resolution gray image, which this page has not.
    constexpr CExtractAllOptions OnlyArtifacts{
        TExtractAllOption::SkipLayoutProbabilities, TExtractAllOption::SkipFaces};
    EXPECT_THROW(result->ExtractAll(OnlyArtifacts, 3), Korv::CInternalError);
    EXPECT_THAT(RectsIn(result->GetHorzTextLineWordFragments()), Not(IsEmpty()));
}

// A model that fails while the job is prepared fails the call at once with its own exception, whether the words are
// classified here alone or on the workers too; the face search that had been handed to a worker goes with the call,
// and later getters start again.
TEST_F(ExtractAllTest, FailureWhileTheJobIsPreparedIsRaisedAsItWasThrown)
{
    const CTestPage dense = densePage();
    std::atomic<bool> fails = true;
    std::atomic<int> estimates = 0;
    // Late enough to fall within a batch that the workers share.
    constexpr int EstimatesBeforeFailure = 150;
    classifiers.Script(Models::EuropeanText, [&](const CSeenShape& shape) {
        if (fails && ++estimates > EstimatesBeforeFailure)
            throw std::runtime_error("model failure");
        return CQuality(shape.Height >= 20 ? BestQuality : WorstQuality);
    });
    for (const int threadCount : {1, 3}) {
        SCOPED_TRACE(testing::Message() << threadCount << " threads");
        fails = true;
        estimates = 0;
        const auto result = Extract(dense);
        EXPECT_THAT([&] { result->ExtractAll(WithFaces, threadCount); },
            ThrowsMessage<std::runtime_error>(StrEq("model failure")));
        fails = false;
        EXPECT_THAT(RectsIn(result->GetHorzWordFragments()), Not(IsEmpty()));
        EXPECT_THAT(RectsIn(result->GetFaces()), IsEmpty());
    }
}

} // namespace
} // namespace Pagora::Testing
