// The session's methods that hand out lazy results. None of them extracts anything.
#include "ObjectsExtraction/Inc/PlainPageImage.h"
#include "ObjectsExtraction/Src/Api/Session.h"
#include "ObjectsExtraction/Src/Api/ValidationServices.h"
#include "ObjectsExtraction/Src/Conversion/ConvertedObjects.h"
#include "ObjectsExtraction/Src/Pipeline/ExtractedObjects.h"
#include "ObjectsExtraction/Src/Pipeline/ImagePreprocessingObjects.h"
#include "Toolset/Images/ImageFunctions.h"

namespace Pagora {

namespace {

bool isUsablePage(const Image::IImage* image)
{
    return image != nullptr && !Image::GetImageRect(*image).IsEmpty() && Image::GetImageResolution(*image) >= 1;
}

} // namespace

Korv::CPtr<IImagePreprocessingObjects> CObjectsExtractionSession::ExtractImagePreprocessingObjects(
    const Image::IImage* image, bool isPhoto, const IXPageContent* content, const Image::IRegion* region,
    const IImagePreprocessingObjectsExtractionParams* params)
{
    const CCall call("ExtractImagePreprocessingObjects");
    call.Require(isBlackWhite(image) && isUsablePage(image), 0);
    call.Require(isNullOrNotEmpty(region), 3);
    call.Require(CValidationServices().AreImagePreprocessingParamsValid(params), 4);
    // The page alone, as the result keeps it.
    const CResultHeapSwitcher resultHeap;
    const auto images = Korv::MakeObject<CImageSet>(image);
    images->PhotoFlag = isPhoto;
    images->CodeB = isPhoto ? PageCodeB::Photo : PageCodeB::Scan;
    return MakeImagePreprocessingObjects(*images, content, region, *sessionParams, *params);
}

Korv::CPtr<IImagePreprocessingObjects> CObjectsExtractionSession::ExtractImagePreprocessingObjects(
    const IPreprocessingImage* images, const IXPageContent* content, const Image::IRegion* region,
    const IImagePreprocessingObjectsExtractionParams* params)
{
    const CCall call("ExtractImagePreprocessingObjects");
    call.Require(images != nullptr && isUsablePage(GetFirstAvailableImage(*images)), 0);
    call.Require(isNullOrNotEmpty(region), 2);
    call.Require(CValidationServices().AreImagePreprocessingParamsValid(params), 3);
    return MakeImagePreprocessingObjects(*images, content, region, *sessionParams, *params);
}

Korv::CPtr<IExtractedObjects> CObjectsExtractionSession::ExtractObjects(
    IPageImage* page, const IXPageContent* content, const Image::IRegion* region, Korv::rational skew)
{
    const CCall call("ExtractObjects");
    call.Require(page != nullptr, 0);
    call.Require(isNullOrNotEmpty(region), 2);
    return MakeExtractedObjects(*page, content, region, skew, *sessionParams);
}

// The two conversions build no lists, and so need no frame; the source's getters open their own. They refuse no
// argument either, but a missing source or clip region is an internal error rather than a crash.
Korv::CPtr<IExtractedObjects> CObjectsExtractionSession::CreateConvertedObjects(
    IExtractedObjects* source, TOrientationConversion conversion)
{
    return MakeConvertedObjects(Korv::NotNull(source), *sessionParams, conversion);
}

Korv::CPtr<IExtractedObjects> CObjectsExtractionSession::CreateConvertedAuxObjects(
    IExtractedObjects* source, bool shiftToOrigin, const Image::IRegion* clip, TOrientationConversion conversion)
{
    return MakeConvertedAuxObjects(Korv::NotNull(source), conversion, Korv::NotNull(clip), shiftToOrigin);
}

} // namespace Pagora
