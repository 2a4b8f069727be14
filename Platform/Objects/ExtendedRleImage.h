#pragma once

#include "Platform/Image/Image.h"
#include "Platform/Objects/RasterComponent.h"
#include "Platform/Objects/StrokeDataLines.h"

namespace Pagora {

struct CExtendedRleImageStrokeData {
    // Not a reference: the component may be gone, so compare the pointer before following it.
    const CRasterComponent* Component = nullptr;
};

using CExtendedRleImageData = CStrokeDataLines<CExtendedRleImageStrokeData>;

// A black-and-white image that knows the component of each stroke, and so can show any object without its neighbours.
class CExtendedRleImage : public Korv::CFastObject {
public:
    CExtendedRleImage() = default;
    CExtendedRleImage(Korv::CPtr<const Image::IImage> image, Korv::CPtr<const CExtendedRleImageData> data) :
        image(std::move(image)), data(std::move(data))
    {}

    // Both are null until they are set.
    const Image::IImage* GetImage() const { return image; }
    const CExtendedRleImageData* GetData() const { return data; }
    void SetImage(Korv::CPtr<const Image::IImage> value) { image = std::move(value); }
    void SetData(Korv::CPtr<const CExtendedRleImageData> value) { data = std::move(value); }

    // An image of the rectangle, which is not empty, with only the strokes of these components. A component of another
    // image adds nothing.
    Korv::CPtr<Image::IImage> CreateImage(const CSRect& rect, std::vector<const CRasterComponent*> components) const;
    Korv::CPtr<Image::IImage> CreateImage(const CSRect& rect, const CRasterObjectInfo& info) const;

private:
    Korv::CPtr<const Image::IImage> image;
    Korv::CPtr<const CExtendedRleImageData> data;
};

} // namespace Pagora
