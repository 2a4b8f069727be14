// Sends hostile pages through the loaded module as a host would, and asks for everything that a result can give.
//
//     Stress PAGES [SEED [FIRST_PAGE]]
//
// A page is drawn from the seed and its index alone, so a failure is repeated by the same two numbers. A check error is
// the module's documented refusal and passes; an internal error or any other exception fails, and names the page.
#include "ObjectsExtraction/Inc/ObjectsExtraction.h"
#include "ObjectsExtraction/Inc/PlainPageImage.h"
#include "Platform/Image/CoordinatesConverter.h"
#include "Platform/Image/Region.h"
#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/Support/TestPage.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace Pagora::Testing {
namespace {

// The single source of chance for a page. Each draw moves the engine on, so adding, removing or
// reordering a draw changes whatever is drawn after it for the same seed. The standard leaves the
// algorithms of the distributions open, so another standard library may draw other pages.
class CRandom {
public:
    explicit CRandom(uint64_t seed) : engine(seed) {}

    // Both ends are included, and low must not exceed high.
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); }
    bool Chance(double share) { return std::bernoulli_distribution(share)(engine); }
    // Takes the array by reference so that its length is deduced; the values are equally likely.
    template<class T, size_t N>
    T Pick(const T (&values)[N])
    {
        return values[Between(0, static_cast<int>(N) - 1)];
    }
    // The result lies within bounds and is never empty. Bounds must have an area themselves, or
    // the first draws would get a low above their high. With bounds from 0 to 1 the only outcome
    // is left 0 and right 1.
    CSRect RectIn(const CSRect& bounds)
    {
        const int left = Between(bounds.Left, bounds.Right - 1);
        const int top = Between(bounds.Top, bounds.Bottom - 1);
        // Braces evaluate their elements from left to right, so the right edge is drawn before the
        // bottom one.
        return {left, top, Between(left + 1, bounds.Right), Between(top + 1, bounds.Bottom)};
    }
    // Hands on part of this sequence, so that a generator elsewhere also depends on the page's
    // seed alone.
    unsigned Seed() { return static_cast<unsigned>(engine()); }

private:
    std::mt19937_64 engine;
};

// Count is no kind but the number of them, and ChooseRecipe draws below it. A new kind goes before
// Count and needs a case in DrawPage.
enum class TPageKind { Blank, Black, Checkerboard, Noise, Halftone, Borders, Shapes, Text, Count };

// Indexed by TPageKind, so the order must be that of the enumeration.
constexpr const char* PageKindNames[] = {
    "blank", "black", "checkerboard", "noise", "halftone", "borders", "shapes", "text"};

// Everything that one page is made of.
struct CPageRecipe {
    TPageKind Kind;
    int Width;
    int Height;
    int Resolution;
};

// Kind and size are drawn independently, so text may land on a page of a single pixel. Width and
// height are at least 1, which RectIn relies on later.
CPageRecipe ChooseRecipe(CRandom& random)
{
    static constexpr int Resolutions[] = {20, 50, 72, 96, 150, 200, 300, 400, 600, 1200, 2400};
    const auto kind = static_cast<TPageKind>(random.Between(0, static_cast<int>(TPageKind::Count) - 1));
    // Half of the pages get a listed resolution, the others any whole number in the same range.
    const int resolution = random.Chance(0.5) ? random.Pick(Resolutions) : random.Between(20, 2400);
    // Four outcomes of ten are extreme sizes with one chance each; the other six give an ordinary
    // page.
    switch (random.Between(0, 9)) {
    case 0:
        return {kind, 1, 1, resolution};
    case 1:
        // Long but only 8 pixels high, so the page has fewer pixels than many ordinary ones:
        // 262128 against up to 3240000.
        return {kind, 32766, 8, resolution};
    case 2:
        return {kind, 8, 32766, resolution};
    case 3:
        return {kind, random.Between(1, 40), random.Between(1, 40), resolution};
    default:
        return {kind, random.Between(16, 1800), random.Between(16, 1800), resolution};
    }
}

