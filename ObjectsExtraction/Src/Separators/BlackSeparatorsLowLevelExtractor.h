#pragma once

#include "Inc/Points.h"
#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Model/XTextWord.h"
#include "ObjectsExtraction/Src/Separators/SeparatorsScanImage.h"

namespace Pagora {

// Makes black separators from pixels: finds the long, thin, nearly straight bands of a black-and-white image, joins
// their pieces and gives them a first quality. Everything above it only rates and filters what it returns.
class CBlackSeparatorsLowLevelExtractor {
public:
    struct CParams {
        TOrientation Orientation = TOrientation::Horizontal;
        CPoints MinLength{12};
        CPoints MaxThickness{29, 2};
        // Of length to thickness.
        Korv::rational MinRatio = 8;
        // Gives the pieces as the scan finds them, neither joined nor rated.
        bool IsRawOnly = false;
        // Builds separators from shorter pieces.
        bool IsAggressive = false;
        // Only marks the separators: the caller has inverted the image.
        bool IsInInvertedZone = false;
        // What is made of the image outside the search region.
        TExclusionMode ExclusionMode = TExclusionMode::Plain;
        // The born-digital words of the page, or null. They tell the strokes of their letters from separators.
        const CXTextWords* XTextWords = nullptr;
    };

    // The search region is in the coordinates of `image`.
    CBlackSeparatorsLowLevelExtractor(
        const Image::IImage& image, const Image::IImage& transposedImage, const Image::IRegion& searchRegion);

    // In the coordinates of `image`. Each has raster info, and a region unless it is a plain rectangle.
    CBlackSeparatorsList Extract(const CParams& params) const;

private:
    // For each orientation, the image along whose lines its separators run.
    CByOrientation<Korv::CPtr<const Image::IImage>> lineImages;
    Korv::CPtr<const Image::IRegion> searchRegion;
    int resolution;

    Korv::CPtr<Image::IRegion> createExcludedRegion(TOrientation orientation) const;
};

} // namespace Pagora
