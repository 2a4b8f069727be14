/*
 * Keeps a black-and-white image and the records of its strokes in step while both are copied or
 * transposed. Data is built line by line from the top, with one AddLine for each row, blank rows
 * included. Moving falls back on copying when the source or its data is shared. An object with
 * neither image nor data can be transposed, but the copying functions insist on both.
 */
#include "ObjectsExtraction/Src/Raster/ExtendedRleImages.h"

#include "ObjectsExtraction/Src/Raster/StrokeImageBuilder.h"
#include "Toolset/Images/RleMeasures.h"

namespace Pagora {

// Three rows with 2, 0 and 1 runs give 3 + 3 = 6.
int CountRleWords(const Image::IImage& image)
{
    return static_cast<int>(CountBlackRuns(image)) + image.GetHeight();
}

Korv::CPtr<CExtendedRleImageData> CreateEmptyExtendedRleImageData(const CSRect& rect)
{
    const auto data = Korv::MakeObject<CExtendedRleImageData>();
    for (int y = rect.Top; y < rect.Bottom; ++y)
        data->AddLine({});
    return data;
}

Korv::CPtr<CExtendedRleImage> CopyExtendedRleImage(const CExtendedRleImage& source)
{
    const Image::IImage& image = Korv::NotNull(source.GetImage());
    const CExtendedRleImageData& data = Korv::NotNull(source.GetData());
    const auto dataCopy = Korv::MakeObject<CExtendedRleImageData>();
    dataCopy->SetEstimatedStrokesCount(CountRleWords(image));
    for (int y = 0; y < image.GetHeight(); ++y) {
        const auto records = data.GetLine(y);
        // The last record of a line belongs to no stroke, so it is left off and AddLine gets the
        // strokes alone.
        dataCopy->AddLine(records.first(records.size() - 1));
    }
    return Korv::MakeObject<CExtendedRleImage>(CopyImage(image), dataCopy);
}

Korv::CPtr<CExtendedRleImage> MoveExtendedRleImage(Korv::CPtr<CExtendedRleImage> source)
{
    const CExtendedRleImageData& data = Korv::NotNull(Korv::NotNull(source).GetData());
    // The parameter itself holds one reference, so a caller that does not move its pointer in
    // raises the count to 2 and gets a copy.
    if (source->RefCount() > 1 || data.RefCount() > 1)
        return CopyExtendedRleImage(*source);
    const auto moved = Korv::MakeObject<CExtendedRleImageData>();
    // The image holds its data as constant, but no one else can see the records that go.
    moved->TakeLines(const_cast<CExtendedRleImageData&>(data));
    return Korv::MakeObject<CExtendedRleImage>(CopyImage(Korv::NotNull(source->GetImage())), moved);
}

bool IsWithoutImage(const CExtendedRleImage& image)
{
    if (image.GetImage() != nullptr)
        return false;
    Korv::Assert(image.GetData() == nullptr);
    return true;
}

Korv::CPtr<CExtendedRleImage> TransposeExtendedRleImage(const CExtendedRleImage& source)
{
    if (IsWithoutImage(source))
        return Korv::MakeObject<CExtendedRleImage>();
    using CRecord = CExtendedRleImageStrokeData;
    // Each pixel that a vertical run passes overwrites the run's record, so the last one written
    // stays.
    return TransposeStrokeImage(source, CRecord(), [](CRecord& run, CRleStroke, CRecord record) { run = record; });
}

Korv::CPtr<CRasterObjectInfo> CreateRasterInfoForObject(
    TOrientationConversion conversion, const CRasterObjectInfo& source, const CConvertedComponentsMap& converted)
{
    CRasterObjectInfo::CComponents components;
    components.reserve(source.ComponentCount());
    // The order of the components is kept.
    for (const CRasterComponent* component : source.Components())
        components.push_back(converted.Get(component));
    const CRasterProperties& properties = source.Properties();
    return Korv::MakeObject<CRasterObjectInfo>(
        IsAxesSwappingConversion(conversion) ? properties.Transposed() : properties, std::move(components));
}

} // namespace Pagora
