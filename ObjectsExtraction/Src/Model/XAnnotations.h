#pragma once

#include "Platform/Image/CoordinatesConverter.h"
#include "Platform/Objects/XPageObjects.h"

namespace Pagora {

// The bounds of what a rectangle of the content covers of the processed region, in page pixels; empty when nothing.
CSRect MapContentRect(
    const Korv::CRect& rect, const Image::ICoordinatesConverter& converter, const Image::IRegion& processedRegion);

// The part of a host's annotation that lies in the processed region; null when there is none.
Korv::CPtr<CXAnnotation> CreateXAnnotationObject(const IXAnnotationObject& annotation,
    const Image::ICoordinatesConverter& converter, const Image::IRegion& processedRegion);

} // namespace Pagora
