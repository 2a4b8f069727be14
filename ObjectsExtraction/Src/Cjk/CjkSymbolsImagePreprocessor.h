#pragma once

#include "Platform/Classification/RleImageWithPadding.h"

namespace Pagora {

// Brings the image of one CJK symbol to the form that the symbols classifier was trained on: heavy strokes thinned, the
// longer side scaled to 20 pixels, and centred in a square of that size. The classification library creates it by name.
class CCjkSymbolsForWordFragmentsClassifierImagePreprocessor final : public IImageToRleImageWithPaddingPreprocessor {
public:
    CRleImageWithPadding PreprocessRle(
        const CRLEImageData& image, Image::ICompoundCoordinatesConverter* converter) const override;

    void Serialize(Korv::CArchive& archive) override;
};

} // namespace Pagora
