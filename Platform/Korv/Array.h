#pragma once

#include <iterator>
#include <memory>
#include <vector>

namespace Korv {

template<class T>
using CArray = std::vector<T>;

// An array that owns its elements.
template<class T>
using CPointerArray = std::vector<std::unique_ptr<T>>;

// The size of a container as the int that indices and coordinates use.
template<class Container>
constexpr int CountOf(const Container& container)
{
    return static_cast<int>(std::size(container));
}

} // namespace Korv
