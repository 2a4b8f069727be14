/*
 * Loads a classifier from a model file and turns an object's features into qualities or a scaled
 * prediction. The header names the targets and features and tells how to prepare each feature; the
 * network's layers follow it in the same archive. Every estimate clamps and transforms the feature
 * values into floats, evaluates one output of the perceptron and converts that logit to a quality.
 * Callers may also run the two halves apart, to give inputs prepared once to several models that
 * prepare them alike.
 */
#include "Platform/Classification/PerceptronClassifier.h"

#include "Platform/Classification/Perceptron.h"
#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Modules.h"

#include <cmath>

namespace Pagora {

namespace {

constexpr std::string_view Signature = "PCLS";
constexpr int Version = 1;

enum class TTransform : int32_t {
    None,
    Logarithm,
    // ln(1 + |x|) with the sign of x, for counts that may be 0 and for values whose -1 means "none".
    SoftLogarithm
};

// How a feature's value becomes an input of the perceptron.
struct CInputPreparation {
    TTransform Transform;
    // What training has seen. Beyond it the perceptron could only extrapolate, and would do so with confidence.
    float Low;
    float High;

    friend bool operator==(const CInputPreparation&, const CInputPreparation&) = default;

    float Apply(double value) const
    {
        // The upper limit is applied while the value is still a double, so a huge one cannot
        // overflow the float. NaN fails the comparison and becomes Low.
        const float x = value > Low ? static_cast<float>(std::min<double>(value, High)) : Low;
        if (Transform == TTransform::None)
            return x;
        // The plain logarithm relies on the loader's check that Low is above 0. The soft one turns
        // -1 into -ln 2, about -0.69, and leaves 0 at 0.
        return Transform == TTransform::Logarithm ? std::log(x) : std::copysign(std::log(1 + std::abs(x)), x);
    }
};

// All of the file that comes before the layers.
struct CModelHeader {
    std::vector<std::string> Targets;
    CPredictionScale Scale;
    std::vector<std::string> FeatureKeys;
    std::vector<CInputPreparation> Inputs;
};

void checkSignature(Korv::CArchive& archive)
{
    // The spaces only give the string its length; the read overwrites them.
    std::string signature(Signature.size(), ' ');
    archive.SerializeBytes(signature.data(), signature.size());
    int32_t version = 0;
    archive.Serialize(version);
    archive.Check(signature == Signature && version == Version);
}

int loadListSize(Korv::CArchive& archive)
{
    const int size = archive.SerializeCount(0);
    archive.Check(1 <= size && size <= CPerceptron::MaxWidth);
    return size;
}

CInputPreparation loadInputPreparation(Korv::CArchive& archive)
{
    TTransform transform{};
    archive.Serialize(transform);
    const std::vector<float> range = LoadFloats(archive, 2);
    // Any integer can be read into the enumeration, so its range is checked before Apply has to
    // choose by it.
    archive.Check(TTransform::None <= transform && transform <= TTransform::SoftLogarithm);
    // Low and High may be equal, which makes the input a constant.
    archive.Check(range[0] <= range[1] && (transform != TTransform::Logarithm || range[0] > 0));
    return {transform, range[0], range[1]};
}

CModelHeader loadHeader(Korv::CArchive& archive)
{
    checkSignature(archive);
    CModelHeader header;
    header.Targets.resize(loadListSize(archive));
    for (std::string& target : header.Targets)
        archive.Serialize(target);

    const std::vector<float> scale = LoadFloats(archive, 3);
    header.Scale = {scale[0], scale[1], scale[2]};
    archive.Check(header.Scale.RangeBelow > 0 && header.Scale.RangeAbove > 0);

    header.FeatureKeys.resize(loadListSize(archive));
    for (std::string& key : header.FeatureKeys) {
        archive.Serialize(key);
        archive.Check(CFeatureInfo::IsRegistered(key));
        // Each key is followed at once by its preparation, so Inputs[i] belongs to FeatureKeys[i].
        // PrepareInputs relies on this order.
        header.Inputs.push_back(loadInputPreparation(archive));
    }
    return header;
}

class CPerceptronClassifier final : public IClassifier,
                                    public IPredictionValueCalculator,
                                    public IPreparedInputsPredictor {
public:
    // A loaded model may have as many as MaxWidth features, and the interface for prepared inputs
    // has to allow for them all.
    static_assert(CPerceptron::MaxWidth <= MaxInputCount);

    explicit CPerceptronClassifier(Korv::CArchive& archive) :
        header(loadHeader(archive)), featuresSet(header.FeatureKeys),
        perceptron(archive, featuresSet.Size(), static_cast<int>(header.Targets.size()))
    {
        // Bytes left after the last layer mean that the file and this reader disagree about the
        // format.
        archive.Check(archive.Remaining() == 0);
    }

    const CFeaturesSet& GetFeaturesSet() const override { return featuresSet; }

    int GetTargetIndexAssociatedWith(std::string_view name) const override
    {
        // Names are compared exactly. If a name occurs twice, the first index is given.
        const auto found = std::ranges::find(header.Targets, name);
        return found != header.Targets.end() ? static_cast<int>(found - header.Targets.begin()) : -1;
    }

    CQuality EstimateQuality(const CObjectFeatures& features, int target) const override
    {
        // The prepared span points into this room, which therefore has to live until the estimate
        // is done.
        CInputsRoom room;
        return estimateFromInputs(PrepareInputs(features, room), target);
    }

    double CalculatePrediction(const CObjectFeatures& features) const override
    {
        // A prediction takes the first target only; a list of targets is never empty, so index 0
        // exists.
        return header.Scale.ToPrediction(EstimateQuality(features, 0));
    }

    bool PreparesInputsAs(const IPreparedInputsPredictor& other) const override
    {
        const auto* perceptronClassifier = dynamic_cast<const CPerceptronClassifier*>(&other);
        // Keys must match in order, and transforms and limits must be equal. The scale, targets
        // and layers may differ, as they play no part in the preparation.
        return perceptronClassifier != nullptr && perceptronClassifier->header.FeatureKeys == header.FeatureKeys
            && perceptronClassifier->header.Inputs == header.Inputs;
    }

    std::span<const float> PrepareInputs(const CObjectFeatures& features, CInputsRoom& room) const override
    {
        const std::span<const double> values = features.Values();
        Korv::Assert(values.size() == header.Inputs.size());
        for (size_t index = 0; index < values.size(); ++index)
            room[index] = header.Inputs[index].Apply(values[index]);
        return {room.data(), values.size()};
    }

    double CalculatePredictionFromInputs(std::span<const float> inputs) const override
    {
        return header.Scale.ToPrediction(estimateFromInputs(inputs, 0));
    }

private:
    // The members are initialised in the order of their declaration, and that must stay the order
    // of the file: the header is read from the archive before the perceptron reads its layers, and
    // it also supplies the perceptron's input and output counts.
    const CModelHeader header;
    const CFeaturesSet featuresSet;
    const CPerceptron perceptron;

    CQuality estimateFromInputs(std::span<const float> inputs, int target) const
    {
        return ConvertLogitToQuality(perceptron.Evaluate(inputs, target));
    }
};

} // namespace

Korv::CPtr<IClassifier> LoadPerceptronClassifier(const std::string& path)
{
    Korv::CArchive archive = Korv::CArchive::ForLoading(path, Korv::ReadFile(path));
    return Korv::MakeObject<CPerceptronClassifier>(archive);
}

} // namespace Pagora
