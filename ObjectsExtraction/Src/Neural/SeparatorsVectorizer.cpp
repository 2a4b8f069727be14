/*
 * Finds separators in a gray image by one of two strategies that share the same frame. For each
 * orientation the frame transposes the image if needed, opens it vertically, hands the result to
 * the strategy's findCandidates and maps the regions back. Scanning takes seeds band by band,
 * grows a trace from each and erases it before the next seed is tried, so the order of seeds
 * affects the result. Connectivity compares the connected areas at two thresholds and leaves the
 * image as it is.
 */
#include "ObjectsExtraction/Src/Neural/SeparatorsVectorizer.h"

#include "Platform/Image/ImageLines.h"
#include "Platform/Image/ImageServices.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"

#include <algorithm>

namespace Pagora::SeparatorsVectorizer {
namespace {

// The vectorizers draw no pictures of their stages, so their logger has no resolution.
constexpr int NoResolution = -1;

bool isGrayImage(const Image::IImage& image)
{
    return image.GetColorType() == Image::TColorType::Gray;
}

// Wipes out the bright marks that are shorter down the columns than the band width, such as text, and leaves the
// separators that run that way.
Korv::CPtr<Image::IImage> applySeparatorsMorphology(const Image::IImage& image, int bandWidth)
{
    Korv::CPtr<Image::IImage> opened = OpenGrayImageVertically(image, bandWidth);
    // The result has to be a separate image, because scanning writes zeros into it while the
    // caller's image is const.
    Korv::Assert(opened != nullptr && opened.Get() != &image && isGrayImage(*opened));
    return opened;
}

// Searches one orientation in an image where it runs down the columns, and maps what it finds back to the image given.
template<class FindCandidates>
void runOrientationPass(const Image::IImage& image, TOrientation orientation, int bandWidth,
    const FindCandidates& findCandidates, CCandidates& output)
{
    // The transposition is recorded here, so that ToSource below can undo it; in the vertical pass
    // there is nothing to undo.
    const Korv::CPtr<Image::ICompoundCoordinatesConverter> converter = CreateCompoundConverter(GetImageSize(image));
    Korv::CPtr<const Image::IImage> searched = &image;
    if (orientation == TOrientation::Horizontal)
        searched = TransposeImage(image, converter);
    const Korv::CPtr<Image::IImage> morphology = applySeparatorsMorphology(*searched, bandWidth);
    CCandidates found;
    findCandidates(*morphology, found);
    for (const Korv::CPtr<Image::IRegion>& candidate : found)
        output.push_back(converter->ToSource(*candidate, Image::TRounding::Nearest));
}

template<class FindCandidates>
void vectorize(const Image::IImage& image, int bandWidth, const FindCandidates& findCandidates, CCandidates& horizontal,
    CCandidates& vertical)
{
    // Each pass opens the given image afresh, so what the horizontal pass erases is still there
    // for the vertical one.
    Korv::Assert(isGrayImage(image));
    runOrientationPass(image, TOrientation::Horizontal, bandWidth, findCandidates, horizontal);
    runOrientationPass(image, TOrientation::Vertical, bandWidth, findCandidates, vertical);
}

// The 8-connected areas of the pixels above the threshold byte.
CCandidates findThresholdAreas(const Image::IImage& image, int thresholdByte)
{
    return CreateImageTransformationServices()->FindConnectedAreas(*ConvertImageToBW(image, thresholdByte));
}

} // namespace

CNeuralSeparatorsVectorizerByScanning::CNeuralSeparatorsVectorizerByScanning(const VectorizationParams& params) :
    CDebugInfoLogger(NoResolution), params(params)
{
    // With a band width of 0 the loop over the bands in findCandidates would never advance.
    Korv::Assert(params.BandWidth > 0 && params.MaxGaps >= 0);
}

void CNeuralSeparatorsVectorizerByScanning::Vectorize(
    const Image::IImage& image, CCandidates& horizontal, CCandidates& vertical) const
{
    vectorize(
        image, params.BandWidth,
        [this](Image::IImage& morphology, CCandidates& found) { findCandidates(morphology, found); }, horizontal,
        vertical);
}

void CNeuralSeparatorsVectorizerByScanning::findCandidates(Image::IImage& image, CCandidates& candidates) const
{
    const int height = image.GetHeight();
    // The last band may overlap the one before, so that every band is whole.
    int end = 0;
    do {
        // With 20 rows and a band width of 9 the bands are 0..9, 9..18 and 11..20, ends excluded.
        // An image lower than one band gets a single band of its full height.
        end = std::min(end + params.BandWidth, height);
        const int begin = std::max(0, end - params.BandWidth);
        for (const Korv::CPoint seed : ScanBand(image, begin, end)) {
            const CSeparatorTrace trace = BuildTrace(image, seed);
            // Erasing comes before the length test, so that a trace too short to keep is not
            // followed again from the neighbouring columns. The seeds of the band were chosen
            // before any of this, so a later one may now lie on zeros and yield an empty trace,
            // for which nothing is erased.
            EraseTrace(image, trace);
            // The length includes gaps at the ends, which the region leaves out. As the band width
            // is at least 1, a trace that passes has two rows or more and CreateRegion does not
            // return null.
            if (trace.Length() > params.BandWidth) {
                Korv::CPtr<Image::IRegion> region = trace.CreateRegion();
                Korv::Assert(region != nullptr && region->GetArea() > 0 && region->GetBoundingRect().Area() > 0);
                candidates.push_back(std::move(region));
            }
        }
    } while (end < height);
}

std::vector<Korv::CPoint> CNeuralSeparatorsVectorizerByScanning::ScanBand(
    const Image::IImage& image, int begin, int end) const
{
    Korv::Assert(0 <= begin && begin <= end && end <= image.GetHeight());
    // A threshold of 3/10 gives 76.5, cut to 76, so 77 is the darkest value that can seed.
    const int seedByte = GetThresholdByte(params.SeedThreshold);
    const Image::CGrayImageReader reader(image);
    // For each column, the brightest row so far; on equal values the later row wins.
    std::vector<int> bestValues(reader.Width(), seedByte);
    // A row of -1 marks a column without a seed. The strict test against the seed byte below is
    // needed too, since the best values start at that byte and an equal pixel would otherwise
    // pass.
    std::vector<int> bestRows(reader.Width(), -1);
    for (int row = begin; row < end; ++row) {
        const std::span<const uint8_t> line = reader.Line(row);
        for (int column = 0; column < reader.Width(); ++column) {
            const int value = line[column];
            if (value > seedByte && value >= bestValues[column]) {
                bestValues[column] = value;
                bestRows[column] = row;
            }
        }
    }
    std::vector<Korv::CPoint> seeds;
    for (int column = 0; column < reader.Width(); ++column) {
        if (bestRows[column] >= 0)
            seeds.push_back({column, bestRows[column]});
    }
    return seeds;
}

CSeparatorTrace CNeuralSeparatorsVectorizerByScanning::BuildTrace(const Image::IImage& image, Korv::CPoint seed) const
{
    const int traceByte = GetThresholdByte(params.TraceThreshold);
    CSeparatorTrace trace(params.MaxGaps);
    const CCrossSection first = ScanCrossSection(image, seed, traceByte);
    // A seed on what an earlier trace erased starts nothing.
    if (first.Mean() < params.TraceThreshold)
        return trace;
    // The seed must be in the trace before the loop, because GetProbePoint requires a trace that
    // is not empty.
    trace.AddCrossSection(first);
    const Korv::CRect imageRect = Image::GetImageRect(image);
    for (const CSeparatorTrace::TDirection direction :
        {CSeparatorTrace::TDirection::Forward, CSeparatorTrace::TDirection::Backward}) {
        for (;;) {
            const Korv::CPoint probe = trace.GetProbePoint(direction);
            if (!imageRect.Contains(probe))
                break;
            const CCrossSection section = ScanCrossSection(image, probe, traceByte);
            // The mean is tested first, so a row that is too dark ends this direction at once and
            // is not counted as a gap. Gaps are rows bright enough but shifted sideways from the
            // end.
            if (section.Mean() < params.TraceThreshold || !trace.AddCrossSection(section))
                break;
        }
    }
    return trace;
}

void CNeuralSeparatorsVectorizerByScanning::EraseTrace(Image::IImage& image, const CSeparatorTrace& trace)
{
    Image::CGrayImageWriter writer(image);
    // Gaps at the ends are erased as well, although they are not part of the region.
    for (int index = 0; index < trace.Length(); ++index) {
        const CCrossSection& section = trace.GetCrossSection(index);
        const std::span<uint8_t> line = writer.Line(section.Row);
        std::fill(line.begin() + section.First, line.begin() + section.Last + 1, uint8_t{0});
    }
}

CNeuralSeparatorsVectorizerByConnectivity::CNeuralSeparatorsVectorizerByConnectivity(
    const VectorizationParams& params) :
    CDebugInfoLogger(NoResolution),
    params(params)
{
    // MaxGaps is not checked, as this strategy does not use it.
    Korv::Assert(params.BandWidth > 0);
}

void CNeuralSeparatorsVectorizerByConnectivity::Vectorize(
    const Image::IImage& image, CCandidates& horizontal, CCandidates& vertical) const
{
    vectorize(
        image, params.BandWidth,
        [this](Image::IImage& morphology, CCandidates& found) { findCandidates(morphology, found); }, horizontal,
        vertical);
}

void CNeuralSeparatorsVectorizerByConnectivity::findCandidates(Image::IImage& image, CCandidates& candidates) const
{
    const CCandidates strongAreas = findThresholdAreas(image, GetThresholdByte(params.SeedThreshold));
    const CCandidates weakAreas = findThresholdAreas(image, GetThresholdByte(params.TraceThreshold));
    // With a seed threshold no lower than the trace threshold, each strong area lies within one
    // weak area, so containment is enough to pair them. A weak area with several strong ones is
    // still added once. No length is tested here; only the opening has removed short marks.
    for (const Korv::CPtr<Image::IRegion>& weak : weakAreas) {
        const bool holdsStrong = std::ranges::any_of(
            strongAreas, [&](const Korv::CPtr<Image::IRegion>& strong) { return weak->Contains(*strong); });
        if (holdsStrong)
            candidates.push_back(weak->Clone());
    }
}

} // namespace Pagora::SeparatorsVectorizer
