#pragma once

#include "ObjectsExtraction/Src/Model/XAnnotations.h"

namespace Pagora {

// Born-digital objects of one kind while they are being extracted; they live on the heap of the call.
template<class T>
using CXArray = std::vector<Korv::CPtr<T>>;

// What every extractor of born-digital objects works from. It owns nothing.
struct CXExtractionContext {
    const IXPageContent& Content;
    // From the content's coordinates to page pixels.
    const Image::ICoordinatesConverter& Converter;
    // The part of the page that is processed.
    const Image::IRegion& Region;
    int Resolution = 0;
    // Only what is surely a separator becomes one, since the raster will show the rest. Never set with `IsOnlyX`.
    bool IsStrict = false;
    // The raster is not looked at.
    bool IsOnlyX = false;

    // The bounds of what a rectangle of the content covers of the region, in page pixels; empty when nothing.
    CSRect MapRect(const Korv::CRect& rect) const { return MapContentRect(rect, Converter, Region); }
};

} // namespace Pagora
