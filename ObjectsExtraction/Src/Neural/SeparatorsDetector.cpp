/*
 * Combines separators found in the grid of a network output with rules taken from the page's own
 * content. The constructor prepares the channel image, the converter from the working frame to the
 * grid and the covered region, which are either all set or all null. Detect then vectorizes in
 * grid coordinates, drops candidates that leave the covered region, and maps the rest back to the
 * working frame as list nodes. Rules are handled last, because they are first attached to the
 * separators already in the lists and only then, if the context allows, added as separators
 * themselves.
 */
#include "ObjectsExtraction/Src/Neural/SeparatorsDetector.h"

#include "ObjectsExtraction/Src/BornDigital/XObjectsExpert.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {
namespace {

using SeparatorsVectorizer::CCandidates;

// A separator that was not traced as components stands for one component that fills its rectangle.
void AddFullRectRasterComponent(CRasterObjectInfo& info, const CSRect& rect)
{
    Korv::Assert(info.ComponentCount() == 0);
    // A rectangle 40 wide and 3 high counts 120 black pixels, 3 horizontal strokes of length 40
    // and 40 vertical strokes of length 3.
    const CRasterProperties properties{.BlackPixelCount = static_cast<int>(rect.Area()),
        .LoopCount = 0,
        .HorizontalStrokeCount = rect.Height(),
        .VerticalStrokeCount = rect.Width(),
        .MaxHorizontalStroke = static_cast<int16_t>(rect.Width()),
        .MaxVerticalStroke = static_cast<int16_t>(rect.Height())};
    info.AddComponent(*MakePooled<CRasterComponent>(rect, properties));
}

// The info's statistics become those of its components together.
void UpdateRasterInfoCounters(CRasterObjectInfo& info)
{
    CRasterProperties sum{.MaxHorizontalStroke = 0, .MaxVerticalStroke = 0};
    for (const Korv::CPtr<const CRasterComponent>& component : info.Components())
        sum += component->Properties();
    info.Properties() = sum;
}

void runVectorizer(TSeparatorsVectorizationMethod method, const SeparatorsVectorizer::VectorizationParams& params,
    const Image::IImage& image, CCandidates& horizontal, CCandidates& vertical)
{
    switch (method) {
    case TSeparatorsVectorizationMethod::Scanning:
    case TSeparatorsVectorizationMethod::Default:
        SeparatorsVectorizer::CNeuralSeparatorsVectorizerByScanning(params).Vectorize(image, horizontal, vertical);
        return;
    case TSeparatorsVectorizationMethod::Connectivity:
        SeparatorsVectorizer::CNeuralSeparatorsVectorizerByConnectivity(params).Vectorize(image, horizontal, vertical);
        return;
    }
    // Each case returns, so only a value outside the enumeration gets here.
    Korv::GenerateInternalError();
}

} // namespace

CSeparatorsDetector::CSeparatorsDetector(const CObjectDetectionHeadsResults* heads,
    const CXBlackSeparators* xSeparators, int resolution, const CObjectsDetectionContext& context) :
    CDebugInfoLogger(resolution),
    xSeparators(xSeparators), context(context)
{
    const CHeadOutput* output = heads != nullptr ? heads->Find(TObjectDetectionHeadType::Separators) : nullptr;
    Korv::Assert((output != nullptr) == !context.RegionRects.empty());
    // The image, the converter and the region stay null, which canVectorize and
    // coversWorkingPixels take as nothing to vectorize; rules can still be added.
    if (output == nullptr)
        return;
    Korv::Assert(output->Converter != nullptr && context.Converter != nullptr);
    const Image::ICoordinatesConverter& workingToPage = *context.Converter;
    // The two converters are chained below, working frame to page and page to grid, so the page
    // size has to be the same on both sides of the joint.
    Korv::Assert(output->Converter->GetSourceSize() == workingToPage.GetTargetSize());

    channelImage = CreateHeadChannelImage(*output, 0);
    workingToGrid = CreateCompoundConverter(workingToPage.GetSourceSize());
    workingToGrid->Append(workingToPage);
    workingToGrid->Append(*output->Converter);
    // Rounding to the nearest pixel can leave this region empty although the context lists
    // rectangles, so later checks ask for IsEmpty as well as null.
    detectionRegion = workingToPage.ToSource(*CreateRegionFromRects(context.RegionRects), Image::TRounding::Nearest);
}

void CSeparatorsDetector::Detect(CBlackSeparatorsList& horizontal, CBlackSeparatorsList& vertical) const
{
    horizontal.DeleteAll();
    vertical.DeleteAll();
    if (canVectorize())
        vectorizeSeparators(horizontal, vertical);
    if (xSeparators != nullptr)
        addXSeparators(horizontal, vertical);
}

