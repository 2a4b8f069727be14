#include "Host/Binarisation.h"

#include "Inc/Points.h"
#include "Platform/Image/GrayHistogram.h"
#include "Platform/Image/ImageLines.h"

#include <array>
#include <deque>

namespace Host {

namespace {

constexpr int White = 255;
using CHistogram = Image::CGrayHistogram;

// How bright the bare paper is, or would be, at each place of the page.
class CPaperMap {
public:
    explicit CPaperMap(const Image::IImage& gray);

    // The brightness of each pixel of a line, scaled so that its paper is white.
    void Flatten(int y, std::span<const uint8_t> ink, std::span<uint8_t> light) const;

private:
    // Large enough to show paper between letters, small enough to follow the edge of a shadow.
    static constexpr Pagora::CPoints TileSide{9};
    static constexpr int MinTileSide = 8;
    // A tile is as bright as its brightest tenth.
    static constexpr int BrightShareDivisor = 10;
    // Light does not fall to less than this from one tile to the next; ink does.
    static constexpr float MinLightRatio = 0.6f;
    // Anything darker is ink, even with nothing brighter around.
    static constexpr float MinPaperLight = 64;

    int tileSide;
    int columns;
    int rows;
    std::vector<float> paper;

    std::vector<float> measureTiles(const Image::CGrayImageReader& reader) const;
    std::vector<int> neighboursOf(int tile) const;
    void spreadPaper(const std::vector<float>& measured);
};

CPaperMap::CPaperMap(const Image::IImage& gray) :
    tileSide(std::max(MinTileSide, TileSide.ToPixels(Image::GetImageResolution(gray)))),
    columns((gray.GetWidth() + tileSide - 1) / tileSide), rows((gray.GetHeight() + tileSide - 1) / tileSide)
{
    spreadPaper(measureTiles(Image::CGrayImageReader(gray)));
}

std::vector<float> CPaperMap::measureTiles(const Image::CGrayImageReader& reader) const
{
    std::vector<float> measured;
    for (int top = 0; top < reader.Height(); top += tileSide) {
        const int bottom = std::min(top + tileSide, reader.Height());
        for (int left = 0; left < reader.Width(); left += tileSide) {
            const int width = std::min(tileSide, reader.Width() - left);
            CHistogram inks{};
            for (int y = top; y < bottom; ++y) {
                for (const uint8_t ink : reader.Line(y).subspan(left, width))
                    ++inks[ink];
            }
            int ink = 0;
            for (int64_t rest = width * (bottom - top) / BrightShareDivisor; rest >= inks[ink]; ++ink)
                rest -= inks[ink];
            measured.push_back(static_cast<float>(White - ink));
        }
    }
    return measured;
}

std::vector<int> CPaperMap::neighboursOf(int tile) const
{
    const int column = tile % columns;
    const int row = tile / columns;
    std::vector<int> neighbours;
    for (int y = std::max(row - 1, 0); y < std::min(row + 2, rows); ++y) {
        for (int x = std::max(column - 1, 0); x < std::min(column + 2, columns); ++x)
            neighbours.push_back(y * columns + x);
    }
    return neighbours;
}

// Walks outward from the brightest tile, over paper before over ink. A tile that is covered with ink takes the paper
// of the tile from which it is reached.
void CPaperMap::spreadPaper(const std::vector<float>& measured)
{
    struct CStep {
        int Tile;
        float Paper;
    };
    const auto showsPaper = [&](int tile, float nearbyPaper) {
        for (const int neighbour : neighboursOf(tile))
            nearbyPaper = std::max(nearbyPaper, measured[neighbour]);
        return measured[tile] >= std::max(MinPaperLight, MinLightRatio * nearbyPaper);
    };

    paper.assign(measured.size(), 0);
    const auto brightest = std::max_element(measured.begin(), measured.end());
    std::deque<CStep> steps{{static_cast<int>(brightest - measured.begin()), std::max(*brightest, MinPaperLight)}};
    while (!steps.empty()) {
        const CStep step = steps.front();
        steps.pop_front();
        if (paper[step.Tile] != 0)
            continue;
        paper[step.Tile] = step.Paper;
        for (const int next : neighboursOf(step.Tile)) {
            if (paper[next] != 0)
                continue;
            if (showsPaper(next, step.Paper))
                steps.push_front({next, measured[next]});
            else
                steps.push_back({next, step.Paper});
        }
    }
}

void CPaperMap::Flatten(int y, std::span<const uint8_t> ink, std::span<uint8_t> light) const
{
    // The gain is interpolated between the centres of the tiles, and constant beyond the outermost ones.
    const int half = tileSide / 2;
    const int upperRow = std::max(y - half, 0) / tileSide;
    const int lowerRow = std::min(upperRow + 1, rows - 1);
    const float down = static_cast<float>(std::max(y - half, 0) % tileSide) / static_cast<float>(tileSide);
    const auto gainAt = [&](int column) {
        column = std::clamp(column, 0, columns - 1);
        return White / (paper[upperRow * columns + column] * (1 - down) + paper[lowerRow * columns + column] * down);
    };

    const int width = static_cast<int>(ink.size());
    for (int column = -1; column < columns; ++column) {
        const int centre = column * tileSide + half;
        const float gain = gainAt(column);
        const float slope = (gainAt(column + 1) - gain) / static_cast<float>(tileSide);
        for (int x = std::max(centre, 0); x < std::min(centre + tileSide, width); ++x) {
            const float scaled = static_cast<float>(White - ink[x]) * (gain + slope * static_cast<float>(x - centre));
            light[x] = static_cast<uint8_t>(std::min(static_cast<int>(scaled + 0.5f), White));
        }
    }
}

// Otsu's threshold: the brightness below which pixels are ink, chosen so that ink and paper differ most.
int chooseThreshold(const CHistogram& lights)
{
    // On a page without ink the best split would part the grain of the paper; on one without midtones, any split is
    // as good as another.
    constexpr int MinThreshold = White / 2;
    constexpr int MaxThreshold = White * 3 / 4;

    const std::optional<int> lastInk = Image::FindOtsuLevel(lights);
    return std::clamp(lastInk ? *lastInk + 1 : 0, MinThreshold, MaxThreshold);
}

} // namespace

Korv::CPtr<Image::IImage> Binarise(const Image::IImage& gray)
{
    // Lines this far apart describe the page's histogram well enough.
    constexpr int SampledLineStep = 3;

    const CPaperMap paper(gray);
    const Image::CGrayImageReader reader(gray);
    std::vector<uint8_t> lights(reader.Width());

    CHistogram histogram{};
    for (int y = 0; y < reader.Height(); y += SampledLineStep) {
        paper.Flatten(y, reader.Line(y), lights);
        for (const uint8_t light : lights)
            ++histogram[light];
    }
    const auto isInk = [threshold = chooseThreshold(histogram)](uint8_t light) { return light < threshold; };

    const Korv::CPtr<Image::IImage> result = Image::CreateImage(Image::TColorType::BlackWhite, gray.GetInfo());
    result->SetMetadata(gray.GetMetadata());
    Image::CRleImageWriter writer(*result);
    CRleLineBuffer line;
    for (int y = 0; y < reader.Height(); ++y) {
        paper.Flatten(y, reader.Line(y), lights);
        line.Clear();
        for (auto end = lights.begin(); end != lights.end();) {
            const auto start = std::find_if(end, lights.end(), isInk);
            end = std::find_if_not(start, lights.end(), isInk);
            line.Add(static_cast<int>(start - lights.begin()), static_cast<int>(end - lights.begin()));
        }
        writer.SetLine(y, line);
    }
    return result;
}

} // namespace Host
