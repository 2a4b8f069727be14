/*
 * Turns and mirrors a hand-made set of extracted objects through `MakeConvertedObjects` and
 * `MakeConvertedAuxObjects`, and checks where each kind of object and image lands.
 * `CHandMadeResult` plays the source: it draws a small page, derives images and components from
 * it, and counts how often its getters are called. The fixture gives each test a fresh source, and
 * the table `Cases` lists seven conversions with their inverses and the expected places.
 * Conversion is lazy, so most checks call a getter of the converted result and then look at the
 * source's counter or recorded options. The last two tests cut a part out of the page and check
 * what is carried into it.
 */
#include "ObjectsExtraction/Src/Conversion/ConvertedObjects.h"

#include "ObjectsExtraction/Src/Conversion/ImageConversion.h"
#include "ObjectsExtraction/Src/Model/MixinOption.h"
#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using enum TOrientationConversion;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// The page after one halving; the full page is thus 200 by 400. Width and height differ, so a
// conversion that swaps the axes but measures from the wrong side gives a wrong rectangle.
constexpr CSRect Page(0, 0, 100, 200);
// Off the centre of the page and wider than it is high, so each of the seven conversions moves it
// to a different rectangle.
constexpr CSRect Box(20, 20, 40, 30);

// A container with a single object built from the given constructor arguments. The caller owns it,
// so a getter that returns a raw pointer to it must pass it through `keep` first.
template<class T, class... Args>
Korv::CPtr<CRectangularObjectsContainer<T>> one(Args&&... args)
{
    auto container = Korv::MakeObject<CRectangularObjectsContainer<T>>();
    container->Add(Korv::MakeObject<T>(std::forward<Args>(args)...));
    return container;
}

// A result of one halving, filled by hand, with an object of each kind in `Box`.
class CHandMadeResult : public IExtractedObjects, public CExtractedObjectsMixinOption {
public:
    // Public, as is `Rules`, so that a test can add objects before the converted result first
    // reads them. The additional, text line and text detection getters hand out this same
    // container.
    Korv::CPtr<CWordFragments> Words = Korv::MakeObject<CWordFragments>();
    Korv::CPtr<CBlackSeparators> Rules = ContainerOf(MakeBlackSeparator, {{20, 20, 40, 22}});
    // The options in force at each call of `GetHorzWordFragments`, failed calls included.
    std::vector<uint32_t> OptionsAtWordReads;
    // Makes `GetHorzWordFragments` throw, to show what the converter leaves behind when a read
    // fails.
    bool FailsToReadWords = false;
    // Of all getters but the page rectangle's.
    int Reads = 0;

    // The steps build on each other: the components come from the drawn image, and the word refers
    // to the first of them, so the image and the components must exist before the word.
    CHandMadeResult()
    {
        CTestPage page(Page.Width(), Page.Height());
        // A frame two pixels thick in `Box`, and two bars that touch and form one L. Its arms
        // differ in length, 80 and 30, so no turn or mirroring maps the L onto itself and a wrong
        // conversion shows in the image.
        page.Frame(Box, 2).Fill({60, 100, 64, 180}).Fill({60, 176, 90, 180});
        image = page.BWImage();
        transposed = TransposeBWImage(*image);
        CComponentsWithRasters found = CRasterComponentsExtractor(*image).ExtractWithRasters();
        rleImage = found.RleImage;
        components = CRasterComponents::CreateFromList(found.Components);
        // Half the size of the page, with a converter from page pixels to its cells. Conversion
        // must therefore turn the image and its coordinates together; `Box` covers the cells (10,
        // 10, 20, 15) here.
        probability = Korv::MakeObject<CProbabilityImage>(StretchImageToSize(*page.GrayImage(), {50, 100}, 150),
            CreateSizeScalingCoordinatesConverter(Page.Size(), {50, 100}));

        const auto word = Korv::MakeObject<CWordFragment>(Box);
        // The raster info must be set before a component can be added through it.
        word->SetRasterInfo(Korv::MakeObject<CRasterObjectInfo>());
        // Links the word to the component in the result's own list, so that the tests can check
        // that the converted word refers to the converted list in turn.
        word->RasterInfo()->AddComponent(*components->GetAt(0));
        Words->Add(word);

        CBarcode barcode;
        // In pixels of the full page of 200 by 400, unlike the other objects, which are in those
        // of `Page`.
        barcode.SetRegion(MakeRegion({{20, 40, 60, 120}}));
        barcode.SetAngle(10);
        barcode.SetTypes({5});
        barcode.SetClassRanking({6, 5, 4, 3, 2, 1, 0});
        barcodes = one<CBarcode>(barcode);
    }

