// Erases black separators from a black-and-white page, and spares the letters and rules that touch or cross them.
//
//     CBlackSeparatorsRemover remover({.UseRegions = true});
//     remover.Collect(separators);
//     const auto cleaned = remover.Apply(image);
#pragma once

#include "ObjectsExtraction/Src/Separators/SeparatorLists.h"
#include "Platform/Image/Image.h"
#include "Platform/Objects/TextGraphicsType.h"

namespace Pagora {

class CBlackSeparatorsRemover {
public:
    struct COptions {
        // The separators found outside inverted zones, and those found inside. Neither is an internal error.
        bool RemoveOutsideZones = true;
        bool RemoveInsideZones = true;
        // Erases a slanted separator by its exact shape, and not by its rectangle.
        bool UseRegions = false;
        // Takes one more pixel on both long sides.
        bool Widen = false;
        // In pixels. A horizontal separator whose pieces are shorter on average stays: it may be a base line of
        // connected script.
        int MinPieceLength = 0;
    };

    explicit CBlackSeparatorsRemover(const COptions& options);

    void Collect(const CBlackSeparatorsLists& separators);
    void CollectLists(const CBlackSeparators& horizontal, const CBlackSeparators& vertical);

    // The image without what has been collected; the image itself when that is nothing.
    Korv::CPtr<const Image::IImage> Apply(const Image::IImage& image) const;

private:
    struct CCollected {
        // These are also cut out of the strokes that end in them.
        std::vector<Korv::CRect> Sure;
        // These take only the strokes that lie wholly in them.
        std::vector<Korv::CRect> Uncertain;
    };

    COptions options;
    CByOrientation<CCollected> collected;

    void collectSeparator(const CBlackSeparator& separator, CCollected& target) const;
    Korv::CPtr<Image::IRegion> createMask(
        std::vector<Korv::CRect> rects, TOrientation orientation, const Korv::CRect& imageRect) const;
};

// Finds the separators of an image without inverted zones, those with loose ends too, and erases them with a margin.
Korv::CPtr<const Image::IImage> RemoveBlackSeparatorsFromImage(
    const Image::IImage& image, TTextGraphicsType script, bool isFastMode);

} // namespace Pagora
