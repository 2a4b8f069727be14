// The verdicts of the European classifier on the shapes that it has met. A verdict depends on the shape, the
// resolution and the trained models alone; so one cache may serve every European classifier of an extraction, and the
// steps that classify the same letters (the check of the dotted separators by the words around them, the words of each
// orientation and polarity, the white words of the inverted zones) estimate each shape once.
// For one thread at a time, like the classifiers that use it; the threads that it lends estimate nothing but the
// shapes that their caller hands them.
#pragma once

#include "ObjectsExtraction/Src/Classifiers/TypeMask.h"
#include "Platform/Classification/Classifier.h"
#include "Platform/Classification/FeaturesCalculator.h"

#include <span>
#include <unordered_map>
#include <vector>

namespace Morlen {
class IWorkSharing;
}

namespace Pagora {

class CShapeResultsCache {
public:
    // The trained models that a verdict comes from.
    struct CModels {
        const IClassifier* Text = nullptr;
        const IClassifier* Punctuation = nullptr;

        friend bool operator==(const CModels&, const CModels&) = default;
    };

    // The verdict of the models on the shape at the resolution, which the estimate gives on the first request for the
    // shape only. An estimate that throws leaves nothing behind, so that the next request estimates again. Models
    // other than those of the verdicts kept, as after the models were taken from another folder, start the cache anew.
    template<class Estimate>
    CObjectClassificationResult Find(
        const CModels& models, const CExtendedRasterProperties& shape, int resolution, Estimate&& estimate)
    {
        if (models != servedModels())
            serve(models);
        const auto [place, isNew] =
            results.try_emplace({resolution, shape.Rect.Size(), shape.Properties, shape.ComponentCount});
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

    // The verdicts of the shapes, in order, as Find gives them one shape after another. The shapes that are not kept
    // yet go to the estimate together, each once, in the order of their first appearance, and it returns their verdicts
    // in that order. An estimate that throws leaves none of them behind.
    template<class EstimateAll>
    std::vector<CObjectClassificationResult> FindAll(const CModels& models,
        std::span<const CExtendedRasterProperties> shapes, int resolution, EstimateAll&& estimateAll)
    {
        if (models != servedModels())
            serve(models);
        // The places stay where they are while the table grows.
        std::vector<CObjectClassificationResult*> places;
        places.reserve(shapes.size());
        std::vector<CShapeKey> newKeys;
        std::vector<const CExtendedRasterProperties*> newShapes;
        std::vector<CObjectClassificationResult*> newPlaces;
        for (const CExtendedRasterProperties& shape : shapes) {
            const CShapeKey key{resolution, shape.Rect.Size(), shape.Properties, shape.ComponentCount};
            const auto [place, isNew] = results.try_emplace(key);
            places.push_back(&place->second);
            if (isNew) {
                newKeys.push_back(key);
                newShapes.push_back(&shape);
                newPlaces.push_back(&place->second);
            }
        }
        try {
            const std::vector<CObjectClassificationResult> estimates = estimateAll(std::span(newShapes));
            Korv::Assert(estimates.size() == newShapes.size());
            for (size_t index = 0; index < estimates.size(); ++index)
                *newPlaces[index] = estimates[index];
        } catch (...) {
            for (const CShapeKey& key : newKeys)
                results.erase(key);
            throw;
        }
        std::vector<CObjectClassificationResult> verdicts;
        verdicts.reserve(places.size());
        for (const CObjectClassificationResult* place : places)
            verdicts.push_back(*place);
        return verdicts;
    }

    // While lent, the classifiers that use the cache may estimate the new shapes of a batch on these threads as well.
    Morlen::IWorkSharing* EstimatesSharing() const { return estimatesSharing; }
    void LendEstimatesSharing(Morlen::IWorkSharing* sharing) { estimatesSharing = sharing; }

private:
    // All that the features depend on.
    struct CShapeKey {
        int Resolution;
        Korv::CSize Size;
        CRasterProperties Properties;
        int ComponentCount;

        friend bool operator==(const CShapeKey&, const CShapeKey&) = default;
    };

    struct CShapeKeyHash {
        size_t operator()(const CShapeKey& key) const noexcept;
    };

    // Held, so that no other model can take the address of one whose verdicts are kept.
    Korv::CPtr<const IClassifier> textModel;
    Korv::CPtr<const IClassifier> punctuationModel;
    std::unordered_map<CShapeKey, CObjectClassificationResult, CShapeKeyHash> results;
    Morlen::IWorkSharing* estimatesSharing = nullptr;

    CModels servedModels() const { return {textModel.Get(), punctuationModel.Get()}; }
    void serve(const CModels& models);
};

} // namespace Pagora
