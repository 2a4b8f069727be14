/*
 * Computes sigmoid and softmax on the CPU in the calling thread. Both softmax methods check the
 * matrix's shape and then run one strided helper per row or per column, so they differ only in
 * start and step. Nothing is kept between calls, so their order does not matter.
 */
#include "Platform/Morlen/MathEngine.h"

#include "Platform/Korv/Errors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Morlen {

namespace {

// Softmax of the values that lie the given step apart.
void softmax(const float* values, int count, size_t step, float* result)
{
    // With the largest value taken off, no exponent overflows.
    float largest = values[0];
    for (int i = 1; i < count; ++i)
        largest = std::max(largest, values[i * step]);
    // The largest value adds exp(0) = 1, so for finite input the sum is at least 1. Two values of
    // 1000 give 1 + 1, then 0.5 each.
    float sum = 0;
    for (int i = 0; i < count; ++i) {
        // Each value is read before its own slot is overwritten, which lets the result be the
        // input.
        result[i * step] = std::exp(values[i * step] - largest);
        sum += result[i * step];
    }
    const float scale = 1 / sum;
    for (int i = 0; i < count; ++i)
        result[i * step] *= scale;
}

void checkMatrix(std::span<const float> matrix, int rows, int columns, std::span<float> result)
{
    Korv::Assert(rows > 0 && columns > 0);
    Korv::Assert(matrix.size() == static_cast<size_t>(rows) * columns && result.size() == matrix.size());
}

class CCpuMathEngine final : public IMathEngine {
public:
    void VectorSigmoid(std::span<const float> input, std::span<float> result) const override
    {
        Korv::Assert(input.size() == result.size());
        // At -100 the exponential overflows to infinity, and the quotient is 0.
        std::ranges::transform(input, result.begin(), [](float value) { return 1 / (1 + std::exp(-value)); });
    }

    void MatrixSoftmaxByRows(
        std::span<const float> matrix, int rows, int columns, std::span<float> result) const override
    {
        checkMatrix(matrix, rows, columns, result);
        for (size_t start = 0; start < matrix.size(); start += columns)
            softmax(&matrix[start], columns, 1, &result[start]);
    }

    void MatrixSoftmaxByColumns(
        std::span<const float> matrix, int rows, int columns, std::span<float> result) const override
    {
        checkMatrix(matrix, rows, columns, result);
        // In a 2 x 3 matrix, column 1 is the elements 1 and 4: start 1, step 3.
        for (int column = 0; column < columns; ++column)
            softmax(&matrix[column], rows, columns, &result[column]);
    }

    void DataExchangeRaw(void* destination, const void* source, size_t byteCount) const override
    {
        std::memmove(destination, source, byteCount);
    }

    void CleanUp() override {}
};

} // namespace

std::unique_ptr<IMathEngine> CreateCpuMathEngine()
{
    return std::make_unique<CCpuMathEngine>();
}

} // namespace Morlen
