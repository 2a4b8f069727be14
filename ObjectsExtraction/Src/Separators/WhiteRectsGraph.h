// Chains the gaps of single rows of text into the tall strips that may be white separators.
#pragma once

#include "ObjectsExtraction/Src/Separators/WhiteRectsFinder.h"
#include "Platform/Objects/Quality.h"
#include "Platform/Objects/RectangularObject.h"
#include "Toolset/Structures/SimpleGraph.h"

#include <deque>

namespace Pagora {

// White rectangles one under another. The path's rectangle has the columns that they all share and the rows that they
// cover together. Paths share their lower parts.
class CWhiteRectsGraphPath : public CRectangularArea {
public:
    CQuality Quality = BestQuality;
    // A longer path keeps most of this one's width.
    bool IsAbsorbed = false;

    // A path below that shares no column with the rectangle is an internal error.
    CWhiteRectsGraphPath(const CWhiteRect& uppermost, const CWhiteRectsGraphPath* below);

    const CWhiteRect& Uppermost() const { return uppermost; }
    // Null for a path of one rectangle.
    const CWhiteRectsGraphPath* Below() const { return below; }

private:
    const CWhiteRect& uppermost;
    const CWhiteRectsGraphPath* below;
};

// An edge leads from a white rectangle to each one that continues it downwards with no obstacle in between.
class CWhiteRectsGraph {
public:
    using CPaths = std::vector<CWhiteRectsGraphPath*>;

    CWhiteRectsGraph(std::span<const CSRect> obstacles, std::span<const CWhiteRect> whiteRects);

    // The paths that no other has absorbed. One grows only while it stays this wide. They live as long as the graph.
    CPaths BuildPaths(int minWidth);

private:
    struct CNode : CSimpleGraphNode<CNode> {
        const CWhiteRect WhiteRect;
        // Those that begin here.
        CPaths Paths;

        explicit CNode(const CWhiteRect& whiteRect) : WhiteRect(whiteRect) {}
        const CSRect& Rect() const { return WhiteRect.Rect; }
    };

    CSimpleGraph<CNode> graph;
    std::vector<CNode*> nodes;
    std::deque<CWhiteRectsGraphPath> allPaths;

    void linkAcrossWhite(std::span<const CSRect> obstacles);
    void linkAdjacentRows();
    CPaths startPaths(const CNode& node, int minWidth);
};

} // namespace Pagora
