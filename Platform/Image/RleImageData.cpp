/*
 * Keeps the lines of a raster in one allocation between two sentinel words. Both Create functions
 * go through the private constructor, which places the sentinels; the caller or the copy then
 * fills the room between them.
 */
#include "Platform/Image/RleImageData.h"

namespace {

// Stands behind the capacity, where a debugger shows at a glance whether a producer overran it.
constexpr CRleStroke GuardWord{0x5A5A, 0xA5A5};

} // namespace

CRLEImageData::CRLEImageData(int capacity) : capacity(capacity)
{
    Korv::Assert(capacity >= 0);
    // Capacity 3 allocates five words: the terminator, three for lines, and the guard. Adding in
    // size_t keeps the largest capacity from overflowing.
    words = std::make_unique_for_overwrite<CRleStroke[]>(size_t{2} + capacity);
    words[0] = RleTerminator;
    Words()[capacity] = GuardWord;
}

Korv::CPtr<CRLEImageData> CRLEImageData::Create(int capacity, int width, int height)
{
    const Korv::CPtr<CRLEImageData> data = new CRLEImageData(capacity);
    data->SetSize(width, height);
    return data;
}

Korv::CPtr<CRLEImageData> CRLEImageData::Create(std::span<const CRleStroke> lines, int width, int height)
{
    const auto data = Create(static_cast<int>(lines.size()), width, height);
    std::copy(lines.begin(), lines.end(), data->Words());
    return data;
}

Korv::CPtr<CRLEImageData> CRLEImageData::Clone() const
{
    return Create(std::span(Words(), capacity), width, height);
}

void CRLEImageData::SetSize(int newWidth, int newHeight)
{
    Korv::Assert(newWidth >= 0 && newHeight >= 0);
    width = newWidth;
    height = newHeight;
}

std::vector<CRleLine> CRLEImageData::IndexLines() const
{
    // The lines refer to this buffer's words, so they must not outlive it.
    std::vector<CRleLine> lines;
    lines.reserve(height);
    for (const CRleLine line : *this)
        lines.push_back(line);
    return lines;
}
