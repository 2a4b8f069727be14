// The classifier that a ".cls" file holds (Docs/ModelFiles.md).
#pragma once

#include "Platform/Classification/Classifier.h"

namespace Pagora {

// A file that cannot be read, is damaged or asks for a feature that nobody has registered raises a check error that
// names it. The classifier is also an IPredictionValueCalculator and an IPreparedInputsPredictor.
Korv::CPtr<IClassifier> LoadPerceptronClassifier(const std::string& path);

} // namespace Pagora
