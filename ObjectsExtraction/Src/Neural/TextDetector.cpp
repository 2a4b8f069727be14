/*
 * Works in the cell grid of the MultiClassObjects head and goes back to page coordinates only when
 * fragments are made. Cells with enough text score become seeds, are linked into components,
 * filtered by size and grown with weaker candidates. The components are then split into print and
 * handwriting; print gets an inversion score and an orientation, while handwriting is built into
 * lines together with the TextLines components, and signatures come from the IndependentObjects
 * head. Loops over rows or components may run on lent threads, which write to slots sized
 * beforehand, while regions are made on the calling thread. The order of steps in detectObjects
 * matters, since later steps rely on earlier ones having replaced or emptied the component lists.
 */
#include "ObjectsExtraction/Src/Neural/TextDetector.h"

#include "ObjectsExtraction/Src/Neural/PixelLinkTools.h"
#include "Toolset/Async/ProcessorWorkSharing.h"
#include "Toolset/Images/RegionTools.h"
#include "Toolset/Statistics/NumericalTools.h"
#include "Toolset/Statistics/OrderStatistics.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Pagora {

namespace {

using THead = TObjectDetectionHeadType;

// Seeds of text need this much of the text channels, and more where the IndependentObjects head says that text is
// easily confused there: the blend channel moves the bar from the low to the high value.
constexpr float SeedLowScore = 0.8F;
constexpr float SeedHighScore = 0.9F;
// Cells that join existing components need less.
constexpr float PrintedCandidateLowScore = 0.6F;
// Higher than for print, so a weak handwriting cell needs 0.1 more than a weak printed one to
// extend a component where the blend is 0.
constexpr float HandwritingCandidateLowScore = 0.7F;
// Shared by both kinds of candidate: where the blend is 1, print and handwriting face the same
// bar.
constexpr float CandidateHighScore = 0.9F;
constexpr float IndependentObjectScore = 0.7F;
constexpr float TextLineScore = 0.5F;
// Links between seeds have to be stronger than the links by which a candidate joins a component
// that already exists.
constexpr float ComponentLinkThreshold = 0.5F;
constexpr float ExtensionLinkThreshold = 0.3F;
// The shorter side of a component must be longer than this.
constexpr int MinTextSidePoints = 2;
// Applied to built lines before they are extended, so a thin line gets no chance to grow past the
// limit.
constexpr int MinHandwrittenLineSidePoints = 6;
// Applied after clustering, so small strokes can first merge into a signature that is large
// enough; before clustering only MinTextSidePoints is asked of them.
constexpr int MinSignatureSidePoints = 12;
// A component is handwritten when its handwriting weighs more than this many times its print.
constexpr float HandwritingToPrintRatio = 1.5F;
// Of a component's area, for born-digital words to speak for it.
constexpr float XWordsCoverFraction = 0.5F;
constexpr float InvertedScoreThreshold = 0.5F;
// Orientations run from 0, horizontal, to 1, vertical; between the two a component is given both.
constexpr float MaxHorizontalOrientation = 0.1F;
constexpr float MinVerticalOrientation = 0.8F;
// Of the rotated rectangles round handwriting: a line that a larger one covers by more than this goes, ...
constexpr float LineCoverFraction = 0.8F;
// ... then a cluster that a line covers by more than this, then a line that a cluster covers by more than this.
constexpr float ClusterInLineFraction = 0.5F;
constexpr float LineInClusterFraction = 0.9F;
// Turns a score of 0 to 1 into a weight of up to 100; getScoreWeight raises anything below 1 to 1.
constexpr float ScoreWeightFactor = 100;
// Enough rows of the grid, or components, that a part outweighs handing it to another thread.
constexpr int GridRowsPerPart = 16;
constexpr int ComponentsPerPart = 16;

// A false answer turns off the signature points and the split into print and handwriting, so all
// components stay printed. A script that is not listed ends in an internal error, so a new
// enumerator has to be put in one of the two groups.
bool isHandwritingScript(TTextGraphicsType script)
{
    switch (script) {
    case TTextGraphicsType::Latin:
    case TTextGraphicsType::Cyrillic:
    case TTextGraphicsType::Greek:
    case TTextGraphicsType::Armenian:
    case TTextGraphicsType::Japanese:
    case TTextGraphicsType::Chinese:
    case TTextGraphicsType::Korean:
    case TTextGraphicsType::Hebrew:
    case TTextGraphicsType::Vietnamese:
    case TTextGraphicsType::Georgian:
        return true;
    case TTextGraphicsType::Thai:
    case TTextGraphicsType::Arabic:
    case TTextGraphicsType::Burmese:
    case TTextGraphicsType::Bangla:
    case TTextGraphicsType::Universal:
        return false;
    default:
        Korv::GenerateInternalError();
    }
}

Korv::CRect getSourceRect(const Image::ICoordinatesConverter& converter)
{
    return Korv::CRect(converter.GetSourceSize());
}

// Replaces the regions by their rotated bounding rectangles, in the same order. The covering tests
// for handwriting then compare whole boxes, not the sparse strokes inside them.
std::vector<Korv::CPtr<Image::IRegion>> getRotatedRectRegions(std::span<const Korv::CPtr<Image::IRegion>> regions)
{
    std::vector<Korv::CPtr<Image::IRegion>> rotated;
    rotated.reserve(regions.size());
    for (const Korv::CPtr<Image::IRegion>& region : regions)
        rotated.push_back(CreateRegionFromQuadrangle(region->GetRotatedBoundingRect().Corners));
    return rotated;
}

// Drops the regions that one of the others covers by more than the fraction of their area.
void removeRegionsCoveredByOthers(std::vector<Korv::CPtr<Image::IRegion>>& regions,
    std::span<const Korv::CPtr<Image::IRegion>> others, float fraction)
{
    // The others are tested one at a time, not as a union: with a fraction of 0.5, two that cover
    // 30 percent each do not remove a region. A region of zero area stays, since 0 is not more
    // than 0. The others must be a separate list, or a region would count as covered by itself.
    std::erase_if(regions, [&](const Korv::CPtr<Image::IRegion>& region) {
        const float area = static_cast<float>(region->GetArea());
        return std::ranges::any_of(others, [&](const Korv::CPtr<Image::IRegion>& other) {
            return static_cast<float>(region->GetAreaInside(*other)) > fraction * area;
        });
    });
}

} // namespace