// Later shapes are drawn over earlier ones, so inverting and erasing act on whatever is there by
// then. A count of 0 leaves the page as it is.
void DrawShapes(CTestPage& page, CRandom& random, int count)
{
    const CSRect all = page.Rect();
    for (int index = 0; index < count; ++index) {
        const CSRect rect = random.RectIn(all);
        // Set anew for each shape, as the ink stays in force until the next call.
        page.Ink(random.Chance(0.7) ? CTestPage::Black : random.Between(0, 255));
        switch (random.Between(0, 7)) {
        case 0:
            page.Fill(rect);
            break;
        case 1:
            page.Frame(rect, random.Between(1, 12));
            break;
        case 2:
            page.Ring(rect, random.Between(1, 12));
            break;
        case 3:
            page.Rule({rect.Left, rect.Top}, {rect.Right, rect.Bottom}, random.Between(1, 8));
            break;
        case 4:
            // Uses only the corner of the rectangle. The first dot has sides of 1 to 6 pixels of
            // its own and may reach past the page's edge.
            page.Dots({rect.Left, rect.Top, rect.Left + random.Between(1, 6), rect.Top + random.Between(1, 6)},
                random.Chance(0.5) ? TOrientation::Horizontal : TOrientation::Vertical, random.Between(2, 20),
                random.Between(1, 100));
            break;
        case 5:
            page.LinearBarcode(rect, random.Between(1, 4));
            break;
        case 6:
            page.Invert(rect);
            break;
        default:
            page.Erase(rect);
            break;
        }
    }
}

// Takes its further draws from the same generator as the recipe, so a page is settled by the two
// together. The number of draws differs from kind to kind.
CTestPage DrawPage(const CPageRecipe& recipe, CRandom& random)
{
    CTestPage page(recipe.Width, recipe.Height, recipe.Resolution);
    const CSRect all = page.Rect();
    switch (recipe.Kind) {
    case TPageKind::Blank:
        break;
    case TPageKind::Black:
        page.Fill(all);
        break;
    case TPageKind::Checkerboard: {
        const int cell = random.Between(1, 16);
        page.Screen(all, cell, 2 * cell);
        // The second screen starts one cell further right and down and fills the gaps on the
        // diagonal. With cells of 3 the first starts at 0, 6, 12 and the second at 3, 9, 15.
        page.Screen({cell, cell, all.Right, all.Bottom}, cell, 2 * cell);
        break;
    }
    case TPageKind::Noise:
        // The share of noise goes from 0 to 1 in steps of a hundredth, so an untouched and a full
        // page are both possible.
        page.Noise(all, random.Between(0, 100) / 100.0, random.Seed());
        break;
    case TPageKind::Halftone: {
        const int period = random.Between(2, 12);
        // The first number never exceeds the period but may equal it.
        page.Screen(all, random.Between(1, period), period);
        break;
    }
    case TPageKind::Borders: {
        const int width = random.Between(1, 40);
        // Bands along the four edges. On a page smaller than the band, the rectangles reach past
        // the opposite edge.
        page.Fill({0, 0, all.Right, width}).Fill({0, all.Bottom - width, all.Right, all.Bottom});
        page.Fill({0, 0, width, all.Bottom}).Fill({all.Right - width, 0, all.Right, all.Bottom});
        DrawShapes(page, random, random.Between(0, 10));
        break;
    }
    case TPageKind::Shapes:
        DrawShapes(page, random, random.Between(1, 60));
        break;
    case TPageKind::Text: {
        static constexpr const char* Lines[] = {"Sign on the dotted line", "Total 1,234.56", "WWW mmm iii lll",
            "日本語の中文", "한글 국어", "12:30 - 14:45", "(a) [b] {c} ; : ! ?", "|||| ---- ____ ...."};
        const int lineCount = random.Between(1, 30);
        for (int line = 0; line < lineCount; ++line) {
            CTextStyle style;
            style.Points = random.Between(3, 48);
            style.Spacing = random.Between(0, 4);
            style.Orientation = random.Chance(0.2) ? TOrientation::Vertical : TOrientation::Horizontal;
            style.Slope = random.Chance(0.2) ? random.Between(-20, 20) / 100.0 : 0;
            // The start may be any point up to the right and bottom edges themselves, so text
            // often runs off the page.
            page.Text({random.Between(0, all.Right), random.Between(0, all.Bottom)}, random.Pick(Lines), style);
        }
        DrawShapes(page, random, random.Between(0, 6));
        break;
    }
    // Never drawn; it is listed so that the switch names every enumerator.
    case TPageKind::Count:
        break;
    }
    return page;
}

