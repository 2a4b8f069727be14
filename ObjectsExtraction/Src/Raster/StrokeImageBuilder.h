// Writing and transposing run-length images that carry a record for each stroke.
#pragma once

#include "Inc/RleLines.h"
#include "Platform/Image/CoordinatesConverter.h"
#include "Platform/Objects/ExtendedRleImage.h"
#include "Platform/Objects/GradientRleImage.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/RleMeasures.h"

#include <numeric>
#include <vector>

namespace Pagora {

// Builds the image and its records together, line after line from the top, on the current memory manager.
template<class StrokeImage, class Record>
class CStrokeImageBuilder {
public:
    explicit CStrokeImageBuilder(const Image::CImageInfo& info) : image(CreateBWImageLike(info)), writer(*image) {}

    // From left to right.
    void AddStroke(CRleStroke stroke, Record record)
    {
        strokes.push_back(stroke);
        records.push_back(record);
    }

    void EndLine()
    {
        AddLine(strokes, records);
        strokes.clear();
        records.clear();
    }

    // A whole line at once; neither range includes the terminator.
    void AddLine(std::span<const CRleStroke> lineStrokes, std::span<const Record> lineRecords)
    {
        Korv::Assert(lineStrokes.size() == lineRecords.size());
        writer.SetLine(data->LineCount(), lineStrokes);
        data->AddLine(lineRecords);
    }

    Korv::CPtr<StrokeImage> Finish()
    {
        Korv::Assert(data->LineCount() == writer.Height());
        return Korv::MakeObject<StrokeImage>(image, data);
    }

private:
    Korv::CPtr<Image::IImage> image;
    Image::CRleImageWriter writer;
    Korv::CPtr<CStrokeDataLines<Record>> data = Korv::MakeObject<CStrokeDataLines<Record>>();
    std::vector<CRleStroke> strokes;
    std::vector<Record> records;
};

using CExtendedRleImageBuilder = CStrokeImageBuilder<CExtendedRleImage, CExtendedRleImageStrokeData>;
using CGradientRleImageBuilder = CStrokeImageBuilder<CGradientRleImage, CGradientRleImageStrokeData>;

// Line x of the result holds the vertical runs of column x. The record of a run starts as `initial`; then, for each of
// its pixels from the top, `update(Record& run, CRleStroke stroke, Record record)` shows it the source stroke there.
template<class StrokeImage, class Record, class Update>
Korv::CPtr<StrokeImage> TransposeStrokeImage(const StrokeImage& source, Record initial, Update update)
{
    const Image::CImageInfo& info = Korv::NotNull(source.GetImage()).GetInfo();
    const Image::CRleImageReader reader(*source.GetImage());
    const CStrokeDataLines<Record>& data = Korv::NotNull(source.GetData());

    // The runs of all columns lie in one array, and each column has a cursor at the run that it is filling.
    const std::vector<int> runCounts = CountColumnRuns(reader);
    std::vector<int> cursors(info.Width + 1);
    std::partial_sum(runCounts.begin(), runCounts.begin() + info.Width, cursors.begin() + 1);
    std::vector<CRleStroke> runs(cursors.back());
    std::vector<Record> records(runs.size(), initial);

    for (int y = 0; y <= info.Height; ++y) {
        const CRleLine line = reader.LineOrEmpty(y);
        ForEachRleDifference(reader.LineOrEmpty(y - 1), line, [&](int left, int right, bool runsStart) {
            for (int x = left; x < right; ++x) {
                if (runsStart)
                    runs[cursors[x]].Start = static_cast<int16_t>(y);
                else
                    runs[cursors[x]++].End = static_cast<uint16_t>(y);
            }
        });
        for (int i = 0; i < line.StrokeCount(); ++i) {
            const CRleStroke stroke = line[i];
            const Record record = data.GetLine(y)[i];
            for (int x = stroke.Start; x < stroke.End; ++x)
                update(records[cursors[x]], stroke, record);
        }
    }

    CStrokeImageBuilder<StrokeImage, Record> builder(
        {info.Height, info.Width, info.VerticalResolution, info.HorizontalResolution});
    for (int x = 0; x < info.Width; ++x) {
        const int first = cursors[x] - runCounts[x];
        builder.AddLine(std::span(runs).subspan(first, runCounts[x]), std::span(records).subspan(first, runCounts[x]));
    }
    return builder.Finish();
}

namespace StrokeImagePrivate {

// The lines taken from the bottom up, or the strokes of each line from right to left, or both.
struct CReflection {
    bool ReversesLines = false;
    bool ReversesStrokes = false;
};

// Every stroke keeps its record.
template<class StrokeImage>
Korv::CPtr<StrokeImage> ReflectStrokeImage(const StrokeImage& source, CReflection reflection)
{
    const Image::CRleImageReader reader(Korv::NotNull(source.GetImage()));
    const auto& data = Korv::NotNull(source.GetData());

    CStrokeImageBuilder<StrokeImage, typename std::decay_t<decltype(data)>::CRecord> builder(
        source.GetImage()->GetInfo());
    for (int y = 0; y < reader.Height(); ++y) {
        const int sourceY = reflection.ReversesLines ? reader.Height() - 1 - y : y;
        const CRleLine line = reader.Line(sourceY);
        const auto records = data.GetLine(sourceY).first(line.StrokeCount());
        if (!reflection.ReversesStrokes) {
            builder.AddLine(line, records);
            continue;
        }
        for (int i = line.StrokeCount() - 1; i >= 0; --i)
            builder.AddStroke({reader.Width() - line[i].End, reader.Width() - line[i].Start}, records[i]);
        builder.EndLine();
    }
    return builder.Finish();
}

} // namespace StrokeImagePrivate

// Every stroke keeps its record.
template<class StrokeImage>
Korv::CPtr<StrokeImage> MirrorStrokeImage(const StrokeImage& source, Image::TMirrorDirection direction)
{
    using enum Image::TMirrorDirection;
    Korv::Assert(direction == LeftRight || direction == TopBottom);
    return StrokeImagePrivate::ReflectStrokeImage(
        source, {.ReversesLines = direction == TopBottom, .ReversesStrokes = direction == LeftRight});
}

// Half a turn in one pass. Every stroke keeps its record.
template<class StrokeImage>
Korv::CPtr<StrokeImage> RotateStrokeImage180(const StrokeImage& source)
{
    return StrokeImagePrivate::ReflectStrokeImage(source, {.ReversesLines = true, .ReversesStrokes = true});
}

} // namespace Pagora