// Members are initialized in the order of their declaration, so both word lists pass NotNull
// before isBornDigitalMode asks for their sizes. Moving that flag ahead of them in the class would
// read the pointers before the check.
CTextDetector::CTextDetector(TTextGraphicsType script, int modeCode, int resolution,
    const CObjectDetectionHeadsResults* heads, const Image::ICoordinatesConverter* converter,
    const CWordFragments* horizontalXWords, const CWordFragments* verticalXWords,
    const CObjectsDetectionContext& context, bool copyXWordsOutside, Morlen::IWorkSharing* workSharing) :
    CDebugInfoLogger(resolution),
    heads(heads), converter(converter), isHandwritingScript(Pagora::isHandwritingScript(script)),
    horizontalXWords(Korv::NotNull(horizontalXWords)), verticalXWords(Korv::NotNull(verticalXWords)),
    isBornDigitalMode((horizontalXWords->Size() > 0 || verticalXWords->Size() > 0) && modeCode == BornDigitalModeCode),
    copyXWordsOutside(copyXWordsOutside), workSharing(workSharing)
{
    if (heads != nullptr) {
        for (const THead type : {THead::MultiClassObjects, THead::Links, THead::IndependentObjects, THead::TextLines,
                 THead::ObjectProperties})
            Korv::Assert(heads->Find(type) != nullptr);
        Korv::NotNull(converter);
    }
    // Ties the rectangles to the heads, so whenever the branch below uses the converter, the block
    // above has already checked it. It also makes detectionRegion present for detectObjects
    // exactly when it has heads to read.
    Korv::Assert((heads != nullptr) == !context.RegionRects.empty());
    if (!context.RegionRects.empty())
        detectionRegion = converter->ToSource(*CreateRegionFromRects(context.RegionRects));
}

