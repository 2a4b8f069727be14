// The verdicts of the European classifier on the shapes that it has met. A verdict depends on the shape, the
// resolution and the trained models alone; so one cache may serve every European classifier of an extraction, and the
// steps that classify the same letters (the check of the dotted separators by the words around them, the words of each
// orientation and polarity, the white words of the inverted zones) estimate each shape once.
// For one thread at a time, like the classifiers that use it.
#pragma once

#include "ObjectsExtraction/Src/Classifiers/TypeMask.h"
#include "Platform/Classification/Classifier.h"
#include "Platform/Classification/FeaturesCalculator.h"

#include <unordered_map>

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

    CModels servedModels() const { return {textModel.Get(), punctuationModel.Get()}; }
    void serve(const CModels& models);
};

} // namespace Pagora
