/*
 * Sweeps a row down the page and collects the gaps between obstacles that face each other. Each
 * obstacle with height yields an opening and a closing event, and the sorted events drive a state
 * of three trees: the open obstacles by columns, the same by right edge, and the gaps under way.
 * An opening drops the gaps whose columns it enters and starts new ones to its nearest neighbours.
 * A gap gets its final rectangle at once, but is reported only when a side of it closes.
 */
#include "ObjectsExtraction/Src/Separators/WhiteRectsFinder.h"

#include "Platform/Korv/Array.h"
#include "Toolset/Structures/CountingSort.h"
#include "Toolset/Structures/IntervalTree.h"

#include <algorithm>

namespace Pagora {

namespace {

// An empty rectangle blocks no column.
CInterval blockedColumns(const CSRect& rect)
{
    return rect.IsEmpty() ? CInterval{} : rect.Columns();
}

struct CSweepEvent {
    int Row;
    bool IsOpening;
    int Left;
    int Obstacle;
};

// By row, closings before openings, since what ends on a row never meets what begins there, and then by left edge;
// ties keep the order of the obstacles. Sorting stably by the left edge and then by the rest gives that order.
std::vector<CSweepEvent> sortedEvents(std::span<const CSRect> obstacles)
{
    std::vector<CSweepEvent> events;
    events.reserve(2 * obstacles.size());
    for (int i = 0; i < Korv::CountOf(obstacles); ++i) {
        const CSRect& rect = obstacles[i];
        // Without height, the closing would sort before the opening on the same row, and close()
        // would meet a null node.
        if (!rect.Rows().IsEmpty()) {
            events.push_back({rect.Top, true, rect.Left, i});
            events.push_back({rect.Bottom, false, rect.Left, i});
        }
    }
    SortStablyByCounting(events, [](const CSweepEvent& event) { return event.Left; });
    // An obstacle that ends on row 10 gets key 20 and one that begins there 21, so the first has
    // left the trees before the second looks for neighbours.
    SortStablyByCounting(
        events, [](const CSweepEvent& event) { return 2 * event.Row + static_cast<int>(event.IsOpening); });
    return events;
}

struct CWhiteRectSplayTreeNode : CSplayTreeNode<CWhiteRectSplayTreeNode> {
    const CWhiteRect Gap;

    explicit CWhiteRectSplayTreeNode(const CWhiteRect& gap) : Gap(gap) {}
    int GetKey() const { return Gap.Rect.Left; }
};

struct CBlackRectSplayTreeNode : CSplayTreeNode<CBlackRectSplayTreeNode> {
    const int Obstacle;
    const int RightEdge;

    CBlackRectSplayTreeNode(int obstacle, const CSRect& rect) : Obstacle(obstacle), RightEdge(rect.Right) {}
    int GetKey() const { return RightEdge; }
};

struct CBlackRectIntervalTreeNode : CIntervalTreeNode<CBlackRectIntervalTreeNode> {
    const int Obstacle;

    CBlackRectIntervalTreeNode(int obstacle, const CSRect& rect) :
        CIntervalTreeNode(blockedColumns(rect)), Obstacle(obstacle)
    {}
};

// Moves a row down the page, and keeps the obstacles and the gaps that it crosses in the order of their columns.
class CWhiteRectsSweep {
public:
    explicit CWhiteRectsSweep(std::span<const CSRect> obstacles) : obstacles(obstacles), nodes(obstacles.size()) {}

    std::vector<CWhiteRect> Run() &&
    {
        for (const CSweepEvent& event : sortedEvents(obstacles)) {
            if (event.IsOpening)
                open(event.Obstacle);
            else
                close(event.Obstacle);
        }
        return std::move(finished);
    }

private:
    struct CObstacleNodes {
        CBlackRectIntervalTreeNode* ByColumns = nullptr;
        CBlackRectSplayTreeNode* ByRightEdge = nullptr;
    };

    const std::span<const CSRect> obstacles;
    // By obstacle index; null until the obstacle opens, and then what close() removes without a
    // search.
    std::vector<CObstacleNodes> nodes;
    std::vector<CWhiteRect> finished;

    Korv::CBlockPool<CWhiteRectSplayTreeNode> gapsPool;
    Korv::CBlockPool<CBlackRectSplayTreeNode> byRightEdgePool;
    Korv::CBlockPool<CBlackRectIntervalTreeNode> byColumnsPool;
    CSplayTree<CWhiteRectSplayTreeNode> gaps;
    CSplayTree<CBlackRectSplayTreeNode> byRightEdge;
    CIntervalTree<CBlackRectIntervalTreeNode> byColumns;