CTextDetector::~CTextDetector() = default;

// The cell is given as column and row of this output's own grid. Points from another grid have to
// be mapped first, and clamped or tested with IsInsideRegion, as the callers here do.
float CTextDetector::getValue(const CHeadOutput& output, int channel, Korv::CPoint cell)
{
    return CreateVolumeView(output)(cell.X, cell.Y, channel);
}

// A score of 0.5 weighs 50, while 0.004 gives 0.4 and is raised to 1. No pixel has a weight of
// zero, so the weighted median has something to work with even where all scores are 0.
float CTextDetector::getScoreWeight(float score)
{
    const float weight = ScoreWeightFactor * score;
    return weight > 1 ? weight : 1;
}

void CTextDetector::Detect(
    CWordFragmentsList& horizontal, CWordFragmentsList& vertical, CWordFragmentsList& handwriting) const
{
    detectObjects(horizontal, vertical, handwriting);
    // This runs without heads too: detectObjects has then returned at once, detectionRegion is
    // null, and no word counts as meeting it, so all of them are copied.
    if (copyXWordsOutside) {
        copyXWordFragmentsOutsideRegion(horizontalXWords, horizontal);
        copyXWordFragmentsOutsideRegion(verticalXWords, vertical);
    }
}

const Image::ICoordinatesConverter& CTextDetector::gridConverter() const
{
    return *head(THead::MultiClassObjects).Converter;
}

Korv::CRect CTextDetector::workingPageRect() const
{
    return getSourceRect(*converter);
}

CTextDetector::CRegions CTextDetector::createRegions(std::span<const CPixelList> lists) const
{
    // Sized before the parts start, so a part only assigns to its own elements and the vector
    // never reallocates under another thread. The index also keeps the regions in the order of the
    // lists.
    std::vector<std::vector<Korv::CRect>> runs(lists.size());
    forEachItemsPart(std::ssize(lists), ComponentsPerPart, [&](int first, int end) {
        for (int index = first; index < end; ++index)
            runs[index] = GetPointRuns(lists[index]);
    });
    CRegions regions;
    regions.reserve(lists.size());
    for (const std::vector<Korv::CRect>& rects : runs)
        regions.push_back(CreateRegionFromRects(rects));
    return regions;
}

void CTextDetector::forEachItemsPart(
    int itemCount, int itemsPerPart, const std::function<void(int first, int end)>& work) const
{
    Korv::Assert(itemCount >= 0 && itemsPerPart > 0);
    // The last part is cut to the count: 40 items at 16 per part give 3 parts, 0 to 16, 16 to 32
    // and 32 to 40, with the end excluded. With no items there are no parts and the work is not
    // called.
    Async::ForEachPart(workSharing, DivideRoundingUp(itemCount, itemsPerPart),
        [&](int part) { work(part * itemsPerPart, std::min(itemCount, (part + 1) * itemsPerPart)); });
}

