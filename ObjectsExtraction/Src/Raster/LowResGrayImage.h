#pragma once

#include "ObjectsExtraction/Inc/AuxiliaryImages.h"
#include "ObjectsExtraction/Src/Raster/AccessoryItem.h"

namespace Pagora {

// A small gray copy of a page with the converter from the page to it. It travels with the page image; only loading
// changes the object. Registered as "Pagora.LowResGrayImage".
class CLowResGrayImage final : public CAccessoryItem<ILowResGrayImage> {
public:
    static constexpr int CurrentVersion = 0;
    static constexpr int EmptyVersion = -1;

    // Empty, to be loaded. Every copy of it is null.
    CLowResGrayImage() = default;
    // The image is gray and is the converter's target.
    CLowResGrayImage(
        const Image::IImage& image, const Image::ICoordinatesConverter& converter, int version = CurrentVersion);

    bool IsValid() const override { return true; }
    bool IsCompatibleWithImageSize(Korv::CSize size) const override;
    // Only the converter changes.
    CDataPtr CreateStretchedCopy(Korv::CSize size, int resolution) const override;
    // Null when no image can hold the rotated page.
    CDataPtr CreateRotatedCopy(const Korv::rational& degrees) const override;
    CDataPtr CreateMirroredCopy(Image::TMirrorDirection direction) const override;
    CDataPtr CreateInvertedCopy() const override;
    // Null when the region covers no pixel.
    CDataPtr CreateCutCopy(const Image::IRegion& region) const override;

    int GetVersion() const override { return version; }
    Korv::CPtr<const Image::IImage> GetImage() const override { return image; }
    Korv::CPtr<const Image::ICoordinatesConverter> GetCoordinatesConverter() const override { return converter; }

    // Storing an empty object is an internal error. Damaged data raises ERR_BAD_ARCHIVE and changes nothing.
    void Serialize(Korv::CArchive& archive) override;

private:
    Korv::CPtr<const Image::IImage> image;
    Korv::CPtr<const Image::ICoordinatesConverter> converter;
    int version = EmptyVersion;

    bool isEmpty() const { return version == EmptyVersion; }
    Korv::CSize pageSize() const { return converter->GetSourceSize(); }
    // The way from a transformed page to this object's image, given the way back to the present page.
    Korv::CPtr<Image::ICompoundCoordinatesConverter> chainFrom(const Image::ICoordinatesConverter& toPage) const;
    CDataPtr createCopy(const Image::IImage& newImage, const Image::ICoordinatesConverter& newConverter) const;
};

} // namespace Pagora