// Makes up to 20 objects at random places, unrelated to what the pixels show, so content and image
// usually contradict each other. With a count of 0 the content is empty but not null.
Korv::CPtr<CInMemoryXPageContent> DrawContent(const CSRect& page, CRandom& random)
{
    const auto content = Korv::MakeObject<CInMemoryXPageContent>();
    const int count = random.Between(0, 20);
    for (int index = 0; index < count; ++index) {
        const Korv::CRect rect = random.RectIn(page).ToRect();
        switch (random.Between(0, 5)) {
        case 0:
            content->AddTextRun(random.Chance(0.5) ? u"Total" : u"x", rect);
            break;
        case 1:
            content->AddRectangle(rect, {.FilledNonZero = random.Chance(0.5)});
            break;
        case 2:
            content->AddLine({rect.Left, rect.Top}, {rect.Right, rect.Bottom}, random.Between(0, 5));
            break;
        case 3:
            // AddImage returns a reference to the new object, through which its flags are set
            // after it was added.
            content->AddImage(rect).Flags = random.Chance(0.3) ? IXImageObject::CheckboxPieceFlag : 0;
            break;
        case 4:
            content->AddShading(rect);
            break;
        default:
            content->AddAnnotation(rect);
            break;
        }
    }
    return content;
}

// Walks the whole container so that each element is really read; callers ignore the count. A null
// container counts as 0, so the result of a getter can be passed on unchecked.
template<class Container>
size_t Touch(const Container* objects)
{
    size_t count = 0;
    if (objects != nullptr)
        for (const auto& object : *objects)
            count += object != nullptr ? 1 : 0;
    return count;
}

// Joins two containers into one list of plain pointers, the first container's objects in front.
// Null containers are skipped. The list owns nothing, so the containers must outlive it.
template<class Objects>
std::vector<const typename Objects::CObject*> Both(const Objects* first, const Objects* second)
{
    std::vector<const typename Objects::CObject*> all;
    for (const Objects* part : {first, second})
        if (part != nullptr)
            all.insert(all.end(), part->begin(), part->end());
    return all;
}

