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

} // namespace Morlen
