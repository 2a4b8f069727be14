// Finds the regions of a page that a dot-matrix printer printed, and joins their dots into solid strokes so that text
// recognition sees letters. The joining is a closing inside the region, along the rows and then along the columns,
// united with the image as it was: no black pixel is lost.
//
//     CMatrixPrinterExpert expert(page, script);
//     expert.SetFastMode(isFast);
//     const auto regions = expert.ExtractRegions(nullptr, false);
//     const auto joined = expert.ProcessImage(*regions);
#pragma once

#include "ObjectsExtraction/Inc/PageRegions.h"
#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "Platform/Objects/TextGraphicsType.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

class CMatrixPrinterExtractor;

// The words of an image, with the components that they are made of.
struct CMatrixPageWords {
    CComponentsWithRasters Components;
    CWordFragmentsList Words;
};

class CMatrixPrinterExpert : private CDebugInfoLogger {
public:
    // The image must be black and white and outlive the expert.
    CMatrixPrinterExpert(const Image::IImage& image, TTextGraphicsType script);

    void SetFastMode(bool value) { isFastMode = value; }

    // The regions within the processing region, or the whole page when it is null. An inverted pass, which `skip`
    // stands for, finds nothing.
    Korv::CPtr<IMatrixPrinterRegions> ExtractRegions(const Image::IRegion* processingRegion, bool skip) const;
    // The page with the dots of the regions joined; the page itself when there are none. Regions with the larger
    // `PixelsPerPoint` go first, and where regions overlap the first one decides. An `Inverted` other than 0 or 1 is
    // an internal error.
    Korv::CPtr<const Image::IImage> ProcessImage(const IMatrixPrinterRegions& regions) const;

    // Stages, each usable by itself.
    CMatrixPageWords ExtractComponentsAndWords(const Image::IImage& source, bool isAreaRatioHalved) const;

private:
    bool isFastMode = false;
    TTextGraphicsType script;
    Korv::CPtr<const Image::IImage> image;

    CComponentsWithRasters extractMatrixComponents(const Image::IImage& source, bool isAreaRatioHalved) const;
    CWordFragmentsList buildMatrixWords(const Image::IImage& source, const CComponentsWithRasters& components) const;
    bool verifySmallZones(const CMatrixPrinterExtractor& extractor, const Image::IRegion& zones, int length) const;
    Korv::CPtr<Image::IRegion> selectMatrixRegions(const CMatrixPrinterExtractor& extractor,
        const Image::IRegion& zones, const CWordFragmentsList& afterWords, const CWordFragmentsList& beforeWords,
        bool isLarge) const;
    // The zones' parts of at least a quarter square inch, when they hold a square inch in all, and the rest.
    struct CZoneParts {
        Korv::CPtr<Image::IRegion> Large;
        Korv::CPtr<Image::IRegion> Rest;
    };
    CZoneParts splitLargeZoneParts(const Image::IRegion& zones) const;
    Korv::CPtr<Image::IRegion> keepMatrixTextParts(const CMatrixPrinterExtractor& extractor,
        const Image::IRegion& region, const CWordFragmentsList& afterWords,
        const CWordFragmentsList& beforeWords) const;
    // One region of each connected part.
    static void fillMatrixPrinterRegions(const Image::IRegion& selected, int length, IMatrixPrinterRegions& regions);
    Korv::CPtr<const Image::IImage> closeRegionsInOrder(
        const Image::IImage& source, std::span<const IMatrixPrinterRegion* const> regions) const;
};

// Fills the gaps of up to the length between black pixels inside the region, first along the rows, then along the
// columns; every black pixel of the image stays. The image itself for an empty region.
Korv::CPtr<const Image::IImage> CloseImageInsideRegion(
    const Image::IImage& image, const Image::IRegion& region, int length);
// The same on the image whitened outside the region.
Korv::CPtr<const Image::IImage> MaskImageOutsideRegion(
    const Image::IImage& image, const Image::IRegion& region, int length);

} // namespace Pagora