// The objects of a result and of a converted copy: every getter once.
void AskEveryGetter(IExtractedObjects& found, bool hasLowResImage, CRandom& random)
{
    found.GetResolution();
    found.GetReductionLevel();
    found.GetPageRect();
    found.GetRleImage();
    found.GetInvertedZonesRleImage();
    found.GetPreparedImage();
    found.GetTransposedImage();
    Touch(found.GetHorzBlackSeparators());
    Touch(found.GetVertBlackSeparators());
    Touch(found.GetHorzDottedSeparators());
    Touch(found.GetVertDottedSeparators());
    Touch(found.GetHorzGradientSeparators());
    Touch(found.GetVertGradientSeparators());
    found.GetComponentsRleImage();
    Touch(found.GetHorzWhiteSeparators());
    Touch(found.GetVertWhiteSeparators());
    Touch(found.GetInvertedZones());
    found.GetPixelsPerTwoPoints();
    Touch(found.GetTextureAreas());
    Touch(found.GetHorzWordFragments());
    Touch(found.GetVertWordFragments());
    // RectIn cannot draw from an empty rectangle, so an empty page skips the question about a
    // region.
    const CSRect page = found.GetPageRect();
    if (!page.IsEmpty())
        Touch(found.GetVertWordFragmentsInRegion(*Image::CreateRegionObject(random.RectIn(page).ToRect())));
    Touch(found.GetCheckmarks());
    Touch(found.GetAnchors());
    Touch(found.GetAdditionalHorzWordFragments());
    Touch(found.GetXVectorSimpleObjects());
    Touch(found.GetXVectorComplexObjects());
    Touch(found.GetXAnnotations());
    Touch(found.GetHorzXWordFragments());
    Touch(found.GetVertXWordFragments());
    Touch(found.GetRasterComponents());
    Touch(found.GetWorkingImageRasterComponents());
    Touch(found.GetComponentsRasterComponents());
    found.GetWorkingImage();
    found.GetTransposedWorkingImage();
    // The networks read the low-resolution gray image, which the host must have made.
    if (hasLowResImage)
        for (int kind = 0; kind < ProbabilityImageTypeCount; ++kind)
            found.GetProbabilityImage(static_cast<TProbabilityImageType>(kind));
    found.GetSharedObject();
    Touch(found.GetHorzTextLineWordFragments());
    Touch(found.GetVertTextLineWordFragments());
    Touch(found.GetTextDetectionWordFragments());
    Touch(found.GetFaces());
    Touch(found.GetBarcodes(AllBarcodeTypes | AdditionalBarcodeTypes));
}

// One page, with its own session: what it asks for depends only on the seed and the page's index.
class CPageRun {
public:
    // Neighbouring seeds share no page until the index reaches 1000003: seed 1 with index 5 starts
    // from 1000008, seed 2 with index 5 from 2000011. Unsigned arithmetic wraps for large seeds.
    CPageRun(uint64_t seed, int index) : random(seed * 1000003 + static_cast<uint64_t>(index)) {}

    // Empty until Run has chosen the recipe. The caller reads it after an exception, so this
    // object has to be created outside the try block.
    std::string Describe() const { return description; }
    void Run();

private:
    CRandom random;
    std::string description;
    // Created together with the page run, hence the module is loaded before the first page and
    // released after the last one.
    Korv::CPtr<IObjectsExtraction> entry = Korv::CreateObject<IObjectsExtraction>(ObjectsExtractionName);
    // Null until Run creates it; the ask methods may only be called after that.
    Korv::CPtr<IObjectsExtractionSession> session;
    TTextGraphicsType script = TTextGraphicsType::Latin;

    void askPreprocessing(const Korv::CPtr<CImageSet>& images, const IXPageContent* content);
    void askLines(IExtractedObjects& found);
    void askConversions(IExtractedObjects& found, bool hasLowResImage);
};

