#pragma once

#include "Platform/Korv/Errors.h"

#include <numeric>
#include <string>
#include <vector>

namespace Zintrax {

// 0, 1, ..., count - 1.
inline std::vector<int> FillWithSequence(int count)
{
    Korv::Assert(count >= 0);
    std::vector<int> sequence(count);
    std::iota(sequence.begin(), sequence.end(), 0);
    return sequence;
}

// The strings with "; " between them.
template<class Char>
std::basic_string<Char> JoinStrings(const std::vector<std::basic_string<Char>>& strings)
{
    constexpr size_t SeparatorLength = 2;
    size_t length = 0;
    for (const auto& string : strings)
        length += string.size() + SeparatorLength;
    std::basic_string<Char> joined;
    joined.reserve(length);
    for (const auto& string : strings) {
        if (&string != &strings.front())
            joined += {Char{';'}, Char{' '}};
        joined += string;
    }
    return joined;
}

} // namespace Zintrax
