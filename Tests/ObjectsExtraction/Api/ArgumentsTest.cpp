/*
 * Checks how the module answers bad input. Calls on the entry object and on the fixture's session
 * must raise an error naming the method and the number of the refused argument, while the
 * validation services answer the same kind of question with true or false. The session tests run
 * one table of bad calls against a single session and then use it once more, so a refusal that
 * left damage behind would show.
 */
#include "Tests/Support/ModuleTest.h"
#include "Tests/Support/TestPage.h"

namespace Pagora::Testing {
namespace {

class Arguments : public CModuleTest {
protected:
    // Nothing is drawn on these pages. They differ in image type, which is what the gray cases
    // turn on.
    const Korv::CPtr<Image::IImage> blackWhite = CTestPage(20, 20).BWImage();
    const Korv::CPtr<Image::IImage> gray = CTestPage(20, 20).GrayImage();
    // A region that exists but holds nothing. The cases below expect it to be refused where null
    // in the same place passes, so the two are not interchangeable.
    const Korv::CPtr<Image::IRegion> empty = Image::CreateRegionObject();
};

TEST_F(Arguments, EntryObjectRefusesUnsupportedCodes)
{
    // Each refusal here concerns the first argument, which is number 0, and must name the entry
    // interface rather than the session's.
    const auto refused = [](std::string method) { return RaisesBadParam(method, 0, "IObjectsExtraction"); };
    EXPECT_THAT([&] { extraction->CreateObjectsExtractionParams(TTextGraphicsType::Unknown); },
        refused("CreateObjectsExtractionParams"));
    // The braces turn a bare number into the enumeration, giving a code that has to be refused
    // like Unknown.
    EXPECT_THAT([&] { extraction->CreateLineFragmentsBuilderingParams(TTextGraphicsType{15}); },
        refused("CreateLineFragmentsBuilderingParams"));
    EXPECT_THAT(
        [&] { extraction->CreateObjectsExtractionSession(nullptr); }, refused("CreateObjectsExtractionSession"));
    // The setter stands outside any expectation, so it must accept Unknown without raising. The
    // bad mode is refused only when a session is asked for.
    params->SetInfoProcessingMode(TInfoProcessingMode::Unknown);
    EXPECT_THAT([&] { extraction->CreateObjectsExtractionSession(params); }, refused("CreateObjectsExtractionSession"));
}

// Where several arguments are bad, one number must come out, and it follows the order of checking,
// not always that of the arguments. The same mixed words are refused as number 0 when the
// parameters are good, but null parameters beside them are reported first, as number 3.
TEST_F(Arguments, SessionNamesTheFirstBadOneAndCarriesOn)
{
    const auto images = Korv::MakeObject<CImageSet>(blackWhite);
    const auto page = Korv::MakeObject<CPlainPageImage>(images);
    const auto withNullRegion = extraction->CreateImagePreprocessingObjectsExtractionParams();
    // The parameters object is sound but for this null element, so a refusal as number 4 proves
    // that the check looks inside the collections.
    AppendRegion(*withNullRegion->GetKnownGarbageRegions(), nullptr);
    const auto building = extraction->CreateLineFragmentsBuilderingParams(TTextGraphicsType::Latin);
    const CWordFragment horizontal({0, 0, 9, 9});
    const CWordFragment vertical({0, 0, 9, 9}, TOrientation::Vertical);
    // Words of both orientations in one list, which a method that builds fragments of one
    // direction must refuse.
    const CWordFragment* const words[] = {&horizontal, &vertical};
    const Image::IRegion* const regions[] = {nullptr, empty};
    IObjectsExtractionSession& s = *session;

    const std::string preprocess = "ExtractImagePreprocessingObjects";
    // Numbers count from 0: the gray image as first argument gives 0 and the empty region as
    // fourth gives 3. In the overload that takes an image set the same region stands third and
    // gives 2. The calls capture by reference and run only in the loop below, so everything they
    // use must stay alive until then.
    const struct {
        std::string Method;
        int Number;
        std::function<void()> Call;
    } cases[] = {
        {preprocess, 0, [&] { s.ExtractImagePreprocessingObjects(gray, false, nullptr, empty, nullptr); }},
        {preprocess, 3, [&] { s.ExtractImagePreprocessingObjects(blackWhite, false, nullptr, empty, nullptr); }},
        {preprocess, 4,
            [&] { s.ExtractImagePreprocessingObjects(blackWhite, false, nullptr, nullptr, withNullRegion); }},
        {preprocess, 2, [&] { s.ExtractImagePreprocessingObjects(images, nullptr, empty, nullptr); }},
        {preprocess, 3, [&] { s.ExtractImagePreprocessingObjects(images, nullptr, nullptr, nullptr); }},
        {"ExtractObjects", 0, [&] { s.ExtractObjects(nullptr, nullptr, empty, 0); }},
        {"ExtractObjects", 2, [&] { s.ExtractObjects(page, nullptr, empty, 0); }},
        {"FilterLineFragments", 1, [&] { s.FilterLineFragments(nullptr, nullptr, nullptr); }},
        {"BuildOneDirectionLineFragments", 3, [&] { s.BuildOneDirectionLineFragments(words, {}, 300, nullptr); }},
        {"BuildOneDirectionLineFragments", 0, [&] { s.BuildOneDirectionLineFragments(words, {}, 300, building); }},
        {"ExtractWhiteSeparators", 0, [&] { s.ExtractWhiteSeparators(CBorrowed<CLineFragment>(), {}, 0, nullptr); }},
        {"ExtractWhiteSeparators", 2, [&] { s.ExtractWhiteSeparators(words, {}, 0, nullptr); }},
        {"ExtractRasterComponents", 0, [&] { s.ExtractRasterComponents(gray, false); }},
        {"CreateWordFragments", 1,
            [&] { s.CreateWordFragments(blackWhite, regions, TOrientation::Horizontal, false); }},
        {"EstimateInterlineDistance", 2, [&] { s.EstimateInterlineDistance(words, false, 300, 0); }},
        {"EstimateWordSpacing", 3, [&] { s.EstimateWordSpacing(words, {}, 300, 0); }},
        {"ExtractGradientImages", 0, [&] { s.ExtractGradientImages(blackWhite); }},
        {"AreGradientImagesValid", 0, [&] { s.AreGradientImagesValid(nullptr); }},
    };
    // No interface name is passed here, unlike in the test of the entry object.
    for (const auto& [method, number, call] : cases)
        EXPECT_THAT(call, RaisesBadParam(method, number));
    // The conversion methods report a null list as an internal error, not as a bad parameter.
    EXPECT_THROW(s.CreateConvertedObjects(nullptr, TOrientationConversion::Transpose), Korv::CInternalError);
    EXPECT_THROW(
        s.CreateConvertedAuxObjects(nullptr, false, empty, TOrientationConversion::Transpose), Korv::CInternalError);

    // After all these exceptions the caller's memory manager must be current again. A method that
    // switched it and did not restore it while unwinding would fail here.
    EXPECT_EQ(&Korv::CurrentMemoryManager(), &Korv::DefaultMemoryManager());
    // The refused calls must not spoil the session: a good call still works, and a blank page
    // gives an empty result.
    EXPECT_TRUE(s.ExtractRasterComponents(blackWhite, false)->IsEmpty());
}

TEST_F(Arguments, ValidationServicesAnswerWithoutRaising)
{
    const auto services =
        Korv::CreateObject<IObjectsExtractionValidationServices>(ObjectsExtractionValidationServicesName);
    const auto preprocessing = extraction->CreateImagePreprocessingObjectsExtractionParams();
    EXPECT_TRUE(services->AreImagePreprocessingParamsValid(preprocessing));

    // The same region object is changed after it was appended, and the answer changes with it, so
    // the collection refers to the region and does not copy it. Until its pixels per point are
    // set, the whole parameters object counts as invalid.
    const auto region = Korv::CreateObject<IMatrixPrinterRegion>(IMatrixPrinterRegion::ClassName);
    region->SetRect({0, 0, 5, 5});
    region->SetInverted(0);
    AppendRegion(*preprocessing->GetKnownMatrixPrinterRegions(), region);
    EXPECT_FALSE(services->AreImagePreprocessingParamsValid(preprocessing));
    region->SetPixelsPerPoint(4);
    EXPECT_TRUE(services->AreImagePreprocessingParamsValid(preprocessing));

    // Freshly created gradient images, with nothing set, are already valid.
    EXPECT_TRUE(services->IsValueRangeValid(Korv::CreateObject<IGradientImages>("Pagora.GradientImages")));
    // Null gets the answer false here, where the session's methods raise an error.
    EXPECT_FALSE(services->IsTextureRegionValid(nullptr));
    EXPECT_FALSE(services->ArePorousTextRegionsValid(nullptr));

    // Parameters without a test of their own are fit whatever they hold, and so is anything else. Each such class is
    // asked through its own entry, which a host reaches by the parameter's type.
    EXPECT_TRUE(services->AlwaysValid(static_cast<const Korv::IObject*>(nullptr)));
    // A pointer to member must match an overload's signature exactly. If a class lost its own
    // entry, this would stop compiling, whereas a plain call could quietly convert the argument to
    // IObject and pass.
    const auto ownTest = [&services]<class Params>(const Korv::CPtr<Params>& params) {
        bool (IObjectsExtractionValidationServices::*test)(const Params*) const =
            &IObjectsExtractionValidationServices::AlwaysValid;
        return ((*services).*test)(params.Get());
    };
    EXPECT_TRUE(ownTest(extraction->CreateLineFragmentsBuilderingParams(TTextGraphicsType::Latin)));
    EXPECT_TRUE(ownTest(extraction->CreateLineFragmentsFilteringParams()));
    EXPECT_TRUE(ownTest(extraction->CreateWhiteSeparatorsExtractionParams()));
    EXPECT_TRUE(ownTest(extraction->CreateSkewedWordsBuilderingParams()));
    EXPECT_TRUE(ownTest(extraction->CreateBlackSeparatorsBuilderingParams()));
}

} // namespace
} // namespace Pagora::Testing
