/*
 * Converts network output on a coarse grid into scored rectangles in the working frame, split into
 * square and round. Cells with a high checkmark score are joined through links into components,
 * small components are dropped, and the rest are refined, classified and mapped from the grid to
 * the page of the heads and from there to the working frame. Checkbox characters are then added to
 * the squares outside the region that the network covered. Without heads there is no such region,
 * and the characters are the only source.
 */
#include "ObjectsExtraction/Src/Marks/CheckmarksDetector.h"

#include "ObjectsExtraction/Src/Marks/CheckmarkNodes.h"
#include "ObjectsExtraction/Src/Neural/PixelLinkTools.h"
#include "Toolset/Statistics/OrderStatistics.h"

namespace Pagora {

using enum TObjectDetectionHeadType;

CCheckmarksDetector::CCheckmarksDetector(int resolution, const CObjectDetectionHeadsResults* heads,
    const Image::ICoordinatesConverter* converter, const CObjectsDetectionContext& context,
    const CWordFragments* horizontalWords, const CWordFragments* verticalWords, bool useXText) :
    CDebugInfoLogger(resolution),
    heads(heads), converter(converter), horizontalWords(horizontalWords), verticalWords(verticalWords),
    useXText(useXText)
{
    if (heads != nullptr) {
        Korv::Assert(heads->Find(MultiClassObjects) != nullptr && heads->Find(Links) != nullptr
            && heads->Find(ObjectProperties) != nullptr && converter != nullptr);
    }
    // Heads and regions come together or not at all. Later steps rely on this: createDetection
    // needs detectionRegion whenever there are heads.
    Korv::Assert((heads == nullptr) == context.RegionRects.empty());
    // The regions are in pixels of the page of the heads.
    if (!context.RegionRects.empty()) {
        detectionRegion =
            Korv::NotNull(converter).ToSource(*CreateRegionFromRects(context.RegionRects), Image::TRounding::Nearest);
    }
}

// The network's detections come first, then the characters of the horizontal words and then those
// of the vertical ones.
void CCheckmarksDetector::Detect(CCheckmarkDetections& square, CCheckmarkDetections& round) const
{
    square.clear();
    round.clear();
    collectDetections(square, round);
    if (!useXText)
        return;
    for (const CWordFragments* words : {horizontalWords, verticalWords}) {
        if (words != nullptr)
            addXTextCheckmarks(*words, square);
    }
}

void CCheckmarksDetector::collectDetections(CCheckmarkDetections& square, CCheckmarkDetections& round) const
{
    if (heads == nullptr)
        return;
    const std::vector<Korv::CPoint> seeds = collectScorePoints(ScoreThreshold);
    std::vector<Korv::CPtr<Image::IRegion>> components =
        ExtractPixelLinkComponents(seeds, head(MultiClassObjects).Converter, head(Links), LinkThreshold);
    // Size is judged before the refinement, so a component that is too thin here is not saved by
    // the cells it might have gained.
    removeSmallComponents(components);

    std::vector<CPixelList> pixelLists = GetRegionsPixels(components);
    RefinePixelLinkComponents(collectScorePoints(ScoreThreshold), *heads, RefinementThreshold, pixelLists);
    components = CreateRegionsFromPixelLists(pixelLists);

    for (const Korv::CPtr<Image::IRegion>& component : components) {
        // Both the kind and the detection are worked out from the refined component while it is
        // still in grid cells.
        const bool isSquareMark = isSquare(*component);
        if (const std::optional<CCheckmarkDetection> detection = createDetection(*component))
            (isSquareMark ? square : round).push_back(*detection);
    }
}

std::vector<Korv::CPoint> CCheckmarksDetector::collectScorePoints(float threshold) const
{
    const CHeadOutput& scores = head(MultiClassObjects);
    // The grid may reach beyond the page, where its values mean nothing.
    const Korv::CRect pageRect(scores.Converter->GetSourceSize());
    std::vector<Korv::CPoint> points;
    ForEachPixelInRegion(scores, MultiClassChannel::Checkmark, [&](int row, int column, float value) {
        // The callback gives row before column, while a point takes X, the column, first.
        const Korv::CPoint cell{column, row};
        if (value >= threshold && pageRect.Contains(scores.Converter->ToSource(cell)))
            points.push_back(cell);
    });
    return points;
}

void CCheckmarksDetector::removeSmallComponents(std::vector<Korv::CPtr<Image::IRegion>>& components) const
{
    const int gridResolution = head(MultiClassObjects).Resolution.RoundAwayFromZero();
    // Kept as a fraction to avoid rounding. On a 100 dpi grid the limit is 200 / 72, about 2.8
    // cells, so a component 2 cells thick goes and one of 3 stays. At 72 dpi it is exactly 2, and
    // 2 cells are still too thin.
    const Korv::rational minSide{int64_t{MinSidePoints} * gridResolution, 72};
    std::erase_if(components, [&](const Korv::CPtr<Image::IRegion>& component) {
        const Korv::CRect bounds = component->GetBoundingRect();
        return std::min(bounds.Width(), bounds.Height()) <= minSide;
    });
}

// Averages the squareness over the component's cells. A mean of exactly the threshold makes the
// mark round.
bool CCheckmarksDetector::isSquare(const Image::IRegion& component) const
{
    const CHeadOutput& scores = head(MultiClassObjects);
    const CHeadOutput& properties = head(ObjectProperties);
    const CPlaneView<const float> squareness =
        CreateVolumeView(properties).GetPlane(PropertiesChannel::SquareCheckmark);
    double sum = 0;
    int count = 0;
    for (const Korv::CPoint cell : GetRegionPixels(component)) {
        // The two heads may have different grids, so a cell passes through page coordinates to
        // reach the other one. Cells that land outside the other head's region are left out of the
        // mean.
        const Korv::CPoint mapped = properties.Converter->ToTarget(scores.Converter->ToSource(cell));
        if (properties.IsInsideRegion(mapped.Y, mapped.X)) {
            sum += squareness(mapped.X, mapped.Y);
            ++count;
        }
    }
    // Without evidence, the more common kind.
    return count == 0 || sum / count > SquareThreshold;
}

// Gives nothing when no part of the component is left inside the detection region and the page.
std::optional<CCheckmarkDetection> CCheckmarksDetector::createDetection(const Image::IRegion& component) const
{
    const CHeadOutput& scores = head(MultiClassObjects);
    const CPlaneView<const float> plane = CreateVolumeView(scores).GetPlane(MultiClassChannel::Checkmark);
    std::vector<CWeightedValue<float>> sample;
    for (const Korv::CPoint cell : GetRegionPixels(component))
        sample.push_back({plane(cell.X, cell.Y), 1});
    // With equal weights this is the plain median, so a few weak cells at the rim hardly lower the
    // score. The cap keeps the fraction given to the quality at 1 or below.
    const float score = sample.empty() ? 0 : std::min(GetWeightedMedian(sample), 1.F);

    // Two steps: from the grid to the page of the heads, then from that page to the working frame,
    // in which detectionRegion is also held.
    const Korv::CPtr<Image::IRegion> pageRegion = scores.Converter->ToSource(component, Image::TRounding::Nearest);
    const Korv::CPtr<Image::IRegion> region = converter->ToSource(*pageRegion, Image::TRounding::Nearest);
    region->Intersect(Korv::NotNull(detectionRegion));
    const Korv::CRect rect = region->GetBoundingRect() & Korv::CRect(converter->GetSourceSize());
    if (rect.IsEmpty())
        return std::nullopt;
    return CCheckmarkDetection{CSRect(rect), CQuality::FromFraction(score)};
}

void CCheckmarksDetector::addXTextCheckmarks(const CWordFragments& words, CCheckmarkDetections& square) const
{
    std::vector<CSRect> rects;
    CXTextCheckmarksDetector(Resolution()).FindCheckboxCharacters(&words, rects);
    // The network has looked there, and found whatever there was to find.
    if (detectionRegion != nullptr) {
        // Runs backwards, so that erasing an entry does not shift those still to be visited.
        for (size_t index = rects.size(); index-- > 0;) {
            if (detectionRegion->Intersects(rects[index].ToRect()))
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    for (const CSRect& rect : rects)
        square.push_back({rect, BestQuality});
}

void CreateCheckmarksFromDetections(
    const CCheckmarkDetections& detections, TCheckmarkType type, CCheckmarksList& checkmarks)
{
    checkmarks.DeleteAll();
    for (const CCheckmarkDetection& detection : detections) {
        CCheckmarkListNode::CPtr node = CreateCheckmarkNode(detection.Rect, {}, type);
        // The node is created with an undefined quality, so the detection's own must be set here.
        node->Object().SetQuality(detection.Quality);
        checkmarks.AddLast(std::move(node));
    }
}

} // namespace Pagora
