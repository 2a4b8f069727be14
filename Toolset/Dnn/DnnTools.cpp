/*
 * Finds, loads and optimises networks, and offers small helpers for their layers and results. A
 * network loaded from the patterns folder goes straight through OptimizeLoadedDnn, which folds
 * batch normalisations, then runs the library's own optimisation, and shows what was done if a
 * setting asks for it. BoxFilter stands apart and works on plain values.
 */
#include "Toolset/Dnn/DnnTools.h"

#include "Platform/Korv/Memory.h"
#include "Platform/Korv/MessageSink.h"
#include "Platform/Korv/Modules.h"
#include "Platform/Korv/Settings.h"
#include "Platform/Morlen/BatchNormalizationFolding.h"
#include "Zintrax/ArrayExt.h"

namespace Pagora::DnnTools {

namespace {

const Korv::CCacheSetup& getShowOptimizationReportsSetting()
{
    static const Korv::CCacheSetup setting("Pagora.Toolset\\Dnn", "Final.ShowOptimizationReports");
    return setting;
}

bool isOptimizationReportEmpty(const Morlen::CDnnOptimizationReport& report)
{
    return report.MobileNetV2ResidualBlocks == 0 && report.MobileNetV2NonResidualBlocks == 0;
}

} // namespace

std::string GetModelFilePath(std::string_view fileName, std::string_view folder, std::string_view subFolder)
{
    // The separator comes only with a subfolder: "a" and "net" give "a/net", while an empty one
    // leaves the file name as it is.
    const std::string prefix = subFolder.empty() ? "" : std::string(subFolder) + "/";
    return Korv::GetSharedFilePath(folder, prefix + std::string(fileName));
}

std::unique_ptr<CDnnWrapper> LoadDnnFromPatterns(std::string_view fileName, Morlen::IMathEngine& mathEngine)
{
    auto wrapper = std::make_unique<CDnnWrapper>(mathEngine);
    wrapper->Load(GetModelFilePath(fileName, PatternsFolderName));
    OptimizeLoadedDnn(wrapper->Dnn, fileName);
    return wrapper;
}

void OptimizeLoadedDnn(Morlen::CDnn& dnn, std::string_view fileName)
{
    const Korv::CMemoryManagerSwitcher defaultAllocation;
    std::vector<std::string> lines;

    // Must start at zero, because MergeBatchNormalization adds to it and leaves it untouched when
    // nothing fails.
    int failureCount = 0;
    if (const int mergedCount = MergeBatchNormalization(dnn, &failureCount); mergedCount > 0)
        lines.push_back("Batch Norm merged: " + std::to_string(mergedCount));
    if (failureCount > 0)
        lines.push_back("WARNING! Can't merge Batch Norm: " + std::to_string(failureCount));

    if (const Morlen::CDnnOptimizationReport report = Morlen::OptimizeDnn(dnn); !isOptimizationReportEmpty(report)) {
        lines.push_back("Optimized MobileNetV2 blocks: " + std::to_string(report.MobileNetV2ResidualBlocks)
            + " residual, " + std::to_string(report.MobileNetV2NonResidualBlocks) + " non-residual");
    }

    // The setting governs only the message; the network has been changed by now in either case.
    if (getShowOptimizationReportsSetting().Value()) {
        const std::string caption = fileName.empty() ? "" : std::string(fileName) + ": ";
        Korv::MessageBox(caption + (lines.empty() ? "No optimizations applied" : Zintrax::JoinStrings(lines)));
    }
}

int MergeBatchNormalization(Morlen::CDnn& dnn, int* failureCount)
{
    const Morlen::CFoldingReport report = Morlen::FoldBatchNormalizations(dnn);
    // A null pointer will do only while every folding succeeds. Counts add up over several calls
    // with the same variable.
    if (report.FailureCount > 0)
        Korv::NotNull(failureCount) += report.FailureCount;
    return report.FoldedCount;
}

std::vector<Morlen::CSourceLayer*> GetSourceLayers(Morlen::CDnn& dnn)
{
    return dnn.GetLayersOfType<Morlen::CSourceLayer>();
}

std::vector<Morlen::CSinkLayer*> GetSinkLayers(Morlen::CDnn& dnn)
{
    return dnn.GetLayersOfType<Morlen::CSinkLayer>();
}

// The sources are left without a blob: one made here would stay in the calling thread's network after the module has
// gone, and take its deleter with it.
void ResetSourceBlobs(CDnnWrapper& wrapper)
{
    // Sources are left empty, not given a blank blob: a blob made here would be released by the network's own
    // thread-bound copy, which may outlive the module that holds this code.
    wrapper.Dnn.CleanUp(true);
    wrapper.Dnn.RequestReshape(true);
}

// Gives one value for each input value, row by row. Each window is summed afresh, so the time
// grows with the window's area.
std::vector<float> BoxFilter(std::span<const float> values, Korv::CSize size, Korv::CSize window)
{
    Korv::Assert(std::ssize(values) == size.Area());
    // An odd size gives the window a centre. Zero and negative sizes are refused as well, since -1
    // % 2 is -1.
    Korv::Assert(window.Width % 2 == 1 && window.Height % 2 == 1);
    std::vector<float> means;
    means.reserve(values.size());
    for (int y = 0; y < size.Height; ++y) {
        for (int x = 0; x < size.Width; ++x) {
            // Cut to the image, so no index leaves the values: with a width of 3 at x = 0, columns
            // -1 to 1 become 0 to 1.
            const Korv::CRect box =
                Korv::CRect({x - window.Width / 2, y - window.Height / 2}, window) & Korv::CRect(size);
            float sum = 0;
            for (int row = box.Top; row < box.Bottom; ++row) {
                for (int column = box.Left; column < box.Right; ++column)
                    sum += values[row * size.Width + column];
            }
            // The divisor is the full window even where the box was cut, so places outside count
            // as zeros. In a corner of an image of ones, a 3 by 3 window sums 4 values and gives
            // 4/9.
            means.push_back(sum / static_cast<float>(window.Area()));
        }
    }
    return means;
}

} // namespace Pagora::DnnTools
