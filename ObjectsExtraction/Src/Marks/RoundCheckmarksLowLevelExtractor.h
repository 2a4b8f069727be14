// Finds radio buttons and other round marks in word fragments: the fragment as a whole, or else a row of equally
// spaced marks among its components. A mark is a ring whose projections show four borders and an empty middle, or a
// filled disc whose outline the circle search confirms.
#pragma once

#include "ObjectsExtraction/Src/Marks/CheckmarkNodes.h"
#include "ObjectsExtraction/Src/Marks/CheckmarksLowLevelExtractor.h"
#include "Platform/Objects/ExtendedRleImage.h"

namespace Pagora {

class CRoundCheckmarksLowLevelExtractor : public CCheckmarksLowLevelExtractorBase {
public:
    // The marks are cut out of the page raster, which shows the frame components.
    CRoundCheckmarksLowLevelExtractor(
        const Image::IImage& image, const CExtendedRleImage& pageRaster, const CRasterComponents& frameComponents);

    // Appends a node for each round mark in the fragment's rectangle, and tells whether there was one.
    bool DetectRoundCheckmarks(const CSRect& fragmentRect, CCheckmarksList& rounds) const;

    // Whether the components of the info, which lie in the rectangle, are a ring or a disc; if so, the candidate is
    // filled.
    bool TestWholeCandidate(const CSRect& rect, const CRasterObjectInfo& info, CCheckmarkCandidate& candidate) const;
    // The marks of a row of equally spaced components, the first that passes and those that follow at its gap. Each
    // candidate holds one component.
    bool SplitIntoMarks(
        const CSRect& fragmentRect, const CRasterObjectInfo& info, std::vector<CCheckmarkCandidate>& marks) const;

    // Whether the density and the stroke counts are those of an outline.
    static bool IsRoundCheckmarkCandidateShape(const CRasterProperties& properties, const CSRect& rect);
    // Measures a ring in an image of its own components, whose rectangle is the local one; the candidate takes the
    // local rectangle of its borders.
    bool ExtractRoundCheckmark(const CSRect& localRect, const CHistogramObject& rows, const CHistogramObject& columns,
        CCheckmarkCandidate& candidate) const;

private:
    static constexpr Korv::rational MinSideRatio{1, 11};
    static constexpr Korv::rational MaxRingDensity{4, 9};
    // Bounds of the run count over the width and of the upper-edge length over the height.
    static constexpr CRationalRange RingRunRatioRange{{4, 5}, 3};
    static constexpr Korv::rational MinDiscDensity{6, 10};
    static constexpr CRationalRange DiscRunRatioRange{{85, 100}, 5};
    static constexpr Korv::rational MinDiscLongestRun{1, 3};
    static constexpr Korv::rational MaxFragmentHeightToWidth{13, 10};
    // A component this far inside the ring, such as the dot of a ticked button, is not part of the outline.
    static constexpr Korv::rational InnerMarginRatio{1, 10};
    static constexpr CRationalRange HeightToWidthRange{{6, 5}, {3, 2}};
    static constexpr CRationalRange WidthToHeightRange{2, {5, 2}};
    // A border as long as the side is good, one much shorter or longer is not.
    static constexpr CRationalRange BorderPeakUpperRange{{3, 4}, {21, 20}};
    static constexpr CRationalRange BorderPeakLowerRange{0, {1, 4}};
    static constexpr CRationalRange BorderThicknessRange{{1, 3}, {3, 4}};
    static constexpr CRationalRange BorderBalanceRange{{3, 4}, 4};
    static constexpr CRationalRange MiddleFillRange{{1, 2}, {3, 4}};
    static constexpr CRationalRange MiddleToBorderRange{{3, 5}, 1};
    static constexpr int MinMiddleVariance = 3;
    static constexpr int MaxMiddleVariance = 16;
    // In pixels.
    static constexpr int MinComponentWidth = 3;
    static constexpr int GapTolerance = 3;

    const CExtendedRleImage& pageRaster;
    Korv::CPtr<const CRasterComponents> frameComponents;

    bool extractRing(const CSRect& rect, const CRasterObjectInfo& info, CCheckmarkCandidate& candidate) const;
    static bool isDiscProfile(const CRasterProperties& properties, const CSRect& rect);
};

} // namespace Pagora
