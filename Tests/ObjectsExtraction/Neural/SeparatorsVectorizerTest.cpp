/*
 * Exercises the tracing of bright bars in a gray image, from one cross-section up to whole
 * candidates. Some tests drive the steps by hand: a section is scanned around a point, sections
 * are added to a trace row by row, and a band is scanned for seeds whose traces are then erased.
 * The others run a complete vectorizer, by scanning or by connectivity, and compare the bounds of
 * the regions returned. Rectangles exclude their right and bottom edges, whereas a cross-section
 * includes its last column.
 */
#include "ObjectsExtraction/Src/Neural/SeparatorsVectorizer.h"

#include "Platform/Image/ImageLines.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

#include <gmock/gmock.h>

namespace Pagora::SeparatorsVectorizer {
namespace {

using Korv::CRect;
using testing::ElementsAre;
using testing::IsEmpty;

// The parameters of the separators detector.
constexpr VectorizationParams DetectorParams{.BandWidth = 9};

struct CPatch {
    CRect Rect;
    uint8_t Value = 200;
};

// Patches are painted in order, so a later one replaces what lies under it, which is how a test
// dims part of a bar. The background is 37 and not 0, so a bar has to stand out by its brightness
// and not just by being non-zero.
Korv::CPtr<Image::IImage> grayImage(int width, int height, const std::vector<CPatch>& patches)
{
    Korv::CPtr<Image::IImage> image = CreateGrayImage(width, height, 37);
    Image::CGrayImageWriter writer(*image);
    for (const CPatch& patch : patches) {
        for (int y = patch.Rect.Top; y < patch.Rect.Bottom; ++y)
            std::fill(writer.Line(y).begin() + patch.Rect.Left, writer.Line(y).begin() + patch.Rect.Right, patch.Value);
    }
    return image;
}

Korv::CPtr<Image::IImage> grayLine(const std::vector<uint8_t>& values)
{
    Korv::CPtr<Image::IImage> image = CreateGrayImage(static_cast<int>(values.size()), 1, 37);
    std::ranges::copy(values, Image::CGrayImageWriter(*image).Line(0).begin());
    return image;
}

std::vector<CRect> boundsOf(const CCandidates& candidates)
{
    std::vector<CRect> rects;
    for (const Korv::CPtr<Image::IRegion>& candidate : candidates)
        rects.push_back(candidate->GetBoundingRect());
    return rects;
}

struct CFound {
    std::vector<CRect> Horizontal;
    std::vector<CRect> Vertical;
};

// Both kinds of vectorizer run with the same parameters, and the regions are reduced to bounds so
// that they can be compared by value.
template<class Vectorizer>
CFound vectorize(const Image::IImage& image)
{
    CCandidates horizontal, vertical;
    Vectorizer(DetectorParams).Vectorize(image, horizontal, vertical);
    return {boundsOf(horizontal), boundsOf(vertical)};
}

// The last column is inclusive: columns 5 to 7 are 3 pixels, with a sum of 600.
CCrossSection section(int row, int first, int last)
{
    return {row, first, last, (last - first + 1) * 200};
}

// Index 0 is the smallest row, even when sections were added at the front of the trace later on.
std::vector<int> rowsOf(const CSeparatorTrace& trace)
{
    std::vector<int> rows;
    for (int index = 0; index < trace.Length(); ++index)
        rows.push_back(trace.GetCrossSection(index).Row);
    return rows;
}

TEST(SeparatorsVectorizerTest, CrossSectionStartsAtTheBrightestNeighbourAndKeepsItsStart)
{
    // The start, column 2, has the value 40; its brightest neighbour is the 200 in column 3, so
    // the run grows from there. It takes in 51, which equals the threshold, and stops before 50 on
    // the right and 40 on the left.
    const auto line = grayLine({0, 60, 40, 200, 90, 51, 50, 30, 30});
    const CCrossSection fromDim = ScanCrossSection(*line, {2, 0}, 51);
    EXPECT_EQ(fromDim.First, 3);
    EXPECT_EQ(fromDim.Last, 5);
    EXPECT_EQ(fromDim.Sum, 200 + 90 + 51);

    // Nothing bright is near enough, and the start stays in the run alone.
    const CCrossSection dark = ScanCrossSection(*line, {8, 0}, 51);
    EXPECT_EQ(dark.First, 8);
    EXPECT_EQ(dark.Last, 8);
    EXPECT_EQ(dark.Sum, 30);
    // The mean is a fraction of full brightness and not a gray level: 30 / 255 is about 0.12.
    EXPECT_LT(dark.Mean(), (Korv::rational{1, 5}));

    // Column 9 is one past the end of the 9 pixels, and the image in the next check is not gray.
    EXPECT_THROW(ScanCrossSection(*line, {9, 0}, 51), Korv::CInternalError);
    EXPECT_THROW(ScanCrossSection(*ConvertImageToBW(*line, 127), {0, 0}, 51), Korv::CInternalError);
}

TEST(SeparatorsVectorizerTest, TraceBridgesOneGapAndLeavesOutTheGapThatEndsIt)
{
    // One miss in succession is allowed at an end. Columns 20 to 22 miss 8 to 9, but the next
    // section, 19 to 21, overlaps them and closes the gap. After 40 to 41, the section 60 to 61 is
    // a second miss in succession, so it is refused and not stored.
    CSeparatorTrace trace(1);
    EXPECT_EQ(trace.Length(), 0);
    ASSERT_TRUE(trace.AddCrossSection(section(10, 5, 7)));
    EXPECT_TRUE(trace.AddCrossSection(section(11, 8, 9)));   // diagonally adjacent
    EXPECT_TRUE(trace.AddCrossSection(section(12, 20, 22))); // a gap, bridged by the next row
    EXPECT_TRUE(trace.AddCrossSection(section(13, 19, 21)));
    EXPECT_TRUE(trace.AddCrossSection(section(14, 40, 41))); // a gap
    EXPECT_FALSE(trace.AddCrossSection(section(15, 60, 61)));
    EXPECT_TRUE(trace.AddCrossSection(section(9, 4, 6)));
    EXPECT_TRUE(trace.AddCrossSection(section(8, 30, 31))); // a gap at the other end
    // A section must continue the trace at one of its ends: it spans rows 8 to 14, so 7 or 15
    // could follow, but not 6.
    EXPECT_THROW(trace.AddCrossSection(section(6, 30, 31)), Korv::CInternalError);

    EXPECT_EQ(trace.Length(), 7);
    EXPECT_THAT(rowsOf(trace), ElementsAre(8, 9, 10, 11, 12, 13, 14));
    // The probe lies in the row after the last one, at the middle of columns 40 to 41 rounded
    // down. The open gap counts here, though not in the region.
    EXPECT_EQ(trace.GetProbePoint(CSeparatorTrace::TDirection::Forward), Korv::CPoint(40, 15));
    const auto region = trace.CreateRegion();
    // Rows 8 and 14 are gaps that nothing bridged, so the region keeps rows 9 to 13 and columns 4
    // to 22.
    EXPECT_EQ(region->GetBoundingRect(), CRect(4, 9, 23, 14));
    EXPECT_EQ(region->GetArea(), 3 + 3 + 2 + 3 + 3);
    EXPECT_THROW(trace.GetCrossSection(7), Korv::CInternalError);

    CSeparatorTrace single(1);
    // One section makes a trace but no region, so a caller has to check the pointer for null.
    single.AddCrossSection(section(3, 0, 4));
    EXPECT_EQ(single.Length(), 1);
    EXPECT_EQ(single.CreateRegion(), nullptr);
}

TEST(SeparatorsVectorizerTest, OnlyTracesLongerThanTheBandWidthAreReturned)
{
    // A bar of 10 rows, one of 9, and a square too short to survive the morphology.
    const auto image = grayImage(60, 40, {{{10, 5, 12, 15}}, {{30, 5, 32, 14}}, {{45, 20, 50, 25}}});
    // The limit is a BandWidth of 9: rows 5 to 14 are 10 and pass, rows 5 to 13 are 9 and do not.
    const CFound found = vectorize<CNeuralSeparatorsVectorizerByScanning>(*image);
    EXPECT_THAT(found.Vertical, ElementsAre(CRect(10, 5, 12, 15)));
    EXPECT_THAT(found.Horizontal, IsEmpty());
}

TEST(SeparatorsVectorizerTest, HorizontalCandidatesComeBackInTheImageOrientation)
{
    // Lower than one band: the vertical pass scans all of it as one band.
    const auto image = grayImage(80, 6, {{{10, 2, 70, 4}}});
    const CFound found = vectorize<CNeuralSeparatorsVectorizerByScanning>(*image);
    // A candidate left in a transposed frame would read (2, 10, 4, 70) instead.
    EXPECT_THAT(found.Horizontal, ElementsAre(CRect(10, 2, 70, 4)));
    EXPECT_THAT(found.Vertical, IsEmpty());
}

// The bar of 107 rows crosses many bands of 9 yet gives one candidate. Row 15 of the other bar is
// dimmed to 40, which splits its 31 rows into two pieces of 15, each still longer than a band.
TEST(SeparatorsVectorizerTest, LongSeparatorIsTracedOnceAndADimRowCutsIt)
{
    const auto image = grayImage(30, 120, {{{5, 3, 7, 110}}, {{20, 0, 22, 31}}, {{20, 15, 22, 16}, 40}});
    const CFound found = vectorize<CNeuralSeparatorsVectorizerByScanning>(*image);
    EXPECT_THAT(found.Vertical, ElementsAre(CRect(5, 3, 7, 110), CRect(20, 0, 22, 15), CRect(20, 16, 22, 31)));
}

TEST(SeparatorsVectorizerTest, ErasedTraceSeedsNothing)
{
    const auto image = grayImage(10, 30, {{{4, 2, 5, 25}}});
    const CNeuralSeparatorsVectorizerByScanning vectorizer(DetectorParams);
    const std::vector<Korv::CPoint> seeds = vectorizer.ScanBand(*image, 0, 9);
    // The seed is in the last row of the band, whose end is exclusive; the trace then grows from
    // it both ways, over rows 2 to 24.
    ASSERT_THAT(seeds, ElementsAre(Korv::CPoint(4, 8)));
    const CSeparatorTrace trace = vectorizer.BuildTrace(*image, seeds[0]);
    EXPECT_THAT(rowsOf(trace).front(), 2);
    EXPECT_THAT(rowsOf(trace).back(), 24);
    // Erasing has to come before the next band is scanned, or rows 9 to 17 of the same bar would
    // seed it again.
    CNeuralSeparatorsVectorizerByScanning::EraseTrace(*image, trace);
    EXPECT_THAT(vectorizer.ScanBand(*image, 9, 18), IsEmpty());
    EXPECT_TRUE(vectorizer.BuildTrace(*image, {4, 12}).IsEmpty());
    // The image has 30 rows, so a band that ends at 31 is refused.
    EXPECT_THROW(vectorizer.ScanBand(*image, 25, 31), Korv::CInternalError);
}

// Both long bars have the weak value 60. The first holds a strong stretch in rows 10 to 19 and
// comes back at its full length, rows 2 to 37; the second has none and is dropped.
TEST(SeparatorsVectorizerTest, ConnectivityKeepsTheWeakAreasThatHoldAStrongOne)
{
    const auto image = grayImage(40, 40, {{{5, 2, 7, 38}, 60}, {{5, 10, 7, 20}}, {{20, 2, 22, 38}, 60}});
    const CFound found = vectorize<CNeuralSeparatorsVectorizerByConnectivity>(*image);
    EXPECT_THAT(found.Vertical, ElementsAre(CRect(5, 2, 7, 38)));
    EXPECT_THAT(found.Horizontal, IsEmpty());
}

TEST(SeparatorsVectorizerTest, OnlyGrayImagesAreVectorized)
{
    // The image is blank, so the exceptions come from its format and not from anything in it.
    const auto image = ConvertImageToBW(*grayImage(40, 40, {}), 127);
    CCandidates horizontal, vertical;
    EXPECT_THROW(CNeuralSeparatorsVectorizerByScanning(DetectorParams).Vectorize(*image, horizontal, vertical),
        Korv::CInternalError);
    EXPECT_THROW(CNeuralSeparatorsVectorizerByConnectivity(DetectorParams).Vectorize(*image, horizontal, vertical),
        Korv::CInternalError);
}

} // namespace
} // namespace Pagora::SeparatorsVectorizer