    int GetResolution() override { return counted(300); }
    int GetReductionLevel() override { return counted(1); }
    int GetPixelsPerTwoPoints() override { return counted(8); }
    // Not counted, so the converter may ask for the page rectangle as often as it needs without
    // changing the sums in the tests.
    CSRect GetPageRect() override { return Page; }
    const CExtendedRleImage* GetRleImage() override { return counted(rleImage); }
    // An object without an image rather than a null pointer; converted, it must still have no
    // image.
    const CExtendedRleImage* GetInvertedZonesRleImage() override { return counted(noImage); }
    const CExtendedRleImage* GetComponentsRleImage() override { return counted(rleImage); }
    const Image::IImage* GetPreparedImage() override { return counted(image); }
    const Image::IImage* GetWorkingImage() override { return counted(image); }
    const Image::IImage* GetTransposedImage() override { return counted(transposed); }
    const Image::IImage* GetTransposedWorkingImage() override { return counted(transposed); }
    // The kind is ignored, so each one yields the same image.
    const CProbabilityImage* GetProbabilityImage(TProbabilityImageType) override { return counted(probability); }
    const CRasterComponents* GetRasterComponents() override { return counted(components); }
    const CRasterComponents* GetWorkingImageRasterComponents() override { return counted(components); }
    const CRasterComponents* GetComponentsRasterComponents() override { return counted(components); }
    const CBlackSeparators* GetHorzBlackSeparators() override { return counted(Rules); }
    // The vertical getters return empty containers. After a conversion that swaps the axes, the
    // horizontal objects must turn up in the vertical getters, and these empty ones in the
    // horizontal.
    const CBlackSeparators* GetVertBlackSeparators() override { return counted(none<CBlackSeparator>()); }
    const CDottedSeparators* GetHorzDottedSeparators() override { return counted(keep(one<CDottedSeparator>(Box))); }
    const CDottedSeparators* GetVertDottedSeparators() override { return counted(none<CDottedSeparator>()); }
    const CGradientSeparators* GetHorzGradientSeparators() override
    {
        return counted(keep(one<CGradientSeparator>(Box)));
    }
    const CGradientSeparators* GetVertGradientSeparators() override { return counted(none<CGradientSeparator>()); }
    const CWhiteSeparators* GetHorzWhiteSeparators() override { return counted(keep(one<CWhiteSeparator>(Box))); }
    const CWhiteSeparators* GetVertWhiteSeparators() override { return counted(none<CWhiteSeparator>()); }
    const CInvertedZones* GetInvertedZones() override { return counted(keep(one<CInvertedZone>(Box))); }
    const CTextureAreas* GetTextureAreas() override { return counted(keep(one<CTextureArea>(Box))); }
    const CCheckmarks* GetCheckmarks() override { return counted(keep(one<CCheckmark>(Box))); }
    const CAnchors* GetAnchors() override { return counted(keep(one<CAnchor>(Box))); }
    const CFaces* GetFaces() override { return counted(keep(one<CFace>(Box))); }
    // The set of types is ignored and the same container returned, so a different answer for
    // another set can only come from the converted result.
    const CBarcodes* GetBarcodes(const CBarcodeTypeSet&) override { return counted(barcodes); }
    const CWordFragments* GetHorzWordFragments() override
    {
        // Recorded before the assertion below, so that a read that fails leaves its entry too.
        OptionsAtWordReads.push_back(GetOptions());
        Korv::Assert(!FailsToReadWords);
        return counted(Words.Get());
    }
    const CWordFragments* GetVertWordFragments() override { return counted(none<CWordFragment>()); }
    const CWordFragments* GetVertWordFragmentsInRegion(const Image::IRegion&) override
    {
        return counted(none<CWordFragment>());
    }
    const CWordFragments* GetAdditionalHorzWordFragments() override { return counted(Words); }
    const CWordFragments* GetHorzXWordFragments() override { return counted(keep(one<CWordFragment>(Box))); }
    const CWordFragments* GetVertXWordFragments() override { return counted(none<CWordFragment>()); }
    const CWordFragments* GetHorzTextLineWordFragments() override { return counted(Words); }
    const CWordFragments* GetVertTextLineWordFragments() override { return counted(none<CWordFragment>()); }
    const CWordFragments* GetTextDetectionWordFragments() override { return counted(Words); }
    const CXVectorSimpleObjects* GetXVectorSimpleObjects() override
    {
        return counted(keep(one<CXVectorSimpleObject>(Box, CSPoint(), AuxInfo::CVectorImageOperation(), 0)));
    }
    const CXVectorComplexObjects* GetXVectorComplexObjects() override { return counted(none<CXVectorComplexObject>()); }
    const CXAnnotations* GetXAnnotations() override { return counted(none<CXAnnotation>()); }
    Korv::IObject* GetSharedObject() override { return nullptr; }
    void SetSharedObject(Korv::IObject*) override {}
    void ExtractAll(const CExtractAllOptions&, int) override {}

private:
    Korv::CPtr<const Image::IImage> image, transposed;
    Korv::CPtr<CRasterComponents> components;
    Korv::CPtr<CExtendedRleImage> rleImage, noImage = Korv::MakeObject<CExtendedRleImage>();
    Korv::CPtr<CProbabilityImage> probability;
    Korv::CPtr<CBarcodes> barcodes;
    // Owns the containers made inside getters, which return raw pointers. It grows with each such
    // call and is released with the result.
    std::vector<Korv::CPtr<Korv::CFastObject>> kept;

