/*
 * Holds the out-of-line parts of reference counting, including the deletion of objects.
 */
#include "Platform/Korv/Object.h"

namespace Korv {

IObject::~IObject() = default;

void IObject::Serialize(CArchive&)
{
    GenerateInternalError();
}

bool IObject::TryAddRef() const noexcept
{
    int count = refCount.load();
    // A failed exchange reloads count, so a count that has reached 0 ends the loop and is not
    // raised again.
    while (count > 0 && !refCount.compare_exchange_weak(count, count + 1)) {
    }
    return count > 0;
}

void IObject::Release() const noexcept
{
    // Acquire-release ordering makes other threads' last writes visible before the delete.
    if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void CFastObject::destroy() const noexcept
{
    delete this;
}

} // namespace Korv
