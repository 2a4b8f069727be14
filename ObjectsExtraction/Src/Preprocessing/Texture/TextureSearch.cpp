#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureSearch.h"

#include "Inc/RleLines.h"
#include "ObjectsExtraction/Src/Preprocessing/RegionImageMerging.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/SmallBlackAreas.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureCellFilter.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureCellMerging.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureKind.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureRegionDecision.h"
#include "Platform/Image/ImageLines.h"
#include "Platform/Objects/XPageContent.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Images/RleMorphology.h"
#include "Toolset/Statistics/Histogram.h"

#include <array>

namespace Pagora {
namespace {

using CImagePtr = Korv::CPtr<const Image::IImage>;

// Runs of at most this many pixels, at any resolution, make the profiles that trim a fine pattern.
constexpr int MaxProfileRunLength = 3;
// A region narrower than this share of a cell is a sliver.
constexpr int CellToMinRegionSide = 4;

// A rectangle of the content taken as it reports it, each coordinate by its low 16 bits.
CSRect lowBitsRect(const Korv::CRect& rect)
{
    return {static_cast<int16_t>(rect.Left), static_cast<int16_t>(rect.Top), static_cast<int16_t>(rect.Right),
        static_cast<int16_t>(rect.Bottom)};
}

bool fitsShortRect(const Korv::CRect& rect)
{
    const auto fits = [](int value) { return INT16_MIN <= value && value <= INT16_MAX; };
    return fits(rect.Left) && fits(rect.Top) && fits(rect.Right) && fits(rect.Bottom);
}

// With born-digital content, a texture can only be a picture or a pattern fill.
bool isCellOnBornDigitalImage(const IXPageContent& content, const CTextureCell& cell)
{
    for (const IXImageObject& image : CXItems(content.GetImageObjects())) {
        if (cell.Rect.Intersects(lowBitsRect(image.GetRect())))
            return true;
    }
    for (const IXVectorObject& vector : CXItems(content.GetVectorObjects())) {
        const Korv::CRect rect = vector.GetRect();
        if (!fitsShortRect(rect) || !cell.Rect.Intersects(CSRect(rect)))
            continue;
        const IXPaint* paint = vector.GetPaint();
        if (paint != nullptr && paint->GetFillColor().Kind == CXColor::PatternKind)
            return true;
    }
    return false;
}

void keepCellsOnBornDigitalImages(const IXPageContent& content, CTextureCells& cells)
{
    std::erase_if(cells, [&content](const auto& cell) { return !isCellOnBornDigitalImage(content, *cell); });
}

// The shifted grid follows the first in the array; each is filtered by itself, as the filter wants one grid's bands.
void filterCellsByGrid(const CTextureSearchContext& context, const Image::IImage& searched, CTextureCells& cells)
{
    const CTextureCellFilterContext filterContext{
        .IsAggressiveMode = context.Options.IsAggressiveMode, .IsInverted = context.Options.IsInverted};
    if (!context.Grid.Shift().has_value()) {
        FilterTextureCells(filterContext, searched, cells);
        return;
    }
    Korv::Assert(context.Options.IsAggressiveMode);
    size_t split = cells.size();
    for (size_t i = 1; i < cells.size(); ++i) {
        const CSRect& cell = cells[i]->Rect;
        const CSRect& previous = cells[i - 1]->Rect;
        const bool continuesRow =
            cell.Left >= previous.Right && cell.Top == previous.Top && cell.Bottom == previous.Bottom;
        if (cell.Top < previous.Bottom && !continuesRow) {
            split = i;
            break;
        }
    }
    CTextureCells shifted(std::make_move_iterator(cells.begin() + static_cast<std::ptrdiff_t>(split)),
        std::make_move_iterator(cells.end()));
    cells.resize(split);
    FilterTextureCells(filterContext, searched, cells);
    FilterTextureCells(filterContext, searched, shifted);
    for (auto& cell : shifted)
        cells.push_back(std::move(cell));
}

struct CTrimProfiles {
    CSRect Rect;
    std::vector<int> Columns;
    std::vector<int> Rows;

