/*
 * Runs the black and white area searches on small pictures and compares them with a flood fill or
 * with results worked out by hand. CRecorder takes the scan's two callbacks and keeps their
 * arguments, so that a test can examine them once the scan has returned. Two tests feed
 * CBlackAreasExtractor line by line instead, without the scan. Rectangles are half-open: the right
 * and bottom edges lie one past the last pixel.
 */
#include "Image/ConnectedBlackAreas.h"
#include "Image/WhiteAreas.h"
#include "Tests/Support/PixelMatrix.h"

#include <gmock/gmock.h>

namespace Pagora {
namespace {

using Testing::CPixelMatrix;
using testing::ElementsAre;
using enum CPixelMatrix::TNeighbours;

using CAreaSummary = std::pair<CSRect, int>;

struct CRecorder : CConnectedBlackAreasProcessor {
    std::vector<CAreaSummary> Areas;
    std::vector<std::array<int, 3>> Bands;
    // Runs parallel to Bands: entry i is the number of areas already handed over when band i was
    // reported, which shows the order of the two callbacks.
    std::vector<size_t> AreaCountAtBand;

    void ProcessFinishedAreas(const CBlackAreasList& areas) override
    {
        for (const CExtractionBlackArea& area : areas)
            Areas.emplace_back(area.Rect, area.PixelCount);
    }
    void OnRowFinished(int bandBottom, int chunkEnd, int rectBottom) override
    {
        Bands.push_back({bandBottom, chunkEnd, rectBottom});
        AreaCountAtBand.push_back(Areas.size());
    }
};

TEST(ConnectedAreas, TheAreasOfARectangleAreThoseOfAFloodFill)
{
    const CSRect rect(3, 5, 37, 80);
    for (unsigned seed = 0; seed < 16; ++seed) {
        const auto picture = CPixelMatrix::Random(40, 90, 30 + 3 * seed, seed);
        // Even seeds take four neighbours and odd seeds eight, so both scans meet eight pictures.
        const auto neighbours = seed % 2 == 0 ? Four : Eight;
        std::vector<CAreaSummary> expected;
        // The fill sees only the cut, so areas end at the rectangle's edges and start from its
        // corner; the shift by (3, 5) brings them back to image coordinates, which the scan
        // reports.
        for (const auto& area : picture.Cut(rect.ToRect()).FloodFill(neighbours))
            expected.emplace_back(CPixelMatrix::BoundsOf(area).Shifted(rect.Left, rect.Top), area.size());

        CRecorder found;
        const auto process =
            neighbours == Four ? ProcessBlackAreasWith4Connectivity : ProcessBlackAreasWith8Connectivity;
        EXPECT_EQ(process({.CellSize = 10}, *picture.ToImage(), rect, found), std::ssize(expected));
        // Unordered, because the scan hands areas over as they finish and the fill finds them in
        // an order of its own.
        EXPECT_THAT(found.Areas, testing::UnorderedElementsAreArray(expected));
    }
}

// Strokes of one line that touch are one area, whether the rectangle cuts the line or takes it whole.
TEST(ConnectedAreas, TouchingStrokesOfALineAreOneArea)
{
    const auto image = CPixelMatrix(12, 2).ToImage();
    Image::CRleImageWriter(*image).SetLine(1, std::vector<CRleStroke>{{0, 3}, {3, 5}, {7, 9}, {9, 12}});
    // The second rectangle cuts a column off both ends: the areas shrink from 5 pixels each to 4,
    // columns 1..5 and 7..11.
    for (const CSRect rect : {CSRect(0, 0, 12, 2), CSRect(1, 0, 11, 2)}) {
        CRecorder found;
        EXPECT_EQ(ProcessBlackAreasWith4Connectivity({.CellSize = 10}, *image, rect, found), 2);
        EXPECT_THAT(found.Areas,
            ElementsAre(CAreaSummary{{rect.Left, 1, 5, 2}, 5 - rect.Left},
                CAreaSummary{{7, 1, rect.Right, 2}, rect.Right - 7}));
    }
}

TEST(ConnectedAreas, StrongConnectivityIgnoresHairlinesAndCorners)
{
    const CStrongConnectedTextureChecker checker;
    CBlackAreasExtractor extractor(checker);
    // Of the three pairs one above the other, the first shares just column 2, the second just
    // column 11, and the third meets at a corner. Six strokes in five areas mean that exactly one
    // pair joins.
    extractor.AddLine(CRleLineBuffer{{0, 3}, {10, 13}, {20, 22}});
    extractor.AddLine(CRleLineBuffer{{2, 4}, {11, 12}, {22, 24}});
    EXPECT_EQ(extractor.AreaCount(), 5);
}

TEST(ConnectedAreas, ABandIsReportedOneCellAfterItsBottomWithItsAreasHandedOver)
{
    CPixelMatrix picture(8, 70);
    picture.Set(1, 62);
    picture.Set(5, 69);
    const auto scan = [&picture](CBlackAreasGrid grid, CSRect rect) {
        CRecorder recorder;
        ProcessBlackAreasWith4Connectivity(grid, *picture.ToImage(), rect, recorder);
        return recorder;
    };
    using CBand = std::array<int, 3>;

    // The pixel in row 62 is finished before row 64, so its area precedes the first band; the one
    // in row 69 waits for the end. The last band ends one cell above the rectangle's bottom, 70 -
    // 32 = 38, and is reported twice.
    const CRecorder whole = scan({.CellSize = 32}, {0, 0, 8, 70});
    EXPECT_THAT(whole.Bands, ElementsAre(CBand{32, 64, 70}, CBand{38, 70, 70}, CBand{38, 70, 70}));
    EXPECT_THAT(whole.AreaCountAtBand, ElementsAre(1, 2, 2));
    // The offset moves the grid line to 16, which lies above the rectangle's top of 20, and that
    // band is still reported, at 16 + 32 = 48.
    EXPECT_THAT(scan({.CellSize = 32, .ShiftedGridOffset = 16}, {0, 20, 8, 60}).Bands,
        ElementsAre(CBand{16, 48, 60}, CBand{28, 60, 60}, CBand{28, 60, 60}));
    // In a rectangle lower than one cell the band ends at the rectangle's bottom, 20, and not at
    // 20 - 32.
    EXPECT_THAT(scan({.CellSize = 32}, {0, 0, 8, 20}).Bands, ElementsAre(CBand{20, 20, 20}, CBand{20, 20, 20}));
}

TEST(ConnectedAreas, ABufferedLineKnowsItsAreasAsFarAsTheyHaveBeenSeen)
{
    constexpr int window = 6;
    const auto picture = CPixelMatrix::Random(30, 40, 55, 7);
    const Image::CRleImageReader reader(*picture.ToImage());
    const CConnected4TextureChecker checker;
    CBlackAreasExtractor extractor(checker, TLineKeeping::Buffered);
    EXPECT_THROW(extractor.DropBufferedLine(), Korv::CInternalError);

    for (int y = 0; y < picture.Height(); ++y) {
        extractor.AddLine(reader.Line(y));
        if (extractor.BufferedLineCount() <= window)
            continue;
        const auto seen = picture.Cut({0, 0, picture.Width(), y + 1}).FloodFill(Four);
        ASSERT_EQ(std::ssize(extractor.OldestBufferedLine()), reader.Line(y - window).StrokeCount());
        for (const auto& record : extractor.OldestBufferedLine()) {
            const Korv::CPoint pixel{record.Stroke.Start, y - window};
            const auto area = std::find_if(seen.begin(), seen.end(),
                [pixel](const auto& pixels) { return std::count(pixels.begin(), pixels.end(), pixel) > 0; });
            EXPECT_EQ(record.Area->Rect, CPixelMatrix::BoundsOf(*area));
            EXPECT_EQ(record.Area->PixelCount, std::ssize(*area));
        }
        extractor.DropBufferedLine();
    }
}

TEST(WhiteAreas, OnlyThoseThatCrossTheRectangleCount)
{
    const auto count = [](CSRect black) {
        const auto picture = CPixelMatrix::Generate(20, 9, [=](int x, int y) { return black.Contains(CSPoint(x, y)); });
        // The rectangle leaves out a margin of the picture, so an area has to reach from column 4
        // to column 16 to count, not from edge to edge of the image.
        return CountFullWidthWhiteAreas(*picture.ToImage(), {4, 1, 16, 8}, 2);
    };
    EXPECT_EQ(count({}), 1);
    EXPECT_EQ(count({8, 0, 10, 9}), 1) << "a thin bar counts as white";
    EXPECT_EQ(count({8, 0, 11, 9}), 0);
    EXPECT_EQ(count({4, 0, 5, 9}), 0) << "but not at the side";
    // The bar splits the rectangle into rows 1 to 3 and 5 to 7, both of full width; one row of
    // black is enough to part them.
    EXPECT_EQ(count({0, 4, 20, 5}), 2);
}

} // namespace
} // namespace Pagora
