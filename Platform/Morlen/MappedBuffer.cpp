#include "Platform/Morlen/MappedBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace Morlen {

void* MapBuffer(size_t bytes)
{
    // A huge page's worth more is mapped, so that an aligned start lies inside; the ends beyond are given back.
    const size_t slack = bytes >= 2 * HugePageBytes ? HugePageBytes : 0;
    void* const mapping = mmap(nullptr, bytes + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        throw std::bad_alloc();
    if (slack == 0)
        return mapping;
    const auto start = reinterpret_cast<uintptr_t>(mapping);
    const uintptr_t aligned = (start + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
    if (aligned != start)
        munmap(mapping, aligned - start);
    if (const size_t tail = start + slack - aligned; tail != 0)
        munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    void* const memory = reinterpret_cast<void*>(aligned);
    madvise(memory, bytes, MADV_HUGEPAGE);
    return memory;
}

void UnmapBuffer(void* buffer, size_t bytes) noexcept
{
    munmap(buffer, bytes);
}

} // namespace Morlen
