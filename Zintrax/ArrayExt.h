#pragma once

#include "Platform/Korv/Errors.h"

#include <algorithm>
#include <numeric>
#include <span>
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

// Reverses the elements [from, to), which must lie inside the array.
template<class T>
void ReverseRange(std::span<T> array, int from, int to)
{
    Korv::Assert(0 <= from && from <= to && to <= std::ssize(array));
    std::reverse(array.begin() + from, array.begin() + to);
}

// Moves the element at `steps`, taken modulo the size, to the front, the elements keeping their cyclic order. The array
// must not be empty.
template<class T>
void RotateLeft(std::span<T> array, int steps)
{
    Korv::Assert(steps >= 0 && !array.empty());
    const int size = static_cast<int>(array.size());
    steps %= size;
    ReverseRange(array, 0, steps);
    ReverseRange(array, steps, size);
    ReverseRange(array, 0, size);
}

} // namespace Zintrax
