#pragma once

#include "Platform/Korv/BitSet.h"
#include "Platform/Objects/DynamicPagedBitSet.h"
#include "Platform/Objects/RectangularObject.h"

#include <memory>
#include <vector>

namespace Pagora {

// The spatial index of areas of any type; `CRectangularAreasMap` is its typed form. It needs no page size, and costs
// no more than an array while it is small. It owns no area, and finds each by the rectangle that it had when added.
// Several threads may query one map.
class CRectangularAreasMapBody {
public:
    // Indices into `GetObjects()`, valid until the next change.
    using CObjectsSet = CDynamicPagedBitSetForPg<128, CObjectsSetPageAllocator>;

    CRectangularAreasMapBody();
    CRectangularAreasMapBody(CRectangularAreasMapBody&& other) noexcept;
    CRectangularAreasMapBody& operator=(CRectangularAreasMapBody&& other) noexcept;
    ~CRectangularAreasMapBody();

    void SetEstimatedObjectsCount(int count);
    // A null area takes a place in the order, but is never found.
    void AddObject(const CRectangularArea* area);
    // By identity; an area that is not in the map is an internal error.
    void DeleteObject(const CRectangularArea* area);
    // Replaces the target's content and leaves this map empty.
    void MoveTo(CRectangularAreasMapBody& target) noexcept;

    int Size() const { return static_cast<int>(entries.size()) - deletedCount; }
    bool IsEmpty() const { return Size() == 0; }
    // In the order of insertion.
    std::vector<const CRectangularArea*> GetObjects() const;
    CSRect GetObjectsRect() const;

    // The areas that begin before the rectangle ends and end after it begins, on both axes, in the order of insertion.
    std::vector<const CRectangularArea*> GetNearbyRectObjects(const Korv::CRect& rect) const;

    // Those of the areas that reach the rectangle or the strip.
    CObjectsSet GetNearbyRectObjectsSet(const CSRect& rect) const { return indicesOf(findSlots(rect.ToRect())); }
    CObjectsSet GetNearbyHorzStripObjectsSet(int top, int bottom) const;
    CObjectsSet GetNearbyVertStripObjectsSet(int left, int right) const;

    // The endless band of an object of this orientation that covers the range across.
    static constexpr Korv::CRect Strip(TOrientation orientation, CInterval across)
    {
        const Korv::CRect rows(INT16_MIN - 1, across.Begin, INT16_MAX + 1, across.End);
        return orientation == TOrientation::Horizontal ? rows : rows.Transposed();
    }

private:
    // An entry keeps its slot for good, so that slots tell the order of insertion. A deleted one has a null area.
    struct CEntry {
        const CRectangularArea* Area;
        CSRect Rect;
    };
    class CGrid;
    struct CSlotsByArea;

    std::vector<CEntry> entries;
    Korv::CDynamicBitSet deletedSlots;
    int deletedCount = 0;
    // Null while the map is small.
    std::unique_ptr<CGrid> grid;
    // Null until the first deletion, which most maps never see.
    std::unique_ptr<CSlotsByArea> slotsByArea;

    void rebuildGrid();
    // Of the entries that reach the rectangle; each is found once, and their number is counted on the way.
    CObjectsSet findSlots(const Korv::CRect& rect, int* count = nullptr) const;
    CObjectsSet indicesOf(CObjectsSet slots) const;
};

} // namespace Pagora
