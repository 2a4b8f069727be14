// The form in which an image classifier takes a symbol, and the preprocessors that bring a symbol to it.
#pragma once

#include "Inc/Margins.h"
#include "Platform/Image/ImagePreprocessor.h"
#include "Platform/Image/RleImageData.h"

namespace Pagora {

// A run-length image with white margins that take no room.
class CRleImageWithPadding {
public:
    // A null image or a negative margin is an internal error.
    CRleImageWithPadding(Korv::CPtr<const CRLEImageData> data, const CMargins& padding);

    const CRLEImageData& GetData() const { return *data; }
    const CMargins& GetPadding() const { return padding; }
    Korv::CSize GetPaddedImageSize() const;

    // A black-and-white image with the margins drawn.
    Korv::CPtr<Image::IImage> Render(int resolution) const;
    // The padded image row by row, 1 for ink and 0 for paper. The buffer has exactly its size.
    void Render(std::span<float> pixels) const;

private:
    Korv::CPtr<const CRLEImageData> data;
    CMargins padding;
};

class IImageToRleImageWithPaddingPreprocessor : public IImagePreprocessor {
public:
    // A given converter gets the steps from the image to the padded result.
    virtual CRleImageWithPadding PreprocessRle(
        const CRLEImageData& image, Image::ICompoundCoordinatesConverter* converter) const = 0;

    // Renders what `PreprocessRle` makes of a black-and-white image.
    Korv::CPtr<Image::IImage> Preprocess(
        const Image::IImage& image, Image::ICompoundCoordinatesConverter& converter) const override;
};

// Registered by the module. It thins a symbol, scales it and centres it in a square.
inline constexpr std::string_view CjkSymbolsPreprocessorName =
    "Pagora.CjkSymbolsForWordFragmentsClassifierImagePreprocessor";

} // namespace Pagora
