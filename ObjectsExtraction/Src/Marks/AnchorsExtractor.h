// Finds the marks that stand apart from the text of a page to tell where a form lies: L-shaped corners, crosses,
// filled squares or dots, and timing marks, the small solid bars that stand in a row or a column.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Platform/Objects/ExtendedRleImage.h"
#include "Toolset/Statistics/HistogramObject.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

// What one shape test makes of one component. The rectangle stays empty unless the test accepts it.
struct CAnchorCandidate {
    CSRect Rect;
    TAnchorType Type = TAnchorType::Corner;
    TAnchorOrientation Orientation = TAnchorOrientation::TopLeft;
    CQuality Quality = UndefinedQuality;
    Korv::CPtr<const CRasterComponent> Component;
};

// The row projection holds, for each row, one more than the pixels of each of the component's strokes in the
// rectangle; the column projection how many of them cover each column, but a stroke that reaches the right edge adds
// nothing to the last column. Both are made zero by the caller over the rectangle's rows and columns.
void CalculateComponentProjections(const CExtendedRleImage& pageRaster, const CRasterComponent& component,
    const CSRect& rect, CHistogramObject& rows, CHistogramObject& columns);

// How square a corner mark is. A large one, beside the text, may be a little longer.
CQuality CalculateSquarenessQuality(const CSRect& rect, int textHeight);

// Whether most of the component lies in a good word fragment that is much larger than it.
bool IsInsideWordFragment(const CRasterComponent& component, const CWordFragments& wordFragments);

// Narrows [first, last] to the first and the last cell that reach the threshold, if they are two different cells.
void FindDenseRange(const CHistogramObject& projection, int threshold, int& first, int& last);

class CAnchorsExtractor : private CDebugInfoLogger {
public:
    // The peak of a projection: the plateau [PlateauStart, PlateauEnd) around it, and the cells [FootFirst, FootLast]
    // that stand above the background.
    struct CProfile {
        CQuality Quality;
        int PlateauStart = 0;
        int PlateauEnd = 0;
        int FootFirst = 0;
        int FootLast = 0;
    };

    // How a rectangle is filled: its black pixels, the black ones with short gaps bridged, the black ones of the inner
    // rectangle, and the shares of the rectangle that lie outside the black span of each row and each column.
    struct CFillStatistics {
        int64_t Black = 0;
        int64_t Filled = 0;
        int64_t InnerBlack = 0;
        Korv::rational RowOutsideShare;
        Korv::rational ColumnOutsideShare;
    };

    // The page raster knows the component of every stroke of the image.
    CAnchorsExtractor(const Image::IImage& image, const CExtendedRleImage& pageRaster);
    virtual ~CAnchorsExtractor() = default;

    // Appends the corners and crosses in the order of the components, then the filled marks, then the timing marks.
    // The word fragments are the page's horizontal ones.
    void Extract(const CRasterComponents& components, const CWordFragments& wordFragments, CAnchorsList& anchors) const;

    // Rounded down.
    int InchesToPixels(Korv::rational length) const;
    static CAnchorListNode::CPtr CreateAnchorNode(const CAnchorCandidate& candidate);

    // The height of the good words, or 0 on a page without any.
    int EstimateTextHeight(const CWordFragments& wordFragments) const;
    // Of filled marks of several sizes, only the members of a clearly dominant size stay.
    std::vector<CAnchorCandidate> SelectFilledMarks(const std::vector<CAnchorCandidate>& candidates) const;

    CProfile AnalyzeProfile(const CHistogramObject& projection) const;
    // The black share of the rectangle's part inside the image.
    CQuality CalculateBlackShareQuality(const CSRect& rect) const;
    // The component's rectangle without the sparse rows and columns at its edges.
    CSRect FindFilledCore(
        const CRasterComponent& component, const CHistogramObject& rows, const CHistogramObject& columns) const;
    CFillStatistics CalculateFillStatistics(const CSRect& rect, const CSRect& inner) const;

    void EstimateCornerMark(const CRasterComponent& component, const CHistogramObject& rows,
        const CHistogramObject& columns, const CWordFragments& wordFragments, int textHeight,
        CAnchorCandidate& candidate) const;
    void EstimateCrossMark(const CRasterComponent& component, const CHistogramObject& rows,
        const CHistogramObject& columns, CAnchorCandidate& candidate) const;
    void EstimateFilledMark(const CRasterComponent& component, const CHistogramObject& rows,
        const CHistogramObject& columns, int smallestCoreSide, CAnchorCandidate& candidate) const;

