// Finds square checkbox frames: by pairing short black rule pieces into frames, and by testing a component or a group
// of components that the detector proposes. Both end in one projection-based quality, which must exceed a half.
#pragma once

#include "ObjectsExtraction/Src/Marks/CheckmarkNodes.h"
#include "ObjectsExtraction/Src/Marks/CheckmarksLowLevelExtractor.h"

namespace Pagora {

class CSquareCheckmarksLowLevelExtractor : public CCheckmarksLowLevelExtractorBase, private CDebugInfoLogger {
public:
    explicit CSquareCheckmarksLowLevelExtractor(const Image::IImage& image);
    virtual ~CSquareCheckmarksLowLevelExtractor() = default;

    using CCheckmarksLowLevelExtractorBase::Resolution;

    // The frames that the pieces of the two orientations make, each with the frame components that it overlaps.
    void Extract(const CBlackSeparators& horizontal, const CBlackSeparators& vertical,
        const CRasterComponents& frameComponents, CCheckmarksList& squares) const;
    // Whether the components of the info, which lie in the rectangle, are a frame; if so, it is appended. A null info
    // is no frame.
    bool TestComponentCandidate(const CSRect& rect, const CRasterObjectInfo* info, CCheckmarksList& squares) const;
    // Whether a frame assembled from pieces holds up, measured with a margin around it.
    bool TestFrameCandidate(const CSRect& rect, CCheckmarkCandidate& candidate) const;
    // Measures the four borders and the empty inside of the rectangle; on success the candidate takes the borders'
    // rectangle and the quality.
    bool EstimateSquareCheckmarkQuality(const CSRect& rect, CCheckmarkCandidate& candidate) const;

private:
    struct CPiece {
        CSRect Rect;
        bool IsUsed = false;
    };
    using CPieces = std::vector<CPiece>;

    static constexpr Korv::rational MinSideRatio{1, 12};
    static constexpr Korv::rational MaxBlackDensity{17, 20};
    // Bounds of the run count over the height and of the upper-edge length over the width.
    static constexpr CRationalRange RunRatioRange{{5, 4}, {7, 2}};
    static constexpr Korv::rational MinLongestRun{2, 3};
    static constexpr CRationalRange HeightToWidthRange{{6, 5}, {3, 2}};
    static constexpr CRationalRange WidthToHeightRange{{3, 2}, 2};
    // How far a border's length may differ from the frame's side.
    static constexpr CRationalRange BorderLengthRange{{1, 3}, {4, 5}};
    static constexpr CRationalRange BorderThicknessRange{{1, 4}, {1, 2}};
    // How far a vertical piece may lie from the ends of a horizontal one and still make a corner with it.
    static constexpr Korv::rational PairingWindowRatio{1, 8};
    static constexpr Korv::rational FrameMarginRatio{1, 10};
    // The share of the frame's side along which the opposite piece must run.
    static constexpr Korv::rational OppositeSideOverlap{3, 4};

    CPieces collectPieces(const CBlackSeparators& separators, TOrientation orientation) const;
    // The frames that the corners of the pieces make, whose pieces are then taken.
    std::vector<CSRect> pairPieces(CPieces& horizontal, CPieces& vertical) const;
    // Appends the frames that hold up and are not known yet, each with the frame components that it overlaps.
    void appendTestedFrames(
        const std::vector<CSRect>& frames, const CRasterComponents& frameComponents, CCheckmarksList& squares) const;
    bool buildFrame(CPieces& horizontal, int h, CPieces& vertical, int v, std::vector<CSRect>& frames) const;
    // Replaces the far edge of the frame by the nearest piece that runs along most of it, and takes that piece.
    static bool findOppositeSide(CPieces& pieces, int index, bool isAtStart, TOrientation orientation, CSRect& frame);
};

} // namespace Pagora
