/*
 * Cuts a rectangle out of a run-length image, keeping only the strokes whose recorded component is
 * in a given list. Image and stroke data are walked in step, line by line: the position of a
 * stroke in its line is also that of its record.
 */
#include "Platform/Objects/ExtendedRleImage.h"

#include "Platform/Image/ImageLines.h"

namespace Pagora {

Korv::CPtr<Image::IImage> CExtendedRleImage::CreateImage(
    const CSRect& rect, std::vector<const CRasterComponent*> components) const
{
    const Image::CRleImageReader reader(*image);
    Image::CImageInfo info = image->GetInfo();
    info.Width = rect.Width();
    info.Height = rect.Height();
    Korv::CPtr<Image::IImage> result = Image::CreateImage(Image::TColorType::BlackWhite, info);
    Image::CRleImageWriter writer(*result);

    // Sorted by address for the binary search below, which compares the pointers and never follows
    // them.
    std::sort(components.begin(), components.end(), std::less());
    CRleLineBuffer kept;
    for (int y = std::max<int>(rect.Top, 0); y < std::min<int>(rect.Bottom, reader.Height()); ++y) {
        const CRleLine line = reader.Line(y);
        const auto records = data->GetLine(y);
        Korv::Assert(std::ssize(records) == line.WordCount());
        kept.Clear();
        // With Left 100 and Width 50, a kept stroke from 90 to 120 becomes 0 to 20.
        for (const CRleStroke& stroke : line.Crossing(rect.Left, rect.Right)) {
            const CRasterComponent* owner = records[&stroke - line.begin()].Component;
            if (std::binary_search(components.begin(), components.end(), owner, std::less()))
                kept.Add(std::max(0, stroke.Start - rect.Left), std::min(info.Width, stroke.End - rect.Left));
        }
        writer.SetLine(y - rect.Top, kept);
    }
    return result;
}

Korv::CPtr<Image::IImage> CExtendedRleImage::CreateImage(const CSRect& rect, const CRasterObjectInfo& info) const
{
    return CreateImage(rect, std::vector<const CRasterComponent*>(info.Components().begin(), info.Components().end()));
}

} // namespace Pagora
