#pragma once

#include "Platform/Morlen/Dnn.h"

namespace Pagora {

// The data folder that holds the trained files, beside the module.
inline constexpr std::string_view PatternsFolderName = "Pagora.Patterns";

class CMathEngineOwner {
public:
    // Shared by all networks and threads.
    static Morlen::IMathEngine& GetMathEngine();
};

namespace DnnTools {

// A network with all that it runs on.
struct CDnnWrapper {
    static constexpr unsigned RandomSeed = 195948557;

    Morlen::IMathEngine& MathEngine;
    Morlen::CRandom Random{RandomSeed};
    Morlen::CDnn Dnn{Random, MathEngine};

    explicit CDnnWrapper(Morlen::IMathEngine& mathEngine) : MathEngine(mathEngine) {}
    CDnnWrapper(const CDnnWrapper&) = delete;
    CDnnWrapper& operator=(const CDnnWrapper&) = delete;

    // A missing or damaged file raises a check error that names it.
    void Load(const std::string& path);
};

} // namespace DnnTools

} // namespace Pagora
