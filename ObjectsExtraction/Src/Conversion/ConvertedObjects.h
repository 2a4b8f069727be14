// Results that present another result in a turned or mirrored page frame. They extract nothing themselves, keep their
// source alive, and are made on the result heap.
#pragma once

#include "ObjectsExtraction/Inc/ExtractedObjects.h"
#include "ObjectsExtraction/Inc/ObjectsExtractionParams.h"
#include "Platform/Objects/PageFrame.h"

namespace Pagora {

// Every kind of the whole page. The result keeps the session's parameters.
Korv::CPtr<IExtractedObjects> MakeConvertedObjects(
    IExtractedObjects& source, const IObjectsExtractionParams& sessionParams, TOrientationConversion conversion);

// A part of the page, with the white separators and what rests on born-digital content. The rest is blank or empty.
Korv::CPtr<IExtractedObjects> MakeConvertedAuxObjects(
    IExtractedObjects& source, TOrientationConversion conversion, const Image::IRegion& clip, bool shiftToOrigin);

} // namespace Pagora
