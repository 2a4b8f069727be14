#pragma once

#include "Platform/Image/Image.h"
#include "Platform/Objects/RectangularObjectsContainer.h"

namespace Pagora {

// A word that runs at any slant, with its own picture.
class CSkewedWordFragment : public CRectangularObject {
public:
    CSkewedWordFragment(
        const CSRect& rect, Korv::CPtr<const Image::IImage> image, double skew, int height, int length) :
        CRectangularObject(rect),
        image(std::move(image)), skew(skew), height(height), length(length)
    {
        Korv::Assert(height >= 1);
        Korv::Assert(length >= 1);
    }

    const Image::IImage* GetImage() const { return image; }
    // A slope; 0 for an upright word.
    double Skew() const { return skew; }
    // The sides of the slanted frame.
    int Height() const { return height; }
    int Length() const { return length; }

private:
    Korv::CPtr<const Image::IImage> image;
    double skew;
    int height;
    int length;
};

using CSkewedWordFragments = CRectangularObjectsContainer<CSkewedWordFragment>;

} // namespace Pagora
