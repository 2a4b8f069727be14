/*
 * Turns a gray picture into strokes of non-zero pixels, each with the sum of its gray values, and
 * back into a picture where a stroke has one even gray. The strokes lie in a black-and-white image
 * and the sums in a parallel table, so both are filled line by line in the same order. Storing and
 * loading share the helpers that fix the order of the fields.
 */
#include "Platform/Objects/GradientRleImage.h"

#include "Platform/Image/ImageLines.h"
#include "Platform/Korv/Archive.h"

namespace Pagora {

namespace {

constexpr int StoredVersion = 0;

void serializeInfo(Korv::CArchive& archive, Image::CImageInfo& info)
{
    archive.SerializeVersion(StoredVersion);
    // The sides are checked here because `load` creates an image of this size next.
    for (int* side : {&info.Width, &info.Height}) {
        archive.Serialize(*side);
        archive.Check(1 <= *side && *side <= MaxImageSide);
    }
    for (int* resolution : {&info.HorizontalResolution, &info.VerticalResolution}) {
        archive.Serialize(*resolution);
        archive.Check(*resolution >= 0);
    }
}

// Serves both directions, so a field added here is stored and loaded at the same place.
void serializeStroke(Korv::CArchive& archive, CRleStroke& stroke, CGradientRleImageStrokeData& record)
{
    archive.Serialize(stroke.Start);
    archive.Serialize(stroke.End);
    archive.Serialize(record.Strength);
}

} // namespace

Korv::CPtr<CGradientRleImage> CGradientRleImage::FromImage(const Image::IImage& picture)
{
    const Image::CGrayImageReader reader(picture);
    const Korv::CPtr<Image::IImage> image = Image::CreateImage(Image::TColorType::BlackWhite, picture.GetInfo());
    const auto data = Korv::MakeObject<CGradientRleImageData>();
    Image::CRleImageWriter writer(*image);

    const int width = reader.Width();
    CRleLineBuffer strokes;
    std::vector<CGradientRleImageStrokeData> records;
    for (int y = 0; y < reader.Height(); ++y) {
        const std::span<const uint8_t> pixels = reader.Line(y);
        strokes.Clear();
        records.clear();
        // The inner loop stops at a zero pixel or at the line's end, and the outer step then
        // passes that zero. Pixels 0 5 7 0 9 give a stroke from 1 to 3 with sum 12 and one from 4
        // to 5 with sum 9.
        for (int x = 0; x < width; ++x) {
            const int start = x;
            int sum = 0;
            for (; x < width && pixels[x] != 0; ++x)
                sum += pixels[x];
            if (sum > 0) {
                strokes.Add(start, x);
                records.push_back({sum});
            }
        }
        writer.SetLine(y, strokes);
        // A line without strokes is added too, so that line y of the data stays row y of the
        // image.
        data->AddLine(records);
    }
    return Korv::MakeObject<CGradientRleImage>(image, data);
}

Korv::CPtr<Image::IImage> CGradientRleImage::CreateImage() const
{
    const Image::CRleImageReader reader(*image);
    Korv::CPtr<Image::IImage> picture = Image::CreateImage(Image::TColorType::Gray, image->GetInfo());
    Image::CGrayImageWriter writer(*picture);
    for (int y = 0; y < reader.Height(); ++y) {
        const CRleLine line = reader.Line(y);
        const auto records = data->GetLine(y);
        Korv::Assert(std::ssize(records) == line.WordCount());
        for (int i = 0; i < line.StrokeCount(); ++i) {
            const int length = line[i].Length();
            // The rounded mean, in 64 bits since a loaded strength may be near the largest int.
            // Grays 10, 20 and 31 sum to 61, and (61 + 1) / 3 gives 20 for all three. The lower
            // limit of 1 keeps the stroke from vanishing if `FromImage` reads the picture again.
            const int64_t perPixel = (int64_t{records[i].Strength} + length / 2) / length;
            std::fill_n(&writer.Line(y)[line[i].Start], length, std::clamp<int64_t>(perPixel, 1, 255));
        }
    }
    return picture;
}

void CGradientRleImage::Serialize(Korv::CArchive& archive)
{
    if (archive.IsStoring())
        Store(archive);
    else
        load(archive);
}

void CGradientRleImage::Store(Korv::CArchive& archive) const
{
    Korv::Assert(archive.IsStoring());
    const Image::CRleImageReader reader(*image);
    Image::CImageInfo info = image->GetInfo();
    serializeInfo(archive, info);
    for (int y = 0; y < reader.Height(); ++y) {
        const CRleLine line = reader.Line(y);
        const auto records = data->GetLine(y);
        Korv::Assert(std::ssize(records) == line.WordCount());
        archive.SerializeCount(line.StrokeCount());
        for (int i = 0; i < line.StrokeCount(); ++i) {
            // Copies, since the shared helper takes references that it writes to when loading.
            CRleStroke stroke = line[i];
            CGradientRleImageStrokeData record = records[i];
            serializeStroke(archive, stroke, record);
        }
    }
}

void CGradientRleImage::load(Korv::CArchive& archive)
{
    Image::CImageInfo info;
    serializeInfo(archive, info);
    const Korv::CPtr<Image::IImage> loadedImage = Image::CreateImage(Image::TColorType::BlackWhite, info);
    const auto loadedData = Korv::MakeObject<CGradientRleImageData>();
    Image::CRleImageWriter writer(*loadedImage);

    std::vector<CRleStroke> strokes;
    std::vector<CGradientRleImageStrokeData> records;
    for (int y = 0; y < info.Height; ++y) {
        const int count = archive.SerializeCount(0, sizeof(CRleStroke) + sizeof(CGradientRleImageStrokeData));
        strokes.resize(count);
        records.resize(count);
        for (int i = 0; i < count; ++i) {
            serializeStroke(archive, strokes[i], records[i]);
            archive.Check(records[i].Strength >= 0);
        }
        archive.Check(Image::AreValidStrokes(strokes, info.Width));
        writer.SetLine(y, strokes);
        loadedData->AddLine(records);
    }
    // Both members change only after the last line is read, so an exception on the way leaves the
    // old pair in place.
    image = loadedImage;
    data = loadedData;
}

} // namespace Pagora
