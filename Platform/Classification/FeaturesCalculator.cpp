/*
 * Turns the size, ink, strokes and holes of a shape into numbers for a classifier. CShapeMeasures
 * holds the counts, raised where needed so that they can be divided by, and the feature tables
 * pair each name with a captureless function over those measures. The entry points differ in what
 * they put into the measures: a resolution, a row profile, both or neither. A set's functions then
 * run through CObjectFeatures, or one by one into a caller's values through calculateListed. For
 * handwriting the strokes and the row profile are first measured from the image, and the profile
 * has to live until the features are calculated.
 */
#include "Platform/Classification/FeaturesCalculator.h"

#include "Inc/Points.h"
#include "Inc/RleLines.h"
#include "Platform/Image/ImageLines.h"
#include "Platform/Objects/WordFragment.h"

#include <array>
#include <cmath>

namespace Pagora {

namespace {

// Sizes both arrays of the profile and ends the recursion of CBandFeatures, so a change here also
// changes which feature names exist.
constexpr int BandCount = 8;

// How the ink of an image is spread over its rows, cut into equal bands from the top.
struct CRowProfile {
    // The shares add up to 1, or are all 0 for an image without ink.
    std::array<double, BandCount> InkShares{};
    // The mean number of strokes in a row of the band.
    std::array<double, BandCount> Crossings{};
    // The share of the width that the blackest row covers.
    double DensestRow = 0;
};

} // namespace

// Whatever is divided by is at least 1, so every feature of every shape is finite.
struct CShapeMeasures {
    double Width;
    double Height;
    double Ink;
    double Holes;
    double RowRuns;
    double ColumnRuns;
    // Kept as given, so that 0 reaches the features that report it; PerComponent guards its own
    // division.
    double Components;
    // Only some entries have these two.
    int Resolution;
    // Borrowed: the profile must outlive the measures.
    const CRowProfile* Profile;

    // An empty rectangle counts as 1 by 1, and a shape without ink as one pixel in one run each
    // way, which gives a pen of 1 / (1 + 1) = 0.5. A resolution of 0 and a null profile mean "not
    // given", which LogPoints and Rows check.
    explicit CShapeMeasures(
        const CExtendedRasterProperties& shape, int resolution = 0, const CRowProfile* profile = nullptr) :
        Width(std::max(shape.Rect.Width(), 1)),
        Height(std::max(shape.Rect.Height(), 1)), Ink(std::max(shape.Properties.BlackPixelCount, 1)),
        Holes(std::max(shape.Properties.LoopCount, 0)), RowRuns(std::max(shape.Properties.HorizontalStrokeCount, 1)),
        ColumnRuns(std::max(shape.Properties.VerticalStrokeCount, 1)), Components(shape.ComponentCount),
        Resolution(resolution), Profile(profile)
    {}

