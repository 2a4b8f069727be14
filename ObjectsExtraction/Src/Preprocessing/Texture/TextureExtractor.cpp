/*
 * Runs a texture search over one page and holds the measuring steps that the search shares with
 * the region decision. Sizes, options and grid are gathered in one context, and a search for light
 * patterns works on an inverted copy of the page. The counting steps write into a single list of
 * cells that holds the first grid's cells row by row and then the shifted grid's, so images and
 * cells must match the context's grid. A region is made only when its elements stay within the
 * limit for its kind.
 */
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureExtractor.h"

#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/SmallBlackAreas.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureSearch.h"
#include "Platform/Image/ImageLines.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Images/RleMeasures.h"

#include <array>

namespace Pagora {
namespace {

// How much larger than a small area an element of each kind may be: coarse patterns have the smaller elements.
constexpr std::array<int, ITextureRegion::KindCount> ElementLimitFactors{3, 4, 5, 5};

// One set of limits serves the calculators and the distributors, so that the statistics and the
// cells agree on which areas are small. Lone pixels count except in aggressive mode.
CSmallConnectedBlackAreaDeterminant smallAreaLimits(const CTextureSearchContext& context)
{
    return {.MaxPixelCount = context.Sizes.SmallAreaPixels,
        .MaxExtent = context.Sizes.SmallAreaExtent,
        .SinglePixelsCount = !context.Options.IsAggressiveMode};
}

// Hands one scan's areas to two processors, in turn, so that both see the very calls that a scan of its own would make.
class CBothProcessors final : public CConnectedBlackAreasProcessor {
public:
    // Both processors are held by reference and must outlive the scan.
    CBothProcessors(CConnectedBlackAreasProcessor& first, CConnectedBlackAreasProcessor& second) :
        first(first), second(second)
    {}

    void ProcessFinishedAreas(const CBlackAreasList& areas) override
    {
        first.ProcessFinishedAreas(areas);
        second.ProcessFinishedAreas(areas);
    }

