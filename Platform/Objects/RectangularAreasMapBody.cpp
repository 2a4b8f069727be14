#include "Platform/Objects/RectangularAreasMapBody.h"

#include <ranges>
#include <unordered_map>

namespace Pagora {

namespace {

// Up to this many entries a scan is as quick as the grid.
constexpr size_t MaxScannedEntries = 32;

// Unlike sharing a pixel, this also holds for an empty rectangle strictly inside the other.
inline bool reaches(const CSRect& area, const Korv::CRect& query)
{
    return area.Left < query.Right && query.Left < area.Right && area.Top < query.Bottom && query.Top < area.Bottom;
}

// One axis of a class of rectangles of similar size: cells at least as long as its members.
struct CAxis {
    int CellShift = 0;
    int MaxLength = 0;
    int FirstCell = INT32_MAX;
    int LastCell = INT32_MIN;

    // Cells of 64 pixels, which hold any letter of body text, and then eight times as long at each step: every
    // class costs each query a few look-ups, so there must be few.
    static int CellShiftFor(int length)
    {
        int shift = 6;
        while (length > 1 << shift)
            shift += 3;
        return shift;
    }

    int Add(CInterval range)
    {
        const int cell = range.Begin >> CellShift;
        MaxLength = std::max(MaxLength, range.Length());
        FirstCell = std::min(FirstCell, cell);
        LastCell = std::max(LastCell, cell);
        return cell;
    }

    // The cells in which a member that reaches the range can begin.
    CInterval CellsNear(int begin, int end) const
    {
        const auto cellOf = [this](int64_t position) { return ClampToShort(position) >> CellShift; };
        return {std::max(FirstCell, cellOf(int64_t{begin} - MaxLength)), std::min(LastCell, cellOf(end)) + 1};
    }
};

} // namespace

// Each rectangle is filed once, under the cell of its top left corner in the grid of its size class. Width and height
// are classed separately, so a long rule does not land in a cell as tall as the page. Cells exist only as hash keys.
class CRectangularAreasMapBody::CGrid {
public:
    explicit CGrid(size_t capacity) : heads(std::bit_ceil(capacity), NoBlock) {}

    bool IsFull() const { return blocks.size() >= heads.size(); }
    int ItemCount() const { return itemCount; }

    void Add(int slot, const CSRect& rect)
    {
        CSizeClass& sizeClass = classOf(rect);
        const uint32_t cell = cellKey(sizeClass, sizeClass.X.Add(rect.Columns()), sizeClass.Y.Add(rect.Rows()));
        CBlock& block = blockWithRoom(sizeClass, cell);
        block.Items[block.Count++] = {rect, slot};
        ++itemCount;
    }

    void Find(const Korv::CRect& query, std::vector<int>& slots) const
    {
        for (const CSizeClass& sizeClass : classes) {
            const CInterval columns = sizeClass.X.CellsNear(query.Left, query.Right);
            const CInterval rows = sizeClass.Y.CellsNear(query.Top, query.Bottom);
            if (columns.IsEmpty() || rows.IsEmpty())
                continue;
            if (static_cast<size_t>(columns.Length() * rows.Length()) >= sizeClass.Blocks.size()) {
                for (const int block : sizeClass.Blocks)
                    blocks[block].Find(query, slots);
                continue;
            }
            for (int y = rows.Begin; y < rows.End; ++y) {
                for (int x = columns.Begin; x < columns.End; ++x)
                    findInCell(cellKey(sizeClass, x, y), query, slots);
            }
        }
    }

private:
    static constexpr int NoBlock = -1;

    struct CItem {
        CSRect Rect;
        int Slot;
    };
    // A few rectangles of one cell in one cache line: a query spends most of its time waiting for memory.
    struct alignas(64) CBlock {
        uint32_t Cell;
        int NextInBucket;
        size_t Count = 0;
        std::array<CItem, 4> Items{};

        void Find(const Korv::CRect& query, std::vector<int>& slots) const
        {
            for (size_t i = 0; i < Count; ++i) {
                if (reaches(Items[i].Rect, query))
                    slots.push_back(Items[i].Slot);
            }
        }
    };
    struct CSizeClass {
        CAxis X;
        CAxis Y;
        std::vector<int> Blocks;
    };

