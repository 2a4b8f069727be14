#pragma once

#include "Platform/Objects/ExtendedRleImage.h"
#include "Platform/Objects/WordFragment.h"

#include <functional>

namespace Pagora {

// Cuts an image of each fragment out of the page in one pass over its rows. An image has the fragment's size and shows
// only the fragment's own components. The source and the fragments must outlive the creator.
class CWordFragmentImagesCreator {
public:
    using COnImageCreated = std::function<void(CWordFragment& fragment, Korv::CPtr<Image::IImage> image)>;

    CWordFragmentImagesCreator(const CExtendedRleImage& source, std::vector<CWordFragment*> fragments) :
        source(source), fragments(std::move(fragments))
    {}

    // Hands over each image as soon as it is complete, so in the order of the fragments' bottoms. A fragment that is
    // empty or has no raster info is an internal error.
    void CreateImages(const COnImageCreated& onImageCreated) const;

private:
    const CExtendedRleImage& source;
    std::vector<CWordFragment*> fragments;
};

} // namespace Pagora
