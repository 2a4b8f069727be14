// Lends a network the workers of an asynchronous processor. The thread that runs the network takes parts as well, so
// the work ends even when every worker is busy elsewhere.
#pragma once

#include "Platform/Image/Transformers.h"
#include "Platform/Morlen/WorkSharing.h"

#include <optional>

namespace Pagora::Async {

class CAsyncProcessor;

class CProcessorWorkSharing final : public Morlen::IWorkSharing {
public:
    // The processor must outlive this.
    explicit CProcessorWorkSharing(CAsyncProcessor& processor) : processor(processor) {}

    void ForEachPart(int partCount, const std::function<void(int part)>& work) override;

private:
    CAsyncProcessor& processor;
};

// The processor's workers, lent to work that may take more than one thread; without a processor, or with one of a
// single thread, none.
class COptionalWorkSharing {
public:
    // The processor, when given, must outlive this.
    explicit COptionalWorkSharing(CAsyncProcessor* processor);

    // Null when there are no workers to lend.
    Morlen::IWorkSharing* Get() { return sharing.has_value() ? &*sharing : nullptr; }

private:
    std::optional<CProcessorWorkSharing> sharing;
};

// Calls work(part) for every part below the count: through the sharing when there is one, else one part after another
// on this thread, as a task either way. The work makes no objects of the base library, and what a part gives must not
// depend on the thread.
void ForEachPart(Morlen::IWorkSharing* sharing, int partCount, const std::function<void(int part)>& work);

// Hands bands of rows to the threads that the work sharing lends; none means the calling thread alone.
Image::CRowBandsRunner RowBandsOf(Morlen::IWorkSharing* sharing);

} // namespace Pagora::Async
