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

size_t CEuropeanObjectClassifier::CShapeKeyHash::operator()(const CShapeKey& key) const noexcept
{
    constexpr size_t Multiplier = 1'000'003;
    size_t hash = 0;
    for (const int field : {key.Size.Width, key.Size.Height, key.Properties.BlackPixelCount,
             key.Properties.HorizontalStrokeCount, key.Properties.VerticalStrokeCount})
        hash = hash * Multiplier + field;
    return hash;
}

CEuropeanObjectClassifier::CEuropeanObjectClassifier(const CObjectClassifierOptions& options, int resolution) :
    CObjectByRasterClassifierBase(options, resolution), text("TextSimple", "TextObject", TextScale),
    punctuation("PunctuationSimple", "Punctuator", PunctuationScale), sharesInputs(text.PreparesInputsAs(punctuation))
{}

CObjectClassificationResult CEuropeanObjectClassifier::Classify(const CWordFragment& fragment)
{
    if (fragment.RasterInfo() == nullptr)
        return NoRasterResult;

    const CExtendedRasterProperties shape(fragment);
    const auto [place, isNew] = results.try_emplace({shape.Rect.Size(), shape.Properties, shape.ComponentCount});
    if (!isNew)
        return place->second;
    try {
        return place->second = estimate(shape);
    } catch (...) {
        // The place holds no result yet, and the next fragment of the shape must not take it for one.
        results.erase(place);
        throw;
    }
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
