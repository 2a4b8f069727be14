/*
 * Blends the network's volumes for overlapping patches into one volume owned by the caller.
 * Construction checks the settings, moves the region to the output's origin, picks a strategy for
 * the merge mode and fills the output with that strategy's starting value. A merge then clips the
 * patch to the output rectangle, converts the common part to the output scale and lets the
 * strategy accumulate straight into the output, which therefore holds only intermediate values
 * until the end. Finishing normalises them where the strategy needs it and overwrites what lies
 * outside the region; after that, another merge or finish fails an assertion.
 */
#include "ObjectsExtraction/Src/Neural/BlobsMerger.h"

#include "Toolset/Statistics/NumericalTools.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

namespace Pagora {

namespace {

Korv::CRect getMergeOutputRect(const CBlobsMergerSettings& settings)
{
    return settings.MergeRect.IsNull() ? Korv::CRect(settings.PageSize) : settings.MergeRect;
}

// Calls visit(y, start, end) for each run of the region, which must lie inside the size; without one, for each row.
template<class Visit>
void forEachRun(const Image::IRegion* region, Korv::CSize size, Visit visit)
{
    const Korv::CRect whole(size);
    // The rectangles must not overlap, since callers change pixels in place: a weight inverted
    // twice would be back at its old value.
    for (const Korv::CRect& rect : region != nullptr ? region->GetRects() : std::vector{whole}) {
        Korv::Assert(whole.Contains(rect));
        for (int y = rect.Top; y < rect.Bottom; ++y)
            visit(y, rect.Left, rect.Right);
    }
}

} // namespace

bool CBlobsMergerSettings::IsValid() const
{
    // An unset mode equals neither value, and sizes left at their default of -1 fail the minimum.
    // Zeros pass here, so an empty output is caught only by the constructor.
    return (MergeMode == TBlobsMergeMode::LinearCombination || MergeMode == TBlobsMergeMode::Maximum)
        && ScaleExponent.has_value()
        && std::min({PageSize.Width, PageSize.Height, Margin, ChannelCount, MergeRect.Width(), MergeRect.Height()})
        >= 0;
}

Korv::CSize CBlobsMergerSettings::GetMergedSize() const
{
    // With a scale exponent of -2, a page of 1024 by 512 gives an output of 256 by 128.
    Korv::Assert(IsValid());
    Korv::CRect merged(getMergeOutputRect(*this).Size());
    return ScaleByPowerOfTwo(merged, *ScaleExponent, TScaling::Exact).Size();
}

// What differs between the merge modes. The initial value is written to the whole output before
// the first patch, and finishing runs once, after the last.
class CBlobsMerger::CMergeStrategy {
public:
    virtual ~CMergeStrategy() = default;

    virtual float GetInitialValue() const { return 0; }
    // Takes the part of the patch that starts at the source corner into the destination rectangle of the output.
    virtual void Merge(const CVolumeView<float>& output, const CVolumeView<const float>& patch,
        const Korv::CRect& destination, Korv::CPoint source) = 0;
    virtual void Finish(const CVolumeView<float>& /*output*/) {}
};

// A weighted mean in which a patch fades out towards its borders, so that the seams disappear.
class CBlobsMerger::CLinearCombinationMerge final : public CMergeStrategy {
public:
    // Margin and sizes are at the output scale here, already converted by the merger.
    CLinearCombinationMerge(int margin, Korv::CSize outputSize, Korv::CSize pageSize, const Image::IRegion* region) :
        margin(margin), outputSize(outputSize), pageSize(pageSize), weightSums(outputSize.Area()), region(region)
    {
        Korv::Assert(margin >= 0);
        Korv::Assert(std::min({outputSize.Width, outputSize.Height, pageSize.Width, pageSize.Height}) >= 1);
    }

