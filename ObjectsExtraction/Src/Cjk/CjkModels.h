// The trained models of CJK pages. One that is missing or damaged raises a check error that names its file.
#pragma once

#include "Inc/Orientation.h"
#include "Platform/Classification/Classifier.h"
#include "Platform/Classification/ImageClassifier.h"

namespace Pagora::CjkModels {

// These rate a shape: as a run of characters, as one whole character, and as a punctuation mark.
CTargetEstimator Words(TOrientation orientation, bool isLowRes);
CTargetEstimator Seeds(bool isLowRes);
CTargetEstimator Punctuation();

// Rates the image of one character.
const CImageClassifier& Symbols();
CClassificationTarget SymbolTarget(const CImageClassifier& classifier);

} // namespace Pagora::CjkModels
