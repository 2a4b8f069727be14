#include "ObjectsExtraction/Src/Text/Lines/CrowdedMarks.h"

#include <algorithm>
#include <numeric>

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
// Marks are known by their indices in the array; what the search needs of each is kept in a record beside them, and the
// grid is one array of entries sorted by cell, so that a cell's marks lie together in the order of the array.
class CCrowdDetector {
public:
    CCrowdDetector(const CMarksAttacher& attacher, const CMarks& marks) :
        attacher(attacher), marks(marks), area(attacher.GetHostsRect()), cellSide(5 * attacher.LineHeight() / 2),
        crowdLimit(crowdLimitOf(attacher.Rules()))
    {
        Korv::Assert(cellSide > 0 && !area.IsEmpty());
        records.reserve(marks.size());
        for (const CLineFragmentListNode* mark : marks)
            records.push_back({.Rect = mark->Rect(), .Window = windowOf(*mark)});
    }

    CCrowdedMarks Detect()
    {
        FillMarksGrid();
        FindCrowdedMarksInCells();
        FindCrowdedMarksAcrossCells();
        std::vector<const CLineFragmentListNode*> crowded;
        for (int mark = 0; mark < std::ssize(marks); ++mark) {
            if (records[mark].IsCrowded)
                crowded.push_back(marks[mark]);
        }
        return CCrowdedMarks(std::move(crowded));
    }

private:
    // The surroundings of a mark, in its own smaller sides.
    static constexpr int WindowReach = 8;
    // A fuller cell is taken for a crowd without counting.
    static constexpr int MaxCountedMarks = 64;

    // A mark in one of the cells that its window covers. The entries are numbered as they are made, mark by mark.
    struct CEntry {
        // 16-bit coordinates make fewer than 2^31 cells, even of one pixel.
        int Cell;
        int Mark;
        int Number;
    };
    using CCellMarks = std::span<const CEntry>;

    // What the search knows of a mark.
    struct CMarkRecord {
        CSRect Rect;
        // The surroundings in which too many others make a crowd.
        CSRect Window;
        // Where the mark's entries, one for each cell of its window, were made.
        int FirstEntry = 0;
        int EntryCount = 0;
        bool IsCrowded = false;
    };

    const CMarksAttacher& attacher;
    const CMarks& marks;
    CSRect area;
    int cellSide;
    int crowdLimit;
    // In the order of the marks.
    std::vector<CMarkRecord> records;
    // By cell number, row by row, and in each cell by mark.
    std::vector<CEntry> grid;
    // By entry number: the marks of the entry's cell.
    std::vector<CCellMarks> cellsByEntry;
    std::vector<int> multiCellMarks;
    // The marks found near the one being tested across cells; kept from one to the next.
    std::vector<int> near;

    CSRect windowOf(const CLineFragmentListNode& mark) const
    {
        int reach = WindowReach * mark.Rect().ShorterSide();
        if (attacher.Rules().RelaxedMergeRules)
            reach = std::min(reach, attacher.LineHeight());
        return mark.Rect().Inflated(reach, reach);
    }

    // Calls the function with the number of each cell that the window, clipped to the area, covers.
    template<class Visit>
    void forEachCellOf(int mark, Visit&& visit) const
    {
        const Korv::CRect window = (records[mark].Window & area).ToRect().Shifted(-area.Left, -area.Top);
        if (window.IsEmpty())
            return;
        const int columnCount = area.Width() / cellSide + 1;
        for (int row = window.Top / cellSide; row <= (window.Bottom - 1) / cellSide; ++row) {
            for (int column = window.Left / cellSide; column <= (window.Right - 1) / cellSide; ++column)
                visit(row * columnCount + column);
        }
    }

    // The cells of a mark's window, each as the marks in it.
    std::span<const CCellMarks> cellsOf(int mark) const
    {
        return std::span(cellsByEntry).subspan(records[mark].FirstEntry, records[mark].EntryCount);
    }