void CTextDetector::detectObjects(
    CWordFragmentsList& horizontal, CWordFragmentsList& vertical, CWordFragmentsList& handwriting) const
{
    if (heads == nullptr)
        return;
    Korv::NotNull(detectionRegion);

    // Print and handwriting are summed here, because a component is only later judged to be one or
    // the other.
    std::vector<Korv::CPoint> seeds = collectTextSeeds(SeedLowScore, SeedHighScore, true, true);
    // Has to come before the parts below, which read the seeds from another thread; nothing may
    // change them from then on.
    addXWordCellsToSeeds(seeds);
    const std::vector<Korv::CPoint> independentPoints = collectIndependentObjectPoints();

    // The text lines and the candidates that extend components need nothing of the printed text, so they are found
    // while its cells are linked when threads are lent; the regions are made here, since the lent threads make no
    // objects.
    const CHeadOutput& textLines = head(THead::TextLines);
    std::vector<CPixelList> componentPixels;
    std::vector<CPixelList> textLinePixels;
    std::vector<Korv::CPoint> printedExtension;
    std::vector<Korv::CPoint> handwritingExtension;
    // The four parts share no output: each fills one vector that no other part touches. The
    // lambdas hold references to locals, and the vectors are read right after the call, so all
    // parts must have ended when it returns.
    const std::array<std::function<void()>, 4> independentParts{
        [&] {
            componentPixels =
                ExtractPixelLinkComponentPixels(seeds, &gridConverter(), head(THead::Links), ComponentLinkThreshold);
        },
        [&] {
            textLinePixels = ExtractPixelLinkComponentPixels(
                collectTextLinePoints(), textLines.Converter.Get(), textLines, ComponentLinkThreshold);
        },
        [&] { printedExtension = collectExtensionCandidates(true); },
        [&] { handwritingExtension = collectExtensionCandidates(false); }};
    Async::ForEachPart(workSharing, std::ssize(independentParts), [&](int part) { independentParts[part](); });

    CRegions components = createRegions(componentPixels);
    // Small components go before the extension, so a speck of seeds cannot collect weak candidates
    // and grow into a word.
    removeSmallRegions(components, MinTextSidePoints);
    extendComponents(components, printedExtension);

    CRegions signatures = buildSignatureCandidates(independentPoints);
    // A first pass with the low limit only clears specks; the stricter limit waits until the
    // pieces have been merged.
    removeSmallRegions(signatures, MinTextSidePoints);
    buildSignatureClusters(signatures);
    removeSmallRegions(signatures, MinSignatureSidePoints);

    // Takes the handwritten components out of the list, so that the printed steps at the end see
    // only the rest. Calling it after those steps would give the same text as print and as
    // handwriting.
    const CRegions handwritingCandidates = splitOffHandwrittenComponents(components);
    // These regions are still in the TextLines grid and must go through scaleTextLineComponents
    // before they are used with the candidates.
    CRegions textLineComponents = createRegions(textLinePixels);
    scaleTextLineComponents(textLineComponents);
    CRegions handwrittenLines = buildHandwrittenLines(handwritingCandidates, textLineComponents);
    removeSmallRegions(handwrittenLines, MinHandwrittenLineSidePoints);
    extendComponents(handwrittenLines, handwritingExtension);
    createHandwritingWordFragments(handwrittenLines, signatures, handwriting);

    // Both vectors are matched to the components by index, so the list must not be filtered or
    // reordered between here and the making of the fragments.
    const std::vector<float> invertedScores = calculateInvertedScores(components);
    const std::vector<float> orientations = calculateOrientations(components);
    createPrintedWordFragments(components, invertedScores, orientations, horizontal, vertical);
}

