/*
 * Stores lines of slots back to back in one vector, with a table of where each begins. A line is
 * written by calling StartLine with the most slots it may need, filling the span, then calling
 * FinishLine with the number used.
 */
#include "Platform/Image/RleLineSlots.h"

#include "Platform/Korv/Factory.h"

namespace Image {

namespace {

class CRleLineSlots final : public IRLEImageData {
public:
    std::span<const TSlot> GetLine(int y) const override { return line(std::span(slots), y); }
    std::span<TSlot> GetWritableLine(int y) override { return line(std::span(slots), y); }

    void Reserve(int slotCount) override
    {
        Korv::Assert(slotCount >= 0);
        slots.reserve(slotCount);
    }

    std::span<TSlot> StartLine(int slotCount) override
    {
        // The previous line must be finished first. Resizing may move the slots, which invalidates
        // spans handed out earlier.
        Korv::Assert(slotCount >= 0 && slots.size() == lineStarts.back());
        slots.resize(slots.size() + slotCount);
        return std::span(slots).last(slotCount);
    }

    void FinishLine(int slotCount) override
    {
        Korv::Assert(slotCount >= 0 && lineStarts.back() + slotCount <= slots.size());
        // Drops the unused tail: after starting 10 slots and finishing with 4, the next line
        // starts at 4.
        slots.resize(lineStarts.back() + slotCount);
        lineStarts.push_back(slots.size());
    }

private:
    std::vector<TSlot> slots;
    // The last entry is where the next line will start.
    std::vector<size_t> lineStarts{0};

    template<class T>
    std::span<T> line(std::span<T> all, int y) const
    {
        Korv::Assert(0 <= y && y + 1 < std::ssize(lineStarts));
        return all.subspan(lineStarts[y], lineStarts[y + 1] - lineStarts[y]);
    }
};

const Korv::CClassRegistrar<CRleLineSlots> registrar("Image.RLEImageData");

} // namespace

} // namespace Image
