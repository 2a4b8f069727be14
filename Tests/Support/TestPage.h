// The kit that tests draw their pages with.
//
//     CTestPage page(1200, 400);
//     const std::vector<CSRect> words = page.Text({100, 150}, "Sign on the dotted line");
//     page.Fill({100, 200, 1100, 203}).Dots({100, 300, 104, 304}, TOrientation::Horizontal, 12, 80);
//     const auto image = page.BWImage();
#pragma once

#include "Inc/SRect.h"
#include "Platform/Image/Image.h"
#include "Tests/Support/Printers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Pagora::Testing {

// A picture as rows of text: '.' and ' ' are white, anything else is black.
using CArt = std::vector<std::string>;

struct CTextStyle {
    // At 12 points and 300 dpi capitals are 33 pixels high and an "x" is 23.
    int Points = 12;
    // Pixels added after each character.
    int Spacing = 0;
    // Vertical text is a column of upright characters an em apart, as in CJK; its origin is the top left corner.
    TOrientation Orientation = TOrientation::Horizontal;
    // Pixels down for each pixel to the right.
    double Slope = 0;
};

// A gray sheet, white at first. Whatever is drawn is clipped to it.
class CTestPage {
public:
    static constexpr int White = 0;
    static constexpr int Black = 255;

    CTestPage(int width, int height, int resolution = 300);
    // A page just large enough for the picture.
    static CTestPage FromArt(const CArt& art, int resolution = 300);

    CSRect Rect() const { return CSRect(size); }
    int Resolution() const { return resolution; }

    // The darkness that everything after it is drawn in; black at first.
    CTestPage& Ink(int darkness);

    CTestPage& Fill(const CSRect& rect);
    CTestPage& Erase(const CSRect& rect);
    CTestPage& Invert(const CSRect& rect);
    // The frame and the ring lie inside the rectangle.
    CTestPage& Frame(const CSRect& rect, int thickness);
    CTestPage& Ring(const CSRect& rect, int thickness);
    CTestPage& Disc(const CSRect& rect) { return Ring(rect, rect.LongerSide()); }
    // A rule at any angle, centred on the segment between two pixel corners.
    CTestPage& Rule(Korv::CPoint from, Korv::CPoint to, int thickness);
    // A row of copies of the first dot or dash, their starts a period apart.
    CTestPage& Dots(const CSRect& first, TOrientation orientation, int period, int count);
    // A linear barcode of bars and gaps one to four modules wide, cut at the right end of the rectangle.
    CTestPage& LinearBarcode(const CSRect& rect, int module);
    // A regular screen of square dots.
    CTestPage& Screen(const CSRect& rect, int dotSize, int period);
    // Single pixels, on about this share of the rectangle; the same for the same seed.
    CTestPage& Noise(const CSRect& rect, double share, unsigned seed = 1);
    // Each black character becomes a square of `scale` pixels.
    CTestPage& Art(Korv::CPoint corner, const CArt& art, int scale = 1);

    // Prints UTF-8 text from the left end of its base line, and returns the bounds of the ink of each word.
    // A line feed starts a new line, or column, 1.2 em further on.
    std::vector<CSRect> Text(Korv::CPoint origin, std::string_view text, const CTextStyle& style = {});

    [[nodiscard]] CTestPage Transposed() const;
    [[nodiscard]] CTestPage Transposed(TOrientation ifVertical) const
    {
        return ifVertical == TOrientation::Vertical ? Transposed() : *this;
    }

    // Black from half the darkness on.
    Korv::CPtr<Image::IImage> BWImage() const;
    Korv::CPtr<Image::IImage> GrayImage() const;
    Korv::CPtr<Image::IImage> ColorImage() const;

private:
    Korv::CSize size;
    int resolution;
    std::vector<uint8_t> pixels;
    uint8_t ink = Black;

    uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * size.Width + x]; }
    const uint8_t* row(int y) const { return &pixels[static_cast<size_t>(y) * size.Width]; }
    Korv::CPtr<Image::IImage> createImage(Image::TColorType colorType) const;
    // Inks the pixels of the rectangle that pass the test, and returns their bounds.
    template<class Test>
    CSRect paint(const CSRect& rect, Test&& isInked);
    CSRect printGlyph(CFPoint origin, char16_t code, double scale, double slope);
};

// A black-and-white image from art, and back, in '#' and '.'.
Korv::CPtr<Image::IImage> ImageFromArt(const CArt& art, int resolution = 300);
CArt ToArt(const Image::IImage& image);

// The black pixels of a black-and-white image, or of a part of it.
int CountBlackPixels(const Image::IImage& image, const CSRect& rect = {0, 0, INT16_MAX, INT16_MAX});
// The pixels of a gray image, row after row.
std::vector<uint8_t> GrayPixels(const Image::IImage& image);

} // namespace Pagora::Testing
