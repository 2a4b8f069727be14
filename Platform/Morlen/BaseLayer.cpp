#include "Platform/Morlen/BaseLayer.h"

#include "Platform/Korv/Errors.h"

#include <algorithm>

namespace Morlen {

bool AreLayerNamesEqual(std::string_view first, std::string_view second)
{
    const auto lower = [](char symbol) { return symbol >= 'A' && symbol <= 'Z' ? symbol - 'A' + 'a' : symbol; };
    return std::ranges::equal(first, second, {}, lower, lower);
}

const std::string& CBaseLayer::GetInputName(int input) const
{
    Korv::Assert(input >= 0 && input < GetInputCount());
    return inputNames[input];
}

void CBaseLayer::Connect(int input, const CBaseLayer& layer, int output)
{
    Korv::Assert(input >= 0 && input < GetInputCount());
    Korv::Assert(output >= 0 && output < layer.GetOutputCount());
    inputNames[input] = layer.GetName();
}

void CBaseLayer::RunSharing(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output, IWorkSharing* sharing)
{
    // A clone, or a later run, must not reach threads that were lent for this run.
    struct CSharingScope {
        IWorkSharing*& Sharing;
        ~CSharingScope() { Sharing = nullptr; }
    } const scope{workSharing = sharing};
    Run(inputs, output);
}

void CBaseLayer::forEachItemRange(
    int64_t itemCount, int64_t valuesPerItem, const std::function<void(int64_t first, int64_t end)>& fill) const
{
    // A part of a megabyte or more is worth its hand-over to another thread.
    constexpr int64_t MinPartValues = int64_t{1} << 18;
    constexpr int64_t MaxPartCount = 32;
    // No part is empty.
    const int64_t partCount =
        std::max(std::min({itemCount * valuesPerItem / MinPartValues, itemCount, MaxPartCount}), int64_t{1});
    if (workSharing == nullptr || partCount == 1) {
        fill(0, itemCount);
        return;
    }
    workSharing->ForEachPart(static_cast<int>(partCount),
        [&](int part) { fill(itemCount * part / partCount, itemCount * (part + 1) / partCount); });
}

} // namespace Morlen
