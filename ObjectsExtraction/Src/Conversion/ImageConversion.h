// Images in another page frame. The results are new, and made on the current memory manager.
#pragma once

#include "ObjectsExtraction/Src/Conversion/FrameChange.h"
#include "ObjectsExtraction/Src/Raster/ExtendedRleImages.h"
#include "Platform/Objects/ProbabilityImage.h"

namespace Pagora {

// A given converter gets the steps from the source to the result.
Korv::CPtr<Image::IImage> ConvertImage(
    const CFrameChange& change, const Image::IImage& image, Image::ICompoundCoordinatesConverter* converter = nullptr);

// The strokes still point to the components of the source. An object without an image gives another such.
Korv::CPtr<const CExtendedRleImage> ConvertExtendedRleImage(
    const CFrameChange& change, const CExtendedRleImage& source);
// The steps that it is made of, with the same rule for an object without an image.
Korv::CPtr<const CExtendedRleImage> MirrorExtendedRleImage(
    const CExtendedRleImage& source, Image::TMirrorDirection direction);
Korv::CPtr<const CExtendedRleImage> RotateExtendedRleImage180(const CExtendedRleImage& source);

// The same image with its strokes pointing to the converted components, all of which the map must have.
Korv::CPtr<const CExtendedRleImage> RelinkRleImageComponents(
    const CExtendedRleImage& source, const CConvertedComponentsMap& components);

// The converter of the result leads from the converted page to the converted image.
Korv::CPtr<CProbabilityImage> ConvertProbabilityImage(const CFrameChange& change, const CProbabilityImage& source);

} // namespace Pagora
