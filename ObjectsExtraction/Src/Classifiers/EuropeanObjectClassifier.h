#pragma once

#include "ObjectsExtraction/Src/Classifiers/ObjectByRasterClassifierBase.h"
#include "ObjectsExtraction/Src/Classifiers/ShapeResultsCache.h"
#include "Platform/Classification/Classifier.h"
#include "Platform/Classification/FeaturesCalculator.h"

#include <memory>
#include <vector>

namespace Pagora {

// The classifier of the scripts whose letters stand apart: one trained model for text and one for punctuation.
// Fragments of one shape, such as the same letter in the same font, are classified once. When both models take the
// same features and turn them alike, the features of a shape are measured and turned once for both.
// The classifier keeps its verdicts in a cache of its own, or in one that it shares with the other classifiers of an
// extraction; a shared cache must outlive it.
class CEuropeanObjectClassifier final : public CObjectByRasterClassifierBase {
public:
    static constexpr std::string_view Group = "Pagora.EuropeanClassifier";
    static constexpr CPredictionScale TextScale{.Middle = 1.8, .RangeBelow = 0.3, .RangeAbove = 1.6};
    static constexpr CPredictionScale PunctuationScale{.Middle = -4.0, .RangeBelow = 6.5, .RangeAbove = 6.5};

    CEuropeanObjectClassifier(
        const CObjectClassifierOptions& options, int resolution, CShapeResultsCache* sharedResults = nullptr);

    CObjectClassificationResult Classify(const CWordFragment& fragment) override;
    // Where the cache lends threads, the new shapes of the batch are estimated on them as well.
    std::vector<CObjectClassificationResult> ClassifyArray(std::span<const CWordFragment* const> fragments) override;

private:
    // One model, with the room for its features. A model that gives no predictions, or wants features other than
    // geometric and raster ones, is an internal error.
    class CModel {
    public:
        CModel(std::string_view name, std::string_view target, const CPredictionScale& scale);

        CQuality Estimate(const CExtendedRasterProperties& shape, int resolution);
        // The model's quality for the inputs that either model has prepared from the shape's features.
        CQuality EstimateFromInputs(std::span<const float> inputs) const;
        std::span<const float> PrepareInputs(
            const CExtendedRasterProperties& shape, int resolution, IPreparedInputsPredictor::CInputsRoom& room);
        bool PreparesInputsAs(const CModel& other) const;
        const IClassifier& Classifier() const { return estimator.Classifier(); }

    private:
        const CTargetEstimator estimator;
        const IPredictionValueCalculator& calculator;
        // None when the model cannot share its inputs.
        const IPreparedInputsPredictor* const predictor;
        const CPredictionScale scale;
        const Korv::CPtr<ISimpleFeaturesValues<double>> values;
        const CObjectFeatures features;
        std::vector<CFeaturesCalculator::CFeatureInfoAndIndex> geometricFeatures;
        std::vector<CFeaturesCalculator::CFeatureInfoAndIndex> rasterFeatures;

        void SplitFeaturesByGroup();
        void CalculateFeatures(const CExtendedRasterProperties& shape, int resolution);
    };

    // Both models, with the room for their features: what one thread needs to estimate shapes.
    class CModelPair {
    public:
        CModelPair();

        // Both qualities of a shape that is not in the results yet.
        CObjectClassificationResult Estimate(const CExtendedRasterProperties& shape, int resolution);
        CShapeResultsCache::CModels Models() const { return {&text.Classifier(), &punctuation.Classifier()}; }

    private:
        CModel text;
        CModel punctuation;
        const bool sharesInputs;
    };

    // A part of a shared batch is worth handing to another thread from this many shapes on.
    static constexpr int MinShapesPerPart = 64;
    // The most parts of one batch, each of which has models of its own.
    static constexpr int MaxParts = 12;

    CModelPair own;
    // For the parts of a shared batch but the first; made on first need.
    std::vector<std::unique_ptr<CModelPair>> partModels;
    // What the verdicts of the results come from.
    const CShapeResultsCache::CModels models;
    // Unused when the results are shared.
    CShapeResultsCache ownResults;
    CShapeResultsCache& results;

    std::vector<CObjectClassificationResult> estimateShared(
        std::span<const CExtendedRasterProperties* const> shapes, Morlen::IWorkSharing& sharing);
};

} // namespace Pagora
