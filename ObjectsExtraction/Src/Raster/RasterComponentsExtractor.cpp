#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"

#include "Inc/RleLines.h"
#include "ObjectsExtraction/Src/Raster/ExtractionRasterComponent.h"
#include "ObjectsExtraction/Src/Raster/StrokeImageBuilder.h"

#include <climits>
#include <cmath>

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

CRasterComponentListNode& addComponent(
    const CExtractionRasterComponentData& area, bool isInverted, CRasterComponentsList& list)
{
    CRasterComponentListNode& node = *list.AddLast(CRasterComponentListNode::Create(area.Rect, area.Properties));
    node->SetInverted(isInverted);
    return node;
}

void removeSmallerThan(int minSize, CRasterComponentsList& components, CRasterComponentsList& removed)
{
    components.MoveIf(removed, [minSize](const auto& node) { return node.Rect().LongerSide() < minSize; });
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

// Scans the whole image and remembers the area of every stroke.
class CRasterComponentsLabeller {
public:
    // Without the strokes kept, only the components can be made.
    CRasterComponentsLabeller(const Image::IImage& image, TComponentPixels pixels, TLineKeeping keeping);

    // Areas smaller than the minimum size get no component, and their strokes stay out of the image.
    CRasterComponentsList CreateComponents(bool isInverted, int minSize);
    // The strokes of all created components but the removed ones. Uses up the labels.
    Korv::CPtr<CExtendedRleImage> BuildExtendedRleImage(const CRasterComponentsList& removed);

private:
    struct CLabel : CExtractionRasterComponentData {
        // Its list tells whether the component has been removed.
        const CRasterComponentListNode* Component = nullptr;
    };

    Image::CImageInfo info;
    CConnectedAreasExtractor<CLabel> scan;
};

CRasterComponentsLabeller::CRasterComponentsLabeller(
    const Image::IImage& image, TComponentPixels pixels, TLineKeeping keeping) :
    info(image.GetInfo()),
    scan({}, keeping)
{
    CComponentLines lines(image, pixels);
    for (int y = 0; y < lines.Height(); ++y)
        scan.AddLine(lines(y));
}

CRasterComponentsList CRasterComponentsLabeller::CreateComponents(bool isInverted, int minSize)
{
    CRasterComponentsList components;
    for (CLabel& label : scan.Areas()) {
        if (label.Rect.LongerSide() >= minSize)
            label.Component = &addComponent(label, isInverted, components);
    }
    return components;
}

Korv::CPtr<CExtendedRleImage> CRasterComponentsLabeller::BuildExtendedRleImage(const CRasterComponentsList& removed)
{
    for (CLabel& label : scan.Areas()) {
        if (removed.Has(label.Component))
            label.Component = nullptr;
    }

    CExtendedRleImageBuilder builder(info);
    for (; scan.BufferedLineCount() > 0; scan.DropBufferedLine()) {
        for (const auto& [stroke, label] : scan.OldestBufferedLine()) {
            if (label->Component != nullptr)
                builder.AddStroke(stroke, {&label->Component->Object()});
        }
        builder.EndLine();
    }
    return builder.Finish();
}

} // namespace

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
    CRasterComponentsList components;
    const int minSize = minKeptSize();
    CConnectedAreasExtractor<CExtractionRasterComponentData> scan;
    CComponentLines lines(*image, pixels);
    scan.ScanLines(lines.Height(), lines, [&](const CExtractionRasterComponentData& area) {
        if (area.Rect.LongerSide() >= minSize)
            addComponent(area, isInverted, components);
    });

    CRasterComponentsList removed;
    thinOut(components, removed);
    return components;
}

CComponentsWithRasters CRasterComponentsExtractor::ExtractWithRasters() const
{
    CRasterComponentsLabeller labeller(*image, pixels, TLineKeeping::Buffered);
    // Specks, which are most of the areas of a noisy page, never become components.
    CRasterComponentsList components = labeller.CreateComponents(isInverted, minKeptSize());
    CRasterComponentsList removed;
    thinOut(components, removed);
    return {std::move(components), labeller.BuildExtendedRleImage(removed)};
}

CRasterComponentsList CRasterComponentsExtractor::ExtractInStartOrder() const
{
    CRasterComponentsLabeller labeller(*image, pixels, TLineKeeping::None);
    CRasterComponentsList components = labeller.CreateComponents(isInverted, minKeptSize());
    CRasterComponentsList removed;
    thinOut(components, removed);
    return components;
}

int CRasterComponentsExtractor::minKeptSize() const
{
    return Params.RemoveSmallComponents ? GetMinComponentSize() : 0;
}

void CRasterComponentsExtractor::thinOut(CRasterComponentsList& components, CRasterComponentsList& removed) const
{
    if (Params.ThinOutByPageArea) {
        const int countByArea = ScaleByRational(GetComponentsBoundingRect(components).Area(), Params.AreaRatio);
        ThinOutSmallComponents(
            std::max(Params.CountLimit, countByArea), Params.SizeLimit.ToPixels(resolution), components, removed);
    }
    if (Params.ThinOutByFixedLimit)
        ThinOutSmallComponents(Params.FixedCountLimit, Params.FixedSizeLimit.ToPixels(resolution), components, removed);
}

void ThinOutSmallComponents(
    int countLimit, int sizeLimit, CRasterComponentsList& components, CRasterComponentsList& removed)
{
    if (sizeLimit <= 0 || components.Count() < countLimit)
        return;

    std::vector<int> countBySize(sizeLimit + 1);
    for (const auto& node : components)
        ++countBySize[std::clamp(node.Rect().LongerSide(), 0, sizeLimit)];
    Korv::Assert(countBySize[0] == 0);

    int minSize = sizeLimit;
    for (int kept = countBySize[minSize]; minSize > 0 && kept + countBySize[minSize - 1] <= countLimit;)
        kept += countBySize[--minSize];
    removeSmallerThan(minSize, components, removed);
}

CSRect GetComponentsBoundingRect(const CRasterComponentsList& components)
{
    CSRect bounds;
    for (const auto& node : components)
        bounds |= node.Rect();
    return bounds;
}

int ScaleByRational(int64_t value, Korv::rational ratio)
{
    return std::min(value * ratio, Korv::rational(INT_MAX)).Ceil();
}

} // namespace Pagora
