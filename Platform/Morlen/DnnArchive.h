// The fields of a model file (Docs/ModelFiles.md), stored or loaded. A value out of its range raises ERR_BAD_ARCHIVE.
#pragma once

#include "Platform/Korv/Archive.h"

#include <climits>
#include <memory>

namespace Morlen {

struct CLayerWeights;

class CDnnArchive {
public:
    // Far beyond any real network, yet small enough that a layer's own sizes multiply without overflow.
    static constexpr int MaxChannels = 1 << 16;
    static constexpr int MaxWindow = 128;

    explicit CDnnArchive(Korv::CArchive& archive) : archive(archive) {}

    void Check(bool isSound) const { archive.Check(isSound); }

    void SerializeInt(int& value, int minValue, int maxValue);
    void SerializeFloat(float& value);
    void SerializeName(std::string& name);
    void SerializeWeights(std::shared_ptr<const CLayerWeights>& weights, int channels, int weightsPerChannel);

    template<class TEnum>
    void SerializeEnum(TEnum& value, TEnum last)
    {
        int code = static_cast<int>(value);
        SerializeInt(code, 0, static_cast<int>(last));
        value = static_cast<TEnum>(code);
    }

private:
    Korv::CArchive& archive;

    void serializeFloats(std::vector<float>& values, size_t count);
};

} // namespace Morlen
