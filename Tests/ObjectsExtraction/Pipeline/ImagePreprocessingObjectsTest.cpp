#include "ObjectsExtraction/Src/Pipeline/ImagePreprocessingObjects.h"

#include "ObjectsExtraction/Inc/PlainPageImage.h"
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Model/ModuleMemory.h"
#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "ObjectsExtraction/Src/Model/Params/ImagePreprocessingObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Raster/GradientImages.h"
#include "Platform/Korv/Archive.h"
#include "Tests/Support/PixelMatrix.h"
#include "Tests/Support/ScriptedClassifiers.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using namespace ::testing;

constexpr std::string_view Sentence = "The quick brown fox jumps over the lazy dog";
// A screen of 3 px dots at a pitch of 8, with a bar across it that is no texture element.
constexpr CSRect Patch{720, 720, 1440, 1440};
constexpr CSRect Bar{720, 1000, 1440, 1010};
// Specks inside a region that the host knows, and the same outside it.
constexpr CSRect GarbageArea{200, 1700, 800, 2000};
constexpr CSRect SpeckInside{300, 1800, 302, 1802};
constexpr CSRect SpeckOutside{1300, 1800, 1302, 1802};

template<class Kind>
std::vector<CSRect> rectsOf(const IPageRegions<Kind>* regions)
{
    std::vector<CSRect> rects;
    for (const Kind* region : Korv::NotNull(regions).GetAll())
        rects.push_back(region->GetRect());
    return rects;
}

Korv::CPtr<IGarbageRegion> garbageRegion(const CSRect& rect)
{
    const auto region = MakePageRegion<IGarbageRegion>(rect);
    region->SetGarbageSize(4);
    region->SetAuxiliaryValue(1);
    return region;
}

Korv::CPtr<ITextureRegion> textureRegion(const CSRect& rect, int kind)
{
    const auto region = MakePageRegion<ITextureRegion>(rect);
    region->SetKind(kind);
    region->SetElementMass(10);
    region->SetElementSize(4);
    return region;
}

std::vector<uint8_t> storedForm(IImagePreprocessingObjects& result)
{
    Korv::CArchive archive = Korv::CArchive::ForStoring("form");
    result.Serialize(archive);
    return archive.Bytes();
}

void load(IImagePreprocessingObjects& result, std::vector<uint8_t> bytes)
{
    Korv::CArchive archive = Korv::CArchive::ForLoading("form", std::move(bytes));
    result.Serialize(archive);
}

class ImagePreprocessing : public ::testing::Test {
protected:
    CModuleMemory memory;
    CScriptedClassifiers classifiers;
    Korv::CPtr<CObjectsExtractionParams> params = Korv::MakeObject<CObjectsExtractionParams>(TTextGraphicsType::Latin);
    Korv::CPtr<CImagePreprocessingObjectsExtractionParams> preprocessingParams =
        Korv::MakeObject<CImagePreprocessingObjectsExtractionParams>();
    CTestPage page{2160, 2160};
    Korv::CPtr<CImageSet> images;

    ImagePreprocessing() { page.Text({200, 300}, Sentence, {.Points = 12}); }

    // Over the page in all three forms, and with its gradient images when asked.
    Korv::CPtr<IImagePreprocessingObjects> Make(bool withGradientImages = false)
    {
        images = Korv::MakeObject<CImageSet>(page.BWImage());
        images->GrayImage = page.GrayImage();
        images->ColorImage = page.ColorImage();
        if (withGradientImages) {
            const CApiCallFrame frame;
            images->GradientImages = BuildGradientRleImages(*images->GrayImage);
        }
        return MakeImagePreprocessingObjects(*images, nullptr, nullptr, *params, *preprocessingParams);
    }

    void SwitchSearchesOff()
    {
        preprocessingParams->SetExtractTextureRegions(false);
        preprocessingParams->SetExtractGarbageRegions(false);
        preprocessingParams->SetExtractPorousTextRegions(false);
        preprocessingParams->SetExtractMatrixPrinterRegions(false);
    }