    void Merge(const CVolumeView<float>& output, const CVolumeView<const float>& patch, const Korv::CRect& destination,
        Korv::CPoint source) override
    {
        // One row of weights, computed once and reused for every channel; it is overwritten on the
        // next row.
        std::vector<float> weights(destination.Width());
        for (int y = 0; y < destination.Height(); ++y) {
            const int outputY = destination.Top + y;
            const int patchY = source.Y + y;
            const int depthY = getDepthInPatch(patchY, patch.Height(), outputY, pageSize.Height);
            for (int x = 0; x < destination.Width(); ++x) {
                const int depthX = getDepthInPatch(source.X + x, patch.Width(), destination.Left + x, pageSize.Width);
                // The nearer border decides. An axis on which nothing fades reports INT_MAX and so
                // leaves the choice to the other.
                weights[x] = getWeight(std::min(depthX, depthY));
                weightsRow(outputY)[destination.Left + x] += weights[x];
            }
            for (int channel = 0; channel < output.Depth(); ++channel) {
                const float* values = &patch(source.X, patchY, channel);
                // Until finishing, the output holds weighted sums. Values 10 and 20 with weights
                // 0.25 and 0.75 add up to 17.5 over a weight sum of 1.
                float* sums = &output(destination.Left, outputY, channel);
                for (size_t x = 0; x < weights.size(); ++x)
                    sums[x] += weights[x] * values[x];
            }
        }
    }

    void Finish(const CVolumeView<float>& output) override
    {
        invertWeights();
        applyWeights(output);
    }

private:
    // Even on its very border a patch counts a little, since it may be the only one there.
    static constexpr float MinWeight = 1e-5F;

    const int margin;
    const Korv::CSize outputSize;
    const Korv::CSize pageSize;
    std::vector<float> weightSums;
    const Korv::CPtr<const Image::IRegion> region;

    float* weightsRow(int y) { return &weightSums[static_cast<size_t>(y) * outputSize.Width]; }

    // Along one axis. Near the page's border no other patch takes over, so nothing fades there.
    int getDepthInPatch(int inPatch, int patchSize, int onPage, int pageLength) const
    {
        return std::min(onPage, pageLength - onPage) > margin ? std::min(inPatch, patchSize - inPatch) : INT_MAX;
    }

    float getWeight(int depthInPatch) const
    {
        // The test for a zero margin also keeps the division below from dividing by zero.
        if (margin == 0 || depthInPatch > margin)
            return 1;
        // With a margin of 8, depth 2 gives 0.25 and depth 8 gives 1, so the weight has no jump at
        // the margin; depth 0 gives the minimum.
        return std::max(static_cast<float>(depthInPatch) / static_cast<float>(margin), MinWeight);
    }

    void invertWeights()
    {
        // Inverted in place, once for all channels, so that applying the weights is only a
        // multiplication. Pixels outside the region are left out because their weight sum may be
        // zero.
        forEachRun(region, outputSize, [this](int y, int start, int end) {
            for (float& weight : std::span(weightsRow(y) + start, weightsRow(y) + end)) {
                weight = 1 / weight;
                // A pixel that no patch has reached has no mean.
                Korv::Assert(std::isfinite(weight));
            }
        });
    }

    void applyWeights(const CVolumeView<float>& output)
    {
        forEachRun(region, outputSize, [&](int y, int start, int end) {
            for (int channel = 0; channel < output.Depth(); ++channel) {
                float* row = &output(0, y, channel);
                std::transform(row + start, row + end, weightsRow(y) + start, row + start, std::multiplies());
            }
        });
    }
};

class CBlobsMerger::CMaxMerge final : public CMergeStrategy {
public:
    // The lowest float, not the smallest positive one, so that negative outputs win against it
    // too. A pixel of the region that no patch reaches keeps this value.
    float GetInitialValue() const override { return std::numeric_limits<float>::lowest(); }

