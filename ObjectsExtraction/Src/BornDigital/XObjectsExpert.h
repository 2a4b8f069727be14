#pragma once

#include "ObjectsExtraction/Src/BornDigital/XDottedSeparator.h"
#include "ObjectsExtraction/Src/BornDigital/XRasterImage.h"
#include "ObjectsExtraction/Src/BornDigital/XVectorImage.h"
#include "ObjectsExtraction/Src/Model/XBlackSeparator.h"
#include "ObjectsExtraction/Src/Text/XTextWordsMatcher.h"

namespace Pagora {

// Makes page objects of born-digital ones, and links the two. New objects are clipped and appended to the lists; each
// has an X info that names what it was made of.
class CXObjectsExpert : public CXTextWordsMatcher {
public:
    using CXTextWordsMatcher::CXTextWordsMatcher;

    // Without an orientation each word keeps its own. With one, the words that surely run the other way are left out.
    void CreateWordFragmentsFromXTextWords(const CXTextWords& xWords, const CSRect& clip,
        std::optional<TOrientation> orientation, CWordFragmentsList& words) const;
    // An image that fills most of the clip, or has text over it, goes to `pictures`.
    void CreateWordFragmentsFromXRasterImages(const CXRasterImages& images, const CSRect& clip,
        TOrientation orientation, CWordFragmentsList& words, CWordFragmentsList& pictures) const;
    // A drawing that fills most of the clip, or is a background, goes to `pictures`. Dense clusters are left out.
    void CreateWordFragmentsFromFreeXVectorImages(const CXVectorImages& images, const CSRect& clip,
        TOrientation orientation, CWordFragmentsList& words, CWordFragmentsList& pictures) const;

    // Of both orientations, unless one is given. Dense clusters, such as hatching, are left out.
    void CreateBlackSeparatorsFromXBlackSeparators(const CXBlackSeparators& xSeparators, const CSRect& clip,
        CBlackSeparatorsList& separators, std::optional<TOrientation> orientation = std::nullopt) const;
    void CreateDottedSeparatorsFromXDottedSeparators(
        const CXDottedSeparators& xSeparators, const CSRect& clip, CDottedSeparatorsList& separators) const;
    // One for each side of each band.
    void CreateGradientSeparatorsFromObjectEdges(
        const CXVectorImages& bands, const CSRect& clip, CGradientSeparatorsList& separators) const;

    // Gives each separator found in the raster the links of the born-digital one that it alone was rendered from.
    void CreateXObjectInfosForSeparators(
        const CXDottedSeparators& xSeparators, CDottedSeparatorsList& separators) const;
};

} // namespace Pagora
