// Networks that tell, for every place on a page, how likely it belongs to each of a few kinds of content.
#pragma once

#include "Platform/Classification/PageNetworkRun.h"
#include "Platform/Classification/Targets.h"
#include "Platform/Image/ImagePreprocessor.h"
#include "Platform/Objects/ProbabilityImage.h"

#include <string>
#include <vector>

namespace Pagora {

struct CClassificationTargets : std::vector<CClassificationTarget> {
    // A single target, set against everything else.
    bool IsBinaryTargetCase() const { return size() == 1; }
};

// One gray image for each target, of the probability times 255.
struct CClassifiedImages {
    CClassificationTargets Targets;
    std::vector<Korv::CPtr<Image::IImage>> Images;
};

class CImageToImageClassifier {
public:
    // The network has one output channel for each kind. A target's one identifier is the name of its kind.
    CImageToImageClassifier(
        std::string modelName, const CNetworkInputFormat& format, const std::vector<TProbabilityImageType>& kinds);

    const std::string& GetModelName() const { return modelName; }
    const CClassificationTargets& GetTargets() const { return targets; }
    // What makes the picture that the network takes; null when no preprocessor does.
    Korv::CPtr<IImagePreprocessor> GetImagePreprocessor() const;

    // Takes any colour type and resolution, and appends the way from the image to the results to the converter. The
    // results are made on the current memory manager. Small pages and large ones are treated alike.
    CClassifiedImages Classify(
        const Image::IImage& image, Image::ICompoundCoordinatesConverter& converter, bool isSmallPage = false) const;

private:
    std::string modelName;
    CNetworkInputFormat format;
    CClassificationTargets targets;
};

} // namespace Pagora
