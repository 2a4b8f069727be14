// Prepares the picture of a page that a network takes.
#pragma once

#include "Platform/Image/CoordinatesConverter.h"
#include "Platform/Image/Image.h"

#include <string_view>

namespace Pagora {

class IImagePreprocessor : public virtual Korv::IObject {
public:
    static constexpr int NoKind = -1;

    // Tells preprocessors apart, so that a picture already made by the same kind can be used again.
    virtual int GetKind() const { return NoKind; }
    // Appends one step, from the image to the result, to the converter.
    virtual Korv::CPtr<Image::IImage> Preprocess(
        const Image::IImage& image, Image::ICompoundCoordinatesConverter& converter) const = 0;
};

// Gives the page in gray at the low resolution; a page too long for that is enlarged only as far as an image can be
// long. The page must have a resolution.
inline constexpr std::string_view PgNetImagePreprocessorName = "Pagora.PgNetImagePreprocessor";
inline constexpr int PgNetImagePreprocessorKind = 50;
inline constexpr int LowResGrayImageResolution = 50;

} // namespace Pagora
