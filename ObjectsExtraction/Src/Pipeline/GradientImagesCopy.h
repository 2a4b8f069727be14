// Copies of gradient images that share nothing with their source, for a result that must keep gradient images of its
// own once the source's are no longer what it hands out. Both are made on the current memory manager.
#pragma once

#include "ObjectsExtraction/Inc/AuxiliaryImages.h"
#include "Platform/Objects/GradientRleImage.h"

namespace Pagora {

// Of the same version and strengths, with copies of both images. The source must hold its images.
Korv::CPtr<IGradientImages> CopyGradientImages(const IGradientImages& source);

// Gives the target a new image with the source's lines and new stroke data with the source's records.
void CopyGradientRleImage(const CGradientRleImage& source, CGradientRleImage& target);

} // namespace Pagora