    explicit CTrimProfiles(const CSRect& rect) : Rect(rect), Columns(rect.Width() + 1, 0), Rows(rect.Height() + 1, 0) {}
};

// Difference marks of the short runs of each line, spread over the neighbouring lines.
void fillShortRunRowProfile(const Image::IImage& image, const CSRect& rect, std::vector<int>& profile)
{
    const Image::CRleImageReader reader(image);
    const int size = std::ssize(profile);
    const auto add = [&](int index, int value) { profile[std::clamp(index, 0, size - 1)] += value; };
    // In locals, which the stores into the profile cannot change.
    const int left = rect.Left;
    const int right = rect.Right;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        int count = 0;
        for (const CRleStroke stroke : reader.Line(y)) {
            if (stroke.Start >= left && stroke.End <= right && stroke.Length() <= MaxProfileRunLength)
                ++count;
        }
        const int k = y - rect.Top;
        add(k - 1, count);
        add(k, count);
        add(k + 1, -count);
        add(k + 2, -count);
    }
}

// The same marks for the short vertical runs of each column, as the row profile of the transposed image would have
// them: runs that lie wholly in the rows of the rectangle. The walk goes down the rows of the page itself and meets a
// run where it starts and where it ends, in the columns where a line differs from the one above.
void fillShortRunColumnProfile(const Image::IImage& image, const CSRect& rect, std::vector<int>& profile)
{
    const Image::CRleImageReader reader(image);
    const int width = rect.Width();
    std::array<std::vector<CRleStroke>, 2> cuts;
    for (std::vector<CRleStroke>& cut : cuts)
        cut.resize(width + 2);
    const auto cutLine = [&](int y) {
        CRleStroke* const cut = cuts[y & 1].data();
        return CRleLine(cut, CropRleLine(reader.LineOrEmpty(y), rect.Left, rect.Right, cut, -rect.Left) - 1);
    };
    // A run that is black on the row above the rectangle started outside it, and does not count.
    std::vector<int> runTops(width, rect.Top - 1);
    std::vector<int> counts(width, 0);
    CRleLine above = cutLine(rect.Top - 1);
    for (int y = rect.Top; y <= rect.Bottom; ++y) {
        const CRleLine line = cutLine(y);
        ForEachRleDifference(above, line, [&](int start, int end, bool isBlack) {
            if (isBlack) {
                std::fill(runTops.begin() + start, runTops.begin() + end, y);
                return;
            }
            for (int x = start; x < end; ++x) {
                if (runTops[x] >= rect.Top && y - runTops[x] <= MaxProfileRunLength)
                    ++counts[x];
            }
        });
        above = line;
    }
    const int size = std::ssize(profile);
    const auto add = [&](int index, int value) { profile[std::clamp(index, 0, size - 1)] += value; };
    for (int k = 0; k < width; ++k) {
        const int count = counts[k];
        add(k - 1, count);
        add(k, count);
        add(k + 1, -count);
        add(k + 2, -count);
    }
}

CTrimProfiles fillShortRunProfiles(const CSRect& rect, const Image::IImage& image)
{
    CTrimProfiles profiles(rect);
    fillShortRunRowProfile(image, rect, profiles.Rows);
    fillShortRunColumnProfile(image, rect, profiles.Columns);
    return profiles;
}

enum class TTrimThreshold {
    // A sixth of the mean coverage.
    Relative,
    Zero
};

// The cuts from the front and from the back of a profile of difference marks.
std::pair<int, int> findCuts(std::vector<int>& profile, int cellSize, TTrimThreshold thresholdKind)
{
    const int size = std::ssize(profile);
    MakeCumulative(profile, 0, size);
    const int64_t total = GetSum(profile, 0, size);
    const int64_t target = total / 8;
    if (target == 0)
        return {0, 0};
    const int threshold = thresholdKind == TTrimThreshold::Zero ? 0 : static_cast<int>(total / (6 * int64_t{size}));
    const int minGap = cellSize / 8;
    const int front = FindStartAfterLastGap(profile, cellSize, minGap, target, threshold);
    std::reverse(profile.begin(), profile.end());
    const int back = FindStartAfterLastGap(profile, cellSize, minGap, target, threshold);
    return {front, back};
}

CSRect trimRectByProfiles(
    const CSRect& rect, std::vector<int>& columns, std::vector<int>& rows, int cellSize, TTrimThreshold threshold)
{
    const auto [left, right] = findCuts(columns, cellSize, threshold);
    const auto [top, bottom] = findCuts(rows, cellSize, threshold);
    return {rect.Left + left, rect.Top + top, rect.Right - right, rect.Bottom - bottom};
}

// The page without what lies outside the rectangles, for the short-run profiles. A rectangle that covers the page,
// as a pattern over all of it makes, leaves nothing to paint.
CImagePtr paintOutsideRects(const CTextureSearchContext& context, std::span<const CSRect> rects)
{
    const CSRect page(context.PageRect());
    if (std::ranges::any_of(rects, [&page](const CSRect& rect) { return LiesWithin(page, rect); }))
        return context.Page;
    return PaintWhiteOutsideRegion(*context.Page, *CreateRegionFromShortRects(rects));
}

// Coarse cells grow by half a cell on every side; fine cells are trimmed to their short runs, and only the sides that
// no trimming moved grow.
void growAndRefineCells(const CTextureSearchContext& context, CTextureCells& cells)
{
    const int half = context.Grid.CellSize() / 2;
    const CSRect page(context.PageRect());
    std::vector<CTextureCell*> precise;
    for (const auto& cell : cells) {
        if (4 * cell->Growth4() < 5 * cell->Growth2() && (IsStrongFineCell(*cell) || IsWeakFineCell(*cell))) {
            precise.push_back(cell.get());
            continue;
        }
        CSRect& rect = cell->Rect;
        const int left = rect.Left - half;
        const int top = rect.Top - half;
        rect = CSRect(left, top, std::max(left, rect.Right + half), std::max(top, rect.Bottom + half)) & page;
    }
    if (precise.empty())
        return;

    std::vector<CSRect> rects;
    for (const CTextureCell* cell : precise)
        rects.push_back(cell->Rect);
    const CImagePtr painted = paintOutsideRects(context, rects);
    for (CTextureCell* cell : precise) {
        const CSRect old = cell->Rect;
        CTrimProfiles profiles = fillShortRunProfiles(old, *painted);
        const CSRect trimmed =
            trimRectByProfiles(old, profiles.Columns, profiles.Rows, context.Grid.CellSize(), TTrimThreshold::Relative);
        cell->Rect = CSRect(trimmed.Left == old.Left ? old.Left - half : trimmed.Left,
                         trimmed.Top == old.Top ? old.Top - half : trimmed.Top,
                         trimmed.Right == old.Right ? old.Right + half : trimmed.Right,
                         trimmed.Bottom == old.Bottom ? old.Bottom + half : trimmed.Bottom)
            & page;
    }
}

// Which of two regions goes when one lies in the other: a tiny inner one, or one that is not finer than the outer.
int resolveNestedRegions(const ITextureRegions& regions, int i, int j)
{
    constexpr int64_t MinInnerAreaShare = 16;
    const ITextureRegion& first = *regions.GetAt(i);
    const ITextureRegion& second = *regions.GetAt(j);
    const CSRect a = first.GetRect();
    const CSRect b = second.GetRect();
    if (LiesWithin(b, a)) {
        if (MinInnerAreaShare * b.Area() < a.Area())
            return j;
        return AreTextureKindsCompatible(GetTextureKind(second), GetTextureKind(first)) ? -1 : j;
    }
    if (LiesWithin(a, b)) {
        if (MinInnerAreaShare * a.Area() < b.Area())
            return i;
        return AreTextureKindsCompatible(GetTextureKind(first), GetTextureKind(second)) ? -1 : i;
    }
    return -1;
}

// Every region shrinks to the extent of its pattern: coarse ones by the profiles of their elements, fine ones by those
// of their short runs. Slivers are dropped last.
void refineTextureRegions(const CTextureSearchContext& context, const Image::IImage& searched, ITextureRegions& regions)
{
    std::vector<ITextureRegion*> coarse;
    std::vector<ITextureRegion*> fine;
    for (ITextureRegion* region : regions.GetAll())
        (IsFineTexture(GetTextureKind(*region)) ? fine : coarse).push_back(region);
    Korv::Assert(std::ssize(coarse) + std::ssize(fine) == regions.GetCount());

    const int cellSize = context.Grid.CellSize();
    for (ITextureRegion* region : coarse) {
        const CSRect rect = region->GetRect();
        CTextureRectCalculator calculator(rect, cellSize,
            {.MaxPixelCount = region->GetElementMass(),
                .MaxExtent = region->GetElementSize(),
                .SinglePixelsCount = !context.Options.IsAggressiveMode});
        switch (GetTextureKind(*region)) {
        case TTextureKind::Coarse:
            ProcessBlackAreasWith8Connectivity(context.AreasGrid(), searched, rect, calculator);
            break;
        case TTextureKind::CoarseTouching:
            ProcessBlackAreasWith4Connectivity(context.AreasGrid(), searched, rect, calculator);
            break;
        default:
            Korv::GenerateInternalError();
        }
        const CSRect trimmed = trimRectByProfiles(
            rect, calculator.ColumnProfile(), calculator.RowProfile(), cellSize, TTrimThreshold::Zero);
        region->SetRegion(*CreateRegionFromShortRect(trimmed));
    }

    if (!fine.empty()) {
        std::vector<CSRect> rects;
        for (const ITextureRegion* region : fine)
            rects.push_back(region->GetRect());
        const CImagePtr painted = paintOutsideRects(context, rects);
        for (ITextureRegion* region : fine) {
            Korv::Assert(IsFineTexture(GetTextureKind(*region)));
            const CSRect rect = region->GetRect();
            CTrimProfiles profiles = fillShortRunProfiles(rect, *painted);
            const CSRect trimmed =
                trimRectByProfiles(rect, profiles.Columns, profiles.Rows, cellSize, TTrimThreshold::Relative);
            region->SetRegion(*CreateRegionFromShortRect(trimmed));
        }
    }

    for (int i = regions.GetCount() - 1; i >= 0; --i) {
        if (regions.GetAt(i)->GetRect().ShorterSide() < cellSize / CellToMinRegionSide)
            regions.DeleteAt(i);
    }
}

CImagePtr dilateForTextures(const Image::IImage& image, int length)
{
    return length == 0 ? CImagePtr(&image) : DilateHorizontally(image, length);
}

} // namespace

