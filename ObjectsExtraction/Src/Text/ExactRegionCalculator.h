#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Platform/Objects/ExtendedRleImage.h"

namespace Pagora {

// Gives a region of its own pixels to each fragment with a large component that does not fill its rectangle, such as a
// frame or a drawing, so that it does not seem to cover the text inside it. Other fragments are left alone.
class CExactRegionCalculator {
public:
    // The image that the fragments' components come from. It must outlive the calculator.
    explicit CExactRegionCalculator(const CExtendedRleImage& image) : image(image) {}

    void Calculate(CWordFragmentsList& fragments) const;

private:
    const CExtendedRleImage& image;
};

} // namespace Pagora
