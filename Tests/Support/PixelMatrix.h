// A black-and-white picture as plain pixels: the slow, obvious form against which run-length code is checked.
#pragma once

#include "Inc/SRect.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/RleImageData.h"
#include "Tests/Support/Printers.h"

#include <iosfwd>
#include <vector>

namespace Pagora::Testing {

class CPixelMatrix {
public:
    enum class TNeighbours { Four, Eight };
    using CPixels = std::vector<Korv::CPoint>;

    // White.
    CPixelMatrix(int width, int height) : width(width), height(height), pixels(width * height) {}
    explicit CPixelMatrix(const Image::IImage& image);
    explicit CPixelMatrix(const CRLEImageData& data);

    // Each pixel is black with the given chance; the same seed gives the same picture.
    static CPixelMatrix Random(int width, int height, int blackPercent, unsigned seed);

    // The picture whose pixel is black where `isBlack(x, y)`.
    template<class Predicate>
    static CPixelMatrix Generate(int width, int height, Predicate&& isBlack)
    {
        CPixelMatrix matrix(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                matrix.Set(x, y, isBlack(x, y));
        }
        return matrix;
    }

    int Width() const { return width; }
    int Height() const { return height; }
    // White outside the picture.
    bool operator()(int x, int y) const { return 0 <= x && x < width && 0 <= y && y < height && pixels[y * width + x]; }
    void Set(int x, int y, bool isBlack = true) { pixels.at(y * width + x) = isBlack; }

    // White where the rectangle overhangs.
    CPixelMatrix Cut(const Korv::CRect& rect) const;
    CPixelMatrix Inverted() const;
    // The connected black areas, in raster order of their first pixels.
    std::vector<CPixels> FloodFill(TNeighbours neighbours) const;
    static CSRect BoundsOf(const CPixels& area);

    Korv::CPtr<Image::IImage> ToImage(int resolution = 300) const;
    Korv::CPtr<CRLEImageData> ToRleData() const;

    friend bool operator==(const CPixelMatrix&, const CPixelMatrix&) = default;
    friend std::ostream& operator<<(std::ostream& stream, const CPixelMatrix& matrix);

private:
    int width;
    int height;
    std::vector<bool> pixels;

    void drawLine(int y, CRleLine line);
    CRleLineBuffer encodeLine(int y) const;
};

} // namespace Pagora::Testing
