// One search for the white separators of one orientation: the gaps between facing objects are chained into strips, and
// a strip is kept when it is wide, long, and has text on both sides.
#pragma once

#include "ObjectsExtraction/Src/Separators/WhiteRectsGraph.h"
#include "ObjectsExtraction/Src/Separators/WhiteSeparatorsExtractor.h"
#include "ObjectsExtraction/Src/Text/TextPropertiesCalculator.h"

namespace Pagora {

// Something that white separators run between.
struct CSeparatedObject : CRectangularArea {
    enum class TKind {
        Word,
        Line,
        Obstacle,
        // A side of the text as a whole.
        Border
    };

    TKind Kind = TKind::Obstacle;
    // Each is set for its own kind.
    const CWordFragment* Word = nullptr;
    const CLineFragment* Line = nullptr;

    CSeparatedObject(const CSRect& rect, TKind kind) : CRectangularArea(rect), Kind(kind) {}
    CSeparatedObject(const CSRect& rect, const CWordFragment& word) :
        CRectangularArea(rect), Kind(TKind::Word), Word(&word)
    {}
    CSeparatedObject(const CSRect& rect, const CLineFragment& line) :
        CRectangularArea(rect), Kind(TKind::Line), Line(&line)
    {}

    // The word, or the only word of the line; null for anything else.
    const CWordFragment* SingleWord() const
    {
        return Line != nullptr && Line->WordCount() == 1 ? Line->Words().front().Get() : Word;
    }
};

// The place and the sizes of the text, in pixels. Only the line height is always known.
struct CTextProperties {
    CSRect TextRect;
    int LineHeight = UnknownTextSize;
    int InterlineDistance = UnknownTextSize;
    int WordSpacing = UnknownTextSize;
};

// All must be positive.
struct CWhiteSeparatorLimits {
    int MinWhiteRectWidth = 0;
    int MinSeparatorLength = 0;
    // How long a separator must be compared with its width.
    Korv::rational SeparatorLengthRatio;
    // Separators are cut back to where there is text beside them.
    bool IsTrimmed = true;
};

// Inside, the page is turned so that the separators are vertical.
class CWhiteSeparatorsByWhiteRectsFinder : private CDebugInfoLogger {
public:
    // The orientation is that of the separators.
    CWhiteSeparatorsByWhiteRectsFinder(const CWhiteSeparatorsSetup& setup, TOrientation orientation,
        const CTextProperties& text, const CWhiteSeparatorLimits& limits, std::vector<CSeparatedObject> objects);

    // The shortest first.
    CWhiteSeparatorsList Find() const;

private:
    using CPath = CWhiteRectsGraphPath;
    using CPaths = CWhiteRectsGraph::CPaths;
    using CSide = std::vector<const CSeparatedObject*>;

    struct CSides {
        CSide Left;
        CSide Right;
    };

    const CWhiteSeparatorsSetup setup;
    const TOrientation orientation;
    const CTextProperties text;
    const CWhiteSeparatorLimits limits;
    std::vector<CSeparatedObject> objects;
    // Those of the objects that white rectangles end at.
    std::vector<CSeparatedObject> obstacles;

    // Between the page and the finder's frame, either way.
    CSRect turned(const CSRect& rect) const { return orientation == TOrientation::Vertical ? rect : rect.Transposed(); }
    void addBorders();
    void SelectObstacles();
    bool isPicture(const CSeparatedObject& object) const;
    void FilterWhiteRects(std::vector<CWhiteRect>& whiteRects) const;
    Korv::rational getMinWidthToHeight() const;

    CQuality CalculateWidthQuality(const CPath& path) const;
    CQuality CalculateLengthQuality(const CPath& path) const;
    CQuality CalculateNeighboursQuality(const CPath& path) const;
    CSides CollectBorderingObjects(const CPath& path) const;
    int CalculateBorderingScore(const CSide& side) const;
    static void RemoveLowQualityPaths(CPaths& paths);
    void TrimPath(CPath& path) const;
    static void RemoveDominatedPaths(CPaths& paths);
};

} // namespace Pagora