    void DrawSpecks() { page.Fill(SpeckInside).Fill(SpeckOutside); }
};

TEST_F(ImagePreprocessing, ACleanPageComesBackAsItIs)
{
    const auto result = Make();

    EXPECT_EQ(result->GetTextureRegions()->GetCount(), 0);
    EXPECT_EQ(result->GetGarbageRegions()->GetCount(), 0);
    EXPECT_EQ(result->GetPorousTextRegions()->GetCount(), 0);
    EXPECT_EQ(result->GetMatrixPrinterRegions()->GetCount(), 0);
    EXPECT_EQ(result->GetSkewAngle(), 0);
    // Nothing changed, so nothing is copied.
    EXPECT_EQ(result->GetColorImage(), images->ColorImage);
    EXPECT_EQ(result->GetGrayImage(), images->GrayImage);
    EXPECT_EQ(result->GetBlackWhiteImage(), images->BWImage);
    EXPECT_EQ(result->GetFirstImage(), images->ColorImage);
    EXPECT_EQ(result->GetGradientImages(), nullptr);
    EXPECT_EQ(result->GetImageInfo().Width, page.Rect().Width());
    EXPECT_EQ(result->GetSourceImage(), images);
}

TEST_F(ImagePreprocessing, TexturesLeaveOnlyTheBlackWhitePage)
{
    page.Screen(Patch, 3, 8).Fill(Bar);
    const auto result = Make();

    const ITextureRegions& textures = *result->GetTextureRegions();
    ASSERT_EQ(textures.GetCount(), 1);
    EXPECT_EQ(textures.GetAt(0)->GetInverted(), 0);
    EXPECT_EQ(textures.GetAt(0)->GetKind(), 0);
    EXPECT_TRUE(Patch.Inflated(3, 3).Contains(textures.GetAt(0)->GetRect()));

    const Image::IImage& before = *images->BWImage;
    const Image::IImage& after = *result->GetBlackWhiteImage();
    EXPECT_EQ(CountBlackPixels(after, {720, 720, 1440, 1000}), 0);
    EXPECT_EQ(CountBlackPixels(after, Bar), Bar.Area());
    const CSRect textArea{0, 0, page.Rect().Width(), 700};
    EXPECT_EQ(CountBlackPixels(after, textArea), CountBlackPixels(before, textArea));
    EXPECT_GT(CountBlackPixels(after, textArea), 0);
    // The colour and gray pages take no region repair.
    EXPECT_EQ(result->GetColorImage(), images->ColorImage);
    EXPECT_EQ(result->GetGrayImage(), images->GrayImage);
}

TEST_F(ImagePreprocessing, KnownGarbageIsCopiedAndCleanedWhenNothingIsSearchedFor)
{
    SwitchSearchesOff();
    DrawSpecks();
    page.Screen(Patch, 3, 8);
    const auto known = garbageRegion(GarbageArea);
    AppendRegion(*preprocessingParams->GetKnownGarbageRegions(), known);
    const auto result = Make();

    const IGarbageRegions& garbage = *result->GetGarbageRegions();
    ASSERT_EQ(garbage.GetCount(), 1);
    EXPECT_NE(garbage.GetAt(0), known.Get());
    EXPECT_TRUE(garbage.GetAt(0)->IsEqual(*known));
    EXPECT_EQ(result->GetTextureRegions()->GetCount(), 0);
    EXPECT_EQ(result->GetPorousTextRegions()->GetCount(), 0);
    EXPECT_EQ(result->GetMatrixPrinterRegions()->GetCount(), 0);
    EXPECT_EQ(result->GetSkewAngle(), 0);

    const Image::IImage& after = *result->GetBlackWhiteImage();
    EXPECT_EQ(CountBlackPixels(after, SpeckInside), 0);
    EXPECT_EQ(CountBlackPixels(after, SpeckOutside), SpeckOutside.Area());
    EXPECT_GT(CountBlackPixels(after, Patch), 0);
}

