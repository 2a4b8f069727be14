#include "ObjectsExtraction/Src/Separators/RawBlackSeparators.h"

#include "ObjectsExtraction/Src/Separators/ExtractionBlackSeparator.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {
namespace {

constexpr int MaxPiecesPerSeparator = 4;

// How many times a cross-section may be thicker or thinner than its band. The edges in gradient images are ragged.
constexpr Korv::rational MaxThicknessRatio{2};
constexpr Korv::rational MaxClipModeThicknessRatio{5, 2};

// Each end of a band, as a share of its length, and how far it may stick out sideways, as a share of the width.
constexpr Korv::rational EndLength{1, 20};
constexpr Korv::rational MaxEndOverhang{1, 10};

// The strips of a band without the hooks, serifs and touching letters that stick out at its ends.
std::span<const CSRect> trimEnds(const CExtractionBlackSeparatorData& band)
{
    const int endLength = (band.Rect.Height() * EndLength).Round();
    const int maxOverhang = std::max(1, (band.Rect.Width() * MaxEndOverhang).Round());

    const std::vector<CSRect>& strips = band.Strips;
    auto first = std::find_if(
        strips.begin(), strips.end(), [&](const CSRect& strip) { return strip.Bottom >= band.Rect.Top + endLength; });
    auto last = first;
    CSRect middle;
    for (; last != strips.end() && last->Top <= band.Rect.Bottom - endLength; ++last)
        middle |= *last;

    const CInterval allowed = middle.Columns().Inflated(maxOverhang);
    while (first != strips.begin() && allowed.Contains(first[-1].Columns()))
        --first;
    while (last != strips.end() && allowed.Contains(last->Columns()))
        ++last;
    return {first, last};
}

CBlackSeparatorListNode::CPtr createSeparator(
    const CRawSeparatorsParams& params, CRasterProperties properties, const Korv::CPtr<Image::IRegion>& shape)
{
    // Bands run down the scan image, which for horizontal separators is the transposed page.
    if (params.Orientation == TOrientation::Horizontal) {
        shape->Transpose();
        properties = properties.Transposed();
    }
    const auto component = MakePooled<CRasterComponent>(CSRect(shape->GetBoundingRect()), properties);
    component->SetInverted(params.IsInInvertedZone);

    CBlackSeparatorListNode::CPtr node = CreateEmptyBlackSeparatorNode(params.Orientation);
    CBlackSeparator& separator = node->Object();
    separator.SetShape(shape);
    separator.SetInverted(params.IsInInvertedZone);
    EnsureRasterInfo(separator).AddComponent(*component);
    return node;
}

} // namespace

CBlackSeparatorsList BuildRawSeparators(
    const CRawSeparatorsParams& params, const Image::IImage& lineImage, const Image::IRegion& excluded)
{
    const CBlackSeparatorLimits limits{.MinLength = params.Limits.MinLength / MaxPiecesPerSeparator,
        .MaxThickness = params.Limits.MaxThickness,
        .MinRatio = params.Limits.MinRatio / MaxPiecesPerSeparator};
    const CBandContinuationRule rule(
        params.ExclusionMode == TExclusionMode::Clip ? MaxClipModeThicknessRatio : MaxThicknessRatio);

    CBlackSeparatorsList separators;
    const auto finishArea = [&](const CExtractionBlackSeparatorData& band) {
        if (!limits.Admit(band.Rect, TOrientation::Vertical))
            return;
        const Korv::CPtr<Image::IRegion> shape = CreateRegionFromShortRects(trimEnds(band));
        if (limits.Admit(CSRect(shape->GetBoundingRect()), TOrientation::Vertical))
            separators.AddLast(createSeparator(params, band.Properties, shape));
    };
    CConnectedAreasExtractor<CExtractionBlackSeparatorData, CBandContinuationRule> scan(rule);
    scan.ScanImage(*CreateScanImage(lineImage, excluded, params.ExclusionMode), finishArea);
    return separators;
}

} // namespace Pagora
