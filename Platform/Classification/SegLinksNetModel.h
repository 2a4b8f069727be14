// The network that finds text as small boxes, the segments, with links between neighbours.
#pragma once

#include "Platform/Image/Image.h"
#include "Platform/Objects/Quality.h"

#include <array>
#include <string>
#include <vector>

namespace Pagora {

class CSegLinksNetModel {
public:
    // Clockwise from the top.
    enum TLink { Up, UpRight, Right, DownRight, Down, DownLeft, Left, UpLeft, LinkCount };
    // The neighbour that each link leads to.
    static constexpr std::array<Korv::CPoint, LinkCount> LinkOffsets{
        {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

    struct CSegment {
        // The segment's cell: a square, in pixels of the given image.
        Korv::CRect Anchor;
        CQuality Score = WorstQuality;
        CQuality VerticalQuality = WorstQuality;
        CQuality InvertedQuality = WorstQuality;
        std::array<CQuality, LinkCount> Links;
        // With s the anchor's side, the segment's centre is the anchor's plus s * (Dx, Dy), and its size is s * e^Dw by
        // s * e^Dh. Dx and Dw run along the line.
        float Dx = 0;
        float Dy = 0;
        float Dw = 0;
        float Dh = 0;
    };

    // Rows of segments.
    using CLayer = std::vector<std::vector<CSegment>>;
    // The finest layer first; a cell of each next one covers two by two of the one before.
    using CResultGroup = std::vector<CLayer>;

    explicit CSegLinksNetModel(std::string modelName) : modelName(std::move(modelName)) {}
    virtual ~CSegLinksNetModel() = default;

    const std::string& GetModelName() const { return modelName; }

    // Takes any colour type. Gives one group of three layers, whose cells may overhang the image on the right and at
    // the bottom.
    virtual std::vector<CResultGroup> Run(const Image::IImage& image, int resolution) const;

private:
    std::string modelName;
};

} // namespace Pagora
