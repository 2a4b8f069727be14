// Where those who have work meet those who have threads.
#pragma once

#include "Platform/Korv/Object.h"

namespace KorvTools {

// What a thread does with a task that another thread has already started.
enum class TIfStarted { Wait, Skip };

class ITaskTarget : public virtual Korv::IObject {
public:
    // Runs the task unless that has been done. The task keeps its failure to itself.
    virtual void Run(TIfStarted ifStarted) noexcept = 0;
};

class ITaskExecutor {
public:
    // Has some other thread run the task, at some time. May be called from any thread.
    virtual void AddTask(Korv::CPtr<ITaskTarget> task) = 0;

protected:
    ~ITaskExecutor() = default;
};

} // namespace KorvTools
