#include "ObjectsExtraction/Src/Neural/PixelLinkTools.h"

#include <optional>
#include <unordered_map>

namespace Pagora {

namespace {

// Takes cells of one grid through the page into the grid of the links; empty where the links do not cover them.
class CLinksMapping {
public:
    CLinksMapping(const Image::ICoordinatesConverter& grid, const CHeadOutput& links) :
        mapping(grid, links.Converter.Get()), size(links.Tensor.Size()), covered(size.Area())
    {
        // Looked up for every neighbour of every cell, which the region's own test would make slow.
        ForEachPositionInRegion(links, [&](int row, int column) { covered[row * size.Width + column] = true; });
    }

    std::optional<Korv::CPoint> Map(Korv::CPoint cell) const
    {
        const Korv::CPoint mapped = mapping.Map(cell);
        if (mapped.X < 0 || mapped.X >= size.Width || mapped.Y < 0 || mapped.Y >= size.Height
            || !covered[mapped.Y * size.Width + mapped.X])
            return std::nullopt;
        return mapped;
    }

private:
    const CGridMapping mapping;
    const Korv::CSize size;
    std::vector<bool> covered;
};

float getLink(const CVolumeView<const float>& links, int direction, Korv::CPoint cell)
{
    return links(cell.X, cell.Y, direction);
}

// Grows pixel-list components of the MultiClassObjects grid by the free candidates that the Links head ties to them.
// Each pass looks only from the pixels that earlier passes have not looked from, so every pixel's neighbourhood is
// examined once.
class CComponentsGrowth {
public:
    CComponentsGrowth(const CObjectDetectionHeadsResults& heads, float threshold,
        std::span<const Korv::CPoint> candidates, const std::vector<CPixelList>& components) :
        grid(*heads.Get(TObjectDetectionHeadType::MultiClassObjects).Converter),
        links(heads.Get(TObjectDetectionHeadType::Links)), linkValues(CreateVolumeView(links)), toLinks(grid, links),
        threshold(threshold), freeCells(getFreeCandidatePoints(candidates, components)),
        processed(grid.GetTargetSize().Height, grid.GetTargetSize().Width)
    {}

    // Returns whether some candidate joined a component.
    bool GrowOnce(std::vector<CPixelList>& components)
    {
        CProposals proposals;
        for (int component = 0; component < std::ssize(components); ++component) {
            for (const Korv::CPoint pixel : components[component]) {
                if (!processed.Has(pixel)) {
                    proposeNeighbours(component, pixel, proposals);
                    processed.Set(pixel);
                }
            }
        }
        for (const auto& [point, offers] : proposals.Points()) {
            const int winner = getStrongestOffer(offers).Component;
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
    // The candidates offered in a pass, in the order in which they were first offered, each with its offers.
    class CProposals {
    public:
        void Add(Korv::CPoint point, const COffer& offer)
        {
            const auto [entry, isNew] = indices.try_emplace(
                int64_t{point.Y} << 32 | static_cast<uint32_t>(point.X), static_cast<int>(points.size()));
            if (isNew)
                points.emplace_back(point, std::vector<COffer>());
            points[entry->second].second.push_back(offer);
        }
        const std::vector<std::pair<Korv::CPoint, std::vector<COffer>>>& Points() const { return points; }

    private:
        std::vector<std::pair<Korv::CPoint, std::vector<COffer>>> points;
        std::unordered_map<int64_t, int> indices;
    };

    const Image::ICoordinatesConverter& grid;
    const CHeadOutput& links;
    const CVolumeView<const float> linkValues;
    const CLinksMapping toLinks;
    const float threshold;
    CRowBitSets freeCells;
    CRowBitSets processed;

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

    // The weaker of the two links between a pixel and a free neighbour ties them, when it reaches the threshold. Two
    // pixels in one cell of the links have no shortcut here.
    void proposeNeighbours(int component, Korv::CPoint pixel, CProposals& proposals) const
    {
        const std::optional<Korv::CPoint> pixelLinks = toLinks.Map(pixel);
        if (!pixelLinks)
            return;
        for (int direction = 0; direction < LinkDirectionCount; ++direction) {
            const Korv::CPoint neighbour = pixel + LinkDirectionOffsets[direction];
            if (!freeCells.Has(neighbour))
                continue;
            const std::optional<Korv::CPoint> neighbourLinks = toLinks.Map(neighbour);
            if (!neighbourLinks)
                continue;
            const float strength = std::min(getLink(linkValues, direction, *pixelLinks),
                getLink(linkValues, GetOppositeLinkDirection(direction), *neighbourLinks));
            // Written so that a value that is not a number ties nothing.
            if (strength >= threshold)
                proposals.Add(neighbour, {component, strength});
        }
    }

    // The first of the strongest, which is the one of the lowest component among equals.
    static const COffer& getStrongestOffer(const std::vector<COffer>& offers)
    {
        Korv::Assert(!offers.empty());
        const COffer* best = &offers.front();
        for (const COffer& offer : offers) {
            if (offer.Strength > best->Strength)
                best = &offer;
        }
        return *best;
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
    const Image::ICoordinatesConverter& converter = Korv::NotNull(seedConverter);
    const Korv::CSize gridSize = converter.GetTargetSize();
    const Korv::CRect gridRect(gridSize);
    const CVolumeView<const float> linkValues = CreateVolumeView(links);
    const CLinksMapping toLinks(converter, links);

    CRowBitSets seedRows(gridSize.Height, gridSize.Width);
    for (const Korv::CPoint seed : seeds)
        seedRows.Set(seed);
    CRowBitSets visited(gridSize.Height, gridSize.Width);
    std::vector<Korv::CPoint> component;

    std::vector<Korv::CPtr<Image::IRegion>> components;
    std::vector<Korv::CPoint> stack;
    for (const Korv::CPoint seed : seeds) {
        if (visited.Has(seed))
            continue;
        component.clear();
        stack.assign(1, seed);
        while (!stack.empty()) {
            const Korv::CPoint point = stack.back();
            stack.pop_back();
            if (visited.Has(point))
                continue;
            visited.Set(point);
            component.push_back(point);
            const std::optional<Korv::CPoint> pointLinks = toLinks.Map(point);
            if (!pointLinks)
                continue;
            for (int direction = 0; direction < LinkDirectionCount; ++direction) {
                const Korv::CPoint neighbour = point + LinkDirectionOffsets[direction];
                if (!gridRect.Contains(neighbour) || !seedRows.Has(neighbour) || visited.Has(neighbour))
                    continue;
                const std::optional<Korv::CPoint> neighbourLinks = toLinks.Map(neighbour);
                if (!neighbourLinks)
                    continue;
                // Two seed cells in one cell of the links have no link between them to test.
                if (*neighbourLinks == *pointLinks
                    || (getLink(linkValues, direction, *pointLinks) > threshold
                        && getLink(linkValues, GetOppositeLinkDirection(direction), *neighbourLinks) > threshold))
                    stack.push_back(neighbour);
            }
        }
        components.push_back(CreateRegionFromPoints(component));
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