// A cell is a seed when the sum of the chosen channels passes a bar that the IndependentObjects
// head sets locally. The same routine serves the seeds and, with lower bars and a single channel,
// the extension candidates.
std::vector<Korv::CPoint> CTextDetector::collectTextSeeds(float low, float high, bool printed, bool handwriting) const
{
    Korv::Assert(high > low && (printed || handwriting));
    const Image::ICoordinatesConverter& grid = gridConverter();
    const CHeadOutput& independent = head(THead::IndependentObjects);
    const Korv::CRect pageRect = getSourceRect(grid);
    const Korv::CSize independentSize = independent.Tensor.Size();
    const CGridMapping toPage(grid);
    const CGridMapping toIndependent(grid, independent.Converter.Get());

    // Each band of rows keeps its seeds apart, and the bands follow one another, so the seeds come in raster order.
    const CHeadOutput& classes = head(THead::MultiClassObjects);
    const Korv::CSize gridSize = classes.Tensor.Size();
    // One slot per band, found by dividing the first row by the band height: the part that starts
    // at row 32 fills slot 2. The division here, the parts and the index must use the same
    // GridRowsPerPart.
    std::vector<std::vector<Korv::CPoint>> bandSeeds(DivideRoundingUp(gridSize.Height, GridRowsPerPart));
    forEachItemsPart(gridSize.Height, GridRowsPerPart, [&](int firstRow, int endRow) {
        std::vector<Korv::CPoint>& found = bandSeeds[firstRow / GridRowsPerPart];
        const auto visit = [&](int row, int column, std::span<const float> values) {
            // With both kinds asked for, an undecided cell still counts: 0.45 for print and 0.4
            // for handwriting make 0.85, though neither would reach 0.8 alone.
            const float score = (printed ? values[MultiClassChannel::PrintedText] : 0.F)
                + (handwriting ? values[MultiClassChannel::Handwriting] : 0.F);
            // For a blend between 0 and 1 the bar is never below the low value, so most of the
            // work is spared here for cells that cannot pass.
            if (score < low)
                return;
            const Korv::CPoint page = toPage.Map({column, row});
            const Korv::CPoint mapped = toIndependent.Map({column, row});
            // The grids may differ in size, and a cell at the edge can map just past the last cell
            // of the other one. Clamping takes the nearest edge cell, so getValue reads inside the
            // tensor.
            const Korv::CPoint clamped{std::clamp(mapped.X, 0, independentSize.Width - 1),
                std::clamp(mapped.Y, 0, independentSize.Height - 1)};
            const float blend = getValue(independent, IndependentChannel::Interference, clamped);
            if (!pageRect.Contains(page))
                return;
            // With bars of 0.8 and 0.9, a blend of 0 asks for more than 0.8, 0.5 for more than
            // 0.85 and 1 for more than 0.9.
            if (score > (1 - blend) * low + blend * high)
                found.push_back({column, row});
        };
        ForEachPixelVectorInRegion(classes, visit, Korv::CRect(0, firstRow, gridSize.Width, endRow));
    });
    std::vector<Korv::CPoint> seeds;
    for (const std::vector<Korv::CPoint>& band : bandSeeds)
        seeds.insert(seeds.end(), band.begin(), band.end());
    return seeds;
}

// Signature cells are found in the IndependentObjects grid and returned as cells of the
// MultiClassObjects grid, by way of the page. For a script without handwriting no point is
// collected.
std::vector<Korv::CPoint> CTextDetector::collectIndependentObjectPoints() const
{
    const CHeadOutput& independent = head(THead::IndependentObjects);
    std::vector<Korv::CPoint> points;
    if (isHandwritingScript) {
        ForEachPixelInRegion(independent, IndependentChannel::Signature, [&](int row, int column, float value) {
            if (value > IndependentObjectScore)
                points.push_back({column, row});
        });
    }
    const Korv::CRect pageRect = getSourceRect(*independent.Converter);
    std::erase_if(
        points, [&](Korv::CPoint point) { return !pageRect.Contains(independent.Converter->ToSource(point)); });

    // Rounded outward here and again on the way to the other grid, so a cell that is only partly
    // touched is kept and thin strokes do not break up.
    const Korv::CPtr<Image::IRegion> onPage =
        independent.Converter->ToSource(*CreateRegionFromPoints(points), Image::TRounding::Outward);
    return GetRegionPixels(*gridConverter().ToTarget(*onPage, Image::TRounding::Outward));
}

// The points stay in the TextLines grid, which is why they are linked with that head's own
// converter and output and not with gridConverter.
std::vector<Korv::CPoint> CTextDetector::collectTextLinePoints() const
{
    const CHeadOutput& textLines = head(THead::TextLines);
    const Korv::CRect pageRect = getSourceRect(*textLines.Converter);
    const CGridMapping toPage(*textLines.Converter);
    std::vector<Korv::CPoint> points;
    ForEachPixelInRegion(textLines, TextLineScoreChannel, [&](int row, int column, float value) {
        if (value > TextLineScore && pageRect.Contains(toPage.Map({column, row})))
            points.push_back({column, row});
    });
    return points;
}

