// Loading the networks that the module reads itself, and small services around a run.
#pragma once

#include "Platform/Classification/DnnWrapper.h"
#include "Platform/Korv/Rect.h"

#include <memory>
#include <span>
#include <vector>

namespace Pagora::DnnTools {

// The full path of a file in a data folder beside the module.
std::string GetModelFilePath(std::string_view fileName, std::string_view folder, std::string_view subFolder = {});

// An optimised network of the caller's own. A missing or damaged file raises a check error that names it.
std::unique_ptr<CDnnWrapper> LoadDnnFromPatterns(std::string_view fileName, Morlen::IMathEngine& mathEngine);

// Folds batch normalisation and runs the library's optimisation. The setting "Final.ShowOptimizationReports" of the
// section "Pagora.Toolset\Dnn" shows what they did.
void OptimizeLoadedDnn(Morlen::CDnn& dnn, std::string_view fileName);

// Returns the number of layers that were folded into the ones before them. Those that cannot be are added to the
// counter; without a counter they are an internal error.
int MergeBatchNormalization(Morlen::CDnn& dnn, int* failureCount = nullptr);

// In the order of the network's layers.
std::vector<Morlen::CSourceLayer*> GetSourceLayers(Morlen::CDnn& dnn);
std::vector<Morlen::CSinkLayer*> GetSinkLayers(Morlen::CDnn& dnn);

// Releases the blobs that the network holds after a run.
void ResetSourceBlobs(CDnnWrapper& wrapper);

// The mean over a window of odd sides round each value of a map. Beyond the borders the map counts as zeros.
std::vector<float> BoxFilter(std::span<const float> values, Korv::CSize size, Korv::CSize window);

} // namespace Pagora::DnnTools
