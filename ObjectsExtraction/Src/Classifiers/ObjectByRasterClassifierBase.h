// The base of the script classifiers, which judge a word fragment by its black pixels.
#pragma once

#include "ObjectsExtraction/Src/Classifiers/TypeMask.h"
#include "ObjectsExtraction/Src/Model/Lists.h"

#include <optional>

namespace Image {
class IImage;
}

namespace Pagora {

class CExtendedRleImage;

struct CObjectClassifierOptions {
    // Prefer the quicker variant of a trained classifier, where there is one.
    bool UseLowResClassifiers = false;
    // Accept more shapes as text.
    bool AggressiveMode = false;
};

// How often the resolution must be halved to come below 240 dpi.
int GetHalvingsBelow240(int resolution);

// A fragment as it would have been found on a coarser page.
struct CReducedFragment {
    Korv::CPtr<const CWordFragment> Fragment;
    int Resolution = 0;
};

// For one thread at a time.
class CObjectByRasterClassifierBase : public Korv::CFastObject {
public:
    const CObjectClassifierOptions& Options() const { return options; }
    int Resolution() const { return resolution; }

    // The page that the fragments were found on, or null. It is borrowed, and must be taken back before it dies.
    const CExtendedRleImage* PageRaster() const { return pageRaster; }
    void LendPageRaster(const CExtendedRleImage* raster) { pageRaster = raster; }

    virtual CObjectClassificationResult Classify(const CWordFragment& fragment) = 0;
    // One result for each fragment, in order. To be overridden by a classifier that is quicker in batches.
    virtual std::vector<CObjectClassificationResult> ClassifyArray(std::span<const CWordFragment* const> fragments);

    // Whether it prefers to work below its resolution.
    virtual bool NeedsReducedResolution() const { return false; }
    // Whether the fragment is to be cut from the page raster, when there is one, and reduced.
    virtual bool NeedsImageClassification(const CWordFragment&) const { return NeedsReducedResolution(); }
    // Nothing when the fragment is to be classified as it is. The image shows the fragment's rectangle.
    virtual std::optional<CReducedFragment> ReduceFragment(const Image::IImage& /*image*/, const CWordFragment&) const
    {
        return std::nullopt;
    }

    // Revises the verdicts on a list in the light of the neighbours. It may reorder both lists.
    virtual void PostprocessList(CWordFragmentsList& /*list*/, CWordFragmentsList* /*otherList*/) {}

protected:
    CObjectByRasterClassifierBase(const CObjectClassifierOptions& options, int resolution) :
        options(options), resolution(resolution)
    {}

    // Traces the fragment anew below 240 dpi. Nothing when no black pixel is left.
    std::optional<CReducedFragment> ReduceBelow240(const Image::IImage& image, const CWordFragment& fragment) const;
    // The fragment's own pixels from the lent page raster, turned so that its line runs along x.
    Korv::CPtr<const Image::IImage> CreateOrientedImage(const CWordFragment& fragment) const;

private:
    CObjectClassifierOptions options;
    const CExtendedRleImage* pageRaster = nullptr;
    int resolution;
};

} // namespace Pagora