    // The newest block of each bucket.
    std::vector<int> heads;
    std::vector<CBlock> blocks;
    int itemCount = 0;
    std::vector<CSizeClass> classes;

    CSizeClass& classOf(const CSRect& rect)
    {
        const int xShift = CAxis::CellShiftFor(rect.Width());
        const int yShift = CAxis::CellShiftFor(rect.Height());
        for (CSizeClass& sizeClass : classes) {
            if (sizeClass.X.CellShift == xShift && sizeClass.Y.CellShift == yShift)
                return sizeClass;
        }
        return classes.emplace_back(CSizeClass{{xShift}, {yShift}, {}});
    }

    // 16-bit coordinates give cell numbers of at most 11 bits.
    uint32_t cellKey(const CSizeClass& sizeClass, int x, int y) const
    {
        return static_cast<uint32_t>(&sizeClass - classes.data()) << 22 | (y & 0x7FF) << 11 | (x & 0x7FF);
    }

    // The cells of a row fall into consecutive buckets.
    size_t bucketOf(uint32_t cell) const
    {
        return (((cell >> 11) * 0x9E3779B97F4A7C15u >> 32) + (cell & 0x7FF)) & (heads.size() - 1);
    }

    CBlock& blockWithRoom(CSizeClass& sizeClass, uint32_t cell)
    {
        int& head = heads[bucketOf(cell)];
        int newest = head;
        while (newest != NoBlock && blocks[newest].Cell != cell)
            newest = blocks[newest].NextInBucket;
        if (newest != NoBlock && blocks[newest].Count < blocks[newest].Items.size())
            return blocks[newest];
        blocks.push_back({cell, head});
        head = static_cast<int>(blocks.size()) - 1;
        sizeClass.Blocks.push_back(head);
        return blocks.back();
    }

