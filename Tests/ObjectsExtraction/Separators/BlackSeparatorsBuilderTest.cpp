/*
 * Checks how pieces of black separators are joined into longer ones, with limits given in pixels.
 * Build changes the list it is given, so each test makes a list from rectangles, runs the builder
 * and compares the rectangles that are left.
 */
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsBuilder.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"

namespace Pagora::Testing {
namespace {

using CRects = std::vector<CSRect>;
using BlackSeparatorsBuilder = CCallFrameTest;

// A point is a pixel.
const CBlackSeparatorsBuilder Builder(CPoints::PerInch,
    {.MaxShift = CPoints{2}, .MaxGap = CPoints{5}, .MaxOverlap = CPoints{1}, .MinSeedLength = CPoints{50}});

TEST_F(BlackSeparatorsBuilder, SeedsAbsorbTheirCollinearNeighbours)
{
    // At exactly 50 long this is just a seed. The case without a seed starts one pixel later and
    // joins nothing, though its pieces touch.
    const CSRect seed(100, 10, 150, 14);
    const struct {
        const char* Name;
        CRects Pieces, Expected;
    } cases[] = {
        {"chain on both sides", {{50, 9, 70, 13}, {180, 11, 200, 15}, {75, 9, 95, 13}, seed, {155, 10, 175, 14}},
            {{50, 9, 200, 15}}},
        {"no seed", {{101, 10, 150, 14}, {150, 10, 170, 14}}, {{101, 10, 150, 14}, {150, 10, 170, 14}}},
        {"shifted", {seed, {150, 10, 170, 17}}, {seed, {150, 10, 170, 17}}},
        {"slight overlap", {seed, {149, 10, 170, 14}}, {{100, 10, 170, 14}}},
        {"long overlap", {seed, {148, 10, 170, 14}}, {seed, {148, 10, 170, 14}}},
        {"contained", {seed, {110, 13, 130, 14}}, {seed}},
    };
    for (const auto& [name, pieces, expected] : cases) {
        CBlackSeparatorsList list = CreateSharingList(*ContainerOf(MakeBlackSeparator, pieces));
        Builder.Build(list);
        EXPECT_EQ(RectsOf(list), expected) << name;
    }
}

TEST_F(BlackSeparatorsBuilder, PiecesOfDifferentKindsStayApart)
{
    // The inverted and the plain piece meet at 100 in the same rows and are both long enough to be
    // seeds, so only the inversion keeps them apart.
    const CSRect vertical(120, 10, 121, 14), inverted(40, 10, 100, 14), plain(100, 10, 160, 14);
    CBlackSeparatorsList list = CreateSharingList(*ContainerOf(MakeBlackSeparator, {vertical, inverted, plain}));
    list.First()->Next()->Object().SetInverted(true);
    Builder.Build(list);
    EXPECT_EQ(RectsOf(list), CRects({plain, inverted, vertical}));
}

} // namespace
} // namespace Pagora::Testing
