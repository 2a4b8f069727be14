/*
 * Stores the description of a small classifier as bytes, field by field through an archive, and
 * writes such bytes to disk. The sequence and types of the stored values are the format, so a
 * reader must take them in the same order.
 */
#include "Tests/Support/ClassifierFile.h"

#include "Platform/Korv/Archive.h"

#include <fstream>

namespace Pagora::Testing {

std::vector<uint8_t> CClassifierFile::Bytes() const
{
    Korv::CArchive archive = Korv::CArchive::ForStoring("classifier");
    const auto put = [&archive](auto... values) { (archive.Serialize(values), ...); };
    const auto count = [](const auto& items) { return static_cast<int>(items.size()); };

    put('P', 'C', 'L', 'S', 1, count(Targets));
    std::ranges::for_each(Targets, put);
    for (const double bound : {Scale.Middle, Scale.RangeBelow, Scale.RangeAbove})
        put(static_cast<float>(bound));
    put(count(Features));
    for (const CFeature& feature : Features)
        put(feature.Key, feature.Transform, feature.Low, feature.High);
    put(count(Layers));
    for (const CLayer& layer : Layers) {
        // Only the number of outputs is stored, not that of the weights: with 2 biases, 6 weights
        // are read as two rows of 3.
        put(count(layer.Biases));
        std::ranges::for_each(layer.Weights, put);
        std::ranges::for_each(layer.Biases, put);
    }
    return archive.Bytes();
}

void WriteFile(const std::string& path, std::span<const uint8_t> bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    // A failed opening also leaves the stream in a failed state, so this check reports it too.
    Korv::Assert(file.good());
}

} // namespace Pagora::Testing