    void FillMarksGrid()
    {
        int entryCount = 0;
        for (int mark = 0; mark < std::ssize(marks); ++mark) {
            CMarkRecord& record = records[mark];
            record.FirstEntry = entryCount;
            forEachCellOf(mark, [&](int /*cell*/) { ++entryCount; });
            record.EntryCount = entryCount - record.FirstEntry;
            if (record.EntryCount > 1)
                multiCellMarks.push_back(mark);
        }
        // The entries go by cell, and within a cell in the order in which they are made, which is that of the marks.
        grid.resize(entryCount);
        const int64_t cellCount = int64_t{area.Height() / cellSide + 1} * (area.Width() / cellSide + 1);
        if (cellCount <= entryCount)
            placeByCounting(static_cast<int>(cellCount));
        else
            placeBySorting();
        cellsByEntry.resize(grid.size());
        for (auto begin = grid.begin(); begin != grid.end();) {
            const auto end = std::ranges::find_if(
                begin, grid.end(), [cell = begin->Cell](const CEntry& entry) { return entry.Cell != cell; });
            for (auto entry = begin; entry != end; ++entry)
                cellsByEntry[entry->Number] = CCellMarks(begin, end);
            begin = end;
        }
    }

    // Where the cells are no more than the entries, as on any page of text, the marks are counted by cell and then
    // placed at once, which is quicker than sorting and needs no more room than the entries.
    void placeByCounting(int cellCount)
    {
        std::vector<int> cellStarts(cellCount + 1);
        for (int mark = 0; mark < std::ssize(marks); ++mark)
            forEachCellOf(mark, [&](int cell) { ++cellStarts[cell + 1]; });
        std::partial_sum(cellStarts.begin(), cellStarts.end(), cellStarts.begin());
        int number = 0;
        for (int mark = 0; mark < std::ssize(marks); ++mark)
            forEachCellOf(mark, [&](int cell) { grid[cellStarts[cell]++] = {cell, mark, number++}; });
    }

    // A grid of tiny cells, whose counts would outweigh the entries, is sorted instead.
    void placeBySorting()
    {
        int number = 0;
        for (int mark = 0; mark < std::ssize(marks); ++mark)
            forEachCellOf(mark, [&](int cell) {
                grid[number] = {cell, mark, number};
                ++number;
            });
        std::ranges::sort(grid, {}, [](const CEntry& entry) { return std::pair(entry.Cell, entry.Number); });
    }

    void FindCrowdedMarksInCells()
    {
        for (auto begin = grid.begin(); begin != grid.end();) {
            const CCellMarks members = cellsByEntry[begin->Number];
            begin += std::ssize(members);
            if (std::ssize(members) <= crowdLimit)
                continue;
            for (const CEntry& member : members) {
                // A mark that another cell has found crowded stays so, whatever this one holds.
                bool& isCrowded = records[member.Mark].IsCrowded;
                if (!isCrowded)
                    isCrowded = members.size() > MaxCountedMarks || hasCrowdInCell(member.Mark, members);
            }
        }
    }

    // Whether more than the crowd limit of the cell's marks, the mark itself included, lie in its window. The count
    // stops as soon as it is over the limit, for in a crowded cell most marks are.
    bool hasCrowdInCell(int mark, CCellMarks members) const
    {
        const CSRect& window = records[mark].Window;
        int near = 0;
        for (const CEntry& other : members) {
            if (window.Intersects(records[other.Mark].Rect) && ++near > crowdLimit)
                return true;
        }
        return false;
    }

    void FindCrowdedMarksAcrossCells()
    {
        for (const int mark : multiCellMarks) {
            if (!records[mark].IsCrowded && isCrowdedAcrossCells(mark))
                records[mark].IsCrowded = true;
        }
    }

    bool isCrowdedAcrossCells(int mark)
    {
        const std::span<const CCellMarks> cells = cellsOf(mark);
        // The mark and all the others of its cells, some of them counted twice, are as many as there can be.
        int64_t mostNear = 1;
        for (const CCellMarks members : cells)
            mostNear += std::ssize(members) - 1;
        if (mostNear <= crowdLimit)
            return false;

        const CSRect window = records[mark].Window & area;
        // Never longer than the limit, so it is searched directly.
        near.assign(1, mark);
        for (const CCellMarks members : cells) {
            for (const CEntry& other : members) {
                if (!window.Intersects(records[other.Mark].Rect) || std::ranges::find(near, other.Mark) != near.end())
                    continue;
                near.push_back(other.Mark);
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
