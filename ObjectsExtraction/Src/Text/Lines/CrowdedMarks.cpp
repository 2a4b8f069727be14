#include "ObjectsExtraction/Src/Text/Lines/CrowdedMarks.h"

namespace Pagora {

namespace {

// How many marks, itself included, a mark may have around it. Some scripts write many.
int crowdLimitOf(const CLineRules& rules)
{
    if (rules.MarksGeometry.IsFar)
        return rules.RelaxedMergeRules ? 12 : 8;
    return (rules.MarksGeometry.IsLoose ? 6 : 4) + (rules.RelaxedMergeRules ? 2 : 0);
}

// Enters each mark in the cells of a grid that its surroundings cover, and compares only marks that share a cell.
class CCrowdDetector {
public:
    CCrowdDetector(const CMarksAttacher& attacher, const CMarks& marks) :
        attacher(attacher), marks(marks), area(attacher.GetHostsRect()), cellSide(5 * attacher.LineHeight() / 2),
        crowdLimit(crowdLimitOf(attacher.Rules()))
    {
        Korv::Assert(cellSide > 0 && !area.IsEmpty());
    }

    CCrowdedMarks Detect()
    {
        FillMarksGrid();
        FindCrowdedMarksInCells();
        FindCrowdedMarksAcrossCells();
        return std::move(crowded);
    }

private:
    // The surroundings of a mark, in its own smaller sides.
    static constexpr int WindowReach = 8;
    // A fuller cell is taken for a crowd without counting.
    static constexpr int MaxCountedMarks = 64;

    const CMarksAttacher& attacher;
    const CMarks& marks;
    CSRect area;
    int cellSide;
    int crowdLimit;
    // By cell number, row by row.
    Korv::CMap<int64_t, CMarks> grid;
    CMarks multiCellMarks;
    CCrowdedMarks crowded;

    CSRect windowOf(const CLineFragmentListNode& mark) const
    {
        int reach = WindowReach * mark.Rect().ShorterSide();
        if (attacher.Rules().RelaxedMergeRules)
            reach = std::min(reach, attacher.LineHeight());
        return mark.Rect().Inflated(reach, reach);
    }

    std::vector<int64_t> cellsOf(const CLineFragmentListNode& mark) const
    {
        const Korv::CRect window = (windowOf(mark) & area).ToRect().Shifted(-area.Left, -area.Top);
        std::vector<int64_t> cells;
        if (window.IsEmpty())
            return cells;
        const int64_t columnCount = area.Width() / cellSide + 1;
        for (int row = window.Top / cellSide; row <= (window.Bottom - 1) / cellSide; ++row) {
            for (int column = window.Left / cellSide; column <= (window.Right - 1) / cellSide; ++column)
                cells.push_back(row * columnCount + column);
        }
        return cells;
    }

    void FillMarksGrid()
    {
        for (CLineFragmentListNode* mark : marks) {
            const std::vector<int64_t> cells = cellsOf(*mark);
            for (const int64_t cell : cells)
                grid.GetOrCreate(cell).push_back(mark);
            if (cells.size() > 1)
                multiCellMarks.push_back(mark);
        }
    }

    void FindCrowdedMarksInCells()
    {
        for (const auto& [cell, members] : grid) {
            if (std::ssize(members) <= crowdLimit)
                continue;
            for (const CLineFragmentListNode* mark : members) {
                const CSRect window = windowOf(*mark);
                const auto isNear = [&](const CLineFragmentListNode* other) {
                    return window.Intersects(other->Rect());
                };
                if (members.size() > MaxCountedMarks || std::ranges::count_if(members, isNear) > crowdLimit)
                    crowded.Add(mark);
            }
        }
    }

    void FindCrowdedMarksAcrossCells()
    {
        for (const CLineFragmentListNode* mark : multiCellMarks) {
            if (!crowded.Has(mark) && isCrowdedAcrossCells(*mark))
                crowded.Add(mark);
        }
    }

    bool isCrowdedAcrossCells(const CLineFragmentListNode& mark) const
    {
        const CSRect window = windowOf(mark) & area;
        // Never longer than the limit, so it is searched directly.
        std::vector<const CLineFragmentListNode*> near{&mark};
        for (const int64_t cell : cellsOf(mark)) {
            for (const CLineFragmentListNode* other : grid.Get(cell)) {
                if (!window.Intersects(other->Rect()) || std::ranges::find(near, other) != near.end())
                    continue;
                near.push_back(other);
                if (std::ssize(near) > crowdLimit)
                    return true;
            }
        }
        return false;
    }
};

} // namespace

CCrowdedMarks DetectCrowdedMarks(const CMarksAttacher& attacher, const CMarks& marks)
{
    return marks.empty() ? CCrowdedMarks() : CCrowdDetector(attacher, marks).Detect();
}

} // namespace Pagora