    void open(int obstacle)
    {
        const CSRect& rect = obstacles[obstacle];
        dropGapsIn(blockedColumns(rect));
        openGapsToLeftOf(obstacle);
        openGapsToRightOf(obstacle);
        nodes[obstacle] = {&byColumns.Emplace(obstacle, rect), &byRightEdge.Emplace(obstacle, rect)};
    }

    // A dropped gap is lost with its rows above the newcomer too, and closing the newcomer does
    // not open it again.
    void dropGapsIn(CInterval columns)
    {
        auto* node = gaps.FindGreatestLess(columns.End);
        // The previous node is fetched before the removal takes this one out of the tree.
        while (node != nullptr && Overlap(blockedColumns(node->Gap.Rect), columns) > 0)
            gaps.Remove(*std::exchange(node, node->Prev()));
    }

    // Neighbours whose edges are level get a gap each.
    void openGapsToLeftOf(int obstacle)
    {
        const int left = obstacles[obstacle].Left;
        const auto* nearest = byRightEdge.FindGreatestLess(left);
        // The nearest right edge may lie behind a wider obstacle. With open obstacles at columns 0
        // to 10 and 5 to 50, a newcomer at 30 to 40 finds edge 10, but the second covers 10 to 30,
        // so there is no gap. An obstacle that touches the newcomer is passed over by the strict
        // search and blocks here in the same way.
        if (nearest == nullptr || !isFree(nearest->RightEdge, left))
            return;
        for (const auto* node = nearest; node != nullptr && node->GetKey() == nearest->GetKey(); node = node->Prev())
            openGap(node->Obstacle, obstacle);
    }

    void openGapsToRightOf(int obstacle)
    {
        const int right = obstacles[obstacle].Right;
        const auto* nearest = byColumns.FindLeastGreater(right);
        if (nearest == nullptr || !isFree(right, obstacles[nearest->Obstacle].Left))
            return;
        for (const auto* node = nearest; node != nullptr && node->GetKey() == nearest->GetKey(); node = node->Next())
            openGap(obstacle, node->Obstacle);
    }

    bool isFree(int left, int right) { return byColumns.FindIntersecting(left, right) == nullptr; }

    void openGap(int leftObstacle, int rightObstacle)
    {
        const CSRect& a = obstacles[leftObstacle];
        const CSRect& b = obstacles[rightObstacle];
        // Columns 0 to 10 on rows 5 to 30 and columns 25 to 40 on rows 12 to 20 give columns 10 to
        // 25 on rows 12 to 20.
        const CSRect between(
            std::min(a.Right, b.Right), std::max(a.Top, b.Top), std::max(a.Left, b.Left), std::min(a.Bottom, b.Bottom));
        gaps.Emplace(CWhiteRect{between, leftObstacle, rightObstacle});
    }

    void close(int obstacle)
    {
        // An obstacle that closes without having opened is a fault of the event order.
        byColumns.Remove(Korv::NotNull(nodes[obstacle].ByColumns));
        byRightEdge.Remove(Korv::NotNull(nodes[obstacle].ByRightEdge));

        const CSRect& rect = obstacles[obstacle];
        // The nearest gap that starts further left counts only if it reaches this obstacle;
        // otherwise it belongs to others.
        if (auto* toLeft = gaps.FindGreatestLess(rect.Left); toLeft != nullptr && toLeft->Gap.Rect.Right == rect.Left)
            finishGaps(*toLeft, &CWhiteRectSplayTreeNode::Prev, rect.Bottom);
        if (auto* toRight = gaps.FindEqual(rect.Right))
            finishGaps(*toRight, &CWhiteRectSplayTreeNode::Next, rect.Bottom);
    }

    // Reports those of the gaps with the first one's left edge that end on this row.
    template<class Step>
    void finishGaps(CWhiteRectSplayTreeNode& first, Step step, int bottom)
    {
        const int left = first.GetKey();
        for (auto* next = &first; next != nullptr && next->GetKey() == left;) {
            auto& node = *std::exchange(next, (next->*step)());
            // Gaps with level edges may end on different rows: left neighbours that end on rows 20
            // and 30 beside one that ends on 40 give two gaps, and row 20 finishes just the first.
            // Where both sides end together, the first to close reports the gap and the second no
            // longer finds it.
            if (node.Gap.Rect.Bottom == bottom) {
                finished.push_back(node.Gap);
                gaps.Remove(node);
            }
        }
    }
};

} // namespace

std::vector<CWhiteRect> FindWhiteRectsBetweenObstacles(std::span<const CSRect> obstacles)
{
    return CWhiteRectsSweep(obstacles).Run();
}

} // namespace Pagora
