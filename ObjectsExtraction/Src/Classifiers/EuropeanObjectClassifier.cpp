/*
 * Estimates how likely a fragment's shape is text and how likely it is punctuation, with one
 * trained model for each. Single and batch calls both look a shape up in the results cache, which
 * calls back for an estimate of a shape that it lacks. An estimate overwrites the feature values
 * held in a model, so a pair of models serves one thread at a time. Batches that are spread over
 * threads therefore take an extra pair for each part after the first.
 */
#include "ObjectsExtraction/Src/Classifiers/EuropeanObjectClassifier.h"

#include "Platform/Morlen/WorkSharing.h"

#include <algorithm>

namespace Pagora {

// The estimator owns the classifier and the feature set that the later members refer to, so it has
// to stay the first member declared.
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
        // Makes the two-way choice below exact: what is not geometric is raster.
        Korv::Assert(group == GeometricFeaturesGroup || group == RasterFeaturesGroup);
        (group == GeometricFeaturesGroup ? geometricFeatures : rasterFeatures).emplace_back(set, index);
    }
}

// Both calls write to the values that the features object reads, replacing those of the previous
// shape. A prediction has to be taken before the next shape is measured.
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

// False if either model lacks a predictor, which sends the pair down the path of separate
// estimates.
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

// Reads only the inputs and leaves the model's own feature values alone. The inputs must come from
// a model for which PreparesInputsAs holds.
CQuality CEuropeanObjectClassifier::CModel::EstimateFromInputs(std::span<const float> inputs) const
{
    return IPredictionValueCalculator::ConvertToQuality(
        Korv::NotNull(predictor).CalculatePredictionFromInputs(inputs), scale);
}

// The comparison needs both models complete, so sharesInputs is declared after them.
CEuropeanObjectClassifier::CModelPair::CModelPair() :
    text("TextSimple", "TextObject", TextScale), punctuation("PunctuationSimple", "Punctuator", PunctuationScale),
    sharesInputs(text.PreparesInputsAs(punctuation))
{}

CObjectClassificationResult CEuropeanObjectClassifier::CModelPair::Estimate(
    const CExtendedRasterProperties& shape, int resolution)
{
    if (sharesInputs) {
        // The room stays in scope until both models have read the inputs.
        IPreparedInputsPredictor::CInputsRoom room;
        const std::span<const float> inputs = text.PrepareInputs(shape, resolution, room);
        return CObjectClassificationResult::FromQualities(
            text.EstimateFromInputs(inputs), punctuation.EstimateFromInputs(inputs));
    }
    const CQuality textQuality = text.Estimate(shape, resolution);
    const CQuality punctuationQuality = punctuation.Estimate(shape, resolution);
    return CObjectClassificationResult::FromQualities(textQuality, punctuationQuality);
}

CEuropeanObjectClassifier::CEuropeanObjectClassifier(
    const CObjectClassifierOptions& options, int resolution, CShapeResultsCache* sharedResults) :
    CObjectByRasterClassifierBase(options, resolution),
    models(own.Models()), results(sharedResults != nullptr ? *sharedResults : ownResults)
{}

CObjectClassificationResult CEuropeanObjectClassifier::Classify(const CWordFragment& fragment)
{
    if (fragment.RasterInfo() == nullptr)
        return NoRasterResult;

    // A verdict depends on the models and the resolution as well as on the shape, so the lookup is
    // given all three.
    return results.Find(models, CExtendedRasterProperties(fragment), Resolution(),
        [this](const CExtendedRasterProperties& shape) { return own.Estimate(shape, Resolution()); });
}

std::vector<CObjectClassificationResult> CEuropeanObjectClassifier::ClassifyArray(
    std::span<const CWordFragment* const> fragments)
{
    Morlen::IWorkSharing* const sharing = results.EstimatesSharing();
    if (sharing == nullptr)
        return CObjectByRasterClassifierBase::ClassifyArray(fragments);

    constexpr int NoShape = -1;
    std::vector<CExtendedRasterProperties> shapes;
    std::vector<int> shapeIndices;
    shapes.reserve(fragments.size());
    shapeIndices.reserve(fragments.size());
    // If the second of three fragments has no raster, the indices become 0, -1, 1 and only two
    // shapes are looked up.
    for (const CWordFragment* fragment : fragments) {
        const bool hasShape = fragment->RasterInfo() != nullptr;
        shapeIndices.push_back(hasShape ? static_cast<int>(shapes.size()) : NoShape);
        if (hasShape)
            shapes.emplace_back(*fragment);
    }
    const std::vector<CObjectClassificationResult> verdicts =
        results.FindAll(models, shapes, Resolution(), [&](std::span<const CExtendedRasterProperties* const> newShapes) {
            return estimateShared(newShapes, *sharing);
        });

    std::vector<CObjectClassificationResult> found;
    found.reserve(fragments.size());
    for (const int index : shapeIndices)
        found.push_back(index == NoShape ? NoRasterResult : verdicts[index]);
    return found;
}

std::vector<CObjectClassificationResult> CEuropeanObjectClassifier::estimateShared(
    std::span<const CExtendedRasterProperties* const> shapes, Morlen::IWorkSharing& sharing)
{
    const int shapeCount = static_cast<int>(shapes.size());
    // 50 shapes give 0, raised to one part; 200 give 3; 1000 give 15, cut to 12.
    const int partCount = std::clamp(shapeCount / MinShapesPerPart, 1, MaxParts);
    // The models are asked for on this thread, and each part keeps to its own.
    while (static_cast<int>(partModels.size()) < partCount - 1)
        partModels.push_back(std::make_unique<CModelPair>());
    // Sized beforehand, so that the parts write to separate elements and nothing is reallocated
    // meanwhile.
    std::vector<CObjectClassificationResult> estimates(shapes.size());
    sharing.ForEachPart(partCount, [&](int part) {
        CModelPair& pair = part == 0 ? own : *partModels[part - 1];
        // A part ends where the next begins: 200 shapes in 3 parts split at 66 and 133. The
        // product is taken in 64 bits so that it cannot overflow before the division.
        const int end = static_cast<int>(int64_t{shapeCount} * (part + 1) / partCount);
        for (int index = static_cast<int>(int64_t{shapeCount} * part / partCount); index < end; ++index)
            estimates[index] = pair.Estimate(*shapes[index], Resolution());
    });
    return estimates;
}

} // namespace Pagora
