/*
 * Converts images between black and white, gray and colour, picks a threshold for binarizing, and
 * opens gray images vertically. Gray values measure ink: white is 0 and darker pixels are larger,
 * the reverse of the colour channels. ToColor and ToBlackWhite both go through ToGray, and
 * Binarize hands its gray image, with the level found from it, to ToBlackWhite. The source is only
 * read; results are clones or new images.
 */
#include "Platform/Image/Internal/Operations.h"

#include "Platform/Image/GrayHistogram.h"

#include <cstring>

namespace Image {

namespace {

constexpr uint8_t BlackGray = BlackColor.Gray;

// The level that splits the values into the two classes that lie furthest apart; the middle gray when none does.
int findOtsuLevel(const CBytePixels& gray)
{
    CGrayHistogram counts{};
    for (int y = 0; y < gray.Height(); ++y) {
        for (const uint8_t value : gray.Line(y))
            ++counts[value];
    }
    // With this fallback a page that is all white stays white and one that is all black stays
    // black, since ToBlackWhite blackens only values above the level.
    return FindOtsuLevel(counts).value_or(BlackGray / 2);
}

// Each pixel becomes the pick of its column's values from so many rows above to so many below.
template<class TPick>
Korv::CPtr<IImage> filterColumns(const IImage& image, int above, int below, TPick pick)
{
    // The clone seeds each row with its own values. The window meets that row again, which is
    // harmless only for a pick such as min or max that may take a value twice.
    const auto result = image.Clone();
    const CBytePixels& source = image.GetBytePixels();
    for (int y = 0; y < source.Height(); ++y) {
        const std::span<uint8_t> to = result->GetBytePixels().WritableLine(y);
        // Rows come from the untouched source, so filtered rows never feed later ones. The window
        // is cut at the image's edges.
        for (int row = std::max(0, y - above); row <= std::min(source.Height() - 1, y + below); ++row)
            std::transform(to.begin(), to.end(), source.Line(row).begin(), to.begin(), pick);
    }
    return result;
}

} // namespace

Korv::CPtr<IImage> ToGray(const IImage& image, const CRowBandsRunner& rowBands)
{
    if (image.GetColorType() == TColorType::Gray)
        return image.Clone();
    const auto result = CreateUnfilledImage(TColorType::Gray, image.GetInfo());
    CBytePixels& pixels = result->GetBytePixels();
    ForEachRowBand(rowBands, image.GetHeight(), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const std::span<uint8_t> to = pixels.WritableLine(y);
            if (IsBWImage(image)) {
                // The result was created unfilled, so the white between the strokes must be
                // written too.
                std::ranges::fill(to, WhiteColor.Gray);
                for (const CRleStroke stroke : image.GetRlePixels().Line(y))
                    std::memset(&to[stroke.Start], BlackGray, stroke.Length());
            } else {
                const uint8_t* from = image.GetBytePixels().Line(y).data();
                for (size_t x = 0; x < to.size(); ++x)
                    to[x] = GrayOfColor(from[3 * x], from[3 * x + 1], from[3 * x + 2]);
            }
        }
    });
    return result;
}

Korv::CPtr<IImage> ToColor(const IImage& image, const CRowBandsRunner& rowBands)
{
    if (image.GetColorType() == TColorType::Color)
        return image.Clone();
    const Korv::CPtr<const IImage> gray = ToGray(image, rowBands);
    const auto result = CreateUnfilledImage(TColorType::Color, image.GetInfo());
    CBytePixels& pixels = result->GetBytePixels();
    ForEachRowBand(rowBands, image.GetHeight(), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            uint8_t* to = pixels.WritableLine(y).data();
            for (const uint8_t ink : gray->GetBytePixels().Line(y)) {
                to[0] = to[1] = to[2] = BlackGray - ink;
                to += 3;
            }
        }
    });
    return result;
}

Korv::CPtr<IImage> ToBlackWhite(const IImage& image, int level)
{
    if (IsBWImage(image))
        return image.Clone();
    const Korv::CPtr<const IImage> gray = ToGray(image);
    const auto result = CreateImage(TColorType::BlackWhite, image.GetInfo());
    // A value equal to the level stays white, and level 0 blackens any ink at all.
    const auto isBlack = [level](uint8_t value) { return value > level; };
    CRleLineBuffer line;
    for (int y = 0; y < image.GetHeight(); ++y) {
        const std::span<const uint8_t> values = gray->GetBytePixels().Line(y);
        line.Clear();
        for (auto end = values.begin(); end != values.end();) {
            const auto start = std::find_if(end, values.end(), isBlack);
            end = std::find_if_not(start, values.end(), isBlack);
            // With level 5, the values 0 9 9 0 add 1 to 3, then an empty 4 to 4 because the line
            // ends in white.
            line.Add(static_cast<int>(start - values.begin()), static_cast<int>(end - values.begin()));
        }
        result->GetRlePixels().SetLine(y, line.Line());
    }
    return result;
}

Korv::CPtr<IImage> Binarize(const IImage& image)
{
    const Korv::CPtr<const IImage> gray = ToGray(image);
    return ToBlackWhite(*gray, findOtsuLevel(gray->GetBytePixels()));
}

Korv::CPtr<IImage> OpenVertically(const IImage& image, int elementHeight)
{
    Korv::Assert(image.GetColorType() == TColorType::Gray && elementHeight >= 1);
    // An even element has no middle. Turning it over for the second pass keeps the ink that survives in its place.
    const int above = elementHeight / 2;
    const int below = elementHeight - 1 - above;
    // With a height of 4 this looks 2 rows up and 1 down: ink in rows 10 to 13 shrinks to row 12,
    // and the second pass spreads it back to 10 to 13. Three rows would vanish.
    const auto eroded = filterColumns(image, above, below, [](uint8_t a, uint8_t b) { return std::min(a, b); });
    return filterColumns(*eroded, below, above, [](uint8_t a, uint8_t b) { return std::max(a, b); });
}

} // namespace Image
