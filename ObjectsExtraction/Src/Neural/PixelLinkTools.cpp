#include "ObjectsExtraction/Src/Neural/PixelLinkTools.h"

#include <map>
#include <optional>

namespace Pagora {

namespace {

// Takes a cell of one grid through the page into the grid of the links; empty when the links do not cover it.
std::optional<Korv::CPoint> mapToLinks(
    Korv::CPoint cell, const Image::ICoordinatesConverter& gridConverter, const CHeadOutput& links)
{
    const Korv::CPoint mapped = links.Converter->ToTarget(gridConverter.ToSource(cell));
    if (!links.IsInsideRegion(mapped.Y, mapped.X))
        return std::nullopt;
    return mapped;
}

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

    CRowBitSets seedRows(gridSize.Height);
    for (const Korv::CPoint seed : seeds)
        seedRows.Set(seed);
    CRowBitSets visited(gridSize.Height);
    CRowBitSets componentRows(gridSize.Height);

    std::vector<Korv::CPtr<Image::IRegion>> components;
    std::vector<Korv::CPoint> stack;
    for (const Korv::CPoint seed : seeds) {
        if (visited.Has(seed))
            continue;
        componentRows.Clear();
        stack.assign(1, seed);
        while (!stack.empty()) {
            const Korv::CPoint point = stack.back();
            stack.pop_back();
            if (visited.Has(point))
                continue;
            visited.Set(point);
            componentRows.Set(point);
            const std::optional<Korv::CPoint> pointLinks = mapToLinks(point, converter, links);
            if (!pointLinks)
                continue;
            for (int direction = 0; direction < LinkDirectionCount; ++direction) {
                const Korv::CPoint neighbour = point + LinkDirectionOffsets[direction];
                if (!gridRect.Contains(neighbour) || !seedRows.Has(neighbour) || visited.Has(neighbour))
                    continue;
                const std::optional<Korv::CPoint> neighbourLinks = mapToLinks(neighbour, converter, links);
                if (!neighbourLinks)
                    continue;
                // Two seed cells in one cell of the links have no link between them to test.
                if (*neighbourLinks == *pointLinks
                    || (getLink(linkValues, direction, *pointLinks) > threshold
                        && getLink(linkValues, GetOppositeLinkDirection(direction), *neighbourLinks) > threshold))
                    stack.push_back(neighbour);
            }
        }
        Korv::CPtr<Image::IRegion> region = CreateRegion();
        region->SetBitRows(componentRows.Rows(), {0, 0});
        components.push_back(std::move(region));
    }
    return components;
}

void RefinePixelLinkComponents(std::span<const Korv::CPoint> candidates, const CObjectDetectionHeadsResults& heads,
    float threshold, std::vector<CPixelList>& components)
{
    const Image::ICoordinatesConverter& converter = *heads.Get(TObjectDetectionHeadType::MultiClassObjects).Converter;
    const CHeadOutput& links = heads.Get(TObjectDetectionHeadType::Links);
    const CVolumeView<const float> linkValues = CreateVolumeView(links);
    const int gridHeight = converter.GetTargetSize().Height;

    CRowBitSets freeCells(gridHeight);
    {
        CRowBitSets taken(gridHeight);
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
    CRowBitSets processed(gridHeight);

    struct CProposal {
        int Component;
        float Strength;
    };
    for (bool grown = true; grown;) {
        std::vector<Korv::CPoint> proposedPoints;
        std::vector<std::vector<CProposal>> proposals;
        std::map<std::pair<int, int>, int> proposalIndices;

        for (int component = 0; component < std::ssize(components); ++component) {
            for (const Korv::CPoint pixel : components[component]) {
                if (processed.Has(pixel))
                    continue;
                if (const std::optional<Korv::CPoint> pixelLinks = mapToLinks(pixel, converter, links)) {
                    for (int direction = 0; direction < LinkDirectionCount; ++direction) {
                        const Korv::CPoint neighbour = pixel + LinkDirectionOffsets[direction];
                        if (!freeCells.Has(neighbour))
                            continue;
                        const std::optional<Korv::CPoint> neighbourLinks = mapToLinks(neighbour, converter, links);
                        if (!neighbourLinks)
                            continue;
                        const float strength = std::min(getLink(linkValues, direction, *pixelLinks),
                            getLink(linkValues, GetOppositeLinkDirection(direction), *neighbourLinks));
                        if (strength < threshold)
                            continue;
                        const auto [entry, isNew] = proposalIndices.try_emplace(
                            std::pair(neighbour.Y, neighbour.X), static_cast<int>(proposedPoints.size()));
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
