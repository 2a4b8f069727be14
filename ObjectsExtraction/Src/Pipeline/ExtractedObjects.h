// The result of ExtractObjects. It extracts nothing when it is made: each getter runs the one step that fills its kind
// the first time it is asked, and returns the stored kind ever after. It lives on the result heap, and so does
// everything that its steps store.
#pragma once

#include "ObjectsExtraction/Inc/ExtractedObjects.h"
#include "ObjectsExtraction/Inc/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Inc/PageImage.h"

namespace Pagora {

// Made on the result heap. The content and the region may be null; the other references are kept.
Korv::CPtr<IExtractedObjects> MakeExtractedObjects(IPageImage& page, const IXPageContent* content,
    const Image::IRegion* region, Korv::rational skewAngle, const IObjectsExtractionParams& params);

} // namespace Pagora
