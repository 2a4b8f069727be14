#pragma once

#include "Platform/Image/Image.h"
#include "Platform/Objects/StrokeDataLines.h"

namespace Pagora {

struct CGradientRleImageStrokeData {
    // The step in brightness, summed over the stroke's pixels; -1 for the terminator.
    int32_t Strength = -1;
};

using CGradientRleImageData = CStrokeDataLines<CGradientRleImageStrokeData>;

// Where the brightness of a page changes sharply in one direction, as black strokes, and by how much.
class CGradientRleImage : public Korv::CFastObject {
public:
    CGradientRleImage() = default;
    CGradientRleImage(Korv::CPtr<const Image::IImage> image, Korv::CPtr<const CGradientRleImageData> data) :
        image(std::move(image)), data(std::move(data))
    {}

    // Each run of non-zero pixels of a gray picture becomes a stroke whose strength is their sum.
    static Korv::CPtr<CGradientRleImage> FromImage(const Image::IImage& picture);
    // A gray picture: 0 outside the strokes, and in them the strength per pixel, from 1 to 255.
    Korv::CPtr<Image::IImage> CreateImage() const;

    // Both are null until they are set.
    const Image::IImage* GetImage() const { return image; }
    const CGradientRleImageData* GetData() const { return data; }
    void SetImage(Korv::CPtr<const Image::IImage> value) { image = std::move(value); }
    void SetData(Korv::CPtr<const CGradientRleImageData> value) { data = std::move(value); }

    // Damaged data raises ERR_BAD_ARCHIVE and changes nothing.
    void Serialize(Korv::CArchive& archive);
    void Store(Korv::CArchive& archive) const;

private:
    Korv::CPtr<const Image::IImage> image;
    Korv::CPtr<const CGradientRleImageData> data;

    void load(Korv::CArchive& archive);
};

} // namespace Pagora
