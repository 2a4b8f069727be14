// Where born-digital pictures outside the part of the page that the networks looked at hold text, the classic word
// fragments stand in for what the text detection could not find there.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Platform/Image/CoordinatesConverter.h"
#include "Platform/Image/Region.h"

namespace Pagora {

// Appends copies of the classic fragments of sure text that lie under pictures of the born-digital content outside
// the detection region, where the output covers less than 7/10 of them; what is added does not count as cover. The
// first converter maps the working page to the page image, the second the content to the page image; the region is
// in the working page. Null content means that there is none.
void AddUncoveredClassicWordFragments(const IXPageContent* content, const Image::ICoordinatesConverter* firstConverter,
    const Image::ICoordinatesConverter* secondConverter, const Image::IRegion* detectionRegion,
    const CWordFragments& classicFragments, CWordFragmentsList& output);

} // namespace Pagora
