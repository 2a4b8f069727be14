// Buffers mapped from the kernel by themselves, for the feature maps of a page: unmapping one gives its memory back at
// once, where the allocator would keep it in the arena of the thread that freed it.
#pragma once

#include <cstddef>

namespace Morlen {

// From this size on, a buffer that is given back for good is better mapped alone than taken from the allocator.
inline constexpr size_t MappedBufferBytes = size_t{1} << 20;
// The kernel can back a buffer with huge pages when it starts on one and holds some.
inline constexpr size_t HugePageBytes = size_t{2} << 20;
inline constexpr size_t SystemPageBytes = 4096;

// Zero-filled memory of the given size, aligned to huge pages when it holds two or more, else to the system's pages.
// Throws `std::bad_alloc` when the system refuses the mapping.
void* MapBuffer(size_t bytes);
// Gives back a buffer of MapBuffer, with the size that it was asked for.
void UnmapBuffer(void* buffer, size_t bytes) noexcept;

} // namespace Morlen