void CTextDetector::removeSmallRegions(CRegions& regions, int minSidePoints) const
{
    // There are 72 points to an inch, so this is the limit in grid cells, kept as an exact
    // fraction. At a resolution of 50, 2 points are 100/72, about 1.39 cells: a side of 1 cell is
    // dropped and one of 2 is kept.
    const Korv::rational minSide =
        Korv::rational(head(THead::MultiClassObjects).Resolution.RoundAwayFromZero()) * minSidePoints / 72;
    std::erase_if(regions, [&](const Korv::CPtr<Image::IRegion>& region) {
        const Korv::CRect rect = region->GetBoundingRect();
        return Korv::rational(std::min(rect.Width(), rect.Height())) <= minSide;
    });
}

std::vector<Korv::CPoint> CTextDetector::collectExtensionCandidates(bool printed) const
{
    return printed ? collectTextSeeds(PrintedCandidateLowScore, CandidateHighScore, true, false)
                   : collectTextSeeds(HandwritingCandidateLowScore, CandidateHighScore, false, true);
}

void CTextDetector::extendComponents(CRegions& regions, std::span<const Korv::CPoint> candidates) const
{
    // The regions are turned into pixel lists, refined with the candidates and built anew. The
    // vector is replaced as a whole, so a pointer to one of the old regions does not show the
    // growth.
    std::vector<CPixelList> lists = GetRegionsPixels(regions);
    RefinePixelLinkComponents(candidates, *heads, ExtensionLinkThreshold, lists);
    regions = createRegions(lists);
}

CTextDetector::CRegions CTextDetector::splitOffHandwrittenComponents(CRegions& components) const
{
    CRegions handwritten;
    if (!isHandwritingScript)
        return handwritten;
    // The sums over the heads go to the lent threads; the born-digital test makes regions, and stays here.
    std::vector<char> isPrinted(components.size());
    // The flags are chars because std::vector<bool> packs its elements into shared words, and
    // threads writing neighbouring flags would then race.
    forEachItemsPart(std::ssize(components), ComponentsPerPart, [&](int first, int end) {
        for (int index = first; index < end; ++index)
            isPrinted[index] = isPrintedComponent(components[index].Get());
    });
    CRegions printed;
    // Components are moved into one of the two lists and keep their relative order. Born-digital
    // words of either orientation can keep a component printed even when the heads call it
    // handwritten.
    for (size_t index = 0; index < components.size(); ++index) {
        Korv::CPtr<Image::IRegion>& component = components[index];
        if (isPrinted[index] || isCoveredByXWords(component.Get(), true, true, XWordsCoverFraction))
            printed.push_back(std::move(component));
        else
            handwritten.push_back(std::move(component));
    }
    // The old list holds only moved-from pointers by now, so it must be replaced before anyone
    // reads it.
    components = std::move(printed);
    return handwritten;
}

// Weighs the pixels by the square of what is not background: a background of 0.9 gives a weight of
// 0.01, one of 0.1 gives 0.81, so clear ink decides over the blurred rim.
bool CTextDetector::isPrintedComponent(const Image::IRegion* component) const
{
    const CHeadOutput& classes = head(THead::MultiClassObjects);
    float print = 0;
    float handwriting = 0;
    for (const Korv::CPoint pixel : GetRegionPixels(Korv::NotNull(component))) {
        const float notBackground = 1 - getValue(classes, MultiClassChannel::Background, pixel);
        const float weight = notBackground * notBackground;
        print += weight * getValue(classes, MultiClassChannel::PrintedText, pixel);
        handwriting += weight * getValue(classes, MultiClassChannel::Handwriting, pixel);
    }
    // A tie goes to print: with a print sum of 2, handwriting has to exceed 3. A component without
    // pixels has both sums at 0 and is printed.
    return handwriting <= HandwritingToPrintRatio * print;
}