    // Adds one read and passes the value through. For a member held by `CPtr` it returns a
    // temporary `CPtr`, which the getter turns into a raw pointer; that pointer stays valid
    // because the member still holds the object.
    template<class T>
    T counted(T value)
    {
        ++Reads;
        return value;
    }
    // Keeps a new container alive for as long as the result lives; without it the container would
    // be destroyed when the getter returns. Each call of such a getter yields another container,
    // so the source itself gives no stable pointers.
    template<class T>
    const T* keep(Korv::CPtr<T> container)
    {
        kept.push_back(container);
        return container;
    }
    template<class T>
    const CRectangularObjectsContainer<T>* none()
    {
        return keep(Korv::MakeObject<CRectangularObjectsContainer<T>>());
    }
};

// One conversion with what it makes of the source: the conversion that undoes it, the rectangle
// where `Box` lands, and the angle of the barcode, which is 10 in the source.
struct CConversionCase {
    TOrientationConversion Conversion;
    TOrientationConversion Inverse;
    CSRect ConvertedBox;
    double BarcodeAngle;
};

// Clockwise, a point (x, y) goes to (200 - y, x), so `Box` (20, 20, 40, 30) becomes (170, 20, 180,
// 40), and the angle grows by 90 to 100. Mirrored left to right, x becomes 100 - x, which gives
// (60, 20, 80, 30), and the angle becomes 180 - 10 = 170. Only the two quarter turns have an
// inverse other than themselves.
constexpr CConversionCase Cases[] = {
    {RotateClockwise, RotateCounterclockwise, {170, 20, 180, 40}, 100},
    {Rotate180, Rotate180, {60, 170, 80, 180}, 190},
    {RotateCounterclockwise, RotateClockwise, {20, 60, 30, 80}, 280},
    {MirrorLeftRight, MirrorLeftRight, {60, 20, 80, 30}, 170},
    {MirrorTopBottom, MirrorTopBottom, {20, 170, 40, 180}, 350},
    {Transpose, Transpose, {20, 20, 30, 40}, 80},
    {AntiTranspose, AntiTranspose, {170, 60, 180, 80}, 260},
};

class ConvertedObjects : public CCallFrameTest {
protected:
    // Made anew for each test, so options, flags and added objects don't reach the next one.
    // Within a test the cases of a loop share it, and `Reads` runs on.
    const Korv::CPtr<CHandMadeResult> source = Korv::MakeObject<CHandMadeResult>();
    const Korv::CPtr<CObjectsExtractionParams> params =
        Korv::MakeObject<CObjectsExtractionParams>(TTextGraphicsType::Latin);
};

