#include "ObjectsExtraction/Src/Classifiers/EuropeanObjectClassifier.h"

namespace Pagora {

CEuropeanObjectClassifier::CModel::CModel(
    std::string_view name, std::string_view target, const CPredictionScale& scale) :
    estimator(Group, name, target),
    calculator(*Korv::CheckCast<const IPredictionValueCalculator>(&estimator.Classifier())),
    predictor(dynamic_cast<const IPreparedInputsPredictor*>(&estimator.Classifier())), scale(scale),
    values(CreateFeaturesValues(estimator.GetFeaturesSet().Size())), features(values, estimator.GetFeaturesSet())
{
    SplitFeaturesByGroup();
}

void CEuropeanObjectClassifier::CModel::SplitFeaturesByGroup()
{
    const CFeaturesSet& set = features.GetFeaturesSet();
    for (int index = 0; index < set.Size(); ++index) {
        const std::string& group = set[index].GetGroupName();
        Korv::Assert(group == GeometricFeaturesGroup || group == RasterFeaturesGroup);
        (group == GeometricFeaturesGroup ? geometricFeatures : rasterFeatures).emplace_back(set, index);
    }
}

void CEuropeanObjectClassifier::CModel::CalculateFeatures(const CExtendedRasterProperties& shape, int resolution)
{
    CFeaturesCalculator::CalculateGeometricalFeatures(shape, resolution, geometricFeatures, *values);
    CFeaturesCalculator::CalculateRasterFeatures(shape, rasterFeatures, *values);
}

CQuality CEuropeanObjectClassifier::CModel::Estimate(const CExtendedRasterProperties& shape, int resolution)
{
    CalculateFeatures(shape, resolution);
    return IPredictionValueCalculator::ConvertToQuality(calculator.CalculatePrediction(features), scale);
}

bool CEuropeanObjectClassifier::CModel::PreparesInputsAs(const CModel& other) const
{
    return predictor != nullptr && other.predictor != nullptr && predictor->PreparesInputsAs(*other.predictor);
}

std::span<const float> CEuropeanObjectClassifier::CModel::PrepareInputs(
    const CExtendedRasterProperties& shape, int resolution, IPreparedInputsPredictor::CInputsRoom& room)
{
    CalculateFeatures(shape, resolution);
    return Korv::NotNull(predictor).PrepareInputs(features, room);
}

CQuality CEuropeanObjectClassifier::CModel::EstimateFromInputs(std::span<const float> inputs) const
{
    return IPredictionValueCalculator::ConvertToQuality(
        Korv::NotNull(predictor).CalculatePredictionFromInputs(inputs), scale);
}

CEuropeanObjectClassifier::CEuropeanObjectClassifier(
    const CObjectClassifierOptions& options, int resolution, CShapeResultsCache* sharedResults) :
    CObjectByRasterClassifierBase(options, resolution),
    text("TextSimple", "TextObject", TextScale), punctuation("PunctuationSimple", "Punctuator", PunctuationScale),
    sharesInputs(text.PreparesInputsAs(punctuation)), models{&text.Classifier(), &punctuation.Classifier()},
    results(sharedResults != nullptr ? *sharedResults : ownResults)
{}

CObjectClassificationResult CEuropeanObjectClassifier::Classify(const CWordFragment& fragment)
{
    if (fragment.RasterInfo() == nullptr)
        return NoRasterResult;

    return results.Find(models, CExtendedRasterProperties(fragment), Resolution(),
        [this](const CExtendedRasterProperties& shape) { return estimate(shape); });
}

CObjectClassificationResult CEuropeanObjectClassifier::estimate(const CExtendedRasterProperties& shape)
{
    if (sharesInputs) {
        IPreparedInputsPredictor::CInputsRoom room;
        const std::span<const float> inputs = text.PrepareInputs(shape, Resolution(), room);
        return CObjectClassificationResult::FromQualities(
            text.EstimateFromInputs(inputs), punctuation.EstimateFromInputs(inputs));
    }
    const CQuality textQuality = text.Estimate(shape, Resolution());
    const CQuality punctuationQuality = punctuation.Estimate(shape, Resolution());
    return CObjectClassificationResult::FromQualities(textQuality, punctuationQuality);
}

} // namespace Pagora