// The known regions of a kind join it, in their order, whether or not the kind is searched for.
TEST_F(ImagePreprocessing, TheBornDigitalOnlyModeHasABlankPageAndOnlyTheKnownRegions)
{
    params->SetInfoProcessingMode(TInfoProcessingMode::OnlyXInfo);
    page.Screen(Patch, 3, 8);
    AppendRegion(*preprocessingParams->GetKnownTextureRegions(), textureRegion({100, 100, 400, 400}, 1));
    AppendRegion(*preprocessingParams->GetKnownTextureRegions(), textureRegion({50, 800, 300, 900}, 2));
    AppendRegion(
        *preprocessingParams->GetKnownPorousTextRegions(), MakePageRegion<IPorousTextRegion>({10, 10, 90, 40}));
    const auto result = Make();

    EXPECT_THAT(
        rectsOf(result->GetTextureRegions()), ElementsAre(CSRect{100, 100, 400, 400}, CSRect{50, 800, 300, 900}));
    EXPECT_THAT(rectsOf(result->GetPorousTextRegions()), ElementsAre(CSRect{10, 10, 90, 40}));
    EXPECT_EQ(result->GetMatrixPrinterRegions()->GetCount(), 0);

    const Image::IImage& blank = *result->GetBlackWhiteImage();
    EXPECT_EQ(CSRect(Image::GetImageRect(blank)), page.Rect());
    EXPECT_EQ(Image::GetImageResolution(blank), page.Resolution());
    EXPECT_EQ(CountBlackPixels(blank), 0);
    EXPECT_EQ(result->GetColorImage(), nullptr);
    EXPECT_EQ(result->GetGrayImage(), nullptr);
    EXPECT_EQ(result->GetGradientImages(), nullptr);
}

TEST_F(ImagePreprocessing, TheGradientImagesAreTheSourcesOnceTheRegionsAreFinal)
{
    const auto result = Make(true);
    ASSERT_NE(images->GradientImages, nullptr);
    EXPECT_EQ(result->GetGradientImages(), images->GradientImages);
    EXPECT_EQ(result->GetMatrixPrinterRegions()->GetCount(), 0);
}

// A host's object may hold no images at all; it is handed over as it is, with nothing asked of images it lacks.
// Asking a run-length image for its image only reads a field, whose value the step does not keep, so an optimised
// build drops the question: a step that asked a missing image would pass here in release and under ThreadSanitizer.
// The asan build, whose undefined-behaviour checks stop at a member call on a null object, is the one that shows it.
TEST_F(ImagePreprocessing, AnEmptyGradientImagesObjectIsHandedOverAsItIs)
{
    const auto result = Make();
    images->GradientImages = Korv::MakeObject<CGradientImages>();
    EXPECT_EQ(result->GetGradientImages(), images->GradientImages);
}

TEST_F(ImagePreprocessing, TheFastModeHasOnlyTheBlackWhitePage)
{
    params->SetFastMode(true);
    const auto result = Make(true);

    EXPECT_EQ(result->GetColorImage(), nullptr);
    EXPECT_EQ(result->GetGrayImage(), nullptr);
    EXPECT_EQ(result->GetGradientImages(), nullptr);
    EXPECT_EQ(result->GetFirstImage(), images->BWImage);
}

// Without a black-and-white page nothing can be searched for: the known regions are all there is, and the colour page
// comes back as it is.
TEST_F(ImagePreprocessing, ASourceWithoutABlackWhitePageHasOnlyTheKnownRegions)
{
    AppendRegion(*preprocessingParams->GetKnownTextureRegions(), textureRegion({100, 100, 400, 400}, 1));
    images = Korv::MakeObject<CImageSet>();
    images->ColorImage = page.ColorImage();
    const auto result = MakeImagePreprocessingObjects(*images, nullptr, nullptr, *params, *preprocessingParams);

    EXPECT_THAT(rectsOf(result->GetTextureRegions()), ElementsAre(CSRect{100, 100, 400, 400}));
    EXPECT_EQ(result->GetPorousTextRegions()->GetCount(), 0);
    EXPECT_EQ(result->GetMatrixPrinterRegions()->GetCount(), 0);
    EXPECT_EQ(result->GetColorImage(), images->ColorImage);
    EXPECT_EQ(result->GetBlackWhiteImage(), nullptr);
}

