#pragma once

#include "ObjectsExtraction/Src/Cjk/CjkWordFragmentsClassifierByProperties.h"

namespace Pagora {

// The script classifier of Japanese, Chinese and Korean pages.
class CCjkObjectClassifier final : public CObjectByRasterClassifierBase {
public:
    CCjkObjectClassifier(const CObjectClassifierOptions& options, int resolution) :
        CObjectByRasterClassifierBase(options, resolution), byProperties(resolution, options, nullptr)
    {}

    CObjectClassificationResult Classify(const CWordFragment& fragment) override;
    std::vector<CObjectClassificationResult> ClassifyArray(std::span<const CWordFragment* const> fragments) override;

    bool NeedsReducedResolution() const override { return GetHalvingsBelow240(Resolution()) != 0; }
    // It cuts the images that it needs by itself, and at full resolution.
    bool NeedsImageClassification(const CWordFragment&) const override { return false; }
    std::optional<CReducedFragment> ReduceFragment(
        const Image::IImage& image, const CWordFragment& fragment) const override
    {
        return ReduceBelow240(image, fragment);
    }

    // A fragment that has confident text inside it is a frame or a picture. Leaves the list sorted by size.
    void PostprocessList(CWordFragmentsList& list, CWordFragmentsList* otherList) override;

private:
    CCjkWordFragmentsClassifierByProperties byProperties;

    void lendPageImage();
};

} // namespace Pagora
