/*
 * Hands out successive numbers from counters that enter themselves in a shared list while they
 * live, which lets one call reset them all.
 */
#include "Platform/Objects/UniqueIdGenerator.h"

#include <climits>
#include <utility>
#include <vector>

namespace Pagora {

static std::vector<CUniqueIdGenerator*>& generators()
{
    // Complete before the first generator is, so it outlives even static ones.
    static std::vector<CUniqueIdGenerator*> living;
    return living;
}

CUniqueIdGenerator::CUniqueIdGenerator(int first) : first(first), next(first)
{
    generators().push_back(this);
}

CUniqueIdGenerator::~CUniqueIdGenerator()
{
    std::erase(generators(), this);
}

int CUniqueIdGenerator::Next()
{
    return std::exchange(next, next < INT_MAX ? next + 1 : 0);
}

void CUniqueIdGenerator::ResetAll()
{
    for (CUniqueIdGenerator* generator : generators())
        generator->next = generator->first;
}

} // namespace Pagora