// Loading brings the regions without a search: the page it goes to is searched for nothing, and still loses its
// texture and its specks.
TEST_F(ImagePreprocessing, AFormStoredBeforeOrAfterTheGettersLoadsTheSameRegions)
{
    page.Screen(Patch, 3, 8);
    DrawSpecks();
    AppendRegion(*preprocessingParams->GetKnownGarbageRegions(), garbageRegion(GarbageArea));

    for (const bool isStoredAfterGetters : {false, true}) {
        SCOPED_TRACE(isStoredAfterGetters);
        const auto stored = Make();
        if (isStoredAfterGetters) {
            stored->GetBlackWhiteImage();
            stored->GetSkewAngle();
        }
        const std::vector<uint8_t> form = storedForm(*stored);

        const auto loaded = Make();
        ASSERT_NO_THROW(load(*loaded, form));
        EXPECT_EQ(rectsOf(loaded->GetTextureRegions()), rectsOf(stored->GetTextureRegions()));
        EXPECT_EQ(rectsOf(loaded->GetGarbageRegions()), rectsOf(stored->GetGarbageRegions()));
        EXPECT_EQ(rectsOf(loaded->GetPorousTextRegions()), rectsOf(stored->GetPorousTextRegions()));
        EXPECT_EQ(rectsOf(loaded->GetMatrixPrinterRegions()), rectsOf(stored->GetMatrixPrinterRegions()));
        EXPECT_EQ(loaded->GetSkewAngle(), 0);
        EXPECT_EQ(CPixelMatrix(*loaded->GetBlackWhiteImage()), CPixelMatrix(*stored->GetBlackWhiteImage()));
    }
}

TEST_F(ImagePreprocessing, AFreshFormLoadsAndItsPageIsSearchedAsUsual)
{
    page.Screen(Patch, 3, 8);
    const auto result = Make();
    load(*result, storedForm(*Make()));

    EXPECT_EQ(CountBlackPixels(*result->GetBlackWhiteImage(), Patch), 0);
    EXPECT_EQ(result->GetTextureRegions()->GetCount(), 1);
}

// Only the textures and the porous text were stored: the other kinds are searched for after loading, on the page with
// the stored ones worked in.
TEST_F(ImagePreprocessing, AFormStoredBetweenTheStepsLoadsAndCompletes)
{
    page.Screen(Patch, 3, 8);
    const auto stored = Make();
    ASSERT_EQ(stored->GetTextureRegions()->GetCount(), 1);

    preprocessingParams->SetExtractTextureRegions(false);
    const auto loaded = Make();
    load(*loaded, storedForm(*stored));
    EXPECT_EQ(loaded->GetGarbageRegions()->GetCount(), 0);
    EXPECT_EQ(CountBlackPixels(*loaded->GetBlackWhiteImage(), Patch), 0);
    EXPECT_EQ(loaded->GetTextureRegions()->GetCount(), 1);
}

TEST_F(ImagePreprocessing, KnownRegionsBeyondThePageDoNoHarm)
{
    SwitchSearchesOff();
    page.Screen(Patch, 3, 8);
    constexpr CSRect Overhanging{-50, -50, 3000, 3000};
    const auto texture = textureRegion(Overhanging, 0);
    texture->SetElementMass(1'000'000);
    texture->SetElementSize(1'000'000);
    AppendRegion(*preprocessingParams->GetKnownTextureRegions(), texture);
    AppendRegion(*preprocessingParams->GetKnownGarbageRegions(), garbageRegion(Overhanging));
    AppendRegion(*preprocessingParams->GetKnownPorousTextRegions(), MakePageRegion<IPorousTextRegion>(Overhanging));
    const auto matrix = MakePageRegion<IMatrixPrinterRegion>(Overhanging);
    matrix->SetPixelsPerPoint(4);
    AppendRegion(*preprocessingParams->GetKnownMatrixPrinterRegions(), matrix);
    const auto result = Make();

    const Image::IImage* prepared = nullptr;
    ASSERT_NO_THROW(prepared = result->GetBlackWhiteImage());
    EXPECT_EQ(CSRect(Image::GetImageRect(*prepared)), page.Rect());
}

