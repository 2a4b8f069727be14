// A small classifier's file, written by hand.
#pragma once

#include "Platform/Classification/Classifier.h"

namespace Pagora::Testing {

struct CClassifierFile {
    struct CFeature {
        std::string Key;
        int Transform = 0;
        float Low = -1e6F;
        float High = 1e6F;
    };

    struct CLayer {
        // One row for each output.
        std::vector<float> Weights;
        std::vector<float> Biases;
    };

    std::vector<std::string> Targets;
    CPredictionScale Scale;
    std::vector<CFeature> Features;
    std::vector<CLayer> Layers;

    std::vector<uint8_t> Bytes() const;
};

void WriteFile(const std::string& path, std::span<const uint8_t> bytes);

} // namespace Pagora::Testing