    void findInCell(uint32_t cell, const Korv::CRect& query, std::vector<int>& slots) const
    {
        for (int i = heads[bucketOf(cell)]; i != NoBlock; i = blocks[i].NextInBucket) {
            if (blocks[i].Cell == cell)
                blocks[i].Find(query, slots);
        }
    }
};

struct CRectangularAreasMapBody::CSlotsByArea : std::unordered_multimap<const CRectangularArea*, int> {};

CRectangularAreasMapBody::CRectangularAreasMapBody() = default;
CRectangularAreasMapBody::~CRectangularAreasMapBody() = default;

CRectangularAreasMapBody::CRectangularAreasMapBody(CRectangularAreasMapBody&& other) noexcept
{
    other.MoveTo(*this);
}

CRectangularAreasMapBody& CRectangularAreasMapBody::operator=(CRectangularAreasMapBody&& other) noexcept
{
    other.MoveTo(*this);
    return *this;
}

void CRectangularAreasMapBody::MoveTo(CRectangularAreasMapBody& target) noexcept
{
    target.entries = std::exchange(entries, {});
    target.deletedSlots = std::exchange(deletedSlots, {});
    target.deletedCount = std::exchange(deletedCount, 0);
    target.grid = std::move(grid);
    target.slotsByArea = std::move(slotsByArea);
}

void CRectangularAreasMapBody::SetEstimatedObjectsCount(int count)
{
    entries.reserve(std::max(0, count) + deletedCount);
}

void CRectangularAreasMapBody::AddObject(const CRectangularArea* area)
{
    const int slot = static_cast<int>(entries.size());
    entries.push_back({area, area != nullptr ? area->Rect() : CSRect()});
    if (area == nullptr)
        return;
    if (slotsByArea != nullptr)
        slotsByArea->emplace(area, slot);
    if (grid != nullptr && !grid->IsFull())
        grid->Add(slot, area->Rect());
    else if (entries.size() > MaxScannedEntries)
        rebuildGrid();
}

void CRectangularAreasMapBody::DeleteObject(const CRectangularArea* area)
{
    if (slotsByArea == nullptr) {
        slotsByArea = std::make_unique<CSlotsByArea>();
        for (size_t slot = 0; slot < entries.size(); ++slot) {
            if (entries[slot].Area != nullptr)
                slotsByArea->emplace(entries[slot].Area, static_cast<int>(slot));
        }
    }
    const auto [first, last] = slotsByArea->equal_range(area);
    Korv::Assert(first != last);
    const auto earliest = std::min_element(first, last);
    entries[earliest->second].Area = nullptr;
    deletedSlots.Set(earliest->second);
    ++deletedCount;
    slotsByArea->erase(earliest);

    // The grid keeps deleted entries until they outnumber the rest.
    if (grid != nullptr && grid->ItemCount() > 2 * Size() + static_cast<int>(MaxScannedEntries))
        rebuildGrid();
}

std::vector<const CRectangularArea*> CRectangularAreasMapBody::GetObjects() const
{
    std::vector<const CRectangularArea*> areas;
    areas.reserve(Size());
    for (size_t slot = 0; slot < entries.size(); ++slot) {
        if (!deletedSlots.Has(static_cast<int>(slot)))
            areas.push_back(entries[slot].Area);
    }
    return areas;
}

CSRect CRectangularAreasMapBody::GetObjectsRect() const
{
    // A deleted area leaves its entry behind, without the area.
    return BoundsOf(
        entries | std::views::filter([](const CEntry& entry) { return entry.Area != nullptr; }), &CEntry::Rect);
}

// The candidates are taken by slot rather than by index, which saves counting the deleted entries before them.
std::vector<const CRectangularArea*> CRectangularAreasMapBody::GetNearbyRectObjects(const Korv::CRect& rect) const
{
    int candidateCount = 0;
    const CObjectsSet candidates = findSlots(rect, &candidateCount);
    std::vector<const CRectangularArea*> areas;
    areas.reserve(candidateCount);
    for (const int slot : candidates) {
        const CRectangularArea* area = entries[slot].Area;
        if (reaches(area->Rect(), rect))
            areas.push_back(area);
    }
    return areas;
}

auto CRectangularAreasMapBody::GetNearbyHorzStripObjectsSet(int top, int bottom) const -> CObjectsSet
{
    return indicesOf(findSlots(Strip(TOrientation::Horizontal, {top, bottom})));
}

auto CRectangularAreasMapBody::GetNearbyVertStripObjectsSet(int left, int right) const -> CObjectsSet
{
    return indicesOf(findSlots(Strip(TOrientation::Vertical, {left, right})));
}

void CRectangularAreasMapBody::rebuildGrid()
{
    const size_t estimatedCount = deletedCount == 0 ? entries.capacity() : 0;
    auto rebuilt = std::make_unique<CGrid>(std::max(estimatedCount, 2 * Size() + MaxScannedEntries));
    for (size_t slot = 0; slot < entries.size(); ++slot) {
        if (entries[slot].Area != nullptr)
            rebuilt->Add(static_cast<int>(slot), entries[slot].Rect);
    }
    grid = std::move(rebuilt);
}

auto CRectangularAreasMapBody::findSlots(const Korv::CRect& rect, int* count) const -> CObjectsSet
{
    CObjectsSet set;
    int added = 0;
    const auto add = [&](int slot) {
        set.Add(slot);
        ++added;
    };
    if (grid == nullptr) {
        for (size_t slot = 0; slot < entries.size(); ++slot) {
            if (entries[slot].Area != nullptr && reaches(entries[slot].Rect, rect))
                add(static_cast<int>(slot));
        }
        if (count != nullptr)
            *count = added;
        return set;
    }
    // The set takes its members quickest in ascending order.
    std::vector<int> slots;
    slots.reserve(16);
    grid->Find(rect, slots);
    std::sort(slots.begin(), slots.end());
    for (const int slot : slots) {
        if (deletedCount == 0 || entries[slot].Area != nullptr)
            add(slot);
    }
    if (count != nullptr)
        *count = added;
    return set;
}

auto CRectangularAreasMapBody::indicesOf(CObjectsSet slots) const -> CObjectsSet
{
    if (deletedCount == 0)
        return slots;
    CObjectsSet indices;
    int deletedBefore = 0;
    auto deleted = deletedSlots.begin();
    for (const int slot : slots) {
        for (; deleted != deletedSlots.end() && *deleted < slot; ++deleted)
            ++deletedBefore;
        indices.Add(slot - deletedBefore);
    }
    return indices;
}

} // namespace Pagora