// Rectangles by kind in a fixed order, so that two results can be compared as a whole. Of the
// kinds split by direction only the horizontal ones are taken, as the source has nothing in the
// vertical ones.
std::vector<std::vector<CSRect>> rectsOfEveryKind(IExtractedObjects& objects)
{
    return {{objects.GetPageRect()}, RectsOf(*objects.GetHorzBlackSeparators()),
        RectsOf(*objects.GetHorzDottedSeparators()), RectsOf(*objects.GetHorzGradientSeparators()),
        RectsOf(*objects.GetHorzWhiteSeparators()), RectsOf(*objects.GetInvertedZones()),
        RectsOf(*objects.GetTextureAreas()), RectsOf(*objects.GetCheckmarks()), RectsOf(*objects.GetAnchors()),
        RectsOf(*objects.GetFaces()), RectsOf(*objects.GetBarcodes({5})), RectsOf(*objects.GetHorzWordFragments()),
        RectsOf(*objects.GetAdditionalHorzWordFragments()), RectsOf(*objects.GetHorzXWordFragments()),
        RectsOf(*objects.GetHorzTextLineWordFragments()), RectsOf(*objects.GetTextDetectionWordFragments()),
        RectsOf(*objects.GetXVectorSimpleObjects()), RectsOf(*objects.GetRasterComponents()),
        RectsOf(*objects.GetWorkingImageRasterComponents()), RectsOf(*objects.GetComponentsRasterComponents())};
}

TEST_F(ConvertedObjects, EachConversionMovesTheObjectsAndItsInverseBringsThemBack)
{
    for (const CConversionCase& c : Cases) {
        SCOPED_TRACE(static_cast<int>(c.Conversion));
        const auto converted = MakeConvertedObjects(*source, *params, c.Conversion);
        const bool swaps = IsAxesSwappingConversion(c.Conversion);
        // Swapping the axes turns horizontal words into vertical ones, so the single word has to
        // be looked for in the other getter and must say itself that it is vertical.
        const CWordFragments* words = swaps ? converted->GetVertWordFragments() : converted->GetHorzWordFragments();
        ASSERT_THAT(RectsOf(*words), ElementsAre(c.ConvertedBox));
        EXPECT_EQ(words->GetAt(0)->IsVertical(), swaps);
        // The word must point to the component in the converted list, not to the source's
        // component or to a separate copy.
        EXPECT_EQ(words->GetAt(0)->Components()[0], converted->GetRasterComponents()->GetAt(0));
        EXPECT_EQ(converted->GetBarcodes({5})->GetAt(0)->Angle(), c.BarcodeAngle);
        // The second conversion takes the first one as its source, so converted results must
        // themselves be fit for conversion.
        EXPECT_EQ(rectsOfEveryKind(*MakeConvertedObjects(*converted, *params, c.Inverse)), rectsOfEveryKind(*source));
    }
}

// What every getter hands out, kinds and images alike.
std::vector<const void*> everyMember(IExtractedObjects& objects)
{
    // Pointers rather than contents: two equal lists mean that the same objects were handed out
    // again, not equal copies. Each of the 36 entries stands for one getter, which the count of
    // reads in the test below relies on.
    std::vector<const void*> members{objects.GetRleImage(), objects.GetInvertedZonesRleImage(),
        objects.GetComponentsRleImage(), objects.GetPreparedImage(), objects.GetTransposedImage(),
        objects.GetWorkingImage(), objects.GetTransposedWorkingImage(),
        objects.GetProbabilityImage(TProbabilityImageType::Kind3), objects.GetRasterComponents(),
        objects.GetWorkingImageRasterComponents(), objects.GetComponentsRasterComponents(),
        objects.GetHorzBlackSeparators(), objects.GetVertBlackSeparators(), objects.GetHorzDottedSeparators(),
        objects.GetVertDottedSeparators(), objects.GetHorzGradientSeparators(), objects.GetVertGradientSeparators(),
        objects.GetHorzWhiteSeparators(), objects.GetVertWhiteSeparators(), objects.GetInvertedZones(),
        objects.GetTextureAreas(), objects.GetCheckmarks(), objects.GetAnchors(), objects.GetFaces(),
        objects.GetBarcodes({5}), objects.GetHorzWordFragments(), objects.GetVertWordFragments(),
        objects.GetAdditionalHorzWordFragments(), objects.GetHorzXWordFragments(), objects.GetVertXWordFragments(),
        objects.GetHorzTextLineWordFragments(), objects.GetVertTextLineWordFragments(),
        objects.GetTextDetectionWordFragments(), objects.GetXVectorSimpleObjects(), objects.GetXVectorComplexObjects(),
        objects.GetXAnnotations()};
    return members;
}

