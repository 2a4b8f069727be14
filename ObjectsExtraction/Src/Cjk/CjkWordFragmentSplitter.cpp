#include "ObjectsExtraction/Src/Cjk/CjkWordFragmentSplitter.h"

#include "Inc/Points.h"
#include "ObjectsExtraction/Src/Cjk/StrokeCounter.h"
#include "Platform/Image/ImageLines.h"
#include "Platform/Objects/QualityUnion.h"
#include "Toolset/Statistics/Histogram.h"
#include "Toolset/Structures/DijkstraPathFinder.h"

namespace Pagora {

namespace {

using Korv::rational;

// The profile of thinner text says nothing about its characters.
constexpr CPoints MaxUnsplitThickness{3};
// A cut through this many strokes has no worth.
constexpr int MaxStrokesCut = 3;
// In thicknesses of the line. A longer symbol is considered only where there is no cut inside it.
constexpr rational MaxSymbolLength{3, 2};

std::vector<int> calculateProfile(const Image::CRleImageReader& reader, TOrientation orientation)
{
    if (orientation == TOrientation::Vertical) {
        std::vector<int> rows(reader.Height());
        for (int y = 0; y < reader.Height(); ++y)
            rows[y] = reader.Line(y).CountBlack();
        return rows;
    }
    std::vector<int> columns(reader.Width() + 1);
    for (int y = 0; y < reader.Height(); ++y) {
        for (const CRleStroke stroke : reader.Line(y)) {
            ++columns[stroke.Start];
            --columns[stroke.End];
        }
    }
    columns.pop_back();
    MakeCumulative(columns, 0, reader.Width());
    return columns;
}

std::vector<int> smooth(std::span<const int> profile)
{
    std::vector<int> smoothed(profile.begin(), profile.end());
    for (size_t i = 1; i + 1 < profile.size(); ++i) {
        const auto [low, high] = std::minmax(profile[i - 1], profile[i + 1]);
        smoothed[i] = std::clamp(profile[i], low, high);
    }
    return smoothed;
}

// Measured the way that a cut runs.
int calculateStrokeThickness(const Image::CRleImageReader& reader, TOrientation orientation)
{
    CStrokeCounter counter;
    for (int y = 0; y < reader.Height(); ++y)
        counter.AddLine(reader.Line(y));
    Korv::Assert(counter.HasInk());
    return counter.MeanStroke(Across(orientation));
}

// Nothing for a symbol that is square or a little narrower; too long costs twice as much as too short.
int calculateShapeCost(int length, int thickness)
{
    const rational elongation(length, thickness);
    const rational excess = std::max<rational>(elongation - 1, 0);
    const rational shortfall = std::max<rational>(rational(3, 4) - elongation, 0);
    return (100 * excess + 50 * shortfall).RoundAwayFromZero();
}

} // namespace

struct CCjkWordFragmentSplitterImpl::CCut {
    // A plateau of the smoothed profile.
    CInterval Band;
    // Whether the band is a gap, which then belongs to neither symbol.
    bool IsClean = false;
    CQuality Quality = BestQuality;

    int EndOfSymbolBefore() const { return IsClean ? Band.Begin : Band.Center(); }
    int StartOfSymbolAfter() const { return IsClean ? Band.End : Band.Center(); }
};

struct CCjkWordFragmentSplitterImpl::CSplit : CSimpleGraphNode<CSplit, CSymbol>, CCut {
    explicit CSplit(const CCut& cut) : CCut(cut) {}
};

struct CCjkWordFragmentSplitterImpl::CSymbol : CSimpleGraphEdge<CSplit, CSymbol> {
    CInterval Range;
    int Cost;

    CSymbol(CInterval range, int cost) : Range(range), Cost(cost) {}
    int GetLength() const { return Cost; }
};

class CCjkWordFragmentSplitterImpl::CSegmentationGraph {
public:
    // The cuts are in order along the line, from the one at the start of the image to the one at its end.
    CSegmentationGraph(std::span<const CCut> cuts, int thickness)
    {
        Korv::Assert(cuts.size() >= 2);
        for (const CCut& cut : cuts)
            graph.AddNode(cut);
        const int maxLength = (MaxSymbolLength * thickness).Floor();
        for (CSplit& from : graph.Nodes()) {
            for (CSplit* to = from.Next(); to != nullptr; to = to->Next()) {
                if (to != from.Next() && Gap(from.Band, to->Band) > maxLength)
                    break;
                CreateSymbol(from, *to, thickness);
            }
        }
    }

    std::vector<CInterval> FindCheapestSymbols() const
    {
        const CSplit& finalSplit = *graph.Nodes().Last();
        CDijkstraPathFinder<CSplit, CSymbol, CLengthInfoByMethod<&CSymbol::GetLength>> finder(*graph.Nodes().First());
        while (!finder.IsReached(finalSplit) && finder.QueueSize() > 0)
            finder.ProcessNextNode();
        Korv::Assert(finder.IsReached(finalSplit));

        std::vector<CInterval> ranges;
        for (const CSymbol* symbol : finder.GetPath(finalSplit).Edges)
            ranges.push_back(symbol->Range);
        return ranges;
    }

private:
    CSimpleGraph<CSplit, CSymbol> graph;

