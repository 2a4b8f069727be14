// Pages that image preprocessing must repair, run through the loaded module with the shipped models: dot-matrix print,
// porous print and text over a dot screen are found and reworked so that their letters come out solid and clean, and
// a clean page comes back as it went in.
#include "Tests/Support/ModuleTest.h"
#include "Tests/Support/PixelMatrix.h"
#include "Tests/Support/TestPage.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Pagora::Testing {
namespace {

using CPixels = CPixelMatrix::CPixels;
using TNeighbours = CPixelMatrix::TNeighbours;

// Eight lines of text; at 11 points they fall in the 72 px grid cells of the block, about nine square inches.
constexpr std::string_view Sentence = "Payment due within thirty days of the invoice date";
constexpr CSRect Block{144, 72, 1296, 720};

std::vector<CSRect> drawBlock(CTestPage& page, const CTextStyle& style)
{
    std::vector<CSRect> words;
    for (int line = 0; line < 8; ++line) {
        const std::vector<CSRect> lineWords = page.Text({150, 150 + 75 * line}, Sentence, style);
        words.insert(words.end(), lineWords.begin(), lineWords.end());
    }
    return words;
}

// What a pin printer makes of the letters: a 3 px dot at the corner of each 6 px cell that the solid letter inks for a
// quarter or more, so that neighbouring dots lie 3 px apart.
CPixelMatrix printInDots(const CPixelMatrix& solid)
{
    constexpr int Pitch = 6, Dot = 3, MinInkedShare = 4;
    return CPixelMatrix::Generate(solid.Width(), solid.Height(), [&](int x, int y) {
        if (x % Pitch >= Dot || y % Pitch >= Dot)
            return false;
        const int cellX = x - x % Pitch, cellY = y - y % Pitch;
        int ink = 0;
        for (int dy = 0; dy < Pitch; ++dy) {
            for (int dx = 0; dx < Pitch; ++dx)
                ink += solid(cellX + dx, cellY + dy);
        }
        return ink * MinInkedShare >= Pitch * Pitch;
    });
}

// Bold letters whose strokes are riddled with 2 x 2 pores, each with ink all around it.
CPixelMatrix riddleWithPores(const CPixelMatrix& plain)
{
    constexpr int Bolding = 2, Pitch = 5, Pore = 2;
    const auto isInkedAround = [](const CPixelMatrix& image, int x, int y, int from, int to) {
        for (int dy = from; dy < to; ++dy) {
            for (int dx = from; dx < to; ++dx) {
                if (!image(x + dx, y + dy))
                    return false;
            }
        }
        return true;
    };
    const CPixelMatrix blank = plain.Inverted();
    const CPixelMatrix bold = CPixelMatrix::Generate(plain.Width(), plain.Height(),
        [&](int x, int y) { return !isInkedAround(blank, x, y, -Bolding, Bolding + 1); });
    return CPixelMatrix::Generate(plain.Width(), plain.Height(), [&](int x, int y) {
        const bool isPore =
            x % Pitch < Pore && y % Pitch < Pore && isInkedAround(bold, x - x % Pitch, y - y % Pitch, -Pore, 2 * Pore);
        return bold(x, y) && !isPore;
    });
}

int countAreas(const CPixelMatrix& image, TNeighbours neighbours, const std::function<bool(CSRect)>& fits)
{
    const std::vector<CPixels> areas = image.FloodFill(neighbours);
    return static_cast<int>(
        std::ranges::count_if(areas, [&](const CPixels& area) { return fits(CPixelMatrix::BoundsOf(area)); }));
}

int countLostBlack(const CPixelMatrix& before, const CPixelMatrix& after)
{
    int lost = 0;
    for (int y = 0; y < before.Height(); ++y) {
        for (int x = 0; x < before.Width(); ++x)
            lost += before(x, y) && !after(x, y);
    }
    return lost;
}

// The rectangles of the regions, each of which must be of dark print on a light ground.
template<class Kind>
std::vector<CSRect> rectsOf(const IPageRegions<Kind>& regions)
{
    std::vector<CSRect> rects;
    for (const Kind* region : regions.GetAll()) {
        EXPECT_EQ(region->GetInverted(), 0);
        rects.push_back(region->GetRect());
    }
    return rects;
}

// The share of the rectangle, in percent, that the rectangles cover.
int coveredPercent(const std::vector<CSRect>& rects, const CSRect& rect)
{
    int64_t covered = 0;
    for (const CSRect& part : rects)
        covered += (part & rect).Area();
    return static_cast<int>(100 * covered / rect.Area());
}

class PreprocessingPages : public CModuleTest {
protected:
    Korv::CPtr<IImagePreprocessingObjectsExtractionParams> preprocessingParams =
        extraction->CreateImagePreprocessingObjectsExtractionParams();

