#pragma once

#include "ObjectsExtraction/Src/Classifiers/ObjectByRasterClassifierBase.h"

namespace Pagora {

// The classifier of the Universal script. It needs no model: fixed rules grant the bits of the type mask, and the
// qualities follow from the mask. The rules suit resolutions below 240 dpi, so finer fragments are reduced if possible.
class CEuropeanObjectClassifierLegacy final : public CObjectByRasterClassifierBase {
public:
    CEuropeanObjectClassifierLegacy(const CObjectClassifierOptions& options, int resolution) :
        CObjectByRasterClassifierBase(options, resolution)
    {}

    // The text quality by the rules, which counts in full only for a fragment twice as long as it is thick.
    static CQuality ClassifyByProportions(
        int resolution, const CObjectClassifierOptions& options, const CWordFragment& fragment);

    CObjectClassificationResult Classify(const CWordFragment& fragment) override;
    bool NeedsReducedResolution() const override { return GetHalvingsBelow240(Resolution()) != 0; }
    std::optional<CReducedFragment> ReduceFragment(
        const Image::IImage& image, const CWordFragment& fragment) const override
    {
        return ReduceBelow240(image, fragment);
    }
    // Leaves both lists sorted by top.
    void PostprocessList(CWordFragmentsList& list, CWordFragmentsList* otherList) override;
};

} // namespace Pagora
