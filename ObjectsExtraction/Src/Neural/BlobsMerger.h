// Assembles what a network gave for overlapping patches into one volume.
//
// Rectangles, the page size and the margin are at the input scale, in pixels of the image that the network ran on.
// Volumes and the region are at the output scale: the input scale times 2 to the scale exponent. Every conversion
// between the two must be exact.
#pragma once

#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeads.h"

#include <optional>

namespace Pagora {

// The first five have no defaults and must be set.
struct CBlobsMergerSettings {
    std::optional<TBlobsMergeMode> MergeMode{};
    Korv::CSize PageSize{-1, -1};
    // In a linear combination a patch's weight falls over this distance towards its borders.
    int Margin = -1;
    std::optional<int> ScaleExponent{};
    int ChannelCount = -1;
    // The part of the page that the output shows; the null rectangle stands for all of it.
    Korv::CRect MergeRect{};
    // The pixels that patches will cover, from the page's origin; null when they cover all. It must meet the
    // merge rectangle.
    Korv::CPtr<const Image::IRegion> Region{};
    // For the pixels outside the region.
    float FillValue = 0;

    bool IsValid() const;
    // The size of the output.
    Korv::CSize GetMergedSize() const;
};

// For one thread. Merge each patch, then finish.
class CBlobsMerger {
public:
    // The output is the caller's, and has the merged size and the channel count of the settings.
    CBlobsMerger(const CBlobsMergerSettings& settings, const CVolumeView<float>& output);
    ~CBlobsMerger();

    // A patch that lies outside the merge rectangle is skipped.
    void Merge(const CVolumeView<const float>& patch, const Korv::CRect& patchRect);
    // Some patch must have reached the output; in a linear combination, every pixel of the region.
    void Finish();

    int GetSkippedCount() const { return skippedCount; }

private:
    class CMergeStrategy;
    class CLinearCombinationMerge;
    class CMaxMerge;

    const CBlobsMergerSettings settings;
    const CVolumeView<float> output;
    // At the input scale.
    const Korv::CRect outputRect;
    // From the output's origin.
    Korv::CPtr<const Image::IRegion> region;
    std::unique_ptr<CMergeStrategy> strategy;
    bool isFinished = false;
    int mergedCount = 0;
    int skippedCount = 0;

    Korv::CRect toOutputScale(const Korv::CRect& rect) const;
    Korv::CPtr<const Image::IRegion> getOutputRegion() const;
    std::unique_ptr<CMergeStrategy> createMergeStrategy() const;
    void fillOutsideRegion() const;
};

} // namespace Pagora
