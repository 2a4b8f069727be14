// The two derivatives of a gray image, row by row.
//
// The derivative at a pixel is the step to it from its left or upper neighbour: the sum of a box that starts at the
// pixel, less that of the box before it. A box is 3 pixels deep in the direction of the step and 5 wide across it.
#pragma once

#include "Platform/Image/ImageLines.h"

#include <cstdint>
#include <vector>

namespace Pagora {

// One row of a derivative. It is 0 in the columns where the boxes would leave the image.
class CGradientLine {
public:
    explicit CGradientLine(int width);

    int Width() const { return width; }
    int operator[](int x) const { return values[x]; }
    // The first column from x on whose magnitude reaches the threshold, or the width.
    int FindStrong(int x, int threshold) const;

private:
    friend class CGradientLines;

    int width;
    // With room after the last column, so that whole vectors can be read and written.
    std::vector<int16_t> values;
};

class CGradientLines {
public:
    static constexpr int BoxDepth = 3;
    static constexpr int BoxHalfWidth = 2;
    static constexpr int BoxArea = BoxDepth * (2 * BoxHalfWidth + 1);

    // Both sides of the image are more than two box depths long.
    explicit CGradientLines(const Image::IImage& image);

    // Rows come one after another from the top. The first and the last `BoxDepth` rows have no derivatives, and are
    // left out.
    void MoveToRow(int y);

    const CGradientLine& Horizontal() const { return horizontal; }
    const CGradientLine& Vertical() const { return vertical; }

private:
    Image::CGrayImageReader reader;
    // For each column, the sum over the rows of a horizontal step's boxes, and the vertical step of that column alone.
    std::vector<int16_t> columnSums;
    std::vector<int16_t> columnSteps;
    CGradientLine horizontal;
    CGradientLine vertical;

    void startColumns();
    void slideColumns(int y);
    void sumColumns();
};

} // namespace Pagora
