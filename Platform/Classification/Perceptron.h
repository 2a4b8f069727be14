// A few small dense layers, evaluated for one object at a time. A page has thousands of objects and each gets about a
// microsecond, which is less than a general network needs to lay out its blobs.
#pragma once

#include <span>
#include <vector>

namespace Korv {
class CArchive;
}

namespace Pagora {

class CPerceptron {
public:
    // The most inputs or outputs that a layer may have.
    static constexpr int MaxWidth = 256;

    // Loads the layers as Docs/ModelFiles.md describes them. Damaged ones raise ERR_BAD_ARCHIVE.
    CPerceptron(Korv::CArchive& archive, int inputCount, int outputCount);

    // The last layer's value for one output; the layers before it are rectified.
    float Evaluate(std::span<const float> inputs, int output) const;

private:
    // So many sums stay in vector registers while the inputs pass by.
    static constexpr int BlockSize = 16;

    struct CBlock {
        float Values[BlockSize]{};
    };

    // For each block of outputs, its biases and then its weights for each input. The last block is padded with zeros.
    struct CHiddenLayer {
        int InputCount = 0;
        std::vector<CBlock> Blocks;

        void Run(const float* inputs, float* outputs) const;
    };

    int inputCount;
    std::vector<CHiddenLayer> hiddenLayers;
    // One row for each output.
    std::vector<float> outputWeights;
    std::vector<float> outputBiases;

    static CHiddenLayer loadHiddenLayer(Korv::CArchive& archive, int inputCount, int outputCount);
};

// So many finite numbers; anything else raises ERR_BAD_ARCHIVE.
std::vector<float> LoadFloats(Korv::CArchive& archive, int count);

} // namespace Pagora
