// Refines the page hypotheses of one detection pass: recognises four-bar codes, reads a mask that frames the patch as
// the bars of one, turns large four-bar codes the way the page lies, cuts hypotheses that cover several codes and
// adds merged ones for pieces of one code. Cut and merged hypotheses are added beside those they come from.
#pragma once

#include "ObjectsExtraction/Barcodes/BarcodeDetector.h"
#include "ObjectsExtraction/Barcodes/BarcodeMask.h"
#include "ObjectsExtraction/Barcodes/ProjectionSplit.h"

namespace Pagora {

class CBarcodeDetector::CHypothesesPostprocessor : private CDebugInfoLogger {
public:
    // Both images are black and white: the page, and the segmentation's mask at its own size. The components region
    // is the union of the network's grown components in page pixels.
    CHypothesesPostprocessor(const Image::IImage& pageImage, const Image::IImage& maskImage,
        const Image::IRegion& componentsRegion, float marginRatio, const CBarcodeTypeSet& requestedTypes, bool isFramed,
        CBarcodeHypotheses& hypotheses);
    ~CHypothesesPostprocessor();
    CHypothesesPostprocessor(const CHypothesesPostprocessor&) = delete;
    CHypothesesPostprocessor& operator=(const CHypothesesPostprocessor&) = delete;

    void Run();

private:
    // What a hypothesis looks like cut out of the page and straightened.
    struct CHypothesisCut {
        Korv::CPtr<Image::IImage> Image;
        // In pixels of the cut-out.
        Korv::CPtr<Image::IRegion> Region;
        // From the page to the cut-out.
        Korv::CPtr<Image::ICompoundCoordinatesConverter> Converter;
        CHistogramObject RowProfile{0, 1};
        CHistogramObject ColumnProfile{0, 1};
        CProfilePieces RowPieces;
        CProfilePieces ColumnPieces;
    };

    // Whether pieces are rows or columns of the cut-out.
    enum class TCutDirection { Rows, Columns };

    struct CCutScore {
        bool IsUsable = false;
        float Score = 0;
    };

    // Cut-outs are turned upright only when they lean at least this much, in degrees.
    static constexpr double MinCutAngle = 5.0;

    Korv::CPtr<const Image::IImage> pageImage;
    Korv::CPtr<const Image::IImage> maskImage;
    float marginRatio;
    const CBarcodeTypeSet& requestedTypes;
    bool isFramed;
    CBarcodeHypotheses& hypotheses;
    int initialCount;
    Korv::CPtr<const Image::IRegion> componentsRegion;
    std::vector<CHypothesisCut> cuts;

    void markFourBarHypotheses();
    void addFrameBarHypotheses();
    void orientLargeFourBarHypotheses();
    void mergeHypotheses();
    bool canMergeHypotheses(int first, int second) const;

    // The cutting stage.
    void prepareCuts();
    void applyCuts();
    std::optional<TCutDirection> chooseCut(int index) const;
    CCutScore evaluateCut(int index, TCutDirection direction) const;
    void cutHypothesis(int index, TCutDirection direction);
    const CProfilePieces& getPieces(int index, TCutDirection direction) const;
    Korv::CRect getPageRect() const { return Image::GetImageRect(*pageImage); }
};

// Whether the two intervals overlap by more than a quarter of the longer, or one holds the other. Both must be
// non-empty and start at 0 or later.
bool IntervalsOverlapStrongly(int firstStart, int firstEnd, int secondStart, int secondEnd);

// The least squared distance between the outline points of two regions; INT_MAX when either has none.
int64_t GetMinPointDistance(const Image::IRegion& first, const Image::IRegion& second);

// Half the change of the region's bounding sides when it is scaled by the factor, at least 10 pixels of shrinking.
Korv::CSize GetOpeningSize(const Korv::rational& scale, const Image::IRegion& region);

} // namespace Pagora
