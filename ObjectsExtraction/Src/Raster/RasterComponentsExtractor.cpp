#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"

#include "Inc/RleLines.h"
#include "ObjectsExtraction/Src/Raster/ExtractionRasterComponent.h"
#include "ObjectsExtraction/Src/Raster/StrokeImageBuilder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>

namespace Pagora {
namespace {

// No image may have more components than four A4 sheets, whatever its own size.
constexpr double SheetWidthInches = 8.3;
constexpr double SheetHeightInches = 11.7;
constexpr int MaxSheetCount = 4;

int calculateFixedCountLimit(int resolution, Korv::rational componentsPerPixel)
{
    // Far beyond where the limit saturates; it only keeps an absurd resolution within 64 bits.
    constexpr double maxSheetArea = 1e15;
    const double sheetArea = (resolution * SheetWidthInches) * (resolution * SheetHeightInches);
    return ScaleByRational(std::llround(std::min(sheetArea, maxSheetArea)) * MaxSheetCount, componentsPerPixel);
}

// What is kept of an area that is large enough to become a component, once it can no longer grow.
struct CFoundArea {
    // The place of the area in the order in which the areas start, from the top and from the left.
    int Start;
    CSRect Rect;
    CRasterProperties Properties;
};

// In blocks rather than in one array: a page of noise finds half a million areas, most of which thinning drops, and
// an array of them doubling as it grows would need ever larger pieces of memory in one, which a heap that earlier
// steps have left in pieces has to find anew.
using CFoundAreas = std::deque<CFoundArea>;

// The size below which whole size classes go, the smallest first, until at most `countLimit` items are left; those of
// `sizeLimit` pixels or more always stay. 0 when none need go.
template<class Items, class SizeOf>
int smallestKeptSize(int countLimit, int sizeLimit, int count, const Items& items, SizeOf sizeOf)
{
    if (sizeLimit <= 0 || count < countLimit)
        return 0;

    std::vector<int> countBySize(sizeLimit + 1);
    for (const auto& item : items)
        ++countBySize[std::clamp(sizeOf(item), 0, sizeLimit)];
    Korv::Assert(countBySize[0] == 0);

    int minSize = sizeLimit;
    for (int kept = countBySize[minSize]; minSize > 0 && kept + countBySize[minSize - 1] <= countLimit;)
        kept += countBySize[--minSize];
    return minSize;
}

void thinOutAreas(int countLimit, int sizeLimit, CFoundAreas& areas)
{
    const int minSize = smallestKeptSize(countLimit, sizeLimit, static_cast<int>(areas.size()), areas,
        [](const CFoundArea& area) { return area.Rect.LongerSide(); });
    // No side is shorter than 0, and a page of noise has half a million areas to look at for nothing.
    if (minSize > 0)
        std::erase_if(areas, [minSize](const CFoundArea& area) { return area.Rect.LongerSide() < minSize; });
}

// Done on the found areas, before any component is made: on a page of noise most of them go here. Which go depends on
// the sizes and the bounds of all, never on their order, and the rest keep theirs, so the areas may be put in order
// after thinning, when few are left.
void thinOut(const CRasterComponentsExtractor::CParams& params, int resolution, CFoundAreas& areas)
{
    if (params.ThinOutByPageArea) {
        const int countByArea = ScaleByRational(BoundsOf(areas, &CFoundArea::Rect).Area(), params.AreaRatio);
        thinOutAreas(std::max(params.CountLimit, countByArea), params.SizeLimit.ToPixels(resolution), areas);
    }
    if (params.ThinOutByFixedLimit)
        thinOutAreas(params.FixedCountLimit, params.FixedSizeLimit.ToPixels(resolution), areas);
}

CRasterComponentsList createComponents(const CFoundAreas& areas, bool isInverted)
{
    CRasterComponentsList components;
    for (const CFoundArea& area : areas)
        components.AddLast(CRasterComponentListNode::Create(area.Rect, area.Properties))
            ->Object()
            .SetInverted(isInverted);
    return components;
}

// The lines of the pixels that make the components: those of the image, or of its inverse.
class CComponentLines {
public:
    CComponentLines(const Image::IImage& image, TComponentPixels pixels) :
        reader(image), pixels(pixels), white(pixels == TComponentPixels::White ? MaxRleLineWords(reader.Width()) : 0)
    {}

    int Height() const { return reader.Height(); }