// Draws the page's settings, extracts its objects once and then questions the result. The
// description is written before the first call into the module, so a page that throws can still be
// named. The order of the draws is part of what makes a page repeatable.
void CPageRun::Run()
{
    const CPageRecipe recipe = ChooseRecipe(random);
    script = static_cast<TTextGraphicsType>(random.Between(0, TextGraphicsTypeCount - 1));
    description = std::string(PageKindNames[static_cast<int>(recipe.Kind)]) + " " + std::to_string(recipe.Width) + " x "
        + std::to_string(recipe.Height) + " at " + std::to_string(recipe.Resolution) + " dpi, script "
        + std::to_string(static_cast<int>(script));
    const Korv::CPtr<IObjectsExtractionParams> params = entry->CreateObjectsExtractionParams(script);
    params->SetFastMode(random.Chance(0.5));
    params->SetAggressiveTextExtraction(random.Chance(0.3));
    params->SetProhibitInvertedZonesExtraction(random.Chance(0.2));
    params->SetProhibitDottedSeparatorsExtraction(random.Chance(0.2));
    params->SetExtractVertHorzWordsSeparately(random.Chance(0.3));
    params->SetLowMemoryMode(random.Chance(0.2));
    // Remembered, because the content and its converter are made only for these pages, further
    // down.
    const bool bornDigital = random.Chance(0.25);
    if (bornDigital) {
        const int mode = random.Between(0, 2);
        params->SetInfoProcessingMode(static_cast<TInfoProcessingMode>(mode));
        description += ", born-digital mode " + std::to_string(mode);
    }
    session = entry->CreateObjectsExtractionSession(entry->NormaliseParams(params));

    const CTestPage page = DrawPage(recipe, random);

    const auto images = Korv::MakeObject<CImageSet>(page.BWImage());
    // About 30 pages of 100 get a gray image, and 10 percent of the others, about 7 of 100, a
    // colour one. The black-and-white image is always there.
    if (random.Chance(0.3)) {
        images->GrayImage = page.GrayImage();
        images->GradientImages = session->ExtractGradientImages(images->GrayImage);
        // The gradients of a page without contrast are refused; the page goes on without them.
        try {
            // Called for its exception only; the returned value is not used. Catching here keeps a
            // refusal of the gradients from ending the whole page.
            session->AreGradientImagesValid(images->GradientImages);
        } catch (const Korv::CCheckException&) {
            images->GradientImages = nullptr;
        }
        if (random.Chance(0.5)) {
            images->LowResGrayImage = session->ExtractLowResGrayImage(images->GrayImage);
            // This check stands outside any try block of the method, so a refusal here ends the
            // page and is counted as one.
            session->IsLowResGrayImageValid(images->LowResGrayImage);
        }
    } else if (random.Chance(0.1)) {
        images->ColorImage = page.ColorImage();
    }
    // The flag and the code are set together so that they agree.
    images->PhotoFlag = random.Chance(0.2);
    images->CodeB = images->PhotoFlag ? PageCodeB::Photo : PageCodeB::Scan;

    const Korv::CPtr<CInMemoryXPageContent> content = bornDigital ? DrawContent(page.Rect(), random) : nullptr;
    // The content is drawn in page pixels.
    if (bornDigital)
        images->ContentConverter =
            Korv::CreateObject<Image::ICoordinatesConvertersCreator>("Image.CoordinatesConvertersCreator")
                ->CreateIdentity(page.Rect().ToRect().Size());
    const Korv::CPtr<Image::IRegion> region =
        random.Chance(0.3) ? Image::CreateRegionObject(random.RectIn(page.Rect()).ToRect()) : nullptr;
    if (random.Chance(0.4))
        askPreprocessing(images, content);

    // A fraction in thousandths, from -1/10 to 1/10.
    const Korv::rational skew = random.Chance(0.2) ? Korv::rational(random.Between(-100, 100), 1000) : 0;
    const Korv::CPtr<IExtractedObjects> found =
        session->ExtractObjects(Korv::MakeObject<CPlainPageImage>(images), content, region, skew);
    // The options are set before the first getter is called on the result.
    if (random.Chance(0.15)) {
        using IOptions = IExtractedObjectsMixinOption;
        Korv::CheckCast<IOptions>(found)->SetOptions(IOptions::NeuralVariants | IOptions::AccurateSeparators);
    }
    // On one page in ten the extraction is requested as a whole first; on the others the getters
    // are the first to ask.
    if (random.Chance(0.1)) {
        using enum TExtractAllOption;
        found->ExtractAll(CExtractAllOptions{SkipLayoutProbabilities, SkipArtifactProbabilities}, random.Between(1, 3));
    }
    Touch(session->ExtractRasterComponents(page.BWImage(), random.Chance(0.3)).Get());
    // The getters come first; the lines and the conversions then work on a result that has already
    // been questioned in full.
    AskEveryGetter(*found, images->LowResGrayImage != nullptr, random);
    askLines(*found);
    askConversions(*found, images->LowResGrayImage != nullptr);
}

