#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Text/WordsBuilderingParams.h"

namespace Pagora {

class CXRasterImage;

// The words of one orientation and one polarity, scanned or born-digital: built from the components, given their exact
// regions, and matched with the born-digital words. The parameters must have the page raster.
//
// Unless the words are inverted, each born-digital picture becomes a fragment too: one of `words`, or one of `pictures`
// when it is large or has text over it. Either container may be null.
void BuildWordFragmentsWithXObjects(const CWordsBuilderingParams& params,
    std::span<const CRasterComponent* const> components, const CXTextWords* xWords,
    const CRectangularObjectsContainer<CXRasterImage>* xImages, CWordFragmentsList& words,
    CWordFragmentsList& pictures);

} // namespace Pagora
