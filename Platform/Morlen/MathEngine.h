// The arithmetic that callers apply to a network's raw outputs.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

namespace Morlen {

// Holds no state, so any number of threads may share one. In every operation the result may be the input itself.
class IMathEngine {
public:
    virtual ~IMathEngine() = default;

    // The logistic function of each value.
    virtual void VectorSigmoid(std::span<const float> input, std::span<float> result) const = 0;

    // Softmax over each row, or each column, of a matrix that is stored row by row.
    virtual void MatrixSoftmaxByRows(
        std::span<const float> matrix, int rows, int columns, std::span<float> result) const = 0;
    virtual void MatrixSoftmaxByColumns(
        std::span<const float> matrix, int rows, int columns, std::span<float> result) const = 0;

    // Copies between the caller's memory and a blob's data.
    virtual void DataExchangeRaw(void* destination, const void* source, size_t byteCount) const = 0;

    // Tells the engine that a run is over and cached memory may go. Results never depend on it.
    virtual void CleanUp() = 0;
};

std::unique_ptr<IMathEngine> CreateCpuMathEngine();

// Limits, for a scope, the blobs that the engine may pool. The CPU engine pools none, so it meets any limit.
class CPoolBlobSizeLimitSwitcher {
public:
    CPoolBlobSizeLimitSwitcher(IMathEngine& /*mathEngine*/, int /*limit*/) {}
    CPoolBlobSizeLimitSwitcher(const CPoolBlobSizeLimitSwitcher&) = delete;
    CPoolBlobSizeLimitSwitcher& operator=(const CPoolBlobSizeLimitSwitcher&) = delete;
};

} // namespace Morlen
