// Classifiers that rate a small black-and-white image by its pixels. Any thread may call them.
#pragma once

#include "Platform/Classification/Targets.h"
#include "Platform/Image/RleImageData.h"
#include "Platform/Objects/Quality.h"

#include <string>
#include <string_view>
#include <vector>

namespace Pagora {

class CImageClassifier {
public:
    using CImages = std::span<const Korv::CPtr<const CRLEImageData>>;

    virtual ~CImageClassifier() = default;

    // How many images are best handed over at once.
    virtual int GetBatchSize() const = 0;
    // A target without identifiers when it has none of that name.
    virtual CClassificationTarget GetTargetAssociatedWith(std::string_view name) const = 0;
    // One quality for each image, in order; none depends on the other images. A target that the classifier does not
    // have is an internal error.
    virtual std::vector<CQuality> EstimateProbabilityForBatch(
        CImages images, const CClassificationTarget& target) const = 0;
};

// Runs a network over what a preprocessor makes of each image. The network has one output for each target.
class CNetworkImageClassifier final : public CImageClassifier {
public:
    CNetworkImageClassifier(std::string modelName, std::string_view preprocessorName, std::vector<std::string> targets);

    const std::string& GetModelName() const { return modelName; }

    int GetBatchSize() const override { return 64; }
    CClassificationTarget GetTargetAssociatedWith(std::string_view name) const override;
    std::vector<CQuality> EstimateProbabilityForBatch(
        CImages images, const CClassificationTarget& target) const override;

private:
    std::string modelName;
    // Only the name is kept: the preprocessor's class belongs to a module, which may be unloaded.
    std::string preprocessorName;
    std::vector<std::string> targets;
};

} // namespace Pagora
