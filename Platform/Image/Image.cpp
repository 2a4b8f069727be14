/*
 * Holds an image's pixels in one of two forms, run-length lines for black and white or bytes for
 * gray and colour, fixed by the colour type at creation. Both ways of creating an image check its
 * info first, then build the pixel store and hand it to the one image class. An unfilled gray or
 * colour image has unset bytes, so its creator must write them before anything reads them.
 */
#include "Platform/Image/Image.h"

#include "Platform/Image/Internal/Operations.h"
#include "Platform/Image/Metadata.h"

#include <variant>

namespace Image {

namespace {

using TPixels = std::variant<CRlePixels, CBytePixels>;

TPixels whitePixels(TColorType colorType, const CImageInfo& info)
{
    if (colorType == TColorType::BlackWhite)
        return TPixels(std::in_place_type<CRlePixels>, info.Width, info.Height);
    // Gray counts ink and colour counts light, so white is 0 for one and 255 for the other. One
    // byte fills all three colour channels because white has them equal.
    const uint8_t white = colorType == TColorType::Gray ? WhiteColor.Gray : WhiteColor.Blue;
    // The byte store takes its width in bytes, not pixels: a colour line of 100 pixels is 300
    // wide.
    return TPixels(std::in_place_type<CBytePixels>, info.Width * BytesPerPixel(colorType), info.Height, white);
}

// Gray and colour bytes left unset.
TPixels unsetPixels(TColorType colorType, const CImageInfo& info)
{
    if (colorType == TColorType::BlackWhite)
        return TPixels(std::in_place_type<CRlePixels>, info.Width, info.Height);
    return TPixels(std::in_place_type<CBytePixels>, info.Width * BytesPerPixel(colorType), info.Height);
}

class CImage final : public IImage {
public:
    CImage(TColorType colorType, const CImageInfo& info, TPixels pixels) :
        colorType(colorType), info(info), pixels(std::move(pixels))
    {}
    // The metadata is not shared: the original's may live on a heap that dies before the copy.
    CImage(const CImage& other) :
        IObject(), IImage(), colorType(other.colorType), info(other.info), pixels(other.pixels)
    {
        SetMetadata(other.metadata);
    }

    const CImageInfo& GetInfo() const override { return info; }
    TColorType GetColorType() const override { return colorType; }
    const IMetadata* GetMetadata() const override { return metadata; }
    // The clone is made before the old metadata is let go, so an image may be given its own
    // metadata.
    void SetMetadata(const IMetadata* other) override { metadata = other != nullptr ? other->Clone() : nullptr; }

    // `get_if` gives null when the variant holds the other form; `NotNull` makes that the internal
    // error which the interface states.
    const CRlePixels& GetRlePixels() const override { return Korv::NotNull(std::get_if<CRlePixels>(&pixels)); }
    CRlePixels& GetRlePixels() override { return Korv::NotNull(std::get_if<CRlePixels>(&pixels)); }
    const CBytePixels& GetBytePixels() const override { return Korv::NotNull(std::get_if<CBytePixels>(&pixels)); }
    CBytePixels& GetBytePixels() override { return Korv::NotNull(std::get_if<CBytePixels>(&pixels)); }

    Korv::CPtr<IImage> Clone() const override { return Korv::MakeObject<CImage>(*this); }

private:
    TColorType colorType;
    CImageInfo info;
    TPixels pixels;
    Korv::CPtr<IMetadata> metadata;
};

void checkImageInfo(TColorType colorType, const CImageInfo& info)
{
    // A resolution of 0 passes, as it means unknown. The size is left to `CheckImageSize`, which
    // reports it as an error of its own with both sides.
    Korv::Assert(IsValidColorType(colorType) && info.HorizontalResolution >= 0 && info.VerticalResolution >= 0);
    CheckImageSize({info.Width, info.Height});
}

} // namespace

void CheckImageSize(Korv::CSize size)
{
    if (!IsValidImageSize(size))
        Korv::GenerateCheck(ERR_BAD_IMAGE_SIZE, std::to_string(size.Width), std::to_string(size.Height));
}

Korv::CPtr<IImage> CreateImage(TColorType colorType, const CImageInfo& info, const CImageColor& fill)
{
    checkImageInfo(colorType, info);
    const auto image = Korv::MakeObject<CImage>(colorType, info, whitePixels(colorType, info));
    // The store starts out white, so only another fill has to be painted.
    if (fill != WhiteColor)
        Paint(*image, *CreateRegionObject(GetImageRect(*image)), fill);
    return image;
}

Korv::CPtr<IImage> CreateUnfilledImage(TColorType colorType, const CImageInfo& info)
{
    checkImageInfo(colorType, info);
    return Korv::MakeObject<CImage>(colorType, info, unsetPixels(colorType, info));
}

int GetImageResolution(const CImageInfo& info)
{
    Korv::Assert(info.HorizontalResolution == info.VerticalResolution);
    return info.HorizontalResolution;
}

} // namespace Image