    void EstimateTimingMark(const CRasterComponent& component, CAnchorCandidate& candidate) const;
    // The candidates that form one aligned series of equal bars, and then those off the series that line up with its
    // first or last mark. Fewer than three are all kept.
    void FindTimingMarks(const CWordFragments& wordFragments, const std::vector<CAnchorCandidate>& candidates,
        std::vector<CAnchorCandidate>& marks) const;
    // Drops the marks that lie deep inside the text.
    void RemoveMarksInsideText(const CWordFragments& wordFragments, std::vector<CAnchorCandidate>& marks) const;

private:
    // Profiles: a peak high over the background, on a narrow plateau, with few high cells off it.
    static constexpr CRationalRange PeakOverBackgroundRange{2, 3};
    static constexpr CRationalRange PlateauWidthRange{{1, 3}, {1, 2}};
    static constexpr CRationalRange HighCellsOffPlateauRange{{1, 2}, 1};
    // Corner marks.
    static constexpr CQuality MinCornerSquareness = HalfQuality;
    static constexpr CQuality MinCornerFillAndSquareness = HalfQuality;
    static constexpr CRationalRange CornerFillRange{{1, 2}, {7, 10}};
    static constexpr CRationalRange CornerBarOffsetRange{0, {1, 2}};
    static constexpr CQuality MinCornerQuality = HalfQuality;
    static constexpr CQuality MinCornerBarsShare = HalfQuality;
    // Cross marks.
    static constexpr CRationalRange CrossAspectRange{{5, 4}, 2};
    static constexpr CQuality MinCrossSquareness = HalfQuality;
    static constexpr CRationalRange CrossFillRange{{3, 10}, {1, 2}};
    static constexpr CRationalRange CrossBarOffsetRange{0, {1, 4}};
    static constexpr CQuality MinCrossFillAndSquareness = HalfQuality;
    static constexpr CQuality MinCrossQuality = HalfQuality;
    static constexpr CQuality MinCrossBarShare = HalfQuality;
    // Filled marks.
    static constexpr CRationalRange FilledAspectRange{{5, 4}, 2};
    static constexpr CQuality MinFilledSquareness = HalfQuality;
    static constexpr CRationalRange FilledCoreFillRange{{1, 4}, {3, 4}};
    static constexpr CQuality MinFilledFillAndSquareness = HalfQuality;
    static constexpr CRationalRange GapFilledShareRange{{7, 10}, 1};
    static constexpr CRationalRange OutsideSpanShareRange{{1, 10}, {2, 5}};
    static constexpr CRationalRange InnerDensityRange{{6, 10}, {9, 10}};
    static constexpr CQuality MinFilledQuality = HalfQuality;
    // In inches.
    static constexpr Korv::rational FilledWidthTolerance{1, 18};
    static constexpr Korv::rational MaxSmallestCoreSide{15, 100};
    // Timing marks.
    static constexpr CRationalRange TimingFillRange{{7, 10}, {9, 10}};
    static constexpr CQuality MinTimingQuality = HalfQuality;

    // The marks chosen are at least this good.
    static constexpr CQuality MinAnchorQuality = HalfQuality;
    // A candidate rectangle of the filled core is two thirds of it.
    static constexpr Korv::rational InnerCoreRatio{2, 3};
    static constexpr double CoreSideToTextHeight = 0.8;

    Korv::CPtr<const Image::IImage> image;
    Korv::CPtr<const CExtendedRleImage> pageRaster;

    // The size and the edges that most of the bars share.
    struct CTypicalBar {
        int Width;
        int Height;
        int Left;
        int Right;
        int Top;
        int Bottom;
    };

    CSRect pageRect() const;
    // The best of the corner, the cross and the filled mark, else the timing mark; null when none is good enough.
    static const CAnchorCandidate* chooseCandidate(std::span<const CAnchorCandidate, 4> candidates);
    int averageWordFragmentHeight(const CWordFragments& wordFragments, int minHeight) const;
    CTypicalBar findTypicalBar(const std::vector<CAnchorCandidate>& marks) const;
};

} // namespace Pagora
