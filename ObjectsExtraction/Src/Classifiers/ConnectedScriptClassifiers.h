// The classifiers of the scripts whose letters join or stack, each with trained models of its own.
#pragma once

#include "ObjectsExtraction/Src/Classifiers/EuropeanObjectClassifier.h"

namespace Pagora {

// Shapes that are not worth asking a model about: blots, hairlines, frames, and whatever is too large.
bool IsNotTextShape(const CExtendedRasterProperties& shape, int resolution);
bool IsNotPunctuationShape(const CExtendedRasterProperties& shape, int resolution);

// Looks at the fragment's pixels when it has the page and the time, and accepts what the fixed rules accept.
class CArabicObjectClassifier final : public CObjectByRasterClassifierBase {
public:
    static constexpr std::string_view Group = "Pagora.Arabic";

    CArabicObjectClassifier(const CObjectClassifierOptions& options, int resolution) :
        CObjectByRasterClassifierBase(options, resolution)
    {}

    CObjectClassificationResult Classify(const CWordFragment& fragment) override;

private:
    const CTargetEstimator punctuation{Group, "Punctuations", "Punctuator"};
    const CTargetEstimator textByShape{Group, "Text.Unified", "TextObject"};
    const CTargetEstimator textByImage{Group, "TextSingleLevel", "TextObject"};

    CQuality estimateText(const CWordFragment& fragment, const CExtendedRasterProperties& shape) const;
};

// Bangla pages carry much Latin, so its models can only raise the European classifier's verdict.
class CBanglaObjectClassifier final : public CObjectByRasterClassifierBase {
public:
    static constexpr std::string_view Group = "Pagora.Bangla";

    CBanglaObjectClassifier(const CObjectClassifierOptions& options, int resolution);

    CObjectClassificationResult Classify(const CWordFragment& fragment) override;

private:
    CEuropeanObjectClassifier european;
    const CTargetEstimator text;
    const CTargetEstimator punctuation;
};

class CBurmeseObjectClassifier final : public CObjectByRasterClassifierBase {
public:
    static constexpr std::string_view Group = "Pagora.Burmese";

    CBurmeseObjectClassifier(const CObjectClassifierOptions& options, int resolution);

    CObjectClassificationResult Classify(const CWordFragment& fragment) override;

private:
    const CTargetEstimator text;
    const CTargetEstimator punctuation;
};

class CThaiObjectClassifier final : public CObjectByRasterClassifierBase {
public:
    static constexpr std::string_view Group = "Pagora.Thai";

    CThaiObjectClassifier(const CObjectClassifierOptions& options, int resolution) :
        CObjectByRasterClassifierBase(options, resolution)
    {}

    CObjectClassificationResult Classify(const CWordFragment& fragment) override;
    std::optional<CReducedFragment> ReduceFragment(
        const Image::IImage& image, const CWordFragment& fragment) const override
    {
        return ReduceBelow240(image, fragment);
    }

private:
    const CTargetEstimator text{Group, "Text", "TextObject"};
    const CTargetEstimator punctuation{Group, "Punctuation", "Punctuator"};

    CQuality estimateText(const CExtendedRasterProperties& shape) const;
};

} // namespace Pagora
