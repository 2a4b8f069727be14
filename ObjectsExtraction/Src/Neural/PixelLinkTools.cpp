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
    const Image::ICoordinatesConverter& converter = *heads.Get(TObjectDetectionHeadType::MultiClassObjects).Converter;
    const CHeadOutput& links = heads.Get(TObjectDetectionHeadType::Links);
    const CVolumeView<const float> linkValues = CreateVolumeView(links);
    const CLinksMapping toLinks(converter, links);
    const int gridHeight = converter.GetTargetSize().Height;

    const int gridWidth = converter.GetTargetSize().Width;
    CRowBitSets freeCells(gridHeight, gridWidth);
    {
        CRowBitSets taken(gridHeight, gridWidth);
        for (const CPixelList& component : components) {
            for (const Korv::CPoint pixel : component)
                taken.Set(pixel);
        }
        for (const Korv::CPoint candidate : candidates) {
            // A candidate off the grid could never be a neighbour.
            if (0 <= candidate.Y && candidate.Y < gridHeight && candidate.X >= 0 && !taken.Has(candidate))
                freeCells.Set(candidate);
        }
    }
    CRowBitSets processed(gridHeight, gridWidth);

    struct CProposal {
        int Component;
        float Strength;
    };
    for (bool grown = true; grown;) {
        std::vector<Korv::CPoint> proposedPoints;
        std::vector<std::vector<CProposal>> proposals;
        std::unordered_map<int64_t, int> proposalIndices;

        for (int component = 0; component < std::ssize(components); ++component) {
            for (const Korv::CPoint pixel : components[component]) {
                if (processed.Has(pixel))
                    continue;
                if (const std::optional<Korv::CPoint> pixelLinks = toLinks.Map(pixel)) {
                    for (int direction = 0; direction < LinkDirectionCount; ++direction) {
                        const Korv::CPoint neighbour = pixel + LinkDirectionOffsets[direction];
                        if (!freeCells.Has(neighbour))
                            continue;
                        const std::optional<Korv::CPoint> neighbourLinks = toLinks.Map(neighbour);
                        if (!neighbourLinks)
                            continue;
                        const float strength = std::min(getLink(linkValues, direction, *pixelLinks),
                            getLink(linkValues, GetOppositeLinkDirection(direction), *neighbourLinks));
                        if (strength < threshold)
                            continue;
                        const auto [entry, isNew] =
                            proposalIndices.try_emplace(int64_t{neighbour.Y} << 32 | static_cast<uint32_t>(neighbour.X),
                                static_cast<int>(proposedPoints.size()));
                        if (isNew) {
                            proposedPoints.push_back(neighbour);
                            proposals.emplace_back();
                        }
                        proposals[entry->second].push_back({component, strength});
                    }
                }
                processed.Set(pixel);
            }
        }

        for (int index = 0; index < std::ssize(proposedPoints); ++index) {
            Korv::Assert(!proposals[index].empty());
            const CProposal* best = &proposals[index].front();
            for (const CProposal& proposal : proposals[index]) {
                if (proposal.Strength > best->Strength)
                    best = &proposal;
            }
            Korv::Assert(0 <= best->Component && best->Component < std::ssize(components));
            components[best->Component].push_back(proposedPoints[index]);
            freeCells.Set(proposedPoints[index], false);
        }
        grown = !proposedPoints.empty();
    }
}

} // namespace Pagora
