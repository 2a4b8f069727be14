// The session's methods for separators, raster components and the images that a host keeps with a page.
#include "ObjectsExtraction/Src/Api/ImageComponents.h"
#include "ObjectsExtraction/Src/Api/Session.h"
#include "ObjectsExtraction/Src/Api/ValidationServices.h"
#include "ObjectsExtraction/Src/Raster/ExtendedRleImages.h"
#include "ObjectsExtraction/Src/Raster/GradientImages.h"
#include "ObjectsExtraction/Src/Raster/LowResGrayImage.h"
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsBuilder.h"
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsExtractor.h"
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsRemover.h"
#include "ObjectsExtraction/Src/Separators/WhiteSeparatorsExtractor.h"
#include "Platform/Image/ImagePreprocessor.h"
#include "Platform/Korv/Factory.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {

namespace {

// The text of each orientation is searched as if the other were not there. Words and lines are checked alike, as the
// call's first parameter.
template<class Fragment>
Korv::CPtr<CWhiteSeparators> DoExtractWhiteSeparators(const CApiCall& call, CBorrowed<Fragment> fragments,
    CBorrowed<CRectangularObject> obstacles, int resolution, const IObjectsExtractionParams& sessionParams,
    const IWhiteSeparatorsExtractionParams* params)
{
    // An empty list of fragments is refused as argument 0, while an empty list of obstacles
    // passes, since nothing asks for one.
    call.Require(!fragments.empty(), 0);
    call.Require(resolution >= 1, 2);
    call.Require(params != nullptr, 3);
    // The fragments are sorted by orientation into lists of borrowed pointers. Three horizontal
    // fragments and two vertical ones give lists of three and two, and a null among them is
    // stopped before its orientation is read.
    CByOrientation<std::vector<const Fragment*>> text;
    for (const Fragment* fragment : fragments)
        text[Korv::NotNull(fragment).Orientation()].push_back(fragment);
    // The obstacles are not split by orientation: both searches below get the same rectangles.
    std::vector<CSRect> obstacleRects;
    for (const CRectangularObject* obstacle : obstacles)
        obstacleRects.push_back(Korv::NotNull(obstacle).Rect());

    // Script and modes come from the session, so they are the same for each call on it; only the
    // resolution and params come from the host.
    CWhiteSeparatorsExtractor extractor({.Resolution = resolution,
        .Script = sessionParams.GetTextGraphicsType(),
        .IsAggressiveMode = sessionParams.GetAggressiveTextExtraction(),
        .IsOnlyXInfo = sessionParams.GetInfoProcessingMode() == TInfoProcessingMode::OnlyXInfo});
    extractor.SetParams(*params);
    CWhiteSeparatorsList found;
    // Vertical text is searched first, so its separators come before those of horizontal text in
    // the list. An orientation without fragments is still searched, with an empty list.
    for (const TOrientation orientation : {TOrientation::Vertical, TOrientation::Horizontal}) {
        if constexpr (std::same_as<Fragment, CWordFragment>)
            found.Append(extractor.ExtractWithLineFragments(text[orientation], obstacleRects));
        else
            found.Append(extractor.Extract(text[orientation], obstacleRects));
    }

    // The switch comes after the search, so that the sorted lists, the rectangles and the found
    // list are made before it and only the result is made under it.
    const CResultHeapSwitcher resultHeap;
    return CWhiteSeparators::CreateFromList(found);
}

} // namespace

// The call object is opened here and not in the template, and it outlives the template's checks,
// which are made through it. The overload for lines does the same.
Korv::CPtr<CWhiteSeparators> CObjectsExtractionSession::ExtractWhiteSeparators(CBorrowed<CWordFragment> words,
    CBorrowed<CRectangularObject> obstacles, int resolution, const IWhiteSeparatorsExtractionParams* params)
{
    const CCall call("ExtractWhiteSeparators");
    return DoExtractWhiteSeparators(call, words, obstacles, resolution, *sessionParams, params);
}

Korv::CPtr<CWhiteSeparators> CObjectsExtractionSession::ExtractWhiteSeparators(CBorrowed<CLineFragment> lines,
    CBorrowed<CRectangularObject> obstacles, int resolution, const IWhiteSeparatorsExtractionParams* params)
{
    const CCall call("ExtractWhiteSeparators");
    return DoExtractWhiteSeparators(call, lines, obstacles, resolution, *sessionParams, params);
}

Korv::CPtr<Image::IImage> CObjectsExtractionSession::RemoveBlackSeparators(const Image::IImage* image)
{
    // A null image is an internal error here, not a refused argument as in
    // ExtractRasterComponents.
    Korv::Assert(image != nullptr);
    const CApiCallFrame frame;
    // The extractor gets the image together with its transposed copy. What it finds is collected
    // by the remover, which then makes a new image; the host's image is passed on as const
    // throughout.
    const CBlackSeparatorsExtractor extractor(
        *image, TransposeBWImage(*image), {.Script = sessionParams->GetTextGraphicsType()});
    CBlackSeparatorsRemover remover({});
    remover.Collect(extractor.Extract(CInvertedZones()));
    const Korv::CPtr<const Image::IImage> cleaned = remover.Apply(*image);

    // The cleaned image was made before this switch, so it is copied under it, and the copy is
    // what the caller gets.
    const CCallerMemorySwitcher callerMemory;
    return CopyImage(*cleaned);
}

