// Chains the gaps of single rows of text into the tall strips that may be white separators.
#pragma once

#include "ObjectsExtraction/Src/Separators/WhiteRectsFinder.h"
#include "Platform/Objects/Quality.h"
#include "Platform/Objects/RectangularObject.h"

#include <deque>
#include <span>
#include <utility>
#include <vector>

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

    // A null obstacle is an internal error.
    CWhiteRectsGraph(std::span<const CRectangularArea* const> obstacles, std::span<const CWhiteRect> whiteRects);
    // The paths refer to the nodes' white rectangles, which a copy would not share.
    CWhiteRectsGraph(const CWhiteRectsGraph&) = delete;
    CWhiteRectsGraph& operator=(const CWhiteRectsGraph&) = delete;

    // The paths that no other has absorbed. One grows only while it stays this wide. They live as long as the graph.
    CPaths BuildPaths(int minWidth);

private:
    struct CNode {
        const CWhiteRect WhiteRect;
        // Where the node's edges begin among the lower ends of all edges; they end where the next node's begin.
        int FirstEdge = 0;
        // Those that begin here.
        CPaths Paths;

        explicit CNode(const CWhiteRect& whiteRect) : WhiteRect(whiteRect) {}
        const CSRect& Rect() const { return WhiteRect.Rect; }
    };
    // The upper and the lower node, as indices.
    using CEdges = std::vector<std::pair<int, int>>;

    // Never resized once made, since the paths refer to the nodes' white rectangles.
    std::vector<CNode> nodes;
    // The edges' lower ends, those of each node in the order in which they were found.
    std::vector<int> lowerEnds;
    std::deque<CWhiteRectsGraphPath> allPaths;
    // The paths below the node whose paths are being started, kept to save allocating them for every node.
    CPaths pathsBelow;

    void linkAcrossWhite(std::span<const CRectangularArea* const> obstacles, CEdges& edges) const;
    void linkAdjacentRows(CEdges& edges) const;
    void storeEdges(const CEdges& edges);
    std::span<const int> nodesBelow(const CNode& node) const;
    CPaths startPaths(const CNode& node, int minWidth);
};

} // namespace Pagora
