/*
 * Maps rectangles of the content to the page and clips them to the processed region.
 */
#include "ObjectsExtraction/Src/Model/XAnnotations.h"

#include "Platform/Image/Region.h"

namespace Pagora {

CSRect MapContentRect(
    const Korv::CRect& rect, const Image::ICoordinatesConverter& converter, const Image::IRegion& processedRegion)
{
    const Korv::CPtr<Image::IRegion> covered = Image::CreateRegionObject(converter.ToTarget(rect));
    // Clipping precedes the bounds, so gaps count: with strips at x 0-10 and 90-100, a rectangle
    // from 5 to 50 gives 5 to 10.
    covered->Intersect(processedRegion);
    return CSRect(covered->GetBoundingRect());
}

Korv::CPtr<CXAnnotation> CreateXAnnotationObject(const IXAnnotationObject& annotation,
    const Image::ICoordinatesConverter& converter, const Image::IRegion& processedRegion)
{
    const CSRect rect = MapContentRect(annotation.GetRect(), converter, processedRegion);
    if (rect.IsEmpty())
        return nullptr;
    return Korv::MakeObject<CXAnnotation>(rect, Korv::MakeObject<CXAnnotationObjectInfo>(annotation));
}

} // namespace Pagora
