/*
 * Brings the raw results of models, whether probabilities, logits or predictions on a scale, to
 * qualities by way of a share between 0 and 1, and ties a caller to one target of one classifier.
 */
#include "Platform/Classification/Classifier.h"

#include "Platform/Classification/ClassifiersManager.h"
#include "Platform/Classification/FeaturesCalculator.h"

#include <cmath>

namespace Pagora {

namespace {

// The nearest quality. What is not a number counts as the worst.
CQuality roundShare(double share)
{
    // The comparison is false for a NaN, and the cap comes before the cast, so an infinite share
    // cannot overflow the int.
    return share > 0 ? CQuality(static_cast<int>(std::min(share, 1.) * CQuality::Scale + 0.5)) : WorstQuality;
}

} // namespace

CQuality ConvertProbabilityToQuality(double probability)
{
    // Cut off at both ends: 0.02 and below give the worst quality, 0.98 and above the best, while
    // 0.5 stays at 0.48 / 0.96 = 0.5.
    constexpr double NegligibleProbability = 0.02;
    return roundShare((probability - NegligibleProbability) / (1 - 2 * NegligibleProbability));
}

CQuality ConvertLogitToQuality(double logit)
{
    return ConvertProbabilityToQuality(1 / (1 + std::exp(-logit)));
}

CQuality CPredictionScale::ToQuality(double prediction) const
{
    const double offset = prediction - Middle;
    // With RangeAbove at 2, a prediction 1 above the middle gives (1 + 0.5) / 2 = 0.75.
    return roundShare((1 + offset / (offset < 0 ? RangeBelow : RangeAbove)) / 2);
}

double CPredictionScale::ToPrediction(CQuality quality) const
{
    const double offset = 2 * quality.ToDouble() - 1;
    return Middle + offset * (offset < 0 ? RangeBelow : RangeAbove);
}

CTargetEstimator::CTargetEstimator(std::string_view group, std::string_view name, std::string_view targetName) :
    classifier(CClassifiersManager::GetObject().GetRequiredClassifier(group, name)),
    target(classifier->GetTargetIndexAssociatedWith(targetName))
{
    Korv::Assert(target >= 0);
}

CQuality CTargetEstimator::Estimate(const CExtendedRasterProperties& shape, int resolution) const
{
    return Estimate(CFeaturesCalculator::Calculate(GetFeaturesSet(), shape, resolution));
}

} // namespace Pagora