TEST_F(ConvertedObjects, EachGetterAsksTheSourceOnceAndKeepsWhatItMade)
{
    for (const CConversionCase& c : Cases) {
        SCOPED_TRACE(static_cast<int>(c.Conversion));
        const auto converted = MakeConvertedObjects(*source, *params, c.Conversion);
        // Taken after the converted result is made, so that only reads caused by its getters are
        // counted: 36 for the members and one for the resolution, 37 in all.
        const int readsBefore = source->Reads;
        const std::vector<const void*> first = everyMember(*converted);
        // Each pair is read from the source, and the resolution for the barcodes.
        EXPECT_EQ(source->Reads - readsBefore, static_cast<int>(first.size()) + 1);
        const int readsAfter = source->Reads;
        EXPECT_EQ(everyMember(*converted), first);
        EXPECT_EQ(converted->GetResolution(), 300);
        EXPECT_EQ(converted->GetReductionLevel(), 1);
        // The second round over the members and the two calls above may together cost the source
        // just one more read.
        EXPECT_EQ(source->Reads, readsAfter + 1);
    }
}

TEST_F(ConvertedObjects, TheImagesAgreeWithEachOtherAndWithTheObjects)
{
    for (const CConversionCase& c : Cases) {
        SCOPED_TRACE(static_cast<int>(c.Conversion));
        const auto converted = MakeConvertedObjects(*source, *params, c.Conversion);
        const Image::IImage& prepared = *converted->GetPreparedImage();
        // The runs and the prepared image are handed out by separate getters, and must still show
        // the same page.
        EXPECT_EQ(ToArt(*converted->GetRleImage()->GetImage()), ToArt(prepared));
        EXPECT_EQ(ToArt(*converted->GetTransposedImage()), ToArt(*TransposeBWImage(prepared)));
        EXPECT_EQ(converted->GetInvertedZonesRleImage()->GetImage(), nullptr);
        for (const CRasterComponent* component : *converted->GetRasterComponents()) {
            // Draws a single component from the converted runs. Its black pixels match the count
            // in its properties only if the component still refers to its own runs after the
            // conversion.
            const auto alone = converted->GetRleImage()->CreateImage(component->Rect(), {component});
            EXPECT_EQ(CountBlackPixels(*alone), component->Properties().BlackPixelCount);
        }
        const CProbabilityImage& probability = *converted->GetProbabilityImage(TProbabilityImageType::Kind3);
        const CSRect cells(probability.GetCoordinatesConverter()->ToTarget(c.ConvertedBox.ToRect()));
        // The cells must be half the converted box in each case; clockwise, (170, 20, 180, 40)
        // gives (85, 10, 90, 20).
        EXPECT_EQ(cells, ScaleRectByRational(c.ConvertedBox, {1, 2}));
        // The frame takes 10 by 5 cells, or 5 by 10 when the axes are swapped, and is one cell
        // thick: 2 * 10 + 2 * 3 = 26 dark cells.
        EXPECT_EQ(CountBlackPixels(*ConvertImageToBW(*probability.GetImage(), 127), cells), 26);
    }
}

TEST_F(ConvertedObjects, BarcodesStayInPagePixelsAndKeepTheirTypes)
{
    const auto converted = MakeConvertedObjects(*source, *params, RotateClockwise);
    const CBarcodes* barcodes = converted->GetBarcodes({5});
    // The full page is 400 high, so clockwise the region (20, 40, 60, 120) gets x from 400 - 120 =
    // 280 to 400 - 40 = 360 and y from 20 to 60. With the height of the halved page the result
    // would be off by 200.
    EXPECT_THAT(RectsOf(*barcodes), ElementsAre(CSRect(280, 20, 360, 60)));
    EXPECT_TRUE(barcodes->GetAt(0)->Types().Has(5));
    EXPECT_THAT(barcodes->GetAt(0)->ClassRanking(), ElementsAre(6, 5, 4, 3, 2, 1, 0));
    EXPECT_EQ(converted->GetBarcodes({5}), barcodes);
    // What is kept for one set of types must not answer a request for another, even though the
    // source returns the same container for both.
    EXPECT_NE(converted->GetBarcodes({6}), barcodes);
}

