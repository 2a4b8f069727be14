/*
 * Reads a small feed-forward network from an archive and computes one of its outputs at a time.
 * The constructor checks each width before it reads the numbers that depend on it, and rearranges
 * the hidden layers' weights into blocks that vector code can walk straight through. Evaluate
 * passes the inputs through the hidden layers in turn and then takes a single row of the output
 * layer. It changes no member, as its working buffers live on the stack.
 */
#include "Platform/Classification/Perceptron.h"

#include "Platform/Korv/Archive.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Pagora {

std::vector<float> LoadFloats(Korv::CArchive& archive, int count)
{
    // Checked before the vector is made, so that a damaged count cannot cause a huge allocation.
    archive.Check(count * sizeof(float) <= archive.Remaining());
    std::vector<float> values(count);
    archive.SerializeBytes(values.data(), count * sizeof(float));
    archive.Check(std::ranges::all_of(values, [](float value) { return std::isfinite(value); }));
    return values;
}

CPerceptron::CPerceptron(Korv::CArchive& archive, int inputCount, int outputCount) : inputCount(inputCount)
{
    const auto loadWidth = [&archive] {
        const int width = archive.SerializeCount(0);
        archive.Check(1 <= width && width <= MaxWidth);
        return width;
    };

    archive.Check(inputCount <= MaxWidth);
    // The count includes the output layer: 3 means two hidden layers, and 1 means none, in which
    // case the output layer takes the inputs directly.
    const int layerCount = archive.SerializeCount(0);
    archive.Check(layerCount >= 1);
    int width = inputCount;
    for (int layer = 1; layer < layerCount; ++layer) {
        const int nextWidth = loadWidth();
        hiddenLayers.push_back(loadHiddenLayer(archive, width, nextWidth));
        width = nextWidth;
    }
    archive.Check(loadWidth() == outputCount);
    outputWeights = LoadFloats(archive, outputCount * width);
    outputBiases = LoadFloats(archive, outputCount);
}

CPerceptron::CHiddenLayer CPerceptron::loadHiddenLayer(Korv::CArchive& archive, int inputCount, int outputCount)
{
    const std::vector<float> weights = LoadFloats(archive, outputCount * inputCount);
    const std::vector<float> biases = LoadFloats(archive, outputCount);

    // Rounds up to whole groups: 20 outputs give (20 + 15) / 16 = 2. Output 17 then goes to group
    // 1, lane 1, and the 12 lanes left over keep their zeros.
    const int groupCount = (outputCount + BlockSize - 1) / BlockSize;
    CHiddenLayer layer{inputCount, std::vector<CBlock>(groupCount * (1 + inputCount))};
    for (int output = 0; output < outputCount; ++output) {
        CBlock* group = &layer.Blocks[output / BlockSize * (1 + inputCount)];
        const int lane = output % BlockSize;
        group[0].Values[lane] = biases[output];
        for (int input = 0; input < inputCount; ++input)
            group[1 + input].Values[lane] = weights[output * inputCount + input];
    }
    return layer;
}

namespace {

// Every lane adds its terms in the order of the inputs, so the result does not depend on the width of the vectors.
template<int VectorBytes, class Block>
[[gnu::always_inline]] inline void runBlocks(
    std::span<const Block> blocks, int inputCount, const float* inputs, float* outputs)
{
    using TLanes = float __attribute__((vector_size(VectorBytes), aligned(4), may_alias));
    constexpr int VectorCount = sizeof(Block) / sizeof(TLanes);

    const auto* weights = reinterpret_cast<const TLanes*>(blocks.data());
    const auto* const end = weights + blocks.size() * VectorCount;
    auto* results = reinterpret_cast<TLanes*>(outputs);
    while (weights != end) {
        TLanes sums[VectorCount];
#pragma GCC unroll 4
        // A group's first block holds the biases, so the sums start from them and the weights
        // follow in the order of the inputs.
        for (TLanes& sum : sums)
            sum = *weights++;
#pragma GCC unroll 4
        for (int input = 0; input < inputCount; ++input) {
            const float value = inputs[input];
#pragma GCC unroll 4
            for (TLanes& sum : sums)
                sum += *weights++ * value;
        }
#pragma GCC unroll 4
        // Writes whole blocks, padding included, so the outputs need room for a multiple of
        // BlockSize. A NaN sum becomes 0, because the comparison is false.
        for (const TLanes& sum : sums)
            *results++ = sum > 0 ? sum : 0;
    }
}

// Nor does the result depend on the processor: both versions round each product and each sum by itself, for neither
// may fuse the two. Where the processor has them, vectors of eight lanes take half the instructions.
template<class Block>
__attribute__((target("avx"))) void runBlocksWide(
    std::span<const Block> blocks, int inputCount, const float* inputs, float* outputs)
{
    // The loop is inlined here and so compiled for AVX, while the 16-byte version stays free of
    // such instructions.
    runBlocks<32>(blocks, inputCount, inputs, outputs);
}

bool hasWideVectors()
{
    static const bool hasThem = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return hasThem;
}

} // namespace

void CPerceptron::CHiddenLayer::Run(const float* inputs, float* outputs) const
{
    if (hasWideVectors())
        runBlocksWide<CBlock>(Blocks, InputCount, inputs, outputs);
    else
        runBlocks<16, CBlock>(Blocks, InputCount, inputs, outputs);
}

float CPerceptron::Evaluate(std::span<const float> inputs, int output) const
{
    // Lets the padded writes fit: a layer of 20 outputs writes 32 floats, and one of 256 fills its
    // buffer exactly.
    static_assert(MaxWidth % BlockSize == 0);
    Korv::Assert(std::ssize(inputs) == inputCount && 0 <= output && output < std::ssize(outputBiases));

    float buffers[2][MaxWidth];
    const float* values = inputs.data();
    for (const CHiddenLayer& layer : hiddenLayers) {
        // A layer must not overwrite what it still reads, so two buffers take turns. The first
        // layer reads the caller's inputs and writes to buffers[0].
        float* results = values == buffers[0] ? buffers[1] : buffers[0];
        layer.Run(values, results);
        values = results;
    }
    // The length of one output's row, which is the width of the last hidden layer, or inputCount
    // if there is none.
    const size_t width = outputWeights.size() / outputBiases.size();
    return std::inner_product(values, values + width, &outputWeights[output * width], outputBiases[output]);
}

} // namespace Pagora
