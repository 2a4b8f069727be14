// The image in which black separators are sought: the page without what cannot be a part of one.
#pragma once

#include "Platform/Image/Image.h"
#include "Platform/Image/Region.h"

namespace Pagora {

// What the search makes of the area that it must stay out of.
enum class TExclusionMode {
    // For pages: it counts as black, and so becomes a blob that is too thick to be a separator.
    Plain,
    // For gradient images: it counts as white. Their specks are dropped, and their bands may vary more in thickness.
    Clip
};

// Keeps of each line the runs that are long themselves and belong to a still longer structure together with the lines
// above and below, so that slanted rules survive and most of the text does not. Narrow breaks are bridged.
Korv::CPtr<Image::IImage> PrepareLineImage(
    const Image::IImage& lineImage, const Image::IRegion& excluded, TExclusionMode mode);

// The same, transposed: each line of it holds a cross-section of the separators.
Korv::CPtr<Image::IImage> CreateScanImage(
    const Image::IImage& lineImage, const Image::IRegion& excluded, TExclusionMode mode);

} // namespace Pagora
