#pragma once

#include "ObjectsExtraction/Src/BornDigital/XRasterImage.h"
#include "ObjectsExtraction/Src/Text/XTextWordsMatcher.h"

namespace Pagora {

class CXVectorImage;

// Makes page objects of born-digital ones, and links the two. New objects are clipped and appended to the lists.
class CXObjectsExpert : public CXTextWordsMatcher {
public:
    using CXTextWordsMatcher::CXTextWordsMatcher;

    // An image that fills most of the clip, or has text over it, goes to `pictures`.
    void CreateWordFragmentsFromXRasterImages(const CXRasterImages& images, const CSRect& clip,
        TOrientation orientation, CWordFragmentsList& words, CWordFragmentsList& pictures) const;

    // A thin unrated separator along each side of each shaded band.
    void CreateGradientSeparatorsFromObjectEdges(const CRectangularObjectsContainer<CXVectorImage>& bands,
        const CSRect& clip, CGradientSeparatorsList& separators) const;
};

} // namespace Pagora