std::vector<float> CTextDetector::calculateInvertedScores(const CRegions& components) const
{
    const CHeadOutput& properties = head(THead::ObjectProperties);
    const CGridMapping toProperties(gridConverter(), properties.Converter.Get());
    std::vector<float> scores(components.size());
    forEachItemsPart(std::ssize(components), ComponentsPerPart, [&](int first, int end) {
        for (int index = first; index < end; ++index) {
            double sum = 0;
            int count = 0;
            for (const Korv::CPoint pixel : GetRegionPixels(*components[index])) {
                const Korv::CPoint mapped = toProperties.Map(pixel);
                // Pixels that map outside the ObjectProperties region count neither in the sum nor
                // in the number, so they do not pull the mean down.
                if (properties.IsInsideRegion(mapped.Y, mapped.X)) {
                    sum += getValue(properties, PropertiesChannel::InvertedText, mapped);
                    ++count;
                }
            }
            // If no pixel could be read, the score is 0 and the text is taken as not inverted.
            scores[index] = count == 0 ? 0.F : static_cast<float>(sum / count);
        }
    });
    return scores;
}

std::vector<float> CTextDetector::calculateOrientations(const CRegions& components) const
{
    const CGridMapping toProperties(gridConverter(), head(THead::ObjectProperties).Converter.Get());
    // The born-digital words decide first, here, since their test makes regions; the lent threads estimate the rest.
    constexpr float Undecided = -1;
    std::vector<float> orientations;
    orientations.reserve(components.size());
    // Horizontal words are asked first, so a component that words of both orientations cover gets
    // 0. The loop adds one value per component, which the parts below rely on when they index.
    for (const Korv::CPtr<Image::IRegion>& component : components) {
        if (isCoveredByXWords(component.Get(), false, true, XWordsCoverFraction))
            orientations.push_back(0);
        else if (isCoveredByXWords(component.Get(), true, false, XWordsCoverFraction))
            orientations.push_back(1);
        else
            orientations.push_back(Undecided);
    }
    forEachItemsPart(std::ssize(components), ComponentsPerPart, [&](int first, int end) {
        for (int index = first; index < end; ++index) {
            // The marker lies outside the range from 0 to 1 and is stored unchanged, so the exact
            // comparison is reliable. Values set by the words are left alone.
            if (orientations[index] == Undecided)
                orientations[index] = estimateOrientation(components[index].Get(), toProperties);
        }
    });
    return orientations;
}

// Takes the weighted median over the pixels, so a few stray directions do not shift the result as
// they would a mean. Positions come in the MultiClassObjects grid and are mapped for the
// direction, while the weight is read at the unmapped pixel.
float CTextDetector::estimateOrientation(const Image::IRegion* component, const CGridMapping& toProperties) const
{
    const CHeadOutput& properties = head(THead::ObjectProperties);
    const CHeadOutput& classes = head(THead::MultiClassObjects);
    std::vector<CWeightedValue<float>> sample;
    for (const Korv::CPoint pixel : GetRegionPixels(Korv::NotNull(component))) {
        const Korv::CPoint mapped = toProperties.Map(pixel);
        if (!properties.IsInsideRegion(mapped.Y, mapped.X))
            continue;
        // The absolute values fold all directions into 0 to 90 degrees, so opposite ones agree. A
        // direction of (-1, 0) gives 0, (1, 1) gives 45 degrees and so 0.5, and (0, 1) gives 1.
        const double degrees = std::atan2(std::abs(getValue(properties, PropertiesChannel::DirectionY, mapped)),
                                   std::abs(getValue(properties, PropertiesChannel::DirectionX, mapped)))
            * 180 / std::numbers::pi;
        sample.push_back({static_cast<float>(degrees / 90),
            getScoreWeight(getValue(classes, MultiClassChannel::PrintedText, pixel))});
    }
    // Without a readable pixel the component is taken as horizontal.
    return sample.empty() ? 0.F : GetWeightedMedian(sample);
}