Korv::CPtr<CBlackSeparators> CObjectsExtractionSession::BuildBlackSeparators(
    const CWordFragments* pieces, int resolution, const IBlackSeparatorsBuilderingParams* params)
{
    Korv::Assert(pieces != nullptr && params != nullptr);
    const CApiCallFrame frame;
    // Each piece becomes one separator node, in the order of the pieces. Build then works on this
    // same list, so the result is read from it afterwards and the host's pieces stay as they were.
    CBlackSeparatorsList separators;
    for (const CWordFragment* piece : *pieces)
        separators.AddLast(CreateBlackSeparatorNode(*piece));
    // The limits are wrapped as points, while the resolution goes to the builder separately. The
    // host's minimum length is used as the minimum length of a seed.
    const CBlackSeparatorsBuilder::CParams limits{.MaxShift = CPoints(params->GetMaxShift()),
        .MaxGap = CPoints(params->GetMaxGap()),
        .MaxOverlap = CPoints(params->GetMaxOverlap()),
        .MinSeedLength = CPoints(params->GetMinLength())};
    CBlackSeparatorsBuilder(resolution, limits).Build(separators);

    const CResultHeapSwitcher resultHeap;
    return CBlackSeparators::CreateFromList(separators);
}

Korv::CPtr<CBlackSeparators> CObjectsExtractionSession::ExtractLowLevelBlackSeparators(
    const Image::IImage* image, TOrientation orientation)
{
    Korv::Assert(image != nullptr);
    const CApiCallFrame frame;
    // The region is the rectangle of the whole image, so no part of the page is left out of the
    // search.
    const CBlackSeparatorsLowLevelExtractor extractor(
        *image, *TransposeBWImage(*image), *CreateRegionFromRect(Image::GetImageRect(*image)));
    // One call gives the separators of one orientation; a host that wants both has to call twice.
    CBlackSeparatorsList separators = extractor.Extract({.Orientation = orientation, .IsRawOnly = true});

    const CCallerMemorySwitcher callerMemory;
    return CBlackSeparators::CreateFromList(separators);
}

void CObjectsExtractionSession::ExtractRasterComponents(
    const Image::IImage* image, bool inverted, CRasterComponents* components, CExtendedRleImage* rleImage)
{
    // The image is a checked argument, but the two outputs are asserted: both must be there, even
    // if the host needs just one of them. A host that wants no run-length image can use the other
    // overload.
    const CCall call("ExtractRasterComponents");
    call.Require(isBlackWhite(image), 0);
    Korv::Assert(components != nullptr && rleImage != nullptr);
    // One extraction gives both the components and the run-length image, so the two belong to the
    // same polarity of the same image.
    CComponentsWithRasters found = ComponentsExtractorOf(*image, inverted).ExtractWithRasters();

    const CResultHeapSwitcher resultHeap;
    // The components are added to the host's collection, while the run-length image takes the
    // place of what the host's object held. Both are done under the result heap, as they outlast
    // the call.
    components->AddFromList(found.Components);
    *rleImage = *CopyExtendedRleImage(*found.RleImage);
}

Korv::CPtr<CRasterComponents> CObjectsExtractionSession::ExtractRasterComponents(
    const Image::IImage* image, bool inverted)
{
    const CCall call("ExtractRasterComponents");
    call.Require(isBlackWhite(image), 0);
    CRasterComponentsList found = ComponentsExtractorOf(*image, inverted).Extract();

    const CResultHeapSwitcher resultHeap;
    return CRasterComponents::CreateFromList(found);
}

Korv::CPtr<IGradientImages> CObjectsExtractionSession::ExtractGradientImages(const Image::IImage* image)
{
    const CCall call("ExtractGradientImages");
    // The null test has to come first, because the second test dereferences the image. A black and
    // white image is refused.
    call.Require(image != nullptr && !Image::IsBWImage(*image), 0);
    return BuildGradientRleImages(*image);
}

bool CObjectsExtractionSession::AreGradientImagesValid(const IGradientImages* gradients)
{
    const CCall call("AreGradientImagesValid");
    // There are two ways to fail. A null or a bad range of strengths is refused here, before the
    // object is dereferenced below; a version newer than the current one gives false. Older
    // versions and the current one give true.
    call.Require(CValidationServices().IsValueRangeValid(gradients), 0);
    return gradients->GetVersion() <= CGradientImages::CurrentVersion;
}

Korv::CPtr<ILowResGrayImage> CObjectsExtractionSession::ExtractLowResGrayImage(const Image::IImage* image)
{
    const CCall call("ExtractLowResGrayImage");
    call.Require(image != nullptr, 0);

    // The switch comes before the first object is made, because the converter goes on into the
    // result.
    const CCallerMemorySwitcher callerMemory;
    const auto preprocessor = Korv::CreateObject<IImagePreprocessor>(PgNetImagePreprocessorName);
    const auto converter = CreateCompoundCoordinatesConverter();
    // The preprocessor gets the converter along with the image, and the result is then made from
    // both, so this step must come before the result is built.
    const auto gray = preprocessor->Preprocess(*image, *converter);
    return Korv::MakeObject<CLowResGrayImage>(*gray, *converter);
}

bool CObjectsExtractionSession::IsLowResGrayImageValid(const ILowResGrayImage* lowRes)
{
    const CCall call("IsLowResGrayImageValid");
    // A null object and an object without an image both end as a null image, so the one check
    // below covers them as well as a wrong resolution. The method therefore returns true or
    // refuses its argument; it does not return false.
    const Korv::CPtr<const Image::IImage> image = lowRes != nullptr ? lowRes->GetImage() : nullptr;
    call.Require(image != nullptr && Image::GetImageResolution(*image) == LowResGrayImageResolution, 0);
    return true;
}

} // namespace Pagora
