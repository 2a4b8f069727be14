#include "Platform/Objects/UniqueIdGenerator.h"

#include "Platform/Korv/Errors.h"

#include <climits>

namespace Pagora {

static std::vector<CUniqueIdGenerator*>& generators()
{
    static std::vector<CUniqueIdGenerator*> living;
    return living;
}

CUniqueIdGenerator::CUniqueIdGenerator()
{
    generators().push_back(this);
}

CUniqueIdGenerator::~CUniqueIdGenerator()
{
    std::erase(generators(), this);
}

int CUniqueIdGenerator::Next()
{
    Korv::Assert(next < INT_MAX);
    return next++;
}

void CUniqueIdGenerator::ResetAll()
{
    for (CUniqueIdGenerator* generator : generators())
        generator->next = 0;
}

} // namespace Pagora