    Korv::CPtr<IImagePreprocessingObjects> Preprocess(const Image::IImage& page)
    {
        return session->ExtractImagePreprocessingObjects(&page, false, nullptr, nullptr, preprocessingParams);
    }
};

// The dots of each letter are closed into solid strokes: far fewer pieces, and not a black pixel lost.
TEST_F(PreprocessingPages, DotMatrixTextIsClosedIntoSolidLetters)
{
    CTestPage solid(2480, 1000);
    drawBlock(solid, {.Points = 11, .Spacing = 4});
    const CPixelMatrix dotted = printInDots(CPixelMatrix(*solid.BWImage()));
    const auto image = dotted.ToImage();
    const auto result = Preprocess(*image);

    const IMatrixPrinterRegions& regions = *result->GetMatrixPrinterRegions();
    ASSERT_GT(regions.GetCount(), 0);
    for (const IMatrixPrinterRegion* region : regions.GetAll()) {
        EXPECT_EQ(region->GetPixelsPerPoint(), 4);
        EXPECT_EQ(region->GetRect().Left % 72, 0);
    }
    EXPECT_GE(coveredPercent(rectsOf(regions), Block), 90);
    EXPECT_EQ(result->GetTextureRegions()->GetCount(), 0);
    EXPECT_EQ(result->GetPorousTextRegions()->GetCount(), 0);

    const CPixelMatrix prepared(*result->GetBlackWhiteImage());
    EXPECT_EQ(countLostBlack(dotted, prepared), 0);
    const auto inBlock = [](const CSRect& bounds) { return Block.Contains(bounds); };
    const int dots = countAreas(dotted, TNeighbours::Eight, inBlock);
    const int pieces = countAreas(prepared, TNeighbours::Eight, inBlock);
    // About one piece to a letter, against about ten dots.
    EXPECT_LT(4 * pieces, dots) << pieces << " pieces of " << dots << " dots";
}

// The pores are filled and nothing else: the counters of the letters stay open and no black pixel goes.
TEST_F(PreprocessingPages, PorousTextHasItsPoresFilled)
{
    CTestPage plain(2480, 1000);
    constexpr std::string_view Line = "MOMENTUM HAMMER";
    const std::vector<CSRect> words = plain.Text({150, 300}, Line, {.Points = 20, .Spacing = 8});
    const CPixelMatrix porous = riddleWithPores(CPixelMatrix(*plain.BWImage()));
    const auto image = porous.ToImage();
    const auto result = Preprocess(*image);

    const IPorousTextRegions& regions = *result->GetPorousTextRegions();
    ASSERT_EQ(regions.GetCount(), 1);
    EXPECT_EQ(regions.GetAt(0)->GetInverted(), 0);
    EXPECT_TRUE(regions.GetAt(0)->GetRect().Contains(words.front() | words.back()));
    EXPECT_EQ(result->GetMatrixPrinterRegions()->GetCount(), 0);

    const CPixelMatrix prepared(*result->GetBlackWhiteImage());
    EXPECT_EQ(countLostBlack(porous, prepared), 0);
    const auto isPore = [](const CSRect& bounds) { return bounds.LongerSide() <= 3; };
    const auto isCounter = [](const CSRect& bounds) { return bounds.ShorterSide() > 10 && bounds.LongerSide() < 100; };
    // Seven or more to a letter make a letter porous.
    EXPECT_GE(countAreas(porous.Inverted(), TNeighbours::Four, isPore), 7 * static_cast<int>(Line.size() - 1));
    EXPECT_EQ(countAreas(prepared.Inverted(), TNeighbours::Four, isPore), 0);
    const int counters = countAreas(porous.Inverted(), TNeighbours::Four, isCounter);
    EXPECT_GE(counters, 3);
    EXPECT_EQ(countAreas(prepared.Inverted(), TNeighbours::Four, isCounter), counters);
}

// The screen goes where it lies free; the letters stay whole, with at most the dots that touch them.
TEST_F(PreprocessingPages, TextOverADotScreenKeepsOnlyItsLetters)
{
    constexpr CSRect Screen{100, 100, 2000, 900};
    CTestPage page(2480, 1000);
    const std::vector<CSRect> words = drawBlock(page, {.Points = 14});
    const auto letterImage = page.BWImage();
    const CPixelMatrix letters(*letterImage);
    page.Screen(Screen, 2, 5);
    const auto image = page.BWImage();
    const auto result = Preprocess(*image);

    const std::vector<CSRect> textures = rectsOf(*result->GetTextureRegions());
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_TRUE(textures[0].Inflated(3, 3).Contains(Screen));
    EXPECT_EQ(result->GetMatrixPrinterRegions()->GetCount(), 0);

    const CPixelMatrix prepared(*result->GetBlackWhiteImage());
    EXPECT_LE(100 * countLostBlack(letters, prepared), 2 * CountBlackPixels(*letterImage));
    int strays = 0;
    for (int y = 0; y < prepared.Height(); ++y) {
        for (int x = 0; x < prepared.Width(); ++x) {
            strays += prepared(x, y) && std::ranges::none_of(words, [&](const CSRect& word) {
                return word.Inflated(3, 3).Contains(CSPoint(x, y));
            });
        }
    }
    EXPECT_EQ(strays, 0);
}

TEST_F(PreprocessingPages, ACleanPageComesBackAsItWent)
{
    CTestPage page(2480, 1000);
    drawBlock(page, {.Points = 12});
    const auto image = page.BWImage();
    const auto result = Preprocess(*image);

    EXPECT_EQ(result->GetTextureRegions()->GetCount(), 0);
    EXPECT_EQ(result->GetPorousTextRegions()->GetCount(), 0);
    EXPECT_EQ(result->GetMatrixPrinterRegions()->GetCount(), 0);
    EXPECT_EQ(result->GetBlackWhiteImage(), image.Get());
}

} // namespace
} // namespace Pagora::Testing