TEST_F(ConvertedObjects, OptionsAreLentForOneReadEvenIfItFails)
{
    const auto converted = MakeConvertedObjects(*source, *params, Rotate180);
    // The options are set on the converted result, not on the source; the converter lends them to
    // the source for the time of the read.
    Korv::CheckCast<IExtractedObjectsMixinOption>(converted)->SetOptions(IExtractedObjectsMixinOption::NeuralVariants);
    source->FailsToReadWords = true;
    EXPECT_THROW(converted->GetHorzWordFragments(), Korv::CInternalError);
    // The source had no options of its own, and must have none again although the read ended in an
    // exception.
    EXPECT_EQ(source->GetOptions(), 0u);

    source->FailsToReadWords = false;
    // A failed read must not be kept as a result: the first call here asks the source again, and
    // the second gets the same container without a read.
    EXPECT_EQ(converted->GetHorzWordFragments(), converted->GetHorzWordFragments());
    // One entry for the failed read and one for the successful one, both with the lent option.
    EXPECT_THAT(source->OptionsAtWordReads, ElementsAre(1, 1));
}

TEST_F(ConvertedObjects, UnknownCodesAreInternalErrorsOfTheConverter)
{
    constexpr auto Unknown = static_cast<TOrientationConversion>(7);
    // An unknown code passes here without an error, since the conversion is chosen only when a
    // getter needs it.
    const auto converted = MakeConvertedObjects(*source, *params, Unknown);
    const auto ofTheConverter = ThrowsMessage<Korv::CInternalError>(HasSubstr("in ObjectsConverter."));
    EXPECT_THAT([&] { converted->GetPageRect(); }, ofTheConverter);
    EXPECT_THAT([&] { converted->GetPreparedImage(); }, ofTheConverter);
    EXPECT_THAT([&] { converted->GetRleImage(); }, ofTheConverter);
    EXPECT_THAT([&] { converted->GetProbabilityImage(TProbabilityImageType::Kind3); }, ofTheConverter);
    EXPECT_THAT([&] { converted->GetBarcodes({5}); }, ofTheConverter);
    // Here the error comes from the call itself, without a getter, and names the other converter.
    EXPECT_THAT(
        [&] {
            MakeConvertedAuxObjects(*source, Unknown, *MakeRegion({{10, 10, 50, 50}}), false);
        },
        ThrowsMessage<Korv::CInternalError>(HasSubstr("in AuxObjectsConverter.")));
    // The conversion is valid and the kind of image is not, though the source would accept it: the
    // converted result has to refuse it itself.
    EXPECT_THROW(
        MakeConvertedObjects(*source, *params, Transpose)->GetProbabilityImage(static_cast<TProbabilityImageType>(12)),
        Korv::CInternalError);
}