    // Valid until the next call.
    CRleLine operator()(int y)
    {
        if (pixels == TComponentPixels::Black)
            return reader.Line(y);
        const CRleStroke* end = InvertRleLine(reader.Line(y), reader.Width(), white.data());
        return {white.data(), end - 1};
    }

private:
    Image::CRleImageReader reader;
    TComponentPixels pixels;
    std::vector<CRleStroke> white;
};

enum class TStrokeKeeping {
    // Only the components are of interest.
    None,
    // Every stroke remembers its area, so that the strokes of the components can be drawn afterwards.
    ByArea
};

} // namespace

// Scans the whole image once and keeps only the areas large enough for a component. Those smaller go as soon as they
// can no longer grow, which on a noisy page is nearly all of them, so that few areas are alive at a time.
class CRasterComponentsLabeller {
public:
    CRasterComponentsLabeller(const Image::IImage& image, TComponentPixels pixels, int minSize, TStrokeKeeping keeping);

    // In the order in which they have finished, from the top.
    CFoundAreas& Found() { return found; }
    // Puts the found areas in the order in which they started.
    void SortByStart();
    // The strokes of the given components, which were made from the areas in the same order. Uses up the strokes.
    Korv::CPtr<CExtendedRleImage> BuildExtendedRleImage(
        const CFoundAreas& areas, const CRasterComponentsList& components);

private:
    struct CLabel : CExtractionRasterComponentData {
        static constexpr int Unnumbered = -1;
        int Start = Unnumbered;
        // When the strokes are kept: for each area by its start, the area that has absorbed it, or itself.
        std::vector<int>* Owners = nullptr;

        void MergeData(const CLabel& other)
        {
            CExtractionRasterComponentData::MergeData(other);
            if (Owners != nullptr)
                (*Owners)[other.Start] = Start;
        }
    };
    using CScan = CConnectedAreasExtractor<CLabel>;

    // Held, so that the strokes can be read again for the run-length image after the caller has let the image go.
    Korv::CPtr<const Image::IImage> image;
    TComponentPixels pixels;
    CFoundAreas found;
    int startedCount = 0;
    std::vector<int> owners;
    // The start of the area of each stroke when it was added, line after line.
    std::vector<int> strokeAreas;

