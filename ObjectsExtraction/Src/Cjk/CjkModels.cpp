/*
 * Names the model and target behind the ratings of CJK shapes. The estimators share one model
 * group, while the symbols classifier comes by reference from the classifiers manager and its
 * target is looked up in a second step.
 */
#include "ObjectsExtraction/Src/Cjk/CjkModels.h"

#include "ObjectsExtraction/Src/Cjk/CjkSymbolsImagePreprocessor.h"
#include "Platform/Classification/ClassifiersManager.h"
#include "Platform/Classification/Targets.h"
#include "Platform/Korv/Factory.h"

namespace Pagora::CjkModels {

using CjkWordFragmentsModel::Group;
using CjkWordFragmentsModel::TWordFragmentType;

// Here rather than beside the class, so that no program can link the symbols model without its preprocessor.
static const Korv::CClassRegistrar<CCjkSymbolsForWordFragmentsClassifierImagePreprocessor> preprocessorRegistrar(
    CjkSymbolsPreprocessorName);

CTargetEstimator Words(TOrientation orientation, bool isLowRes)
{
    // Orientation picks both the model and the target, so the two must change together; isLowRes
    // picks only the model.
    if (orientation == TOrientation::Horizontal)
        return {Group, isLowRes ? "HorzWordsLowRes" : "HorzWords", Korv::NameOf(TWordFragmentType::HorizontalWord)};
    return {Group, isLowRes ? "VertWordsLowRes" : "VertWords", Korv::NameOf(TWordFragmentType::VerticalWord)};
}

CTargetEstimator Seeds(bool isLowRes)
{
    // The target is named by the seeds' own enumeration, not by TWordFragmentType as elsewhere
    // here.
    return {Group, isLowRes ? "SeedsLowRes" : "Seeds", Korv::NameOf(CjkWordsBuilderSeedsModelDefs::TSeedType::Seed)};
}

CTargetEstimator Punctuation()
{
    return {Group, "Punctuation", Korv::NameOf(TWordFragmentType::Punctuation)};
}

const CImageClassifier& Symbols()
{
    return CClassifiersManager::GetObject().GetRleImageClassifier(Group, "Symbols");
}

CClassificationTarget SymbolTarget(const CImageClassifier& classifier)
{
    // Takes the target from the classifier passed in, so use it with that one.
    return classifier.GetTargetAssociatedWith(Korv::NameOf(TWordFragmentType::Symbol));
}

} // namespace Pagora::CjkModels
