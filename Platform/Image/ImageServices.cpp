/*
 * Offers image creation, copying, transformation and storage as objects without state, registered
 * by name. A stored image is a header followed by its lines from top to bottom, as strokes for
 * black and white and as plain bytes otherwise. The header and the strokes go through the same
 * functions for saving and loading, so a change there alters both directions at once. The loops
 * over the lines are separate and must keep the same order.
 */
#include "Platform/Image/ImageServices.h"

#include "Inc/RleLines.h"
#include "Platform/Image/Internal/Bands.h"
#include "Platform/Image/Internal/Operations.h"
#include "Platform/Image/Metadata.h"
#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Factory.h"

namespace Image {

namespace {

class CImageServices final : public IImageServices {
public:
    Korv::CPtr<IImage> CreateImage(TColorType colorType, const CImageInfo& info, const CImageColor& fill) const override
    {
        return Image::CreateImage(colorType, info, fill);
    }
    Korv::CPtr<IImage> CopyImage(const IImage& image) const override { return image.Clone(); }
    void CopyImageInto(const IImage& source, IImage& target, Korv::CPoint point) const override
    {
        CopyInto(source, target, point);
    }
    Korv::CPtr<CRLEImageData> GetRleImageData(const IImage& image) const override;
};

Korv::CPtr<CRLEImageData> CImageServices::GetRleImageData(const IImage& image) const
{
    const Korv::CRect rect = GetImageRect(image);
    const CRlePixels& pixels = image.GetRlePixels();
    // Starts with one word a line for the terminators, then adds the strokes: three lines with 2,
    // 0 and 1 strokes need 3 + 3 = 6 words. The buffer has just this size, so the count must agree
    // with what the second loop writes.
    int wordCount = rect.Height();
    for (int y = rect.Top; y < rect.Bottom; ++y)
        wordCount += static_cast<int>(pixels.Line(y).Crossing(rect.Left, rect.Right).size());
    const auto data = CRLEImageData::Create(wordCount, rect.Width(), rect.Height());
    CRleStroke* words = data->Words();
    // Each call returns where the next line begins, so the lines lie end to end.
    for (int y = rect.Top; y < rect.Bottom; ++y)
        words = CropRleLine(pixels.Line(y), rect.Left, rect.Right, words, -rect.Left);
    return data;
}

class CImageTransformationServices final : public IImageTransformationServices {
public:
    int ScaleDownLengthTwice(int length) const override { return HalveLength(length); }
    int StretchLengthTwice(int length) const override { return 2 * length; }
    std::vector<Korv::CPtr<IRegion>> FindConnectedAreas(const IImage& image) const override
    {
        return CConnectedRects(GetBlackRuns(image, GetImageRect(image)), TConnectivity::Eight).ToRegions();
    }
};

// What is stored before the pixels.
struct CImageHeader {
    TColorType ColorType = TColorType::BlackWhite;
    CImageInfo Info;
    Korv::CPtr<IMetadata> Metadata;

    // Stores or loads, depending on the archive. When loading, the checks see the values just
    // read.
    void Serialize(Korv::CArchive& archive)
    {
        archive.SerializeVersion(0);
        archive.Serialize(ColorType);
        for (int* number : {&Info.Width, &Info.Height, &Info.HorizontalResolution, &Info.VerticalResolution}) {
            archive.Serialize(*number);
            archive.Check(*number >= 0);
        }
        // Must come before the size is multiplied or used to create an image; a bad stored size
        // then fails as a bad archive and not as `ERR_BAD_IMAGE_SIZE`.
        archive.Check(IsValidColorType(ColorType) && IsValidImageSize({Info.Width, Info.Height}));
        archive.SerializeObject(Metadata);
    }

    // A lower bound on what the lines occupy in the archive. A black-and-white line counts as 1
    // byte, since even a blank one stores its stroke count; a colour image of 100 by 50 pixels
    // gives 300 * 50 = 15000.
    size_t MinPixelBytes() const
    {
        const size_t lineBytes = ColorType == TColorType::BlackWhite ? 1 : Info.Width * BytesPerPixel(ColorType);
        return lineBytes * Info.Height;
    }
};

void serializeStrokes(Korv::CArchive& archive, std::vector<CRleStroke>& strokes, int width)
{
    // Loading resizes the vector to the count read, so one vector can serve line after line
    // without keeping earlier strokes.
    strokes.resize(archive.SerializeCount(strokes.size(), sizeof(CRleStroke)));
    for (CRleStroke& stroke : strokes) {
        archive.Serialize(stroke.Start);
        archive.Serialize(stroke.End);
    }
    // When loading, this has to precede `SetLine`, where bad strokes would be an internal error
    // instead of a bad archive.
    archive.Check(AreValidStrokes(strokes, width));
}

class CImageSerializationTools final : public IImageSerializationTools {
public:
    void SaveImage(Korv::CArchive& archive, const IImage& image) const override;
    Korv::CPtr<IImage> LoadImage(Korv::CArchive& archive) const override;
};

void CImageSerializationTools::SaveImage(Korv::CArchive& archive, const IImage& image) const
{
    Korv::Assert(archive.IsStoring());
    const IMetadata* metadata = image.GetMetadata();
    // The header owns metadata that serializing may change, so it gets a clone and the image stays
    // untouched.
    CImageHeader{image.GetColorType(), image.GetInfo(), metadata != nullptr ? metadata->Clone() : nullptr}.Serialize(
        archive);
    for (int y = 0; y < image.GetHeight(); ++y) {
        if (IsBWImage(image)) {
            const CRleLine line = image.GetRlePixels().Line(y);
            // A copy, because the shared function takes strokes that it can also overwrite, while
            // the image here is read only.
            std::vector<CRleStroke> strokes(line.begin(), line.end());
            serializeStrokes(archive, strokes, image.GetWidth());
        } else {
            const std::span<const uint8_t> line = image.GetBytePixels().Line(y);
            std::vector<uint8_t> bytes(line.begin(), line.end());
            archive.SerializeBytes(bytes.data(), bytes.size());
        }
    }
}

Korv::CPtr<IImage> CImageSerializationTools::LoadImage(Korv::CArchive& archive) const
{
    Korv::Assert(archive.IsLoading());
    CImageHeader header;
    header.Serialize(archive);
    // Compares the claimed size with the bytes left before memory is taken for it: a colour header
    // of 32766 by 32766 pixels alone would ask for over 3 GB.
    archive.Check(header.MinPixelBytes() <= archive.Remaining());
    const auto image = CreateImage(header.ColorType, header.Info);
    image->SetMetadata(header.Metadata);
    std::vector<CRleStroke> strokes;
    for (int y = 0; y < image->GetHeight(); ++y) {
        if (IsBWImage(*image)) {
            serializeStrokes(archive, strokes, image->GetWidth());
            image->GetRlePixels().SetLine(y, strokes);
        } else {
            // The bytes are read straight into the image's own line, whose length follows from the
            // header.
            const std::span<uint8_t> line = image->GetBytePixels().WritableLine(y);
            archive.SerializeBytes(line.data(), line.size());
        }
    }
    return image;
}

// The classes are local to this file, so callers reach them through these names and the
// interfaces; a changed name breaks their lookup.
const Korv::CClassRegistrar<CImageServices> servicesRegistrar("Image.ImageServices");
const Korv::CClassRegistrar<CImageTransformationServices> transformationRegistrar("Image.ImageTransformationServices");
const Korv::CClassRegistrar<CImageSerializationTools> serializationRegistrar("Image.ImageSerializationTools");

} // namespace

} // namespace Image
