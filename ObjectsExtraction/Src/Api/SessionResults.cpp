// The session's methods that hand out lazy results. None of them extracts anything.
#include "ObjectsExtraction/Src/Api/Session.h"
#include "ObjectsExtraction/Src/Api/ValidationServices.h"
#include "ObjectsExtraction/Src/Conversion/ConvertedObjects.h"
#include "ObjectsExtraction/Src/Pipeline/ExtractedObjects.h"

namespace Pagora {

namespace {

bool isUsablePage(const Image::IImage* image)
{
    return image != nullptr && !Image::GetImageRect(*image).IsEmpty() && Image::GetImageResolution(*image) >= 1;
}

const Image::IImage* firstImageOf(const IPreprocessingImage& images)
{
    if (const Image::IImage* color = images.GetColorImage())
        return color;
    if (const Image::IImage* gray = images.GetGrayImage())
        return gray;
    return images.GetBWImage();
}

} // namespace

Korv::CPtr<IImagePreprocessingObjects> CObjectsExtractionSession::ExtractImagePreprocessingObjects(
    const Image::IImage* image, bool /*isPhoto*/, const IXPageContent* /*content*/, const Image::IRegion* region,
    const IImagePreprocessingObjectsExtractionParams* params)
{
    const CCall call("ExtractImagePreprocessingObjects");
    call.Require(isBlackWhite(image) && isUsablePage(image), 0);
    call.Require(isNullOrNotEmpty(region), 3);
    call.Require(CValidationServices().AreImagePreprocessingParamsValid(params), 4);
    Korv::GenerateInternalError();
}

Korv::CPtr<IImagePreprocessingObjects> CObjectsExtractionSession::ExtractImagePreprocessingObjects(
    const IPreprocessingImage* images, const IXPageContent* /*content*/, const Image::IRegion* region,
    const IImagePreprocessingObjectsExtractionParams* params)
{
    const CCall call("ExtractImagePreprocessingObjects");
    call.Require(images != nullptr && isUsablePage(firstImageOf(*images)), 0);
    call.Require(isNullOrNotEmpty(region), 2);
    call.Require(CValidationServices().AreImagePreprocessingParamsValid(params), 3);
    Korv::GenerateInternalError();
}

Korv::CPtr<IExtractedObjects> CObjectsExtractionSession::ExtractObjects(
    IPageImage* page, const IXPageContent* content, const Image::IRegion* region, Korv::rational skew)
{
    const CCall call("ExtractObjects");
    call.Require(page != nullptr, 0);
    call.Require(isNullOrNotEmpty(region), 2);
    return MakeExtractedObjects(*page, content, region, skew, *sessionParams);
}

// The two conversions build no lists, and so need no frame.
Korv::CPtr<IExtractedObjects> CObjectsExtractionSession::CreateConvertedObjects(
    IExtractedObjects* source, TOrientationConversion conversion)
{
    return MakeConvertedObjects(Korv::NotNull(source), conversion);
}

Korv::CPtr<IExtractedObjects> CObjectsExtractionSession::CreateConvertedAuxObjects(
    IExtractedObjects* source, bool shiftToOrigin, const Image::IRegion* clip, TOrientationConversion conversion)
{
    return MakeConvertedAuxObjects(Korv::NotNull(source), conversion, Korv::NotNull(clip), shiftToOrigin);
}

} // namespace Pagora
