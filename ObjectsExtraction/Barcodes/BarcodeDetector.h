// Finds the barcodes of a page for a set of requested types. It does not decode them: a barcode is a region, an
// angle, the types that it may be of and its classes of look, likeliest first.
//
//     CBarcodeDetector detector(page, TBarcodeDetectorMode::Classic);
//     CBarcodeHypotheses found;
//     detector.Detect(types, found);
//     const Korv::CPtr<CBarcodes> barcodes = CBarcodeDetector::CreateBarcodes(found, types);
//
// The classic mode runs the module's own segmentation network on the page's gray image; the neural mode reads the
// barcodes head of the detection heads, which must have run for the page. Barcodes are in pixels of the page image.
#pragma once

#include "ObjectsExtraction/Barcodes/BarcodeHypothesis.h"
#include "ObjectsExtraction/Barcodes/BarcodeImages.h"
#include "ObjectsExtraction/Barcodes/BarcodeSegmentation.h"
#include "Toolset/Structures/DebugInfoLogger.h"

#include <memory>

namespace Pagora {

class CBarcodeSegmentationModel;
struct CHeadOutput;
class CObjectDetectionHeadsResults;
struct CObjectsDetectionContext;

// What the detector needs to know of the page that it searches.
struct CBarcodePageData {
    // Its gray and black-and-white images; either may be missing, but not both.
    Korv::CPtr<const IPreprocessingImage> ImageSet;
    // The host's classification of the page, which may ask for the tiled pass.
    int PageCodeA = 0;
    // The page in the working frame.
    Korv::CRect PageRect;
    // The neural mode needs both.
    const CObjectsDetectionContext* Context = nullptr;
    const CObjectDetectionHeadsResults* HeadsResults = nullptr;
};

enum class TBarcodeDetectorMode {
    // The module's own network.
    Classic,
    // The barcodes head of the detection heads.
    Neural
};

class CBarcodeDetector : private CDebugInfoLogger {
public:
    // The launch criterion of the classic mode, and the refinement of the hypotheses of a pass.
    class CInstanceClassifier;
    class CHypothesesPostprocessor;

    // The classic mode reads the finder network's file the first time a process needs it.
    CBarcodeDetector(const CBarcodePageData& page, TBarcodeDetectorMode mode);
    ~CBarcodeDetector();
    CBarcodeDetector(const CBarcodeDetector&) = delete;
    CBarcodeDetector& operator=(const CBarcodeDetector&) = delete;

    // Replaces the content of the list. The requested types must not be empty.
    void Detect(const CBarcodeTypeSet& requestedTypes, CBarcodeHypotheses& hypotheses);

    // Appends copies of the source's hypotheses that duplicate none of those the kept list held before the call.
    static void AddNonDuplicateHypotheses(const CBarcodeHypotheses& source, CBarcodeHypotheses& kept);
    // A new container, on the current memory manager, with a barcode for each hypothesis that may be of a requested
    // type. Its types are those requested of the hypothesis's.
    static Korv::CPtr<CBarcodes> CreateBarcodes(
        const CBarcodeHypotheses& hypotheses, const CBarcodeTypeSet& requestedTypes);

    // Appends the hypotheses of the segmentation, in page pixels, refined together; those already in the list are left
    // as they are. The output scale is the size of the segmentation's input over that of its output, and components
    // are grown by the margin ratio of their shorter side.
    void FindHypotheses(const CBarcodeSegmentation& segmentation, const CBarcodeTypeSet& requestedTypes,
        int outputScale, float marginRatio, CBarcodeHypotheses& hypotheses) const;

private:
    // Pages larger than this on either side are first searched tile by tile, when the host asks for it.
    static constexpr int MaxUntiledPageSide = 4000;
    // The classic network's components are grown by this share of their shorter side, as in training.
    static constexpr float FinderMarginRatio = 0.15F;
    // A hypothesis with so few black pixels of the page is noise.
    static constexpr int MaxSparseBlackPixels = 60;

    float marginRatio = FinderMarginRatio;
    int outputScale = 4;
    const CHeadOutput* headOutput = nullptr;
    bool isHeadMode = false;
    bool isTiledPass = false;
    std::unique_ptr<CBarcodeSegmentationModel> model;
    CBarcodeImages images;

    void detectByHead(const CBarcodeTypeSet& requestedTypes, CBarcodeHypotheses& hypotheses) const;
    void detectByFinder(const CBarcodeTypeSet& requestedTypes, CBarcodeHypotheses& hypotheses);

    // The stages of FindHypotheses.
    bool buildComponentHypotheses(const Image::IImage& mask, std::span<const Korv::CPtr<Image::IRegion>> components,
        float marginRatio, CBarcodeHypotheses& hypotheses) const;
    Korv::CPtr<Image::IRegion> buildComponentsRegion(
        std::span<const Korv::CPtr<Image::IRegion>> components, int outputScale, float marginRatio) const;
    void finishHypotheses(const Image::IImage& mask, const Image::IRegion& componentsRegion,
        const CBarcodeTypeSet& requestedTypes, int outputScale, float marginRatio, bool isFramed,
        CBarcodeHypotheses& hypotheses) const;
    void mapHypothesesToPage(int outputScale, CBarcodeHypotheses& hypotheses) const;
    void removeSparseHypotheses(CBarcodeHypotheses& hypotheses) const;
};

// Whether the finder should run on the prepared page at all, by the launch criterion.
bool MayContainBarcodes(const Image::IImage& preparedImage, const CBarcodeTypeSet& requestedTypes);

} // namespace Pagora