// Works on the same image set that ExtractObjects receives afterwards, so a change made to the set
// here would reach the main extraction too. The values are dropped: the only thing that matters is
// that no call fails.
void CPageRun::askPreprocessing(const Korv::CPtr<CImageSet>& images, const IXPageContent* content)
{
    const auto params =
        entry->NormaliseImagePreprocessingParams(entry->CreateImagePreprocessingObjectsExtractionParams());
    const Korv::CPtr<IImagePreprocessingObjects> prepared =
        session->ExtractImagePreprocessingObjects(images, content, nullptr, params);
    prepared->GetBlackWhiteImage();
    prepared->GetFirstImage();
    prepared->GetGarbageRegions()->GetAll();
    prepared->GetPorousTextRegions()->GetAll();
    prepared->GetMatrixPrinterRegions()->GetAll();
    prepared->GetTextureRegions()->GetAll();
    prepared->GetSourceImage();
    prepared->GetSharedObject();
    prepared->GetSkewAngle();
    prepared->GetColorImage();
    prepared->GetGrayImage();
    prepared->GetBWImage();
    prepared->GetPageImage();
    prepared->GetGradientImages();
    prepared->GetPageCodeA();
    prepared->GetPageCodeB();
}

// Feeds the words and separators of the result back into the session's line functions. The words
// and barriers are plain pointers into containers that belong to found.
void CPageRun::askLines(IExtractedObjects& found)
{
    const int resolution = found.GetResolution();
    const std::vector<const CWordFragment*> words = Both(found.GetHorzWordFragments(), found.GetVertWordFragments());
    // Black and dotted separators have different types, so they are collected through their common
    // base class.
    std::vector<const CRectangularObject*> barriers;
    for (const CBlackSeparator* separator : Both(found.GetHorzBlackSeparators(), found.GetVertBlackSeparators()))
        barriers.push_back(separator);
    for (const CDottedSeparator* separator : Both(found.GetHorzDottedSeparators(), found.GetVertDottedSeparators()))
        barriers.push_back(separator);

    const auto building = entry->CreateLineFragmentsBuilderingParams(script);
    const auto filtering = entry->CreateLineFragmentsFilteringParams();
    // Switched on for Chinese, Japanese and Korean scripts only.
    filtering->SetOption3(IsCjkTextGraphicsType(script));
    const Korv::CPtr<CLineFragments> lines = session->BuildLineFragments(words, barriers, &found, building, filtering);
    Touch(session->FilterLineFragments(lines, &found, filtering).Get());
    // One orientation to a call.
    for (const CWordFragments* oriented : {found.GetHorzWordFragments(), found.GetVertWordFragments()}) {
        // The cast gives the null argument a type; with a bare nullptr the template could not
        // deduce Objects.
        const std::vector<const CWordFragment*> some = Both(oriented, static_cast<const CWordFragments*>(nullptr));
        Touch(session->BuildOneDirectionLineFragments(some, barriers, resolution, building).Get());
    }

    // Drawn once, so that the height and the distance are measured by the same kind of rectangle.
    const bool useKernelRects = random.Chance(0.5);
    const int lineHeight = session->EstimateLineHeight(lines->GetObjects(), useKernelRects, resolution);
    session->EstimateLineHeight(words, useKernelRects, resolution);
    // The two further estimates take the line height as input, so they are skipped when none was
    // found.
    if (lineHeight > 0) {
        session->EstimateInterlineDistance(lines->GetObjects(), useKernelRects, resolution, lineHeight);
        std::vector<CSRect> obstacles;
        for (const CRectangularObject* barrier : barriers)
            obstacles.push_back(barrier->Rect());
        session->EstimateWordSpacing(words, obstacles, resolution, lineHeight);
    }
    const auto white = entry->CreateWhiteSeparatorsExtractionParams();
    // Called only with at least one line, and below with at least one word.
    if (!lines->GetObjects().empty())
        Touch(session->ExtractWhiteSeparators(lines->GetObjects(), barriers, resolution, white).Get());
    if (!words.empty())
        Touch(session->ExtractWhiteSeparators(words, barriers, resolution, white).Get());
    // The word passed on is the first horizontal one, or the first vertical one if there are no
    // horizontal ones; front needs a list that is not empty.
    if (!words.empty() && IsCjkTextGraphicsType(script)) {
        std::vector<Korv::CPtr<const CWordFragment>> letters;
        session->BuildCjkLetters(words.front(), found.GetRleImage(), resolution, letters);
    }
    Touch(session
              ->BuildSkewedWordFragments(found.GetRasterComponents(), resolution, found.GetRleImage(),
                  found.GetInvertedZonesRleImage(),
                  entry->NormaliseSkewedWordsParams(entry->CreateSkewedWordsBuilderingParams()))
              .Get());
}