    void numberNewAreas(std::span<const CScan::CRunRecord> line, TStrokeKeeping keeping);
    // The area that has absorbed all the others that the given one became a part of.
    int finalOwner(int start);
};

CRasterComponentsLabeller::CRasterComponentsLabeller(
    const Image::IImage& image, TComponentPixels pixels, int minSize, TStrokeKeeping keeping) :
    image(&image),
    pixels(pixels)
{
    CComponentLines lines(image, pixels);
    if (keeping == TStrokeKeeping::ByArea) {
        int64_t strokeCount = 0;
        for (int y = 0; y < lines.Height(); ++y)
            strokeCount += lines(y).StrokeCount();
        strokeAreas.reserve(strokeCount);
    }
    CScan scan;
    scan.ScanLines(
        lines.Height(), lines,
        [&](const CLabel& area) {
            if (area.Rect.LongerSide() >= minSize)
                found.push_back({area.Start, area.Rect, area.Properties});
        },
        [&](std::span<const CScan::CRunRecord> line) { numberNewAreas(line, keeping); });
}

// Areas start on the line of their first stroke, where nothing joins them yet, so they come in the order of starting.
void CRasterComponentsLabeller::numberNewAreas(std::span<const CScan::CRunRecord> line, TStrokeKeeping keeping)
{
    for (const auto& [stroke, area] : line) {
        if (area->Start == CLabel::Unnumbered) {
            area->Start = startedCount++;
            if (keeping == TStrokeKeeping::ByArea) {
                owners.push_back(area->Start);
                area->Owners = &owners;
            }
        }
        if (keeping == TStrokeKeeping::ByArea)
            strokeAreas.push_back(area->Start);
    }
}

void CRasterComponentsLabeller::SortByStart()
{
    std::ranges::stable_sort(found, {}, &CFoundArea::Start);
}

int CRasterComponentsLabeller::finalOwner(int start)
{
    int owner = start;
    while (owners[owner] != owner)
        owner = owners[owner];
    while (owners[start] != owner)
        start = std::exchange(owners[start], owner);
    return owner;
}

Korv::CPtr<CExtendedRleImage> CRasterComponentsLabeller::BuildExtendedRleImage(
    const CFoundAreas& areas, const CRasterComponentsList& components)
{
    Korv::Assert(std::ssize(areas) == components.Count());
    std::vector<const CRasterComponent*> componentOf(owners.size(), nullptr);
    auto component = components.begin();
    for (const CFoundArea& area : areas)
        componentOf[area.Start] = &(component++)->Object();
    // Each area takes the component of its final owner once, rather than once for every one of its strokes. Only areas
    // that were never absorbed have components, and each is its own final owner, so no entry read here has changed.
    for (int start = 0; start < std::ssize(owners); ++start)
        componentOf[start] = componentOf[finalOwner(start)];

    CExtendedRleImageBuilder builder(image->GetInfo());
    CComponentLines lines(*image, pixels);
    auto strokeArea = strokeAreas.cbegin();
    for (int y = 0; y < lines.Height(); ++y) {
        for (const CRleStroke stroke : lines(y)) {
            if (const CRasterComponent* owner = componentOf[*strokeArea++]; owner != nullptr)
                builder.AddStroke(stroke, {owner});
        }
        builder.EndLine();
    }
    strokeAreas = {};
    return builder.Finish();
}

CRasterComponentsExtractor::CRasterComponentsExtractor(const Image::IImage& image, bool isInverted) :
    CRasterComponentsExtractor(image, isInverted, TComponentPixels::Black)
{}

CRasterComponentsExtractor::CRasterComponentsExtractor(const Image::IImage& image, TComponentPixels pixels) :
    CRasterComponentsExtractor(image, pixels == TComponentPixels::White, pixels)
{}

CRasterComponentsExtractor::CRasterComponentsExtractor(
    const Image::IImage& image, bool isInverted, TComponentPixels pixels) :
    image(&image),
    isInverted(isInverted), pixels(pixels), resolution(Image::GetImageResolution(image))
{
    Params.FixedCountLimit = calculateFixedCountLimit(resolution, Params.AreaRatio);
}

CRasterComponentsList CRasterComponentsExtractor::Extract() const
{
    CRasterComponentsLabeller labeller(*image, pixels, minKeptSize(), TStrokeKeeping::None);
    thinOut(Params, resolution, labeller.Found());
    return createComponents(labeller.Found(), isInverted);
}

CComponentsWithRasters CRasterComponentsExtractor::ExtractWithRasters(TComponentEndOrder endOrder) const
{
    CLabelledComponents labelled = ExtractLabelled(endOrder);
    labelled.MakeRleImage();
    return std::move(labelled.Found());
}

CLabelledComponents CRasterComponentsExtractor::ExtractLabelled(TComponentEndOrder endOrder) const
{
    auto labeller = std::make_unique<CRasterComponentsLabeller>(*image, pixels, minKeptSize(), TStrokeKeeping::ByArea);
    thinOut(Params, resolution, labeller->Found());
    std::vector<int> places;
    if (endOrder == TComponentEndOrder::With) {
        places.reserve(labeller->Found().size());
        for (const CFoundArea& area : labeller->Found())
            places.push_back(area.Start);
    }
    labeller->SortByStart();
    const CFoundAreas& found = labeller->Found();
    if (!places.empty()) {
        // No two areas have the same start, so once sorted each is found by halving.
        std::vector<int> starts;
        starts.reserve(found.size());
        for (const CFoundArea& area : found)
            starts.push_back(area.Start);
        for (int& place : places)
            place = static_cast<int>(std::ranges::lower_bound(starts, place) - starts.begin());
    }
    CComponentsWithRasters labelled{.Components = createComponents(found, isInverted), .EndOrder = std::move(places)};
    return {std::move(labelled), std::move(labeller)};
}

CRasterComponentsList CRasterComponentsExtractor::ExtractInStartOrder() const
{
    CRasterComponentsLabeller labeller(*image, pixels, minKeptSize(), TStrokeKeeping::None);
    thinOut(Params, resolution, labeller.Found());
    labeller.SortByStart();
    return createComponents(labeller.Found(), isInverted);
}

CComponentsWithRasters CRasterComponentsExtractor::ExtractInStartOrder(TComponentRaster raster) const
{
    if (raster == TComponentRaster::With)
        return ExtractWithRasters();
    return {.Components = ExtractInStartOrder(), .RleImage = nullptr};
}

CLabelledComponents::CLabelledComponents(
    CComponentsWithRasters found, std::unique_ptr<CRasterComponentsLabeller> labeller) :
    found(std::move(found)),
    labeller(std::move(labeller))
{}

CLabelledComponents::CLabelledComponents(CLabelledComponents&& other) noexcept = default;
CLabelledComponents& CLabelledComponents::operator=(CLabelledComponents&& other) noexcept = default;
CLabelledComponents::~CLabelledComponents() = default;

void CLabelledComponents::MakeRleImage()
{
    if (labeller == nullptr)
        return;
    found.RleImage = labeller->BuildExtendedRleImage(labeller->Found(), found.Components);
    labeller.reset();
}

int CRasterComponentsExtractor::minKeptSize() const
{
    return Params.RemoveSmallComponents ? GetMinComponentSize() : 0;
}

void ThinOutSmallComponents(
    int countLimit, int sizeLimit, CRasterComponentsList& components, CRasterComponentsList& removed)
{
    const int minSize = smallestKeptSize(countLimit, sizeLimit, components.Count(), components,
        [](const CRasterComponentListNode& node) { return node.Rect().LongerSide(); });
    components.MoveIf(removed, [minSize](const auto& node) { return node.Rect().LongerSide() < minSize; });
}

int ScaleByRational(int64_t value, Korv::rational ratio)
{
    return std::min(value * ratio, Korv::rational(INT_MAX)).Ceil();
}

} // namespace Pagora
