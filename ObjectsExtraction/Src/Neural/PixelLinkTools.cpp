#include "ObjectsExtraction/Src/Neural/PixelLinkTools.h"

namespace Pagora {

namespace {

// Takes cells of one grid through the page into the grid of the links, and reads the links there. A mapped cell is
// its index in a plane of the links, a plain number, because the mapping runs for every neighbour of every cell.
class CLinksMapping {
public:
    // Where the links do not cover a cell.
    static constexpr int64_t NoCell = -1;

    CLinksMapping(const Image::ICoordinatesConverter& grid, const CHeadOutput& links) :
        mapping(grid, links.Converter.Get()), size(links.Tensor.Size()), values(CreateVolumeView(links)),
        covered(size.Area())
    {
        // Looked up for every neighbour of every cell, which the region's own test would make slow.
        ForEachPositionInRegion(links, [&](int row, int column) { covered[row * size.Width + column] = true; });
    }

    int64_t Map(Korv::CPoint cell) const
    {
        const Korv::CPoint mapped = mapping.Map(cell);
        if (mapped.X < 0 || mapped.X >= size.Width || mapped.Y < 0 || mapped.Y >= size.Height)
            return NoCell;
        const int64_t index = int64_t{mapped.Y} * size.Width + mapped.X;
        return covered[index] ? index : NoCell;
    }

    // The link from a mapped cell towards its neighbour in the direction.
    float Link(int direction, int64_t cell) const { return values.Data()[direction * values.PlaneSize() + cell]; }

private:
    const CGridMapping mapping;
    const Korv::CSize size;
    const CVolumeView<const float> values;
    std::vector<bool> covered;
};

// Grows pixel-list components of the MultiClassObjects grid by the free candidates that the Links head ties to them.
// Each pass looks only from the pixels that earlier passes have not looked from, so every pixel's neighbourhood is
// examined once.
class CComponentsGrowth {
public:
    CComponentsGrowth(const CObjectDetectionHeadsResults& heads, float threshold,
        std::span<const Korv::CPoint> candidates, const std::vector<CPixelList>& components) :
        grid(*heads.Get(TObjectDetectionHeadType::MultiClassObjects).Converter),
        toLinks(grid, heads.Get(TObjectDetectionHeadType::Links)), threshold(threshold),
        freeCells(getFreeCandidatePoints(candidates, components)),
        processed(grid.GetTargetSize().Height, grid.GetTargetSize().Width), proposals(getCandidateCells(candidates))
    {}

    // Returns whether some candidate joined a component.
    bool GrowOnce(std::vector<CPixelList>& components)
    {
        proposals.Clear();
        firstUnprocessed.resize(components.size());
        for (int component = 0; component < std::ssize(components); ++component) {
            const CPixelList& pixels = components[component];
            for (size_t index = firstUnprocessed[component]; index < pixels.size(); ++index) {
                if (!processed.Has(pixels[index])) {
                    proposeNeighbours(component, pixels[index]);
                    processed.Set(pixels[index]);
                }
            }
            firstUnprocessed[component] = pixels.size();
        }
        for (const auto& [point, offer] : proposals.Points()) {
            const int winner = offer.Component;
            Korv::Assert(0 <= winner && winner < std::ssize(components));
            components[winner].push_back(point);
            freeCells.Set(point, false);
        }
        return !proposals.Points().empty();
    }

private:
    struct COffer {
        int Component;
        float Strength;
    };
    // The candidates offered in a pass, in the order in which they were first offered, each with the first of its
    // strongest offers, which is the one of the lowest component among equals. Only free candidates are offered, so
    // a table over the cells that they may take finds an earlier offer at the cost of a look-up.
    class CProposals {
    public:
        explicit CProposals(Korv::CSize cells) : width(cells.Width), indices(cells.Area(), NotOffered) {}

        void Add(Korv::CPoint point, const COffer& offer)
        {
            int& index = indices[int64_t{point.Y} * width + point.X];
            if (index == NotOffered) {
                index = static_cast<int>(points.size());
                points.emplace_back(point, offer);
            } else if (COffer& best = points[index].second; offer.Strength > best.Strength) {
                best = offer;
            }
        }
        const std::vector<std::pair<Korv::CPoint, COffer>>& Points() const { return points; }
        // For the next pass.
        void Clear()
        {
            for (const auto& [point, offer] : points)
                indices[int64_t{point.Y} * width + point.X] = NotOffered;
            points.clear();
        }

    private:
        static constexpr int NotOffered = -1;
        const int width;
        std::vector<std::pair<Korv::CPoint, COffer>> points;
        std::vector<int> indices;
    };

    const Image::ICoordinatesConverter& grid;
    const CLinksMapping toLinks;
    const float threshold;
    CRowBitSets freeCells;
    CRowBitSets processed;
    CProposals proposals;
    // Per component, where the pixels that no pass has looked from begin: components only grow at their ends.
    std::vector<size_t> firstUnprocessed;

