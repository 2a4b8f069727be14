/*
 * Each field passes through the archive first and is checked afterwards, so one routine serves
 * both storing and loading, and a bad value is refused in either direction.
 */
#include "Platform/Morlen/DnnArchive.h"

#include "Platform/Morlen/Layers/WeightedLayers.h"

#include <algorithm>
#include <cmath>

namespace Morlen {

void CDnnArchive::SerializeInt(int& value, int minValue, int maxValue)
{
    archive.Serialize(value);
    Check(value >= minValue && value <= maxValue);
}

void CDnnArchive::SerializeFloat(float& value)
{
    archive.Serialize(value);
    Check(std::isfinite(value));
}

void CDnnArchive::SerializeName(std::string& name)
{
    constexpr size_t MaxLength = 255;
    archive.Serialize(name);
    Check(!name.empty() && name.size() <= MaxLength);
}

void CDnnArchive::SerializeWeights(std::shared_ptr<const CLayerWeights>& weights, int channels, int weightsPerChannel)
{
    // The layer's weights are const and may be shared, so the archive works on a copy. Storing
    // drops the copy and keeps the old pointer, which a convolution compares to tell whether its
    // packed kernel is still current.
    auto values = std::make_shared<CLayerWeights>(*weights);
    serializeFloats(values->Weights, static_cast<size_t>(channels) * weightsPerChannel);
    serializeFloats(values->Biases, channels);
    if (archive.IsLoading())
        weights = std::move(values);
}

void CDnnArchive::serializeFloats(std::vector<float>& values, size_t count)
{
    // Checked before the resize, so a damaged count cannot demand a huge allocation: with 100
    // bytes left, at most 25 floats pass.
    Check(archive.IsStoring() || count <= archive.Remaining() / sizeof(float));
    values.resize(count);
    archive.SerializeBytes(values.data(), count * sizeof(float));
    Check(std::ranges::all_of(values, [](float value) { return std::isfinite(value); }));
}

} // namespace Morlen
