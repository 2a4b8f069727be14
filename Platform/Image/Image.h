// An image of a page or of a part of one. ImageLines.h reads and writes its pixels.
#pragma once

#include "Platform/Korv/Object.h"
#include "Platform/Korv/Rect.h"

#include <cstdint>

namespace Image {

class CBytePixels;
class CRlePixels;
class IMetadata;

inline constexpr Korv::CError ERR_BAD_IMAGE_SIZE{
    "ERR_BAD_IMAGE_SIZE", "An image of %0 by %1 pixels is not possible: each side must be from 1 to 32766."};

enum class TColorType {
    // Run-length lines.
    BlackWhite = 0,
    // One byte of ink a pixel: 0 is WHITE and 255 black.
    Gray = 1,
    // Three bytes of light a pixel, blue, green and red: 255 is white.
    Color = 2,
};

struct CImageInfo {
    // From 1 to `MaxImageSide` pixels.
    int Width = 0;
    int Height = 0;
    // In dots per inch; 0 when unknown.
    int HorizontalResolution = 0;
    int VerticalResolution = 0;

    friend bool operator==(const CImageInfo&, const CImageInfo&) = default;
};

// A colour to paint or fill with, stated for each colour type.
struct CImageColor {
    uint8_t Blue = 255;
    uint8_t Green = 255;
    uint8_t Red = 255;
    uint8_t Gray = 0;
    // For black-and-white images.
    bool IsWhite = true;

    friend bool operator==(const CImageColor&, const CImageColor&) = default;
};

inline constexpr CImageColor WhiteColor{};
inline constexpr CImageColor BlackColor{.Blue = 0, .Green = 0, .Red = 0, .Gray = 255, .IsWhite = false};

// Several threads may read one image. Only an image that nobody else holds is written.
class IImage : public virtual Korv::IObject {
public:
    virtual const CImageInfo& GetInfo() const = 0;
    virtual TColorType GetColorType() const = 0;
    int GetWidth() const { return GetInfo().Width; }
    int GetHeight() const { return GetInfo().Height; }

    // Null when the image has none.
    virtual const IMetadata* GetMetadata() const = 0;
    // Keeps a copy; null removes the metadata.
    virtual void SetMetadata(const IMetadata* metadata) = 0;

    // For readers and writers. Asking for the form that the colour type does not have is an internal error.
    virtual const CRlePixels& GetRlePixels() const = 0;
    virtual CRlePixels& GetRlePixels() = 0;
    virtual const CBytePixels& GetBytePixels() const = 0;
    virtual CBytePixels& GetBytePixels() = 0;

    // An independent copy, with its metadata, in the current memory manager.
    virtual Korv::CPtr<IImage> Clone() const = 0;
};

// A side below 1 or above `MaxImageSide` raises `ERR_BAD_IMAGE_SIZE`.
Korv::CPtr<IImage> CreateImage(TColorType colorType, const CImageInfo& info, const CImageColor& fill = WhiteColor);

// The one resolution of an image; it is an internal error when the horizontal and the vertical one differ.
int GetImageResolution(const CImageInfo& info);

inline int GetImageResolution(const IImage& image)
{
    return GetImageResolution(image.GetInfo());
}

inline Korv::CSize GetImageSize(const IImage& image)
{
    return {image.GetWidth(), image.GetHeight()};
}

inline Korv::CRect GetImageRect(const IImage& image)
{
    return {0, 0, image.GetWidth(), image.GetHeight()};
}

inline bool IsBWImage(const IImage& image)
{
    return image.GetColorType() == TColorType::BlackWhite;
}

} // namespace Image