Korv::CPtr<Image::IRegion> CTextDetector::mapToWorkingPage(const Image::IRegion& region) const
{
    return converter->ToSource(*gridConverter().ToSource(region));
}

void CTextDetector::createPrintedWordFragments(const CRegions& components, std::span<const float> invertedScores,
    std::span<const float> orientations, CWordFragmentsList& horizontal, CWordFragmentsList& vertical) const
{
    Korv::NotNull(detectionRegion);
    for (size_t index = 0; index < components.size(); ++index) {
        const bool isInverted = invertedScores[index] > InvertedScoreThreshold;
        const float orientation = orientations[index];
        const Korv::CPtr<Image::IRegion> region = mapToWorkingPage(*components[index]);
        region->Intersect(*detectionRegion);
        // Only the bounding rectangle of the clipped region goes into the fragment, so its shape
        // is lost here. What falls outside the detection region or the page leaves an empty
        // rectangle and no fragment.
        const Korv::CRect rect = region->GetBoundingRect() & workingPageRect();
        if (rect.IsEmpty())
            continue;
        const auto append = [&](CWordFragmentsList& list, TOrientation fragmentOrientation) {
            list.AddLast(CreateWordFragmentNodeFromRect(CSRect(rect), fragmentOrientation, isInverted));
        };
        // 0.9 goes to the vertical list, 0.05 to the horizontal one and 0.5 to both. Both
        // comparisons are strict, so a value equal to either limit goes to both as well.
        if (orientation > MinVerticalOrientation) {
            append(vertical, TOrientation::Vertical);
        } else if (orientation < MaxHorizontalOrientation) {
            append(horizontal, TOrientation::Horizontal);
        } else {
            // Neither clearly one nor the other, which an unknown orientation is too.
            append(vertical, TOrientation::Vertical);
            append(horizontal, TOrientation::Horizontal);
        }
    }
}

// Removes the overlaps between lines and signatures while everything is still in the grid, then
// maps what is left to the working page.
void CTextDetector::createHandwritingWordFragments(
    const CRegions& lines, const CRegions& clusters, CWordFragmentsList& output) const
{
    CRegions keptLines = getRotatedRectRegions(lines);
    CRegions keptClusters = getRotatedRectRegions(clusters);
    RemoveCoveredRegions(LineCoverFraction, keptLines);
    // The order of the two calls decides who wins: clusters are thinned first, so only a surviving
    // cluster can remove a line. If a line of area 100 lies 95 inside a cluster of area 400, the
    // cluster is covered by 24 percent and stays, and the line, covered by 95 percent, goes.
    removeRegionsCoveredByOthers(keptClusters, keptLines, ClusterInLineFraction);
    removeRegionsCoveredByOthers(keptLines, keptClusters, LineInClusterFraction);

    const auto append = [&](const Image::IRegion& region, bool isSignature) {
        const Korv::CPtr<Image::IRegion> onPage = mapToWorkingPage(region);
        onPage->Intersect(workingPageRect());
        if (onPage->IsEmpty())
            return;
        auto node = CreateWordFragmentNodeFromRect(CSRect(onPage->GetBoundingRect()), TOrientation::Horizontal, false);
        // The fragment is created from the upright bounding box, so the rotated shape, clipped to
        // the page, is set separately to keep the slant of the line.
        node->Object().SetRegion(onPage);
        node->Object().SetSignature(isSignature);
        output.AddLast(std::move(node));
    };
    // Lines are appended before signatures, and the flag is all that tells them apart in the
    // shared output list.
    for (const Korv::CPtr<Image::IRegion>& line : keptLines)
        append(*line, false);
    for (const Korv::CPtr<Image::IRegion>& cluster : keptClusters)
        append(*cluster, true);
}

} // namespace Pagora
