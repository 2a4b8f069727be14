#pragma once

#include "ObjectsExtraction/Src/BornDigital/XRasterImage.h"
#include "ObjectsExtraction/Src/Text/XTextWordsMatcher.h"

namespace Pagora {

// Makes page objects of born-digital ones, and links the two. New objects are clipped and appended to the lists.
class CXObjectsExpert : public CXTextWordsMatcher {
public:
    using CXTextWordsMatcher::CXTextWordsMatcher;

    // An image that fills most of the clip, or has text over it, goes to `pictures`.
    void CreateWordFragmentsFromXRasterImages(const CXRasterImages& images, const CSRect& clip,
        TOrientation orientation, CWordFragmentsList& words, CWordFragmentsList& pictures) const;
};

} // namespace Pagora