bool CSeparatorsDetector::canVectorize() const
{
    const bool hasSeparatorsOutput = channelImage != nullptr && workingToGrid != nullptr;
    Korv::Assert(hasSeparatorsOutput == (detectionRegion != nullptr));
    return coversWorkingPixels();
}

bool CSeparatorsDetector::coversWorkingPixels() const
{
    return detectionRegion != nullptr && !detectionRegion->IsEmpty();
}

void CSeparatorsDetector::vectorizeSeparators(CBlackSeparatorsList& horizontal, CBlackSeparatorsList& vertical) const
{
    Korv::Assert(canVectorize());
    CCandidates horizontalCandidates, verticalCandidates;
    runVectorizer(method, SearchParams, *channelImage, horizontalCandidates, verticalCandidates);
    // What sticks out of the covered part, even by one cell, is partly made of values that mean nothing.
    const Korv::CPtr<Image::IRegion> gridRegion = workingToGrid->ToTarget(*detectionRegion, Image::TRounding::Nearest);
    // The selection is made in grid cells, before rounding back to the working frame could move an
    // edge across the border of the region.
    createSeparatorNodes(selectInside(*gridRegion, horizontalCandidates), TOrientation::Horizontal, horizontal);
    createSeparatorNodes(selectInside(*gridRegion, verticalCandidates), TOrientation::Vertical, vertical);
}

CCandidates CSeparatorsDetector::selectInside(const Image::IRegion& gridRegion, const CCandidates& candidates)
{
    CCandidates inside;
    for (const Korv::CPtr<Image::IRegion>& candidate : candidates) {
        // A candidate with a single cell outside is dropped whole, not clipped.
        if (gridRegion.Contains(*candidate))
            inside.push_back(candidate->Clone());
    }
    return inside;
}

void CSeparatorsDetector::createSeparatorNodes(
    const CCandidates& candidates, TOrientation orientation, CBlackSeparatorsList& separators) const
{
    const Korv::CRect pageRect(workingToGrid->GetSourceSize());
    for (const Korv::CPtr<Image::IRegion>& candidate : candidates) {
        CBlackSeparatorListNode::CPtr node = CreateEmptyBlackSeparatorNode(orientation);
        CBlackSeparator& separator = node->Object();
        separator.SetRect(CSRect(workingToGrid->ToSource(candidate->GetBoundingRect(), Image::TRounding::Nearest)));
        separator.SetRasterInfo(MakePooled<CRasterObjectInfo>());

        const Korv::CPtr<Image::IRegion> region = workingToGrid->ToSource(*candidate, Image::TRounding::Nearest);
        region->Intersect(pageRect);
        // Mapping back and clipping to the page can leave no pixel; the node is then released
        // without having entered the list.
        if (region->GetArea() == 0)
            continue;
        // The rectangle and the raster info must be set by now, and the component must be added
        // before the counters, which are summed from the components.
        AddFullRectRasterComponent(*separator.RasterInfo(), separator.Rect());
        UpdateRasterInfoCounters(*separator.RasterInfo());
        separator.SetRegion(region);
        separator.SetQuality(CQuality::FromFraction(NeuralSeparatorQuality));
        separators.AddLast(std::move(node));
    }
}

void CSeparatorsDetector::addXSeparators(CBlackSeparatorsList& horizontal, CBlackSeparatorsList& vertical) const
{
    const CXBlackSeparators& rules = Korv::NotNull(xSeparators);
    // At this point the lists hold only the neural separators, so the infos go to those. This
    // happens whether or not the rules become separators below.
    AttachXObjectInfos(Resolution(), rules, horizontal);
    AttachXObjectInfos(Resolution(), rules, vertical);
    if (!context.AreRegionsFromContent)
        return;

    const CXObjectsExpert expert(Resolution());
    // The constructor checks the converter only when there is a separators output, so it is
    // checked here for a page without one.
    const CSRect pageRect(Korv::NotNull(context.Converter).GetSourceSize());
    CByOrientation<CBlackSeparatorsList> found;
    for (const TOrientation orientation : BothOrientations)
        expert.CreateBlackSeparatorsFromXBlackSeparators(rules, pageRect, found[orientation], orientation);
    for (const TOrientation orientation : BothOrientations) {
        for (CBlackSeparatorListNode& separator : found[orientation])
            separator->SetQuality(BestQuality);
        // There the networks have spoken.
        if (coversWorkingPixels()) {
            // Only a rule that lies wholly in the covered region is dropped, even if no neural
            // separator was found in its place. With rows 0 to 99 covered, a vertical rule from
            // row 80 to row 120 stays.
            found[orientation].DeleteIf([&](const CBlackSeparatorListNode& separator) {
                return detectionRegion->Contains(separator.Rect().ToRect());
            });
        }
    }
    horizontal.Append(found[TOrientation::Horizontal]);
    vertical.Append(found[TOrientation::Vertical]);
}

} // namespace Pagora
