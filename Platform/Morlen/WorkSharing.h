// How a network's owner lends it threads: a layer cuts its work into independent parts, and the owner runs them.
#pragma once

#include <functional>

namespace Morlen {

class IWorkSharing {
public:
    virtual ~IWorkSharing() = default;

    // Calls work(part) once for every part below the count, on this thread and perhaps on others at once, in any
    // order, and returns when all calls have returned. The first failure of a call is raised here as it was thrown,
    // after all have ended.
    // The work makes no objects of the base library: another thread may run it with another memory manager current.
    virtual void ForEachPart(int partCount, const std::function<void(int part)>& work) = 0;
};

} // namespace Morlen
