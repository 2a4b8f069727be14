// What every stage of one texture search shares: the page, the options, the sizes at the page's resolution and the
// cell grid; and the stages themselves, from the measures of the cells to the regions they become.
#pragma once

#include "Image/ConnectedBlackAreas.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/SmallBlackAreas.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureCell.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureExtractor.h"

namespace Pagora {

struct CTextureSearchContext {
    // The page as the extractor was given it, never its inverted copy.
    Korv::CPtr<const Image::IImage> Page;
    const IXPageContent* Content = nullptr;
    CTextureExtractorOptions Options;
    int Resolution = 0;
    CTextureSizes Sizes;
    CTextureGrid Grid;

    CTextureSearchContext(
        const Image::IImage& page, const IXPageContent* content, const CTextureExtractorOptions& options);

    CTextureCellOptions CellOptions() const { return {.IsAggressiveMode = Options.IsAggressiveMode}; }
    CBlackAreasGrid AreasGrid() const { return {.CellSize = Grid.CellSize(), .ShiftedGridOffset = Grid.Shift()}; }
    Korv::CRect PageRect() const { return {0, 0, Page->GetWidth(), Page->GetHeight()}; }
};

enum class TShortRunPass {
    // On the searched image, into `ShortRuns`.
    Plain,
    // On the image dilated by the dilation length, into `DilatedShortRuns`, with runs longer by that much.
    Dilated
};

// The statistics of the small areas that one scan of a rectangle finds, and the number of all its areas: what the
// decision of a cell needs under each connectivity.
struct CMeasuredAreas {
    CSmallConnectedBlackAreasPropertiesCalculator Statistics;
    int Count = 0;
};

// Both as the small-area passes find them over the whole image. A cell that grows to cover the whole image, as on
// noise, takes them from here rather than scanning the page twice more.
struct CWholeImageAreas {
    CMeasuredAreas With8Connectivity;
    CMeasuredAreas With4Connectivity;
};

// A calculator of the statistics that the decision of a cell uses, with the small-area limits of the search.
CSmallConnectedBlackAreasPropertiesCalculator CreateSmallAreasCalculator(const CTextureSearchContext& context);

// The measures of the cells, each pass over one image.
void CountShortRuns(
    const CTextureSearchContext& context, const Image::IImage& image, TShortRunPass pass, const CTextureCells& cells);
CWholeImageAreas DistributeSmallAreas(
    const CTextureSearchContext& context, const Image::IImage& image, const CTextureCells& cells);
void MeasureCellBlackPixels(
    const Image::IImage& image, const Image::IImage& dilatedBy2, const Image::IImage& dilatedBy4, CTextureCell& cell);

// A region of the kind, or null when its elements are too large for it.
Korv::CPtr<ITextureRegion> CreateTextureRegion(
    const CTextureSearchContext& context, const CSRect& rect, int kind, int elementMass, int elementSize);

// Of two regions one of which lies in the other, deletes the inner one when it is tiny or not finer than the outer
// one. The order of the rest is kept.
void RemoveNestedTextureRegions(ITextureRegions& regions);

// The search over the image, which is the page or its inverted copy; the regions are added to the collection.
void FindTextureAreas(const CTextureSearchContext& context, const Image::IImage& searched, ITextureRegions& regions);

} // namespace Pagora
