/*
 * Draws test pages in memory and converts them to images and back. The drawing methods change one
 * array of darkness values, 0 for white and 255 for black, and clip to the page before they touch
 * it. Shapes with a per-pixel test, glyphs included, go through `paint`, while solid rectangles go
 * through `Fill`; both use the current ink, so `Ink` has to come before what it is meant to
 * colour. The image methods only read the array, so a page can be drawn on further after an image
 * has been taken.
 */
#include "Tests/Support/TestPage.h"

#include "Inc/Points.h"
#include "Platform/Image/ImageLines.h"
#include "Platform/Korv/Array.h"
#include "Platform/Korv/Unicode.h"
#include "Tests/Support/GlyphSheet.h"

#include <cmath>
#include <random>

namespace Pagora::Testing {

namespace {

constexpr double LinePitchInEms = 1.2;
// The part of the em square of an ideograph that lies above its base line.
constexpr double IdeographAscentInEms = 0.88;

// A plain cast would round towards zero and turn -0.5 into 0, but coordinates left of the pen or
// above the base line are negative and must go down to -1.
int floorToInt(double value)
{
    return static_cast<int>(std::floor(value));
}

// Tests the centre of the pixel after scaling the box to the unit circle. In a box from 0 to 4,
// the columns 0 and 3 lie at -0.75 and 0.75. An empty box contains nothing, and the early exit
// also keeps its zero sides out of the divisions.
bool isInEllipse(const CSRect& box, int x, int y)
{
    return !box.IsEmpty()
        && std::hypot(
               (2.0 * x + 1 - box.Left - box.Right) / box.Width(), (2.0 * y + 1 - box.Top - box.Bottom) / box.Height())
        <= 1;
}

} // namespace

CTestPage::CTestPage(int width, int height, int resolution) :
    size{width, height}, resolution(resolution), pixels(size.Area(), White)
{}

// The longest line sets the width, and shorter ones leave the rest of their row white.
CTestPage CTestPage::FromArt(const CArt& art, int resolution)
{
    int width = 0;
    for (const std::string& line : art)
        width = std::max(width, Korv::CountOf(line));
    return CTestPage(width, Korv::CountOf(art), resolution).Art({}, art);
}

// The test is called once for each visible pixel, row by row. The bounds cover only the pixels
// that passed, not the whole rectangle, and stay empty when none did.
template<class Test>
CSRect CTestPage::paint(const CSRect& rect, Test&& isInked)
{
    const CSRect visible = rect & Rect();
    CSRect bounds;
    for (int y = visible.Top; y < visible.Bottom; ++y) {
        for (int x = visible.Left; x < visible.Right; ++x) {
            if (isInked(x, y)) {
                at(x, y) = ink;
                bounds |= {x, y, x + 1, y + 1};
            }
        }
    }
    return bounds;
}

CTestPage& CTestPage::Ink(int darkness)
{
    // The cast keeps only the low byte, so the darkness has to be within 0 to 255.
    ink = static_cast<uint8_t>(darkness);
    return *this;
}

CTestPage& CTestPage::Fill(const CSRect& rect)
{
    const CSRect visible = rect & Rect();
    for (int y = visible.Top; y < visible.Bottom; ++y)
        std::fill_n(&at(visible.Left, y), visible.Width(), ink);
    return *this;
}

CTestPage& CTestPage::Erase(const CSRect& rect)
{
    // The ink is put back afterwards, so erasing does not affect what is drawn next.
    const int darkness = ink;
    return Ink(White).Fill(rect).Ink(darkness);
}

CTestPage& CTestPage::Invert(const CSRect& rect)
{
    const CSRect visible = rect & Rect();
    for (int y = visible.Top; y < visible.Bottom; ++y) {
        // A darkness of 55 becomes 200, and inverting the same rectangle twice restores it.
        for (int x = visible.Left; x < visible.Right; ++x)
            at(x, y) = Black - at(x, y);
    }
    return *this;
}

CTestPage& CTestPage::Frame(const CSRect& rect, int thickness)
{
    const CSRect hole = rect.Inflated(-thickness, -thickness);
    paint(rect, [&](int x, int y) { return !hole.Contains(CSPoint(x, y)); });
    return *this;
}

CTestPage& CTestPage::Ring(const CSRect& rect, int thickness)
{
    // `Disc` passes the longer side as the thickness, which leaves no hole, so the whole ellipse
    // is inked.
    const CSRect hole = rect.Inflated(-thickness, -thickness);
    paint(rect, [&](int x, int y) { return isInEllipse(rect, x, y) && !isInEllipse(hole, x, y); });
    return *this;
}

// Projects the centre of each pixel onto the segment and onto its normal. The ends must differ:
// with a length of zero both quotients are NaN, every comparison fails and nothing is drawn.
CTestPage& CTestPage::Rule(Korv::CPoint from, Korv::CPoint to, int thickness)
{
    const Korv::CPoint step = to - from;
    const double length = std::hypot(step.X, step.Y);
    const CSRect ends(std::min(from.X, to.X), std::min(from.Y, to.Y), std::max(from.X, to.X), std::max(from.Y, to.Y));
    paint(ends.Inflated(thickness, thickness), [&](int x, int y) {
        const CFPoint offset(x + 0.5 - from.X, y + 0.5 - from.Y);
        const double along = (offset.X * step.X + offset.Y * step.Y) / length;
        const double across = (offset.Y * step.X - offset.X * step.Y) / length;
        // One side of each range is open, so that a pixel centre exactly on both edges is not
        // counted twice. A horizontal rule at y = 10 with thickness 3 covers rows 9, 10 and 11;
        // with both sides closed it would take row 8 as well.
        return 0 <= along && along < length && -thickness < 2 * across && 2 * across <= thickness;
    });
    return *this;
}

CTestPage& CTestPage::Dots(const CSRect& first, TOrientation orientation, int period, int count)
{
    for (int i = 0; i < count; ++i)
        Fill(orientation == TOrientation::Horizontal ? first.Shifted(i * period, 0) : first.Shifted(0, i * period));
    return *this;
}

CTestPage& CTestPage::LinearBarcode(const CSRect& rect, int module)
{
    // The two tables have different lengths, 24 and 22, so the same pairing of bars and gaps comes
    // back only after 264 bars.
    static constexpr int Bars[] = {2, 1, 1, 3, 1, 2, 4, 1, 1, 2, 3, 1, 2, 1, 1, 4, 2, 2, 1, 3, 1, 1, 2, 1};
    static constexpr int Gaps[] = {1, 2, 1, 1, 3, 1, 1, 2, 4, 1, 1, 2, 1, 3, 2, 1, 1, 1, 2, 1, 3, 1};
    int x = rect.Left;
    // The module must be positive, or `x` would never reach the right end. With a module of 3 the
    // first bar is 6 pixels wide, and the second starts 9 pixels from the left.
    for (size_t i = 0; x < rect.Right; ++i) {
        const int bar = Bars[i % std::size(Bars)] * module;
        Fill({x, rect.Top, std::min(x + bar, static_cast<int>(rect.Right)), rect.Bottom});
        x += bar + Gaps[i % std::size(Gaps)] * module;
    }
    return *this;
}

CTestPage& CTestPage::Screen(const CSRect& rect, int dotSize, int period)
{
    // The grid is anchored at the corner of the rectangle, not of the page. A dot size of 2 and a
    // period of 5 ink the columns 0, 1, 5, 6 and so on.
    paint(rect, [&](int x, int y) { return (x - rect.Left) % period < dotSize && (y - rect.Top) % period < dotSize; });
    return *this;
}

CTestPage& CTestPage::Noise(const CSRect& rect, double share, unsigned seed)
{
    std::mt19937 random(seed);
    // Compares the raw output of the generator, whose sequence the standard fixes, whereas the
    // results of the standard distributions may differ between libraries. One number is drawn for
    // each visible pixel, so clipping the rectangle differently changes the pattern.
    paint(rect, [&](int, int) { return static_cast<double>(random()) < share * std::mt19937::max(); });
    return *this;
}

CTestPage& CTestPage::Art(Korv::CPoint corner, const CArt& art, int scale)
{
    for (int y = 0; y < Korv::CountOf(art); ++y) {
        for (int x = 0; x < Korv::CountOf(art[y]); ++x) {
            // At a scale of 3, the character in column 2 of row 1 fills a 3 x 3 square that starts
            // 6 pixels right of the corner and 3 below it.
            if (art[y][x] != '.' && art[y][x] != ' ')
                Fill(CSRect(0, 0, scale, scale).Shifted(corner.X + x * scale, corner.Y + y * scale));
        }
    }
    return *this;
}

std::vector<CSRect> CTestPage::Text(Korv::CPoint origin, std::string_view text, const CTextStyle& style)
{
    // A point is 1/72 inch, so 12 points at 300 dpi make an em of 50 pixels.
    const double em = CPoints(style.Points).ToExactPixels(resolution).ToDouble();
    const double scale = em / CGlyph::PixelsPerEm;
    const bool isVertical = style.Orientation == TOrientation::Vertical;

    // Each space or line feed opens a new word. Repeated ones leave empty rectangles behind, which
    // are removed before the return, so the result has one entry for each word with ink.
    std::vector<CSRect> words(1);
    double along = 0;
    double across = 0;
    for (const char16_t code : Korv::FromUtf8(text)) {
        if (code == u' ' || code == u'\n')
            words.emplace_back();
        if (code == u'\n') {
            along = 0;
            across += LinePitchInEms * em;
            continue;
        }
        // Glyphs are placed by their base line, but a vertical column starts at the top of its
        // first character. The pen therefore goes down by the ascent, 44 pixels for an em of 50.
        const CFPoint offset = isVertical ? CFPoint(across, along + IdeographAscentInEms * em)
                                          : CFPoint(along, across + along * style.Slope);
        // Only the pen is rounded. `along` keeps its fraction, so rounding errors do not add up
        // along the line, and a character has the same pixels wherever it is printed in the same
        // style.
        const CFPoint pen(origin.X + std::round(offset.X), origin.Y + std::round(offset.Y));
        words.back() |= printGlyph(pen, code, scale, style.Slope);
        along += (isVertical ? em : GetGlyph(code).Advance * scale) + style.Spacing;
    }
    std::erase(words, CSRect());
    return words;
}

CSRect CTestPage::printGlyph(CFPoint origin, char16_t code, double scale, double slope)
{
    // A pixel is inked when enough of its samples are; less than half, so that hairlines survive a reduction.
    constexpr int SamplesPerSide = 3;
    constexpr int MinInkedSamples = 4;

    const CGlyph& glyph = GetGlyph(code);
    const auto isInked = [&](int x, int y) {
        int count = 0;
        for (int i = 0; i < SamplesPerSide * SamplesPerSide; ++i) {
            const double dx = x - origin.X + (i % SamplesPerSide + 0.5) / SamplesPerSide;
            // Subtracting the slope's share shears the glyph, so that its own base line runs on
            // along the slanted line.
            const double dy = y - origin.Y + (i / SamplesPerSide + 0.5) / SamplesPerSide - dx * slope;
            count += glyph.IsBlack({floorToInt(dx / scale), floorToInt(dy / scale)});
        }
        return count >= MinInkedSamples;
    };
    const CSRect box(floorToInt(origin.X + glyph.Box.Left * scale), floorToInt(origin.Y + glyph.Box.Top * scale),
        floorToInt(origin.X + glyph.Box.Right * scale), floorToInt(origin.Y + glyph.Box.Bottom * scale));
    // The margin makes up for rounding the box down and for the shear, which shifts a column by
    // its distance from the pen times the slope. A slope of 0.25 at an em of 50 pixels gives 14
    // rows above and below. Spare pixels do no harm, as the test decides what is inked.
    return paint(box.Inflated(1, 1 + floorToInt(std::abs(slope) * scale * CGlyph::PixelsPerEm + 1)), isInked);
}

CTestPage CTestPage::Transposed() const
{
    // Mirrors the page along its main diagonal, which is not a rotation. The new page starts with
    // black ink, whatever the ink of this one is.
    CTestPage result(size.Height, size.Width, resolution);
    for (int y = 0; y < size.Height; ++y) {
        for (int x = 0; x < size.Width; ++x)
            result.at(y, x) = row(y)[x];
    }
    return result;
}

Korv::CPtr<Image::IImage> CTestPage::createImage(Image::TColorType colorType) const
{
    return Image::CreateImage(colorType, {size.Width, size.Height, resolution, resolution});
}

Korv::CPtr<Image::IImage> CTestPage::BWImage() const
{
    // 127 is still white and 128 is black.
    const auto isBlack = [](uint8_t darkness) { return 2 * darkness > Black; };
    Korv::CPtr<Image::IImage> image = createImage(Image::TColorType::BlackWhite);
    Image::CRleImageWriter writer(*image);
    CRleLineBuffer line;
    for (int y = 0; y < size.Height; ++y) {
        // The buffer is shared by all rows, so without this the strokes of earlier rows would stay
        // in it.
        line.Clear();
        const uint8_t* const rowEnd = row(y) + size.Width;
        for (const uint8_t* end = row(y); end != rowEnd;) {
            const uint8_t* start = std::find_if(end, rowEnd, isBlack);
            // Each search starts where the last one ended. The row "..##.#" gives the strokes 2 to
            // 4 and 5 to 6, with the ends exclusive.
            end = std::find_if_not(start, rowEnd, isBlack);
            line.Add(static_cast<int>(start - row(y)), static_cast<int>(end - row(y)));
        }
        writer.SetLine(y, line);
    }
    return image;
}

Korv::CPtr<Image::IImage> CTestPage::GrayImage() const
{
    Korv::CPtr<Image::IImage> image = createImage(Image::TColorType::Gray);
    Image::CGrayImageWriter writer(*image);
    // Darkness is copied as it is, so black is 255 in the gray image, while the colour image below
    // reverses it.
    for (int y = 0; y < size.Height; ++y)
        std::copy_n(row(y), size.Width, writer.Line(y).begin());
    return image;
}

Korv::CPtr<Image::IImage> CTestPage::ColorImage() const
{
    Korv::CPtr<Image::IImage> image = createImage(Image::TColorType::Color);
    Image::CRgbImageWriter writer(*image);
    for (int y = 0; y < size.Height; ++y) {
        const std::span<uint8_t> bytes = writer.Line(y);
        // The three bytes of a pixel get the same value: a darkness of 55 becomes 200, 200, 200.
        for (int i = 0; i < Korv::CountOf(bytes); ++i)
            bytes[i] = Black - row(y)[i / 3];
    }
    return image;
}

Korv::CPtr<Image::IImage> ImageFromArt(const CArt& art, int resolution)
{
    return CTestPage::FromArt(art, resolution).BWImage();
}

CArt ToArt(const Image::IImage& image)
{
    const Image::CRleImageReader reader(image);
    // Art that went through an image comes back normalised: spaces return as dots, and short lines
    // are padded to the full width.
    CArt art(reader.Height(), std::string(reader.Width(), '.'));
    for (int y = 0; y < reader.Height(); ++y) {
        for (const CRleStroke stroke : reader.Line(y))
            std::fill_n(art[y].begin() + stroke.Start, stroke.Length(), '#');
    }
    return art;
}

int CountBlackPixels(const Image::IImage& image, const CSRect& rect)
{
    const Image::CRleImageReader reader(image);
    // The default rectangle is far larger than usual images, and clipping keeps the loop to rows
    // that exist.
    const CSRect visible = rect & CSRect(0, 0, reader.Width(), reader.Height());
    int count = 0;
    for (int y = visible.Top; y < visible.Bottom; ++y)
        count += reader.Line(y).CountBlack(visible.Left, visible.Right);
    return count;
}

std::vector<uint8_t> GrayPixels(const Image::IImage& image)
{
    const Image::CGrayImageReader reader(image);
    std::vector<uint8_t> pixels;
    for (int row = 0; row < reader.Height(); ++row)
        pixels.insert(pixels.end(), reader.Line(row).begin(), reader.Line(row).end());
    return pixels;
}

} // namespace Pagora::Testing