void RemoveNestedTextureRegions(ITextureRegions& regions)
{
    for (int i = 0; i < regions.GetCount(); ++i) {
        for (int j = regions.GetCount() - 1; j > i;) {
            const int loser = resolveNestedRegions(regions, i, j);
            if (loser == i) {
                regions.DeleteAt(i);
                j = regions.GetCount() - 1;
            } else if (loser == j) {
                regions.DeleteAt(j);
                --j;
            } else {
                Korv::Assert(loser == -1);
                --j;
            }
        }
    }
}

void FindTextureAreas(const CTextureSearchContext& context, const Image::IImage& searched, ITextureRegions& regions)
{
    const CTextureCellOptions options = context.CellOptions();
    CTextureCells cells = context.Grid.BuildCells();
    const CWholeImageAreas wholeImage = DistributeSmallAreas(context, searched, cells);
    CountShortRuns(context, searched, TShortRunPass::Plain, cells);
    // Most pages have no candidate at all, and need nothing of the rest.
    if (std::ranges::none_of(
            cells, [&options](const auto& cell) { return GetCellKind(options, *cell) != TTextureCellKind::None; }))
        return;

    const int dilation = context.Sizes.Dilation;
    const CImagePtr dilated = dilateForTextures(searched, dilation);
    CountShortRuns(context, *dilated, TShortRunPass::Dilated, cells);
    std::erase_if(
        cells, [&options](const auto& cell) { return GetCellKind(options, *cell) == TTextureCellKind::None; });
    if (context.Content != nullptr)
        keepCellsOnBornDigitalImages(*context.Content, cells);
    if (!cells.empty())
        filterCellsByGrid(context, searched, cells);
    if (cells.empty())
        return;

    const CImagePtr dilatedBy2 = dilation == 2 ? dilated : DilateHorizontally(searched, 2);
    const CImagePtr dilatedBy4 = dilation == 4 ? dilated : DilateHorizontally(searched, 4);
    for (const auto& cell : cells)
        MeasureCellBlackPixels(searched, *dilatedBy2, *dilatedBy4, *cell);
    GroupAndMergeCells(options, cells);
    growAndRefineCells(context, cells);
    DecideTextureRegions(context, {searched, *dilated, *dilatedBy2, *dilatedBy4}, wholeImage, cells, regions);
    RemoveNestedTextureRegions(regions);
    refineTextureRegions(context, searched, regions);
}

} // namespace Pagora