// A banner of white text on black, and the dots of its ground as the inverted pass would find them.
class TextureReconciliation : public ImagePreprocessing {
protected:
    static constexpr CSRect Banner{300, 1700, 1500, 1850};
    static constexpr CSRect BannerZone{304, 1704, 1496, 1846};

    TextureReconciliation()
    {
        page.Fill(Banner)
            .Ink(CTestPage::White)
            .Text({400, 1795}, "Summary of annual results and losses", {.Points = 14});
        page.Ink(CTestPage::Black);
    }

    // What is left of the textures of the normal pass. The regions live in a call of their own, as in a step.
    std::vector<CSRect> reconcile(std::span<const CSRect> textures, int groundKind)
    {
        const auto result = Make();
        const CApiCallFrame frame;
        const auto normal = CreatePageRegions<ITextureRegion>();
        for (const CSRect& rect : textures)
            AppendRegion(*normal, textureRegion(rect, 0));
        const auto inverted = CreatePageRegions<ITextureRegion>();
        const auto ground = textureRegion(Banner, groundKind);
        ground->SetInverted(1);
        AppendRegion(*inverted, ground);
        static_cast<CImagePreprocessingObjects&>(*result).Extractor().ReconcileTextureRegions(*normal, *inverted);
        return rectsOf(normal.Get());
    }
};

// A texture wholly on the banner goes, one that reaches as far beyond it keeps its part outside, and one beside it
// stays; without a ground of clean dots nothing changes.
TEST_F(TextureReconciliation, TexturesOnADarkGroundWithLightTextGoOrAreCutBack)
{
    constexpr CSRect OnBanner{400, 1720, 1400, 1830};
    constexpr CSRect HalfOnBanner{1000, 1720, 2000, 1830};
    constexpr CSRect Beside{300, 1900, 1500, 2100};
    const std::vector<CSRect> textures{OnBanner, HalfOnBanner, Beside};

    EXPECT_EQ(reconcile(textures, 0), textures);
    EXPECT_THAT(reconcile(textures, 3),
        ElementsAre(CSRect{BannerZone.Right, HalfOnBanner.Top, HalfOnBanner.Right, HalfOnBanner.Bottom}, Beside));
}

TEST_F(ImagePreprocessing, AStoredCollectionWithANullEntryIsABadArchive)
{
    const auto withNull = CreatePageRegions<ITextureRegion>();
    withNull->InsertAt(nullptr, 0);
    Korv::CArchive archive = Korv::CArchive::ForStoring("form");
    archive.SerializeVersion(0);
    bool exists = true;
    archive.Serialize(exists);
    withNull->Serialize(archive);
    for (int kind = 0; kind < 4; ++kind) {
        exists = false;
        archive.Serialize(exists);
    }

    const auto result = Make();
    EXPECT_THAT([&] { load(*result, archive.Bytes()); },
        Throws<Korv::CCheckException>(Property(&Korv::CCheckException::Id, "ERR_BAD_ARCHIVE")));
    EXPECT_EQ(result->GetTextureRegions()->GetCount(), 0);
}

TEST_F(ImagePreprocessing, AKnownTextureOfNoKindIsRefusedEveryTime)
{
    AppendRegion(*preprocessingParams->GetKnownTextureRegions(), textureRegion({100, 100, 400, 400}, -1));
    const auto result = Make();

    EXPECT_THROW(result->GetTextureRegions(), Korv::CInternalError);
    EXPECT_THROW(result->GetTextureRegions(), Korv::CInternalError);
    EXPECT_THROW(result->GetBlackWhiteImage(), Korv::CInternalError);
}

} // namespace
} // namespace Pagora::Testing
