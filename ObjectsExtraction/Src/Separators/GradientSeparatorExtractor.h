// Finds the lines that are drawn by a change of tone and not by black ink: gray and coloured rules, and the edges of
// shaded areas. What the page already has as a black or dotted separator, or as text, is left out.
#pragma once

#include "ObjectsExtraction/Inc/AuxiliaryImages.h"
#include "ObjectsExtraction/Src/Separators/SeparatorLists.h"
#include "Platform/Objects/GradientRleImage.h"
#include "Platform/Objects/TextGraphicsType.h"

namespace Pagora {

class CTextureArea;
class CXRasterImage;
class CXVectorImage;

// Serves one page once.
class CGradientSeparatorExtractor {
public:
    // All but the gradient images is in the working frame, and nothing is owned.
    struct CPage {
        // Of the page image's size. Without them only born-digital separators are found.
        const IGradientImages* GradientImages = nullptr;
        CSRect Rect;
        int Resolution = 0;
        // How many times the page image was halved to give the working image.
        int HalvingCount = 0;
        TTextGraphicsType Script = TTextGraphicsType::Unknown;
        // In degrees.
        Korv::rational SkewAngle;
        int LineHeight = 0;

        // None of these may be null.
        const CWordFragments* Words = nullptr;
        CByOrientation<const CBlackSeparators*> BlackSeparators;
        CByOrientation<const CDottedSeparators*> DottedSeparators;

        // The shaded bands of the born-digital content, or null.
        const CRectangularObjectsContainer<CXVectorImage>* XGradientSeparators = nullptr;
        // The rest of what the page shows besides its text: the born-digital pictures and drawings, each null without
        // born-digital content, and the texture areas. The search keeps them with the page and finds its separators
        // without them.
        const CRectangularObjectsContainer<CXRasterImage>* XRasterImages = nullptr;
        const CRectangularObjectsContainer<CXVectorImage>* XVectorImages = nullptr;
        const CRectangularObjectsContainer<CTextureArea>* TextureAreas = nullptr;
    };

    // In the working frame.
    struct CResult {
        CGradientSeparatorsLists Separators;
        // Every band of the gradient images, as it was before any filter.
        CBlackSeparatorsLists Bands;
    };

    explicit CGradientSeparatorExtractor(const CPage& page);

    // The region is in the frame of the page image, and must not overhang it.
    CResult ExtractInRect(const Image::IRegion& region);

    // The strong gradients of the region in both directions, as a black-and-white image of the working frame. Null
    // unless `ExtractInRect` has searched gradient images.
    Korv::CPtr<const Image::IImage> GetGradientImage() const;

    // Whether one of the black separators, which must have its orientation, runs along nearly all of the separator.
    static bool IsCoveredByBlackSeparators(
        const CGradientSeparator& separator, const CBlackSeparators& blackSeparators, int resolution);

private:
    CPage page;
    // Pixels of the gradient images to one of the working image.
    Korv::rational scale;
    // For each orientation, the image that marks the edges running that way.
    CByOrientation<Korv::CPtr<const CGradientRleImage>> edgeImages;

    CGradientSeparatorsLists createBornDigitalEdges() const;
    CBlackSeparatorsList findBands(TOrientation orientation, const Image::IRegion& region) const;
    void removeDuplicates(TOrientation orientation, CGradientSeparatorsList& separators) const;
    bool isAlongText(const CGradientSeparator& separator) const;
    bool isTextEvidence(const CWordFragment& word) const;
    void rate(TOrientation orientation, CGradientSeparatorsList& separators) const;
};

} // namespace Pagora
