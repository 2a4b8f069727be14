// The images that one barcode detector works on: the page in gray and in black and white, and the gray page fitted
// for the segmentation network, with the way from the page to it.
#pragma once

#include "Platform/Image/CoordinatesConverter.h"
#include "Platform/Image/Image.h"

namespace Pagora {

class IPreprocessingImage;

class CBarcodeImages {
public:
    // Takes the page's images, and makes whichever of the two is missing from the other. A page without either, or
    // with images of another colour type or of different sizes, is an internal error.
    explicit CBarcodeImages(const IPreprocessingImage& page);

    const Image::IImage& GrayImage() const { return *gray; }
    const Image::IImage& BWImage() const { return *bw; }

    // Fits the gray image for the network, in sides that are multiples of 64 no longer than the limit of the pass,
    // and makes the converter the way to it.
    void Prepare(bool isTiled);
    // Reading either before it has been made is an internal error.
    const Image::IImage& PreparedImage() const;
    const Image::ICompoundCoordinatesConverter& GetConverter() const;
    // From page pixels to those of the segmentation's input, for the detector to replace.
    void SetConverter(Korv::CPtr<Image::ICompoundCoordinatesConverter> converter);

private:
    // The tiled pass cuts the page into tiles of its own, and may keep more of it.
    static constexpr int TiledSizeLimit = 8192;
    static constexpr int WholeImageSizeLimit = 1024;

    Korv::CPtr<const Image::IImage> gray;
    Korv::CPtr<const Image::IImage> bw;
    Korv::CPtr<const Image::IImage> prepared;
    Korv::CPtr<Image::ICompoundCoordinatesConverter> converter;
};

} // namespace Pagora