    void Merge(const CVolumeView<float>& output, const CVolumeView<const float>& patch, const Korv::CRect& destination,
        Korv::CPoint source) override
    {
        for (int channel = 0; channel < output.Depth(); ++channel) {
            for (int y = 0; y < destination.Height(); ++y) {
                const float* values = &patch(source.X, source.Y + y, channel);
                float* maxima = &output(destination.Left, destination.Top + y, channel);
                for (int x = 0; x < destination.Width(); ++x)
                    maxima[x] = std::max(values[x], maxima[x]);
            }
        }
    }
};

CBlobsMerger::CBlobsMerger(const CBlobsMergerSettings& settings, const CVolumeView<float>& output) :
    settings(settings), output(output), outputRect(getMergeOutputRect(settings))
{
    Korv::Assert(!outputRect.IsEmpty() && Korv::CRect(settings.PageSize).Contains(outputRect));
    Korv::Assert(settings.GetMergedSize() == output.Size() && settings.ChannelCount == output.Depth());
    // Has to precede the strategy, which takes the region over. With a null region it would demand
    // that patches cover the whole output.
    region = getOutputRegion();
    strategy = createMergeStrategy();
    std::ranges::fill(output.Buffer(), strategy->GetInitialValue());
}

// Defined here, where the strategy class is complete, as the unique pointer needs for deleting it.
CBlobsMerger::~CBlobsMerger() = default;

void CBlobsMerger::Merge(const CVolumeView<const float>& patch, const Korv::CRect& patchRect)
{
    Korv::Assert(!isFinished);
    Korv::Assert(
        patch.Size() == toOutputScale(Korv::CRect(patchRect.Size())).Size() && patch.Depth() == settings.ChannelCount);
    // Skipped patches are counted here as well; finishing compares the two counts to see that at
    // least one patch reached the output.
    ++mergedCount;
    const Korv::CRect common = patchRect & outputRect;
    if (common.IsEmpty()) {
        ++skippedCount;
        return;
    }
    // The same common part, seen from the output's corner and from the patch's. With exponent -2,
    // output rectangle 256 to 512 and patch 192 to 448 along x, the common part is 256 to 448: it
    // goes to output columns 0 to 48 and is read from patch column 16 on.
    const Korv::CRect destination = toOutputScale(common.Shifted(-outputRect.TopLeft()));
    const Korv::CRect source = toOutputScale(common.Shifted(-patchRect.TopLeft()));
    strategy->Merge(output, patch, destination, source.TopLeft());
}

void CBlobsMerger::Finish()
{
    Korv::Assert(!isFinished && mergedCount > skippedCount);
    strategy->Finish(output);
    fillOutsideRegion();
    isFinished = true;
}

Korv::CRect CBlobsMerger::toOutputScale(const Korv::CRect& rect) const
{
    Korv::CRect scaled = rect;
    return ScaleByPowerOfTwo(scaled, *settings.ScaleExponent, TScaling::Exact);
}

Korv::CPtr<const Image::IRegion> CBlobsMerger::getOutputRegion() const
{
    // The constructor has already refused an empty output rectangle, so an empty merge rectangle
    // can only be the null one: the output starts at the page's origin and the region fits as it
    // is.
    if (settings.Region == nullptr || settings.MergeRect.IsEmpty())
        return settings.Region;
    const Korv::CRect bounds = toOutputScale(settings.MergeRect);
    Korv::Assert(bounds.Size() == output.Size() && settings.Region->Intersects(bounds));
    // Cloned, because the settings' region is shared and must not change. It is cut while still in
    // page coordinates, then shifted: with bounds starting at 64, page column 70 becomes column 6.
    const Korv::CPtr<Image::IRegion> part = settings.Region->Clone();
    part->Intersect(bounds);
    part->Offset(-bounds.Left, -bounds.Top);
    return part;
}

std::unique_ptr<CBlobsMerger::CMergeStrategy> CBlobsMerger::createMergeStrategy() const
{
    // Converted before the mode is looked at, so the margin has to be set and scale exactly even
    // for a maximum, which makes no use of it.
    const int margin = ScaleByPowerOfTwo(settings.Margin, *settings.ScaleExponent, TScaling::Exact);
    if (settings.MergeMode == TBlobsMergeMode::Maximum)
        return std::make_unique<CMaxMerge>();
    return std::make_unique<CLinearCombinationMerge>(
        margin, output.Size(), toOutputScale(Korv::CRect(settings.PageSize)).Size(), region);
}

void CBlobsMerger::fillOutsideRegion() const
{
    if (region == nullptr)
        return;
    // Patches are merged as whole rectangles, so pixels outside the region may hold raw sums,
    // maxima or the initial value. All of them are replaced here.
    const Korv::CPtr<Image::IRegion> outside = Image::CreateRegionObject(Korv::CRect(output.Size()));
    outside->Subtract(*region);
    forEachRun(outside, output.Size(), [this](int y, int start, int end) {
        for (int channel = 0; channel < output.Depth(); ++channel)
            std::fill_n(&output(start, y, channel), end - start, settings.FillValue);
    });
}

} // namespace Pagora
