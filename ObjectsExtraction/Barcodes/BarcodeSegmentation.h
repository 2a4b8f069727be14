// What a barcode network says of each pixel of its output: how likely a barcode is there, and of which class.
#pragma once

#include "Platform/Korv/Errors.h"
#include "Platform/Korv/Rect.h"

#include <span>
#include <vector>

namespace Pagora {

class CBarcodeSegmentation {
public:
    // Both sides at least 1. The planes are zeros.
    CBarcodeSegmentation(Korv::CSize size, int classCount) :
        size(checkSize(size)), mask(size.Area()), classPlanes(checkCount(classCount), std::vector<float>(size.Area()))
    {}

    Korv::CSize Size() const { return size; }
    int ClassCount() const { return static_cast<int>(classPlanes.size()); }

    // Row by row.
    std::span<float> MaskPlane() { return mask; }
    std::span<const float> MaskPlane() const { return mask; }
    // An index outside the planes is an internal error.
    std::span<float> GetClassPlane(int index) { return classPlanes[checkIndex(index)]; }
    std::span<const float> GetClassPlane(int index) const { return classPlanes[checkIndex(index)]; }

private:
    Korv::CSize size;
    std::vector<float> mask;
    std::vector<std::vector<float>> classPlanes;

    static Korv::CSize checkSize(Korv::CSize size)
    {
        Korv::Assert(size.Width >= 1 && size.Height >= 1);
        return size;
    }
    static int checkCount(int count)
    {
        Korv::Assert(count >= 0);
        return count;
    }
    int checkIndex(int index) const
    {
        Korv::Assert(0 <= index && index < ClassCount());
        return index;
    }
};

} // namespace Pagora
