// Room for a value beside every word of a run-length image, such as the label of each stroke.
#pragma once

#include "Platform/Korv/Object.h"

#include <cstdint>
#include <span>

namespace Image {

// Lines of 8-byte slots, built from the top. Registered as "Image.RLEImageData".
class IRLEImageData : public virtual Korv::IObject {
public:
    using TSlot = int64_t;

    virtual std::span<const TSlot> GetLine(int y) const = 0;
    virtual std::span<TSlot> GetWritableLine(int y) = 0;

    // Lines stay where they are for as long as the slots of all of them fit into the reserved number.
    virtual void Reserve(int slotCount) = 0;
    // The slots of the next line, all zero.
    virtual std::span<TSlot> StartLine(int slotCount) = 0;
    // Ends the started line after the slots that were used.
    virtual void FinishLine(int slotCount) = 0;
};

} // namespace Image
