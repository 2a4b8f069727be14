/*
 * Paints the findings over a pale colour copy of the page, which is itself only read. DrawOverlay
 * converts the page, fades the copy in place and then frames each rectangle. A frame is four bars,
 * and each bar is clipped to the canvas before its pixels are written. Frames go on in the order
 * of the findings, so a later one covers an earlier one where they cross.
 */
#include "Host/Overlay.h"

#include "Host/Page.h"
#include "Inc/Points.h"
#include "Platform/Image/ImageLines.h"

namespace Host {

namespace {

constexpr Pagora::CPoints PenWidth{1, 2};

// Moves each channel a third of the way to white: 0 becomes 85, and 255 stays 255.
void fade(Image::CRgbImageWriter& canvas)
{
    for (int y = 0; y < canvas.Height(); ++y) {
        for (uint8_t& light : canvas.Line(y))
            light = static_cast<uint8_t>((light * 2 + 255) / 3);
    }
}

// The lowest byte of the colour is written first: 0x112233 gives the bytes 33, 22, 11.
void fill(Image::CRgbImageWriter& canvas, Korv::CRect rect, uint32_t color)
{
    const uint8_t pixel[] = {
        static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color >> 16)};
    // The frame of an object at the edge of the page reaches beyond the canvas, and the loops
    // below do not check their writes.
    rect &= Korv::CRect(0, 0, canvas.Width(), canvas.Height());
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        uint8_t* bytes = canvas.Line(y).data() + rect.Left * sizeof(pixel);
        for (int x = rect.Left; x < rect.Right; ++x)
            bytes = std::copy(std::begin(pixel), std::end(pixel), bytes);
    }
}

// The frame lies outside the rectangle, so that it hides none of the object.
void drawFrame(Image::CRgbImageWriter& canvas, const Korv::CRect& inner, int pen, uint32_t color)
{
    const Korv::CRect outer = inner.Inflated(pen, pen);
    // The upper and lower bars take the corners, and the side bars span only the inner height, so
    // the bars do not overlap.
    fill(canvas, {outer.Left, outer.Top, outer.Right, inner.Top}, color);
    fill(canvas, {outer.Left, inner.Bottom, outer.Right, outer.Bottom}, color);
    fill(canvas, {outer.Left, inner.Top, inner.Left, inner.Bottom}, color);
    fill(canvas, {inner.Right, inner.Top, outer.Right, inner.Bottom}, color);
}

} // namespace

Korv::CPtr<Image::IImage> DrawOverlay(const Image::IImage& page, const CFindings& findings)
{
    const Korv::CPtr<Image::IImage> overlay = ConvertToColor(page);
    Image::CRgbImageWriter canvas(*overlay);
    fade(canvas);

    const int pen = PenWidth.ToPositivePixels(Image::GetImageResolution(page));
    for (const auto& [kind, report, rects] : findings.Kinds) {
        // Components and skewed words cover the same ink as the other kinds, and lines would hide their words.
        const bool isBackdrop = kind == TKind::Components || kind == TKind::SkewedWords;
        const int margin = kind == TKind::Lines ? 2 * pen : kind == TKind::SkewedWords ? pen : 0;
        for (const Korv::CRect& rect : rects)
            drawFrame(canvas, rect.Inflated(margin, margin), isBackdrop ? 1 : pen, InfoOf(kind).Color);
    }
    return overlay;
}

} // namespace Host
