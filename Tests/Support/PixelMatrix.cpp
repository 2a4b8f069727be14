/*
 * Converts between plain pixels and run-length lines, and finds connected areas by a simple flood
 * fill. Both reading constructors pass their lines through drawLine, and both exports build theirs
 * with encodeLine. Derived pictures come from Generate, which asks for pixels row by row.
 */
#include "Tests/Support/PixelMatrix.h"

#include "Platform/Image/ImageLines.h"

#include <ostream>
#include <random>

namespace Pagora::Testing {

CPixelMatrix::CPixelMatrix(const Image::IImage& image) : CPixelMatrix(image.GetWidth(), image.GetHeight())
{
    const Image::CRleImageReader reader(image);
    for (int y = 0; y < height; ++y)
        drawLine(y, reader.Line(y));
}

CPixelMatrix::CPixelMatrix(const CRLEImageData& data) : CPixelMatrix(data.GetWidth(), data.GetHeight())
{
    int y = 0;
    for (const CRleLine line : data)
        drawLine(y++, line);
}

CPixelMatrix CPixelMatrix::Random(int width, int height, int blackPercent, unsigned seed)
{
    std::mt19937 random(seed);
    // One number is drawn for each pixel in raster order, so a change in the order of Generate's
    // loops would change the picture of every seed. With 0 percent no pixel is black, with 100 all
    // are.
    return Generate(width, height, [&](int, int) { return static_cast<int>(random() % 100) < blackPercent; });
}

CPixelMatrix CPixelMatrix::Cut(const Korv::CRect& rect) const
{
    return Generate(rect.Width(), rect.Height(), [&](int x, int y) { return (*this)(rect.Left + x, rect.Top + y); });
}

CPixelMatrix CPixelMatrix::Inverted() const
{
    return Generate(width, height, [this](int x, int y) { return !(*this)(x, y); });
}

std::vector<CPixelMatrix::CPixels> CPixelMatrix::FloodFill(TNeighbours neighbours) const
{
    // The side neighbours must come first: for four neighbours only the first 4 steps are used.
    constexpr Korv::CPoint steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    CPixelMatrix unvisited = *this;
    const auto take = [&unvisited](Korv::CPoint pixel, CPixels& area) {
        // Pixels outside the picture read as white, so Set is not reached with a bad x, which
        // could address a pixel of another row. Clearing a pixel when it is taken keeps it from
        // being taken twice.
        if (unvisited(pixel.X, pixel.Y)) {
            unvisited.Set(pixel.X, pixel.Y, false);
            area.push_back(pixel);
        }
    };
    std::vector<CPixels> areas;
    for (int index = 0; index < width * height; ++index) {
        CPixels area;
        take({index % width, index / width}, area);
        // The area is also the queue of the search. It grows inside the loop, so it is walked by
        // index: push_back may invalidate iterators.
        for (size_t next = 0; next < area.size(); ++next) {
            for (const Korv::CPoint step : std::span(steps, neighbours == TNeighbours::Four ? 4 : 8))
                take(area[next] + step, area);
        }
        if (!area.empty())
            areas.push_back(std::move(area));
    }
    return areas;
}

CSRect CPixelMatrix::BoundsOf(const CPixels& area)
{
    CSRect bounds;
    // Right and bottom are exclusive: the single pixel (3, 4) gives {3, 4, 4, 5}.
    for (const auto [x, y] : area)
        bounds |= {x, y, x + 1, y + 1};
    return bounds;
}

Korv::CPtr<Image::IImage> CPixelMatrix::ToImage(int resolution) const
{
    const auto image = Image::CreateImage(Image::TColorType::BlackWhite, {width, height, resolution, resolution});
    Image::CRleImageWriter writer(*image);
    for (int y = 0; y < height; ++y)
        writer.SetLine(y, encodeLine(y));
    return image;
}

Korv::CPtr<CRLEImageData> CPixelMatrix::ToRleData() const
{
    std::vector<CRleStroke> words;
    for (int y = 0; y < height; ++y) {
        const CRleLineBuffer line = encodeLine(y);
        // The copy runs to the start of the next line, not just to the last stroke, so whatever
        // the encoding keeps between lines comes along.
        words.insert(words.end(), line.begin(), line.Line().NextLine());
    }
    return CRLEImageData::Create(words, width, height);
}

std::ostream& operator<<(std::ostream& stream, const CPixelMatrix& matrix)
{
    for (int y = 0; y < matrix.height; ++y) {
        stream << '\n';
        for (int x = 0; x < matrix.width; ++x)
            stream << (matrix(x, y) ? '#' : '.');
    }
    return stream;
}

// Also checks that the line is well formed, which the pixels would not show.
void CPixelMatrix::drawLine(int y, CRleLine line)
{
    int previousEnd = 0;
    for (const CRleStroke stroke : line) {
        // Strokes must be in order, not empty and within the width. Touching ones pass: 0-2
        // followed by 2-4 is accepted.
        Korv::Assert(previousEnd <= stroke.Start && stroke.Start < stroke.End && stroke.End <= width);
        previousEnd = stroke.End;
        for (int x = stroke.Start; x < stroke.End; ++x)
            Set(x, y);
    }
}

CRleLineBuffer CPixelMatrix::encodeLine(int y) const
{
    CRleLineBuffer line;
    for (int x = 0; x < width; ++x) {
        // Each black pixel is added as a stroke of its own, so two at x = 3 arrive as 3-4 and 4-5.
        if ((*this)(x, y))
            line.Add(x, x + 1);
    }
    return line;
}

} // namespace Pagora::Testing