    void OnRowFinished(int bandBottom, int chunkEnd, int rectBottom) override
    {
        first.OnRowFinished(bandBottom, chunkEnd, rectBottom);
        second.OnRowFinished(bandBottom, chunkEnd, rectBottom);
    }

private:
    CConnectedBlackAreasProcessor& first;
    CConnectedBlackAreasProcessor& second;
};

} // namespace

// Members are initialised in the order of their declaration, not of this list, so Resolution must
// be declared ahead of Sizes and Grid, which are computed from it.
CTextureSearchContext::CTextureSearchContext(
    const Image::IImage& page, const IXPageContent* content, const CTextureExtractorOptions& options) :
    Page(&page),
    Content(content), Options(options), Resolution(Image::GetImageResolution(page.GetInfo())),
    Sizes(CTextureSizes::ForResolution(Resolution)),
    Grid({page.GetWidth(), page.GetHeight()}, CTextureSizes::FirstCellSize.ToPixels(Resolution),
        options.IsAggressiveMode)
{}

Korv::CPtr<ITextureRegions> CTextureExtractor::Extract() const
{
    // The context keeps the page as given even when an inverted copy is searched. Inversion moves
    // no pixel, so rectangles found on the copy hold for the page too.
    const CTextureSearchContext context(*image, content, options);
    Korv::CPtr<ITextureRegions> regions = CreatePageRegions<ITextureRegion>();
    Korv::CPtr<const Image::IImage> searched = image;
    if (options.IsInverted)
        searched = InvertImage(*image, *CreateRegionFromRect(context.PageRect()));
    FindTextureAreas(context, *searched, *regions);
    return regions;
}

// Adds to the cells' counters without resetting them, so a second call for the same pass would
// count the runs twice.
void CountShortRuns(
    const CTextureSearchContext& context, const Image::IImage& image, TShortRunPass pass, const CTextureCells& cells)
{
    const bool isDilatedPass = pass == TShortRunPass::Dilated;
    const CTextureGrid& grid = context.Grid;
    // Dilation lengthens the runs, so the dilated pass allows that much more before a run is too
    // long.
    const int maxLength = context.Sizes.ShortRun + (isDilatedPass ? context.Sizes.Dilation : 0);
    const auto count = [isDilatedPass](
                           CTextureCell& cell) { ++(isDilatedPass ? cell.DilatedShortRuns : cell.ShortRuns); };
    const Image::CRleImageReader reader(image);
    for (int y = 0; y < reader.Height(); ++y) {
        // Every run of a line lies in one row of cells of each grid. Lines above the shifted grid have no row in it.
        const int rowStart = grid.MapIndex(y) * grid.Columns();
        const int shiftedRow = grid.Shift().has_value() ? grid.ShiftedMapIndex(y) : -1;
        // With a shifted row of -1 this start is meaningless; the check of shiftedRow below keeps
        // it from being used.
        const int shiftedRowStart = grid.FirstGridCellCount() + shiftedRow * grid.ShiftedColumns();
        for (const CRleStroke stroke : reader.Line(y)) {
            if (stroke.Length() > maxLength)
                continue;
            // A run that ends on the first pixel of the next column counts nowhere.
            const int column = grid.MapIndex(stroke.Start);
            if (column == grid.MapIndex(stroke.End))
                count(*cells[rowStart + column]);
            // The grids are tested apart: a run cut by a column border of one may still count in
            // the other, and a run inside a column of both counts in both.
            if (shiftedRow != -1) {
                const int shiftedColumn = grid.ShiftedMapIndex(stroke.Start);
                if (shiftedColumn != -1 && shiftedColumn == grid.ShiftedMapIndex(stroke.End))
                    count(*cells[shiftedRowStart + shiftedColumn]);
            }
        }
    }
}

CSmallConnectedBlackAreasPropertiesCalculator CreateSmallAreasCalculator(const CTextureSearchContext& context)
{
    return {smallAreaLimits(context), context.Options.IsAggressiveMode};
}

// Scans the image once for each connectivity. Each scan feeds the cells and the whole-image
// statistics together, which later spares a scan for a cell that covers the whole image.
CWholeImageAreas DistributeSmallAreas(
    const CTextureSearchContext& context, const Image::IImage& image, const CTextureCells& cells)
{
    using enum CSmallConnectedBlackAreasDistributor::TMode;
    const CSmallConnectedBlackAreaDeterminant limits = smallAreaLimits(context);
    const CSRect rect = context.Grid.ImageRect();
    CWholeImageAreas wholeImage{{CreateSmallAreasCalculator(context)}, {CreateSmallAreasCalculator(context)}};
    CSmallConnectedBlackAreasDistributor collector(
        limits, context.Grid, Collect, context.Options.IsAggressiveMode, cells);
    // The calculator is passed by reference, so the scan fills the statistics of the result in
    // place.
    CBothProcessors collectAndMeasure(collector, wholeImage.With8Connectivity.Statistics);
    wholeImage.With8Connectivity.Count =
        ProcessBlackAreasWith8Connectivity(context.AreasGrid(), image, rect, collectAndMeasure);
    CSmallConnectedBlackAreasDistributor counter(limits, context.Grid, Count, context.Options.IsAggressiveMode, cells);
    CBothProcessors countAndMeasure(counter, wholeImage.With4Connectivity.Statistics);
    wholeImage.With4Connectivity.Count =
        ProcessBlackAreasWith4Connectivity(context.AreasGrid(), image, rect, countAndMeasure);
    return wholeImage;
}

// Overwrites the counts instead of adding to them, so it can be repeated after a cell's rectangle
// has changed.
void MeasureCellBlackPixels(
    const Image::IImage& image, const Image::IImage& dilatedBy2, const Image::IImage& dilatedBy4, CTextureCell& cell)
{
    cell.BlackPixels = CountBlackPixelsInShortRect(image, cell.Rect);
    cell.BlackPixels2 = CountBlackPixelsInShortRect(dilatedBy2, cell.Rect);
    cell.BlackPixels4 = CountBlackPixelsInShortRect(dilatedBy4, cell.Rect);
}

Korv::CPtr<ITextureRegion> CreateTextureRegion(
    const CTextureSearchContext& context, const CSRect& rect, int kind, int elementMass, int elementSize)
{
    Korv::Assert(0 <= kind && kind < ITextureRegion::KindCount);
    const int factor = ElementLimitFactors[kind];
    // Either measure alone can refuse the region. If SmallAreaPixels were 40, kind 0 would take a
    // mass of 120 and refuse 121, while kind 2 would go up to 200.
    if (elementMass > factor * context.Sizes.SmallAreaPixels || elementSize > factor * context.Sizes.SmallAreaExtent)
        return nullptr;
    Korv::CPtr<ITextureRegion> region = CreatePageRegion<ITextureRegion>();
    region->SetRect(rect);
    region->SetKind(kind);
    // The eraser sorts regions by this value and inverts the page for those marked 1, so it must
    // tell which image the pattern was found on.
    region->SetInverted(context.Options.IsInverted ? 1 : 0);
    region->SetElementMass(elementMass);
    region->SetElementSize(elementSize);
    return region;
}

} // namespace Pagora