    // The candidates that no component holds yet. A component pixel off the grid's rows is an internal error.
    CRowBitSets getFreeCandidatePoints(
        std::span<const Korv::CPoint> candidates, const std::vector<CPixelList>& components) const
    {
        const Korv::CSize size = grid.GetTargetSize();
        CRowBitSets taken(size.Height, size.Width);
        for (const CPixelList& component : components) {
            for (const Korv::CPoint pixel : component)
                taken.Set(pixel);
        }
        CRowBitSets free(size.Height, size.Width);
        for (const Korv::CPoint candidate : candidates) {
            // A candidate off the grid could never be a neighbour.
            if (0 <= candidate.Y && candidate.Y < size.Height && candidate.X >= 0 && !taken.Has(candidate))
                free.Set(candidate);
        }
        return free;
    }

    // The cells of the grid's rows that hold a candidate, which a candidate right of the grid widens.
    Korv::CSize getCandidateCells(std::span<const Korv::CPoint> candidates) const
    {
        Korv::CSize cells = grid.GetTargetSize();
        for (const Korv::CPoint candidate : candidates)
            cells.Width = std::max(cells.Width, candidate.X + 1);
        return cells;
    }

    // The weaker of the two links between a pixel and a free neighbour ties them, when it reaches the threshold. Two
    // pixels in one cell of the links have no shortcut here.
    void proposeNeighbours(int component, Korv::CPoint pixel)
    {
        const int64_t pixelLinks = toLinks.Map(pixel);
        if (pixelLinks == CLinksMapping::NoCell)
            return;
        for (int direction = 0; direction < LinkDirectionCount; ++direction) {
            const Korv::CPoint neighbour = pixel + LinkDirectionOffsets[direction];
            if (!freeCells.Has(neighbour))
                continue;
            const int64_t neighbourLinks = toLinks.Map(neighbour);
            if (neighbourLinks == CLinksMapping::NoCell)
                continue;
            const float strength = std::min(
                toLinks.Link(direction, pixelLinks), toLinks.Link(GetOppositeLinkDirection(direction), neighbourLinks));
            // Written so that a value that is not a number ties nothing.
            if (strength >= threshold)
                proposals.Add(neighbour, {component, strength});
        }
    }
};

} // namespace

std::vector<Korv::CPoint> GetEightNeighbours(Korv::CPoint point)
{
    std::vector<Korv::CPoint> neighbours;
    neighbours.reserve(LinkDirectionCount);
    for (const Korv::CPoint offset : LinkDirectionOffsets)
        neighbours.push_back(point + offset);
    return neighbours;
}

std::vector<Korv::CPtr<Image::IRegion>> ExtractPixelLinkComponents(std::span<const Korv::CPoint> seeds,
    const Image::ICoordinatesConverter* seedConverter, const CHeadOutput& links, float threshold)
{
    return CreateRegionsFromPixelLists(ExtractPixelLinkComponentPixels(seeds, seedConverter, links, threshold));
}

std::vector<CPixelList> ExtractPixelLinkComponentPixels(std::span<const Korv::CPoint> seeds,
    const Image::ICoordinatesConverter* seedConverter, const CHeadOutput& links, float threshold)
{
    const Image::ICoordinatesConverter& converter = Korv::NotNull(seedConverter);
    const Korv::CSize gridSize = converter.GetTargetSize();
    const Korv::CRect gridRect(gridSize);
    const CLinksMapping toLinks(converter, links);

    CRowBitSets seedRows(gridSize.Height, gridSize.Width);
    for (const Korv::CPoint seed : seeds)
        seedRows.Set(seed);
    CRowBitSets visited(gridSize.Height, gridSize.Width);

    std::vector<CPixelList> components;
    std::vector<Korv::CPoint> stack;
    for (const Korv::CPoint seed : seeds) {
        if (visited.Has(seed))
            continue;
        CPixelList& component = components.emplace_back();
        stack.assign(1, seed);
        while (!stack.empty()) {
            const Korv::CPoint point = stack.back();
            stack.pop_back();
            if (visited.Has(point))
                continue;
            visited.Set(point);
            component.push_back(point);
            const int64_t pointLinks = toLinks.Map(point);
            if (pointLinks == CLinksMapping::NoCell)
                continue;
            for (int direction = 0; direction < LinkDirectionCount; ++direction) {
                const Korv::CPoint neighbour = point + LinkDirectionOffsets[direction];
                if (!gridRect.Contains(neighbour) || !seedRows.Has(neighbour) || visited.Has(neighbour))
                    continue;
                const int64_t neighbourLinks = toLinks.Map(neighbour);
                if (neighbourLinks == CLinksMapping::NoCell)
                    continue;
                // Two seed cells in one cell of the links have no link between them to test.
                if (neighbourLinks == pointLinks
                    || (toLinks.Link(direction, pointLinks) > threshold
                        && toLinks.Link(GetOppositeLinkDirection(direction), neighbourLinks) > threshold))
                    stack.push_back(neighbour);
            }
        }
    }
    return components;
}

void RefinePixelLinkComponents(std::span<const Korv::CPoint> candidates, const CObjectDetectionHeadsResults& heads,
    float threshold, std::vector<CPixelList>& components)
{
    CComponentsGrowth growth(heads, threshold, candidates, components);
    // Pass after pass, until one adds nothing.
    while (growth.GrowOnce(components)) {
    }
}

} // namespace Pagora