    void CreateSymbol(CSplit& from, CSplit& to, int thickness)
    {
        const CInterval range{from.StartOfSymbolAfter(), to.EndOfSymbolBefore()};
        if (range.IsEmpty())
            return;
        const int cutsCost = GetQualityLossPercent(from.Quality) + GetQualityLossPercent(to.Quality);
        graph.AddEdge(from, to, range, calculateShapeCost(range.Length(), thickness) + cutsCost);
    }
};

CCjkWordFragmentSplitterImpl::CCjkWordFragmentSplitterImpl(const CWordFragment& fragment, const Image::IImage& image) :
    CDebugInfoLogger(image), fragment(fragment), image(&image), orientation(fragment.Orientation()),
    thickness(CSRect(Image::GetImageSize(image)).Thickness(orientation)),
    profile(calculateProfile(Image::CRleImageReader(image), orientation)), smoothedProfile(smooth(profile)),
    strokeThickness(calculateStrokeThickness(Image::CRleImageReader(image), orientation))
{}

CCjkWordFragmentSymbols CCjkWordFragmentSplitterImpl::Split(TSplitMode mode) const
{
    if (mode == TSplitMode::Whole)
        return {fragment, *image, {CSRect(Image::GetImageSize(*image))}};
    return {fragment, *image, FindSymbolBoxes(findSymbolRanges())};
}

std::vector<CInterval> CCjkWordFragmentSplitterImpl::findSymbolRanges() const
{
    Korv::CStackManager stack;
    const Korv::CMemoryManagerSwitcher onStack(stack);
    return CSegmentationGraph(FindSplits(), thickness).FindCheapestSymbols();
}

// In order along the line, with one at each end.
std::vector<CCjkWordFragmentSplitterImpl::CCut> CCjkWordFragmentSplitterImpl::FindSplits() const
{
    std::vector<CCut> cuts{{.Band = {0, 1}}};
    if (thickness > MaxUnsplitThickness.ToPositivePixels(Resolution())) {
        for (const CExtremum extremum : FindLocalExtrema(smoothedProfile)) {
            if (extremum.IsMaximum)
                continue;
            if (const std::optional<CCut> cut = CreateSplitAtMinimum(extremum.Position))
                cuts.push_back(*cut);
        }
    }
    const int length = static_cast<int>(profile.size());
    cuts.push_back({.Band = {length, length + 1}});
    return cuts;
}

// The position is the last of its plateau.
std::optional<CCjkWordFragmentSplitterImpl::CCut> CCjkWordFragmentSplitterImpl::CreateSplitAtMinimum(int position) const
{
    const int level = smoothedProfile[position];
    const CInterval band{FindLastDifferent(smoothedProfile, 0, position + 1, level) + 1, position + 1};
    if (band.Begin == 0 || band.End == std::ssize(profile))
        return std::nullopt;

    const int ink = *std::min_element(profile.begin() + band.Begin, profile.begin() + band.End);
    // The image's height serves both orientations, so in a column only the strokes limit the ink.
    const int maxInk = std::min(MaxStrokesCut * strokeThickness, image->GetHeight() / 2);
    const CQuality inkQuality = FallingRamp(ink, 0, maxInk);
    if (inkQuality < HalfQuality)
        return std::nullopt;
    return CCut{
        band, level == 0, orientation == TOrientation::Vertical ? inkQuality : rateHorizontalCut(band, inkQuality)};
}

// A narrow gap just before a stroke of full height is typical of the inside of a character, Korean ones above all.
CQuality CCjkWordFragmentSplitterImpl::rateHorizontalCut(CInterval band, CQuality inkQuality) const
{
    const int minimum = band.End - 1;
    const int peakEnd =
        static_cast<int>(std::is_sorted_until(profile.begin() + minimum, profile.end()) - profile.begin());
    const int peak = profile[peakEnd - 1];
    const int distance = FindLastDifferent(profile, 0, peakEnd, peak) - minimum;
    const CQuality isBeforeStem = MultiplyQualities(
        RisingRamp(peak, rational(3 * thickness, 4), thickness), FallingRamp(distance, 0, rational(thickness, 4)));

    const CQuality isWide = RisingRamp(band.Length(), thickness / 16 + 1, thickness / 4 + 1);
    return UniteQualities(isWide, MultiplyQualities(isBeforeStem.Complement(), inkQuality));
}

std::vector<CSRect> CCjkWordFragmentSplitterImpl::FindSymbolBoxes(std::span<const CInterval> symbols) const
{
    const Image::CRleImageReader reader(*image);
    const auto findInkBox = [&](CInterval columns, CInterval rows) {
        CSRect box;
        for (int y = rows.Begin; y < rows.End; ++y) {
            const std::span<const CRleStroke> strokes = reader.Line(y).Crossing(columns.Begin, columns.End);
            if (!strokes.empty())
                box |= {std::max<int>(strokes.front().Start, columns.Begin), y,
                    std::min<int>(strokes.back().End, columns.End), y + 1};
        }
        return box;
    };

    std::vector<CSRect> boxes;
    int previousEnd = 0;
    for (const CInterval symbol : symbols) {
        // In a column, a thin stroke that smoothing has hidden in a gap goes to the symbol below.
        boxes.push_back(orientation == TOrientation::Horizontal
                ? findInkBox(symbol, {0, thickness})
                : findInkBox({0, thickness}, {previousEnd, symbol.End}));
        previousEnd = symbol.End;
    }
    return boxes;
}

} // namespace Pagora
