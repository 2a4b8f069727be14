// Lends a network the workers of an asynchronous processor. The thread that runs the network takes parts as well, so
// the work ends even when every worker is busy elsewhere.
#pragma once

#include "Platform/Morlen/WorkSharing.h"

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

} // namespace Pagora::Async
