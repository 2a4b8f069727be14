// Classifiers that rate an object by its features. They keep no state, so any thread may call them.
#pragma once

#include "Platform/Classification/Features.h"
#include "Platform/Objects/Quality.h"

#include <array>

namespace Pagora {

class IClassifier : public virtual Korv::IObject {
public:
    // The features that it expects.
    virtual const CFeaturesSet& GetFeaturesSet() const = 0;
    // -1 when it has no such target.
    virtual int GetTargetIndexAssociatedWith(std::string_view name) const = 0;
    // How surely the object is what the target names. An index that is no target's is an internal error.
    virtual CQuality EstimateQuality(const CObjectFeatures& features, int target) const = 0;
};

// Both ends of the scale are reached, since some rules ask for a quality of exactly 0 or of nearly 1024.
CQuality ConvertProbabilityToQuality(double probability);
// The same for the logarithm of the odds, which is what a model computes.
CQuality ConvertLogitToQuality(double logit);

// How a prediction reads as a quality: half at the middle, and linear down to the worst and up to the best.
struct CPredictionScale {
    double Middle = 0;
    double RangeBelow = 1;
    double RangeAbove = 1;

    CQuality ToQuality(double prediction) const;
    // The prediction that reads as the quality.
    double ToPrediction(CQuality quality) const;
};

// A classifier that also gives its verdict on its first target as a number on a scale of its own.
class IPredictionValueCalculator : public virtual Korv::IObject {
public:
    virtual double CalculatePrediction(const CObjectFeatures& features) const = 0;

    static CQuality ConvertToQuality(double prediction, const CPredictionScale& scale)
    {
        return scale.ToQuality(prediction);
    }
};

// A classifier that turns the features of an object into the numbers that its model takes before it predicts from
// them. Two classifiers that turn the same features alike, as the text and the punctuation model of a script do, need
// to turn them only once for each object.
class IPreparedInputsPredictor : public virtual Korv::IObject {
public:
    // The most numbers that a model takes.
    static constexpr int MaxInputCount = 256;
    using CInputsRoom = std::array<float, MaxInputCount>;

    // Whether the other takes the same features in the same order and turns each exactly alike.
    virtual bool PreparesInputsAs(const IPreparedInputsPredictor& other) const = 0;
    // The features turned into the model's numbers, written to the front of the room.
    virtual std::span<const float> PrepareInputs(const CObjectFeatures& features, CInputsRoom& room) const = 0;
    // What CalculatePrediction gives for the features that the inputs were prepared from.
    virtual double CalculatePredictionFromInputs(std::span<const float> inputs) const = 0;
};

// A classifier whose raw score has to pass through a logistic function of the caller's steepness. The library's own
// classifiers are calibrated and do not need it.
class ISigmoidalProbabilityEstimator : public virtual Korv::IObject {
public:
    virtual CQuality EstimateSigmoidalQuality(const CObjectFeatures& features, int target, double steepness) const = 0;
};

struct CExtendedRasterProperties;

// One target of one of the manager's classifiers: what a caller holds to put the same question about many objects.
class CTargetEstimator {
public:
    // A model that is missing or damaged raises a check error that names its file. A target that the model does not
    // have is an internal error.
    CTargetEstimator(std::string_view group, std::string_view name, std::string_view targetName);

    const IClassifier& Classifier() const { return *classifier; }
    int Target() const { return target; }
    const CFeaturesSet& GetFeaturesSet() const { return classifier->GetFeaturesSet(); }

    CQuality Estimate(const CObjectFeatures& features) const { return classifier->EstimateQuality(features, target); }
    // By the features of a shape.
    CQuality Estimate(const CExtendedRasterProperties& shape, int resolution) const;

private:
    Korv::CPtr<const IClassifier> classifier;
    int target;
};

} // namespace Pagora