// Questions two derived results in the same way as the original: a converted copy of the whole,
// and a part cut out by a random region. They get the original's hasLowResImage, since they are
// made from it.
void CPageRun::askConversions(IExtractedObjects& found, bool hasLowResImage)
{
    const auto conversion = static_cast<TOrientationConversion>(random.Between(0, 6));
    const Korv::CPtr<IExtractedObjects> converted = session->CreateConvertedObjects(&found, conversion);
    AskEveryGetter(*converted, hasLowResImage, random);
    const CSRect page = found.GetPageRect();
    // Without an area there is no region to draw, so the second conversion is left out.
    if (page.IsEmpty())
        return;
    const auto clip = Image::CreateRegionObject(random.RectIn(page).ToRect());
    const Korv::CPtr<IExtractedObjects> part = session->CreateConvertedAuxObjects(
        &found, random.Chance(0.5), clip, static_cast<TOrientationConversion>(random.Between(0, 6)));
    AskEveryGetter(*part, hasLowResImage, random);
}

// Runs the pages one by one, each with a new CPageRun, so one page's failure does not stop the
// next. Refusals are counted and printed but do not affect the exit code.
int Run(int firstPage, int pageCount, uint64_t seed)
{
    const Korv::CLoadedModule module(ModuleName);
    int failures = 0;
    int refusals = 0;
    for (int index = firstPage; index < firstPage + pageCount; ++index) {
        CPageRun page(seed, index);
        try {
            page.Run();
        } catch (const Korv::CCheckException& refusal) {
            ++refusals;
            std::fprintf(stderr, "seed %llu, page %d (%s): refused: %s\n", static_cast<unsigned long long>(seed), index,
                page.Describe().c_str(), refusal.what());
        } catch (const std::exception& error) {
            ++failures;
            std::fprintf(stderr, "FAILED seed %llu, page %d (%s): %s\n", static_cast<unsigned long long>(seed), index,
                page.Describe().c_str(), error.what());
        }
    }
    std::printf("%d pages from seed %llu: %d failed, %d refused\n", pageCount, static_cast<unsigned long long>(seed),
        failures, refusals);
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace
} // namespace Pagora::Testing

// Exit code 2 means wrong usage, which keeps it apart from failed pages. After "page 120" of seed
// 9 failed, "Stress 1 9 120" runs that page alone.
int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s PAGES [SEED [FIRST_PAGE]]\n", argv[0]);
        return 2;
    }
    const int pages = std::atoi(argv[1]);
    // Without further arguments the run uses seed 1 and starts at page 0, so a plain call draws
    // the same pages each time.
    const uint64_t seed = argc >= 3 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const int firstPage = argc == 4 ? std::atoi(argv[3]) : 0;
    return Pagora::Testing::Run(firstPage, pages, seed);
}