TEST_F(ConvertedObjects, APartHoldsOnlyWhatRestsOnBornDigitalContent)
{
    // Mirrored, the rule is (30, 20, 80, 22) and the part (40, 10, 90, 50). Relative to the part
    // the rule starts at -10 and is cut to (0, 10, 40, 12).
    const auto drawnRule = MakeBlackSeparator({20, 20, 70, 22});
    // The `CXObjectInfo` is what lets a rule or a word into the part. The source's own rule and
    // word lie inside the region too, but have none and are left out.
    drawnRule->SetXInfo(Korv::MakeObject<CXObjectInfo>());
    source->Rules->Add(drawnRule);
    // Of two words that reach into the part, the second does so only above its kernel.
    for (const int upperLine : {45, 55}) {
        const auto word = Korv::MakeObject<CWordFragment>(CSRect(20, 40, 40, 70));
        word->SetXInfo(Korv::MakeObject<CXObjectInfo>());
        // The region ends at 50. The word with its upper line at 45 reaches into it with its
        // kernel, while the one at 55 does so only with the space above the kernel and is dropped.
        word->SetUpperLine(upperLine);
        word->SetBaseLine(65);
        source->Words->Add(word);
    }
    source->SetOptions(IExtractedObjectsMixinOption::NeuralVariants);

    const auto part = MakeConvertedAuxObjects(*source, MirrorLeftRight, *MakeRegion({{10, 10, 60, 50}}), true);
    EXPECT_EQ(part->GetPageRect(), CSRect(0, 0, 50, 40));
    EXPECT_THAT(RectsOf(*part->GetHorzBlackSeparators()), ElementsAre(CSRect(0, 10, 40, 12)));
    // White separators come through without a `CXObjectInfo`: `Box` is mirrored to (60, 20, 80,
    // 30) and then moved by (-40, -10).
    EXPECT_THAT(RectsOf(*part->GetHorzWhiteSeparators()), ElementsAre(CSRect(20, 10, 40, 20)));
    // The word (20, 40, 40, 70) becomes (20, 30, 40, 60) in the part and is cut at its height of
    // 40. The base line only moves, from 65 to 55, and so lies below the cut rectangle.
    ASSERT_THAT(RectsOf(*part->GetHorzWordFragments()), ElementsAre(CSRect(20, 30, 40, 40)));
    EXPECT_EQ(part->GetHorzWordFragments()->GetAt(0)->BaseLine(), 55);
    // The part has no options set, and the source is read with none, although the source has its
    // own set above.
    EXPECT_THAT(source->OptionsAtWordReads, ElementsAre(0));
    EXPECT_TRUE(part->GetCheckmarks()->IsEmpty() && part->GetHorzDottedSeparators()->IsEmpty());
    // The source's frame lies inside the region, yet its pixels must not reach the part.
    EXPECT_EQ(CountBlackPixels(*part->GetRleImage()->GetImage()), 0);
    // Blank or not, a transposed image is the transpose of its page, which is not square here.
    const Korv::CSize transposedPage = Image::GetImageSize(*TransposeBWImage(*part->GetWorkingImage()));
    EXPECT_EQ(transposedPage, (Korv::CSize{40, 50}));
    EXPECT_EQ(Image::GetImageSize(*part->GetTransposedImage()), transposedPage);
    EXPECT_EQ(Image::GetImageSize(*part->GetTransposedWorkingImage()), transposedPage);
}

// The page is 100 by 200: mirrored, the part lies at (50, 10, 90, 50), and then at the origin.
TEST_F(ConvertedObjects, APartAtTheOriginKeepsItsBornDigitalSeparatorAndIsBlankOtherwise)
{
    // The same rectangle as the source's own rule, so the two differ only in the `CXObjectInfo`,
    // and exactly one of them may come through.
    const auto drawnRule = MakeBlackSeparator({20, 20, 40, 22});
    drawnRule->SetXInfo(Korv::MakeObject<CXObjectInfo>());
    source->Rules->Add(drawnRule);

    const auto part = MakeConvertedAuxObjects(*source, MirrorLeftRight, *MakeRegion({{10, 10, 50, 50}}), true);
    EXPECT_EQ(part->GetPageRect(), CSRect(0, 0, 40, 40));
    EXPECT_THAT(RectsOf(*part->GetHorzBlackSeparators()), ElementsAre(CSRect(10, 10, 30, 12)));
    for (const Image::IImage* image : {part->GetPreparedImage(), part->GetWorkingImage(), part->GetTransposedImage(),
             part->GetTransposedWorkingImage(), part->GetRleImage()->GetImage()}) {
        EXPECT_EQ(Image::GetImageSize(*image), (Korv::CSize{40, 40}));
        EXPECT_EQ(CountBlackPixels(*image), 0);
    }
    // A blank page still has a line of runs for each of its 40 rows.
    EXPECT_EQ(part->GetRleImage()->GetData()->LineCount(), 40);
    EXPECT_EQ(part->GetInvertedZonesRleImage()->GetImage(), nullptr);
    EXPECT_TRUE(part->GetRasterComponents()->IsEmpty() && part->GetComponentsRasterComponents()->IsEmpty());
    const Image::IImage& probability = *part->GetProbabilityImage(TProbabilityImageType::Kind3)->GetImage();
    // As large as the part itself, not half its size as the source's probability image is to its
    // page.
    EXPECT_EQ(Image::GetImageSize(probability), (Korv::CSize{40, 40}));
    EXPECT_EQ(CountBlackPixels(*ConvertImageToBW(probability, 127)), 0);
}

} // namespace
} // namespace Pagora::Testing
