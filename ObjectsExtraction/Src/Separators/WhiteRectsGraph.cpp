#include "ObjectsExtraction/Src/Separators/WhiteRectsGraph.h"

#include "Platform/Korv/Array.h"
#include "Toolset/Structures/CountingSort.h"

#include <algorithm>
#include <numeric>

namespace Pagora {

namespace {

CInterval commonPart(CInterval a, CInterval b)
{
    return {std::max(a.Begin, b.Begin), std::min(a.End, b.End)};
}

// Whether one of the paths has more than two thirds of the columns, so that another there would be much the same.
bool isMostlyCovered(CInterval columns, const CWhiteRectsGraph::CPaths& paths)
{
    return std::any_of(paths.begin(), paths.end(), [columns](const CWhiteRectsGraphPath* path) {
        return 3 * Overlap(path->Rect().Columns(), columns) > 2 * columns.Length();
    });
}

} // namespace

CWhiteRectsGraphPath::CWhiteRectsGraphPath(const CWhiteRect& uppermost, const CWhiteRectsGraphPath* below) :
    CRectangularArea(uppermost.Rect), uppermost(uppermost), below(below)
{
    if (below != nullptr) {
        SetRect(CSRect::FromRanges(TOrientation::Vertical, Hull(Rect().Rows(), below->Rect().Rows()),
            commonPart(Rect().Columns(), below->Rect().Columns())));
        Korv::Assert(!Rect().IsEmpty());
    }
}

CWhiteRectsGraph::CWhiteRectsGraph(
    std::span<const CRectangularArea* const> obstacles, std::span<const CWhiteRect> whiteRects) :
    nodes(whiteRects.begin(), whiteRects.end())
{
    CEdges edges;
    linkAcrossWhite(obstacles, edges);
    linkAdjacentRows(edges);
    storeEdges(edges);
}

// On the transposed page, the top rows of two white rectangles face each other just as two obstacles do.
void CWhiteRectsGraph::linkAcrossWhite(std::span<const CRectangularArea* const> obstacles, CEdges& edges) const
{
    std::vector<CSRect> transposed;
    transposed.reserve(obstacles.size() + nodes.size());
    for (const CRectangularArea* obstacle : obstacles)
        transposed.push_back(Korv::NotNull(obstacle).Rect().Transposed());
    for (const CNode& node : nodes) {
        const CSRect& rect = node.Rect();
        transposed.push_back(CSRect(rect.Left, rect.Top, rect.Right, rect.Top + 1).Transposed());
    }

    for (const CWhiteRect& gap : FindWhiteRectsBetweenObstacles(transposed)) {
        const int upper = gap.LeftObstacle - Korv::CountOf(obstacles);
        const int lower = gap.RightObstacle - Korv::CountOf(obstacles);
        if (upper >= 0 && lower >= 0)
            edges.emplace_back(upper, lower);
    }
}

// Top rows that touch have no gap between them.
void CWhiteRectsGraph::linkAdjacentRows(CEdges& edges) const
{
    std::vector<const CNode*> sorted;
    sorted.reserve(nodes.size());
    for (const CNode& node : nodes)
        sorted.push_back(&node);
    SortStablyByCounting(sorted, [](const CNode* node) { return node->Rect().Top; });
    const auto indexOf = [this](const CNode* node) { return static_cast<int>(node - nodes.data()); };
    auto nextRow = sorted.begin();
    for (const CNode* upper : sorted) {
        const CSRect& rect = upper->Rect();
        nextRow = std::find_if(nextRow, sorted.end(), [&](const CNode* node) { return node->Rect().Top > rect.Top; });
        for (auto lower = nextRow; lower != sorted.end() && (*lower)->Rect().Top == rect.Top + 1; ++lower) {
            if (Overlap(rect.Columns(), (*lower)->Rect().Columns()) > 0)
                edges.emplace_back(indexOf(upper), indexOf(*lower));
        }
    }
}

// Groups the edges by their upper node, each group in the order in which its edges were found.
void CWhiteRectsGraph::storeEdges(const CEdges& edges)
{
    std::vector<int> places(nodes.size() + 1, 0);
    for (const auto& [upper, lower] : edges)
        ++places[upper + 1];
    std::partial_sum(places.begin(), places.end(), places.begin());
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i].FirstEdge = places[i];

    lowerEnds.resize(edges.size());
    for (const auto& [upper, lower] : edges)
        lowerEnds[places[upper]++] = lower;
}

std::span<const int> CWhiteRectsGraph::nodesBelow(const CNode& node) const
{
    const auto index = static_cast<size_t>(&node - nodes.data());
    const int end = index + 1 < nodes.size() ? nodes[index + 1].FirstEdge : static_cast<int>(lowerEnds.size());
    return std::span<const int>(lowerEnds).subspan(node.FirstEdge, end - node.FirstEdge);
}

CWhiteRectsGraph::CPaths CWhiteRectsGraph::BuildPaths(int minWidth)
{
    // Every edge leads down, so the paths below a node are complete when its turn comes.
    std::vector<CNode*> bottomUp;
    bottomUp.reserve(nodes.size());
    for (CNode& node : nodes)
        bottomUp.push_back(&node);
    SortStablyByCounting(bottomUp, [](const CNode* node) { return -node->Rect().Top; });

    CPaths paths;
    for (CNode* node : bottomUp) {
        node->Paths = startPaths(*node, minWidth);
        paths.insert(paths.end(), node->Paths.begin(), node->Paths.end());
    }
    std::erase_if(paths, [](const CWhiteRectsGraphPath* path) { return path->IsAbsorbed; });
    return paths;
}

CWhiteRectsGraph::CPaths CWhiteRectsGraph::startPaths(const CNode& node, int minWidth)
{
    pathsBelow.clear();
    for (const int lower : nodesBelow(node)) {
        // Every node that has had its turn begins at least one path.
        const CPaths& targetPaths = nodes[lower].Paths;
        Korv::Assert(!targetPaths.empty());
        pathsBelow.insert(pathsBelow.end(), targetPaths.begin(), targetPaths.end());
    }
    // Those that reach farthest have the first claim to the node's columns. Most nodes have one path below, and the
    // sort would take a buffer from the heap even for that.
    if (pathsBelow.size() > 1) {
        std::stable_sort(pathsBelow.begin(), pathsBelow.end(),
            [](const auto* a, const auto* b) { return a->Rect().Bottom > b->Rect().Bottom; });
    }

    CPaths started;
    for (CWhiteRectsGraphPath* below : pathsBelow) {
        const CInterval shared = commonPart(node.Rect().Columns(), below->Rect().Columns());
        if (shared.Length() >= minWidth && !isMostlyCovered(shared, started))
            started.push_back(&allPaths.emplace_back(node.WhiteRect, below));
        if (isMostlyCovered(below->Rect().Columns(), started))
            below->IsAbsorbed = true;
    }
    if (!isMostlyCovered(node.Rect().Columns(), started))
        started.push_back(&allPaths.emplace_back(node.WhiteRect, nullptr));
    return started;
}

} // namespace Pagora