    // The pen's width in pixels: a long stroke has its width times its length of ink, and its length of runs.
    double Pen() const { return Ink / (RowRuns + ColumnRuns); }
    // A count, for each stretch of the shape that is as long as it is high.
    double PerSquare(double count) const { return count * Height / Width; }
    // With no components the divisor is 1, so the result is the whole count.
    double PerComponent(double count) const { return count / std::max(Components, 1.); }
    // The product is taken in floating point, so nothing is rounded before the logarithm. At 300
    // dots per inch, 300 pixels give the ln of CPoints::PerInch.
    double LogPoints(double pixels) const
    {
        // Without a resolution the division below would be by zero. CalculateRasterFeatures passes
        // none, so a geometric feature handed to it stops here.
        Korv::Assert(Resolution > 0);
        return std::log(pixels * CPoints::PerInch / Resolution);
    }
    const CRowProfile& Rows() const { return Korv::NotNull(Profile); }
};

namespace {

using CShape = const CShapeMeasures&;
using TShapeFunction = CFeatureInfo::CCalculateFunction<double, CShapeMeasures>;

// The parameter's type converts the table's lambdas to TShapeFunction; the handwriting entries,
// which build a CFeatureInfo directly, do that with a +.
CFeatureInfo geometric(std::string_view name, std::string_view description, TShapeFunction calculate)
{
    return {GeometricFeaturesGroup, name, description, calculate};
}

CFeatureInfo raster(std::string_view name, std::string_view description, TShapeFunction calculate)
{
    return {RasterFeaturesGroup, name, description, calculate};
}

// clang-format off
const CFeatureInfo shapeFeatures[] = {
    geometric("LogWidth", "ln of the width in points", [](CShape s) { return s.LogPoints(s.Width); }),
    geometric("LogHeight", "ln of the height in points", [](CShape s) { return s.LogPoints(s.Height); }),
    geometric("LogAspect", "ln of width / height", [](CShape s) { return std::log(s.Width / s.Height); }),
    geometric("LogPen", "ln of the pen's width in points", [](CShape s) { return s.LogPoints(s.Pen()); }),

    raster("BlackShare", "ink / area", [](CShape s) { return s.Ink / (s.Width * s.Height); }),
    raster("Holes", "holes", [](CShape s) { return s.Holes; }),
    raster("HolesPerSquare", "holes x height / width", [](CShape s) { return s.PerSquare(s.Holes); }),
    raster("Components", "components", [](CShape s) { return s.Components; }),
    raster("ComponentsPerSquare", "components x height / width", [](CShape s) { return s.PerSquare(s.Components); }),
    raster("RunsPerRow", "row runs / height", [](CShape s) { return s.RowRuns / s.Height; }),
    raster("RunsPerColumn", "column runs / width", [](CShape s) { return s.ColumnRuns / s.Width; }),
    raster("MeanHorizontalRun", "mean row run / height", [](CShape s) { return s.Ink / (s.RowRuns * s.Height); }),
    raster("MeanVerticalRun", "mean column run / height", [](CShape s) { return s.Ink / (s.ColumnRuns * s.Height); }),

    // Few pixels make every other measure coarse, and a model has to know when to trust them.
    raster("PixelWidth", "width in pixels", [](CShape s) { return s.Width; }),
    raster("PixelHeight", "height in pixels", [](CShape s) { return s.Height; }),
    raster("PixelPen", "pen's width in pixels", [](CShape s) { return s.Pen(); }),

    raster("PenToHeight", "pen's width / height", [](CShape s) { return s.Pen() / s.Height; }),
    raster("StemsPerSquare", "row runs / width", [](CShape s) { return s.RowRuns / s.Width; }),
    raster("RunsRatio", "column runs / row runs", [](CShape s) { return s.ColumnRuns / s.RowRuns; }),
    // 1 for a dot, a dash or any other blob without a dent.
    raster("Outline", "outline / that of the rectangle",
        [](CShape s) { return (s.RowRuns + s.ColumnRuns) / (s.Width + s.Height); }),
    raster("MeanGap", "mean white run in a row / height",
        [](CShape s) { return std::max(s.Width * s.Height - s.Ink, 0.) / ((s.RowRuns + s.Height) * s.Height); }),
    raster("HolesPerComponent", "holes / components", [](CShape s) { return s.PerComponent(s.Holes); }),
    raster("InkPerComponent", "ink of a mean component / height squared",
        [](CShape s) { return s.PerComponent(s.Ink) / (s.Height * s.Height); }),
    raster("OutlinePerComponent", "runs of a mean component / height",
        [](CShape s) { return s.PerComponent(s.RowRuns + s.ColumnRuns) / s.Height; }),

    {HandwritingFeaturesGroup, "DensestRow", "ink of the blackest row / width",
        +[](CShape s) { return s.Rows().DensestRow; }},
};
// clang-format on

template<int Band>
struct CBandFeatures {
    // Band is a template argument, so the lambda captures nothing and can become a plain function
    // pointer. A loop variable would have to be captured.
    CFeatureInfo Ink{HandwritingFeaturesGroup, "BandInk" + std::to_string(Band), "share of the ink in a band of rows",
        +[](CShape s) { return s.Rows().InkShares[Band]; }};
    // For a shape 40 high and 120 wide, 6 runs in a mean row give 6 x 40 / 120 = 2.
    CFeatureInfo Crossings{HandwritingFeaturesGroup, "BandCrossings" + std::to_string(Band),
        "runs in a mean row of a band x height / width",
        +[](CShape s) { return s.PerSquare(s.Rows().Crossings[Band]); }};
    // Nests the next band, so that one object of band 0 holds them all. Members are built in order
    // of declaration, hence from the top band down.
    CBandFeatures<Band + 1> Lower;
};

// Ends the nesting. Without it the template would go on past the last element of the profile's
// arrays.
template<>
struct CBandFeatures<BandCount> {};

// Building this one object builds the features BandInk0, BandCrossings0 and so on to
// BandCrossings7.
const CBandFeatures<0> bandFeatures;

// The ink and the strokes of an image; holes are not counted.
CRasterProperties measureStrokes(const Image::CRleImageReader& reader)
{
    // The caller fills in LoopCount.
    CRasterProperties properties;
    for (int y = 0; y < reader.Height(); ++y) {
        const CRleLine line = reader.Line(y);
        properties.BlackPixelCount += line.CountBlack();
        properties.HorizontalStrokeCount += line.StrokeCount();
        // A vertical stroke begins at a black pixel with white above it, so the columns that turn
        // black from one row to the next are counted. If the row above is black in columns 2 to 5
        // and this one in 4 to 8, columns 6 to 8 add 3. The row above the first is empty, so
        // strokes that touch the top edge count too.
        ForEachRleDifference(reader.LineOrEmpty(y - 1), line, [&](int start, int end, bool isBlackBelow) {
            properties.VerticalStrokeCount += isBlackBelow ? end - start : 0;
        });
    }
    return properties;
}

// Gathers the whole profile in one pass over the rows. The total must be the ink of this same
// image, or the shares would not add up to 1.
CRowProfile measureRows(const Image::CRleImageReader& reader, int totalInk)
{
    CRowProfile profile;
    const int height = reader.Height();
    for (int y = 0; y < height; ++y) {
        const CRleLine line = reader.Line(y);
        const double ink = line.CountBlack();
        profile.DensestRow = std::max(profile.DensestRow, ink / reader.Width());
        // A row that a band's border cuts is shared, so that the bands are equal at any height. The unit is an eighth
        // of a row, which makes a band `height` units high.
        const CInterval row{y * BandCount, (y + 1) * BandCount};
        // At a height of 12, row 1 covers units 8 to 16 and gives 4 of them to band 0 and 4 to
        // band 1. An image with fewer rows than bands works too, one row then filling several
        // bands. The last row ends at BandCount * height, so the band stays below BandCount.
        for (int band = row.Begin / height; band * height < row.End; ++band) {
            const double units = Overlap(row, CInterval{band * height, (band + 1) * height});
            // The units over BandCount are the part of the row that lies in this band. The lower
            // bound of 1 avoids 0 / 0 for an image without ink.
            profile.InkShares[band] += ink * units / BandCount / std::max(totalInk, 1);
            // The weights within a band add up to 1, so this is a mean over its rows. At a height
            // of 12, band 0 takes row 0 with 8 / 12 and row 1 with 4 / 12; with 3 and 6 strokes
            // that makes 2 + 2 = 4.
            profile.Crossings[band] += line.StrokeCount() * units / height;
        }
    }
    return profile;
}

// Runs the given functions on one set of measures. The values must already be long enough, since
// nothing here makes room for them.
void calculateListed(
    CShape measures, std::span<const CFeaturesCalculator::CFeatureInfoAndIndex> features, std::span<double> values)
{
    for (const auto& feature : features) {
        Korv::Assert(feature.Index < std::ssize(values));
        values[feature.Index] = feature.Calculate(measures);
    }
}

} // namespace

// The rectangle and the statistics have to be transposed together: the row runs of a vertical line
// are the column runs of the turned one. The number of components is the same either way.
CExtendedRasterProperties::CExtendedRasterProperties(const CWordFragment& fragment) :
    Rect(fragment.IsVertical() ? fragment.Rect().Transposed() : fragment.Rect()),
    Properties(fragment.IsVertical() ? fragment.Properties().Transposed() : fragment.Properties()),
    ComponentCount(static_cast<int>(fragment.Components().size()))
{}

// Looks the function up once, so that calculating needs no set afterwards. The index is both the
// feature's place in the set and that of its value.
CFeaturesCalculator::CFeatureInfoAndIndex::CFeatureInfoAndIndex(const CFeaturesSet& set, int index) :
    Calculate(set[index].GetCalculateFunction<double, CShapeMeasures>()), Index(index)
{}

// No profile is passed, so a handwriting feature in the set stops in CShapeMeasures::Rows.
CObjectFeatures CFeaturesCalculator::Calculate(
    const CFeaturesSet& set, const CExtendedRasterProperties& shape, int resolution)
{
    return CObjectFeatures::Calculate(set, CShapeMeasures(shape, resolution));
}

CObjectFeatures CFeaturesCalculator::CalculateCjkWordForWordFragmentsClassifierFeatures(
    const CFeaturesSet& set, const CSRect& rect, const CRasterProperties& properties, int resolution)
{
    // With 0 components, Components and ComponentsPerSquare are 0, and the features per component
    // are those of the whole run.
    return Calculate(set, {rect, properties, 0}, resolution);
}

CObjectFeatures CFeaturesCalculator::CalculateHandwritingFeatures(
    const CFeaturesSet& set, const CRasterObjectInfo& info, const Image::IImage& image)
{
    const Image::CRleImageReader reader(image);
    // Ink and strokes are measured anew, so that they belong to the same pixels as the size and
    // the row profile.
    CRasterProperties properties = measureStrokes(reader);
    // measureStrokes leaves the holes out, so they come from the info.
    properties.LoopCount = info.Properties().LoopCount;
    const CRowProfile profile = measureRows(reader, properties.BlackPixelCount);
    const CExtendedRasterProperties shape(CSRect(GetImageSize(image)), properties, info.ComponentCount());
    // The measures point to the local profile, which is still alive while the set's features are
    // calculated here.
    return CObjectFeatures::Calculate(set, CShapeMeasures(shape, GetImageResolution(image), &profile));
}

void CFeaturesCalculator::CalculateGeometricalFeatures(const CExtendedRasterProperties& shape, int resolution,
    std::span<const CFeatureInfoAndIndex> features, ISimpleFeaturesValues<double>& values)
{
    calculateListed(CShapeMeasures(shape, resolution), features, values.Values());
}

void CFeaturesCalculator::CalculateRasterFeatures(const CExtendedRasterProperties& shape,
    std::span<const CFeatureInfoAndIndex> features, ISimpleFeaturesValues<double>& values)
{
    // No resolution is given, so the list must not hold geometric features.
    calculateListed(CShapeMeasures(shape), features, values.Values());
}

} // namespace Pagora
