/*
 * Checks which pixels disappear with a separator and which survive. Separators go into a list per
 * orientation, Collect reads the lists, and Apply yields the cleaned image. Small pictures drawn
 * as text show the rule for single strokes; then a thousand random pages are compared with a slow
 * second implementation that works column by column. The last tests cover the options, which
 * decide whether a separator counts at all, and the function that finds and removes separators in
 * one call.
 */
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsRemover.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"
#include "Toolset/Images/ImageFunctions.h"

#include <climits>
#include <random>

namespace Pagora::Testing {
namespace {

using COptions = CBlackSeparatorsRemover::COptions;
using BlackSeparatorsRemover = CCallFrameTest;

Korv::CPtr<const Image::IImage> remove(
    const Image::IImage& image, const CBlackSeparator& separator, COptions options = {})
{
    CBlackSeparatorsLists separators;
    separators[separator.Orientation()].AddLast(CBlackSeparatorListNode::Share(separator));
    CBlackSeparatorsRemover remover(options);
    remover.Collect(separators);
    return remover.Apply(image);
}

TEST_F(BlackSeparatorsRemover, StrokesLoseOnlyWhatTheSeparatorSurelyOwns)
{
    // The separator takes the three middle columns.
    const CArt ink{"..###..", "...#...", "####...", "...####", "#######", "#####..", ".####.#"};
    // With columns 2 to 4 taken, "####..." runs into them from the left and is cut to "##.....",
    // while "#####.." ends exactly at their edge and stays, as does "#######", which passes right
    // through.
    const CArt sure{".......", ".......", "##.....", ".....##", "#######", "#####..", ".####.#"};
    // An uncertain separator cuts nothing short: only the first two rows, whose strokes lie wholly
    // inside it, are cleared.
    const CArt uncertain{".......", ".......", "####...", "...####", "#######", "#####..", ".####.#"};
    // Widened by a column on each side, the separator covers columns 1 to 5. Now "#####.." ends
    // strictly inside and shrinks to its first pixel, and the four joined pixels of ".####.#" fall
    // inside and go.
    const CArt widened{".......", ".......", "#......", "......#", "#######", "#......", "......#"};
    for (const bool isTransposed : {false, true}) {
        const auto imageOf = [=](const CArt& art) {
            return isTransposed ? CTestPage::FromArt(art).Transposed().BWImage() : ImageFromArt(art);
        };
        const auto image = imageOf(ink);
        const auto separator = MakeBlackSeparator(isTransposed ? CSRect(0, 2, 7, 5) : CSRect(2, 0, 5, 7));
        EXPECT_EQ(ToArt(*remove(*image, *separator)), ToArt(*imageOf(sure)));
        EXPECT_EQ(ToArt(*remove(*image, *separator, {.Widen = true})), ToArt(*imageOf(widened)));
        separator->SetQuality(CQuality(SureSeparatorQuality - 1));
        EXPECT_EQ(ToArt(*remove(*image, *separator)), ToArt(*imageOf(uncertain)));
        EXPECT_EQ(ToArt(*image), ToArt(*imageOf(ink)));
    }
}

// The rule for horizontal separators, pixel by pixel: in each column, a vertical run that lies inside one sure or one
// uncertain cross-section goes, and one that starts or ends strictly inside a sure cross-section is cut back to its
// edge.
CArt removeAcrossByColumns(CArt art, const std::vector<CSRect>& sure, const std::vector<CSRect>& uncertain)
{
    const int height = static_cast<int>(art.size());
    const auto sectionsAt = [&](const std::vector<CSRect>& rects, int x) {
        // Rows are marked before they are grouped, so overlapping or touching rectangles merge:
        // rows 2 to 3 and 4 to 6 become the single section {2, 7}, its end exclusive.
        std::vector<bool> covered(height);
        for (const CSRect& rect : rects) {
            for (int y = rect.Top; y < rect.Bottom && rect.Left <= x && x < rect.Right; ++y)
                covered[y] = true;
        }
        std::vector<std::pair<int, int>> sections;
        for (int y = 0; y < height; ++y) {
            if (covered[y] && (y == 0 || !covered[y - 1]))
                sections.emplace_back(y, y);
            if (covered[y])
                sections.back().second = y + 1;
        }
        return sections;
    };
    const auto firstEndingAfter = [](const auto& sections, int y) {
        const auto found = std::ranges::find_if(sections, [y](const auto& section) { return section.second > y; });
        // When no section is left, the pair of INT_MAX covers no run and, as a limit in std::min,
        // cuts nothing.
        return found == sections.end() ? std::pair{INT_MAX, INT_MAX} : *found;
    };
    const auto covers = [](std::pair<int, int> section, int start, int end) {
        return section.first <= start && end <= section.second;
    };
    for (int x = 0; x < std::ssize(art.front()); ++x) {
        const auto sureSections = sectionsAt(sure, x);
        const auto uncertainSections = sectionsAt(uncertain, x);
        for (int start = 0; start < height;) {
            if (art[start][x] != '#') {
                ++start;
                continue;
            }
            int end = start;
            while (end < height && art[end][x] == '#')
                ++end;
            const auto first = firstEndingAfter(sureSections, start);
            int keptStart = start;
            int keptEnd = end;
            if (covers(first, start, end) || covers(firstEndingAfter(uncertainSections, start), start, end)) {
                keptEnd = start;
            } else {
                // A section that begins before the run is one the run starts inside, because
                // firstEndingAfter has skipped those that ended by then. For the section {2, 5}, a
                // run from 3 to 8 keeps 5 to 8, but a run from 2 to 8 starts on the edge and keeps
                // everything.
                keptStart = first.first < start ? first.second : start;
                // A section whose end equals the run's end is passed over, so a run from 0 to 5
                // stays whole beside {2, 5}, while one from 0 to 4 is cut to 0 to 2.
                keptEnd = std::min(end, firstEndingAfter(sureSections, end).first);
            }
            for (int y = start; y < end; ++y)
                art[y][x] = keptStart <= y && y < keptEnd ? '#' : '.';
            start = end;
        }
    }
    return art;
}

TEST_F(BlackSeparatorsRemover, HorizontalSeparatorsCutEveryColumnByTheSameRule)
{
    // Dense noise joins the runs of neighbouring separators, so that the rows around them overlap. Every fourth page
    // is at most three pixels a side, and widened separators reach past the page's top and bottom.
    std::mt19937 random(7);
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    for (int round = 0; round < 1000; ++round) {
        const bool isTiny = round % 4 == 0;
        const int width = isTiny ? 1 + below(3) : 28;
        const int height = isTiny ? 1 + below(3) : 24;
        const bool isWidened = below(2) == 0;
        CArt art(height, std::string(width, '.'));
        const int share = 5 + below(85);
        for (std::string& row : art)
            std::ranges::generate(row, [&] { return below(100) < share ? '#' : '.'; });
        CBlackSeparatorsLists separators;
        std::vector<CSRect> sure, uncertain;
        int previousBottom = height;
        for (int count = 1 + below(4); count > 0; --count) {
            // Separators that touch one another form one cross-section in the columns they share.
            const int minLength = std::min(6, width);
            // The left side leaves room for minLength, and the random surplus reaches width at the
            // furthest, so no separator sticks out sideways.
            const int left = below(width - minLength + 1);
            const int top = previousBottom < height && below(2) == 0 ? previousBottom : below(height);
            const CSRect rect(left, top, left + minLength + below(width - minLength - left + 1),
                std::min(height, top + 1 + below(4)));
            previousBottom = rect.Bottom;
            const auto separator = MakeBlackSeparator(rect);
            // Widening adds a row above and below but nothing at the ends. The expected rectangle
            // is clipped to the page because removeAcrossByColumns uses its rows as indices.
            const CSRect removed = isWidened
                ? CSRect(rect.Left, std::max(0, rect.Top - 1), rect.Right, std::min(height, rect.Bottom + 1))
                : rect;
            if (below(3) == 0) {
                separator->SetQuality(CQuality(SureSeparatorQuality - 1));
                uncertain.push_back(removed);
            } else {
                sure.push_back(removed);
            }
            separators.Horizontal.AddLast(CBlackSeparatorListNode::Share(*separator));
        }
        CBlackSeparatorsRemover remover({.Widen = isWidened});
        remover.Collect(separators);
        ASSERT_EQ(ToArt(*remover.Apply(*ImageFromArt(art))), removeAcrossByColumns(art, sure, uncertain)) << round;
    }
}

TEST_F(BlackSeparatorsRemover, HorizontalSeparatorsJoinTouchingStrokesAlsoFarFromThem)
{
    const auto image = ImageFromArt({"#######.", "........", "........", "........", "........"});
    GetRleImageWriter(*image).SetLine(3, std::vector<CRleStroke>{{0, 2}, {2, 4}, {5, 6}, {6, 8}});
    GetRleImageWriter(*image).SetLine(4, std::vector<CRleStroke>{{0, 2}, {3, 4}});
    const auto cleaned = remove(*image, *MakeBlackSeparator({0, 0, 8, 1}));
    const Image::CRleImageReader reader(*cleaned);
    EXPECT_TRUE(reader.Line(0).IsEmpty());
    EXPECT_EQ(reader.Line(3), CRleLineBuffer({{0, 4}, {5, 8}}).Line());
    EXPECT_EQ(reader.Line(4), CRleLineBuffer({{0, 2}, {3, 4}}).Line());
}

TEST_F(BlackSeparatorsRemover, OptionsChooseTheSeparatorsAndTheirShape)
{
    const auto image = ImageFromArt({"####..#.", "........", "....####"});
    const auto separator = MakeBlackSeparator({0, 0, 8, 3});
    separator->SetRegion(MakeRegion({{0, 0, 4, 1}, {4, 2, 8, 3}}));
    separator->SetRasterInfo(nullptr);
    for (const CSRect& piece : {CSRect(0, 0, 4, 1), CSRect(4, 2, 8, 3)})
        EnsureRasterInfo(*separator).AddComponent(*MakeComponent(piece));

    // The whole rectangle is cleared here, including the lone pixel at column 6 that lies outside
    // both pieces; with UseRegions that pixel is the one left.
    EXPECT_EQ(CountBlackPixels(*remove(*image, *separator, {.RemoveInsideZones = false, .MinPieceLength = 4})), 0);
    EXPECT_EQ(CountBlackPixels(*remove(*image, *separator, {.UseRegions = true})), 1);
    // Both pieces are 4 long, so a minimum of 5 rules the separator out. With nothing to remove,
    // Apply hands back the very image it was given.
    EXPECT_EQ(remove(*image, *separator, {.MinPieceLength = 5}).Get(), image.Get());
    EXPECT_EQ(remove(*image, *separator, {.RemoveOutsideZones = false}).Get(), image.Get());
    EXPECT_ANY_THROW(CBlackSeparatorsRemover({.RemoveOutsideZones = false, .RemoveInsideZones = false}));
}

TEST_F(BlackSeparatorsRemover, CleaningAnImageTakesLooseDashesAndSparesCrossingStems)
{
    CTestPage page(1000, 500);
    const CSRect stem(400, 80, 403, 120);
    page.Fill({200, 100, 800, 103}).Fill(stem).Fill({200, 300, 270, 303});
    const auto cleaned = RemoveBlackSeparatorsFromImage(*page.BWImage(), TTextGraphicsType::Latin, false);
    // The total alone could hide a damaged stem beside leftover ink, so the count inside the stem
    // must match as well: 3 by 40 pixels, 120 both times.
    EXPECT_EQ(CountBlackPixels(*cleaned), stem.Area());
    EXPECT_EQ(CountBlackPixels(*cleaned, stem), stem.Area());
}

} // namespace
} // namespace Pagora::Testing
