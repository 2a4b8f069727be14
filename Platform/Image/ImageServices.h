// The services that make, split and store images.
#pragma once

#include "Platform/Image/Image.h"
#include "Platform/Image/RleImageData.h"

#include <vector>

namespace Korv {
class CArchive;
}

namespace Image {

class IRegion;

// Registered as "Image.ImageServices".
class IImageServices : public virtual Korv::IObject {
public:
    // A side below 1 or above `MaxImageSide` raises `ERR_BAD_IMAGE_SIZE`.
    virtual Korv::CPtr<IImage> CreateImage(
        TColorType colorType, const CImageInfo& info, const CImageColor& fill) const = 0;
    virtual Korv::CPtr<IImage> CopyImage(const IImage& image) const = 0;
    // Replaces the target's pixels under the source, whose corner goes to the point; what overhangs is dropped.
    // The two images have the same colour type.
    virtual void CopyImageInto(const IImage& source, IImage& target, Korv::CPoint point) const = 0;
    // The strokes of a whole black-and-white image.
    virtual Korv::CPtr<CRLEImageData> GetRleImageData(const IImage& image) const = 0;
};

// Registered as "Image.ImageTransformationServices".
class IImageTransformationServices : public virtual Korv::IObject {
public:
    // What the scale-down-twice and stretch-twice transformers make of a side or a resolution.
    virtual int ScaleDownLengthTwice(int length) const = 0;
    virtual int StretchLengthTwice(int length) const = 0;
    // The 8-connected black areas of a black-and-white image, in raster order of their first pixels.
    virtual std::vector<Korv::CPtr<IRegion>> FindConnectedAreas(const IImage& image) const = 0;
};

// Registered as "Image.ImageSerializationTools". Storing loses nothing, the metadata included.
class IImageSerializationTools : public virtual Korv::IObject {
public:
    virtual void SaveImage(Korv::CArchive& archive, const IImage& image) const = 0;
    // Damaged data raises `ERR_BAD_ARCHIVE`.
    virtual Korv::CPtr<IImage> LoadImage(Korv::CArchive& archive) const = 0;
};

} // namespace Image
