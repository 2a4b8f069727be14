/*
 * Checks the search for lines along which the shade of the page changes. The fixture describes a
 * page without words or separators, which tests adjust before they call extract; that makes a
 * fresh extractor, runs it on a region and keeps the gradient image for later checks. The edges
 * found are compared with the outline of a painted box, or counted after words, black separators
 * or dotted ones have been laid over them. The last two tests work on lists of edges alone,
 * measuring strength and turning it into quality.
 */
#include "ObjectsExtraction/Src/Separators/GradientSeparatorExtractor.h"
#include "ObjectsExtraction/Src/Raster/GradientImages.h"
#include "ObjectsExtraction/Src/Separators/GradientSeparatorRating.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"
#include "Toolset/Images/Regions.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using namespace testing;
using CRects = std::vector<CSRect>;

constexpr CSRect PageRect(0, 0, 1600, 1000);
constexpr CSRect Box(200, 200, 1400, 800);

CTestPage shaded(const CSRect& rect, int step)
{
    CTestPage page(PageRect.Width(), PageRect.Height());
    page.Ink(20).Fill(PageRect).Ink(20 + step).Fill(rect);
    return page;
}

class GradientSeparatorExtractor : public CCallFrameTest {
protected:
    CWordFragments words;
    CByOrientation<CBlackSeparators> black;
    CByOrientation<CDottedSeparators> dotted;
    // The page holds only the addresses of the containers above, so whatever a test adds to words,
    // black or dotted is there for the next extract call.
    CGradientSeparatorExtractor::CPage page{.Rect = PageRect,
        .Resolution = 300,
        .Script = TTextGraphicsType::Latin,
        .SkewAngle = 0,
        .LineHeight = 40,
        .Words = &words,
        .BlackSeparators = {&black.Horizontal, &black.Vertical},
        .DottedSeparators = {&dotted.Horizontal, &dotted.Vertical}};
    Korv::CPtr<const Image::IImage> gradientImage;

    CGradientSeparatorsLists extract(const IGradientImages* gradients, const CSRect& region = PageRect)
    {
        page.GradientImages = gradients;
        CGradientSeparatorExtractor extractor(page);
        CGradientSeparatorsLists found = extractor.ExtractInRect(*CreateRegionFromShortRect(region)).Separators;
        gradientImage = extractor.GetGradientImage();
        return found;
    }

    CGradientSeparatorsLists extract(const CTestPage& sheet, const CSRect& region = PageRect)
    {
        return extract(BuildGradientRleImages(*sheet.GrayImage()), region);
    }
};

void expectEdgesOf(const CSRect& box, const CGradientSeparatorsLists& found)
{
    for (const TOrientation orientation : BothOrientations) {
        // First and Last rely on the lists being in order, top before bottom and left before
        // right. The side of the box need only fall within the edge's thickness, and the length
        // may be off by up to 8 pixels.
        ASSERT_EQ(found[orientation].Count(), 2);
        EXPECT_TRUE(found[orientation].First()->Object().Across().Contains(box.Across(orientation).Begin));
        EXPECT_TRUE(found[orientation].Last()->Object().Across().Contains(box.Across(orientation).End));
        for (const CGradientSeparatorListNode& edge : found[orientation]) {
            EXPECT_EQ(edge->Orientation(), orientation);
            EXPECT_NEAR(edge->Length(), box.Length(orientation), 8);
            EXPECT_LE(edge->Thickness(), 6);
        }
    }
}

TEST_F(GradientSeparatorExtractor, AShadedBoxGivesItsEdgesUnlessItIsTooFaint)
{
    expectEdgesOf(Box, extract(shaded(Box, 40)));
    EXPECT_TRUE(extract(shaded(Box, 10)).Horizontal.IsEmpty());

    // The region takes in the top edge at 200 but not the bottom one at 800, and it ends the edge
    // at its own right side.
    const CGradientSeparatorsLists inCorner = extract(shaded(Box, 40), {0, 0, 700, 500});
    ASSERT_EQ(inCorner.Horizontal.Count(), 1);
    EXPECT_EQ(inCorner.Horizontal.First()->Rect().Right, 700);
}

TEST_F(GradientSeparatorExtractor, ResultsComeInTheHalvedFrame)
{
    CTestPage sheet(PageRect.Width(), PageRect.Height(), 600);
    // One halving turns the sheet of 1600 by 1000 into a page of 800 by 500, and the box from 200
    // to 1400 across into one from 100 to 700.
    page.HalvingCount = 1;
    page.Rect = {0, 0, 800, 500};
    expectEdgesOf({100, 100, 700, 400}, extract(sheet.Ink(40).Fill(Box)));
    EXPECT_EQ(Image::GetImageSize(*gradientImage), page.Rect.Size());
}

TEST_F(GradientSeparatorExtractor, EdgesInTheMarginOfThePageAreDropped)
{
    EXPECT_EQ(extract(shaded({200, 20, 1400, 800}, 40)).Horizontal.Count(), 1);
    const CTestPage sheet = shaded({200, 60, 1400, 800}, 40);
    EXPECT_EQ(extract(sheet).Horizontal.Count(), 2);
    // On a straight page the edge at 60 is clear of the margin and one at 20 is not. With this
    // skew the edge at 60 is dropped too, and the bottom edge at 800 is the one that remains.
    page.SkewAngle = -2;
    EXPECT_EQ(extract(sheet).Horizontal.Count(), 1);
}

TEST_F(GradientSeparatorExtractor, WhatThePageAlreadyHasIsLeftOut)
{
    const CTestPage sheet = shaded(Box, 40);
    black.Vertical.Add(MakeBlackSeparator({199, 200, 202, 800}));
    // Each dotted piece spans 480 of the edge's 1200 pixels, two fifths; together they reach 960
    // and cover most of it.
    for (const int left : {200, 900}) {
        const auto dots = MakePooled<CDottedSeparator>(CSRect(left, 198, left + 480, 202));
        dots->SetQuality(HalfQuality);
        dotted.Horizontal.Add(dots);
    }
    words.Add(MakeWord({200, 760, 1000, 800}, HalfQuality));

    CGradientSeparatorsLists found = extract(sheet);
    EXPECT_EQ(found.Vertical.Count(), 1);
    ASSERT_EQ(found.Horizontal.Count(), 1);
    EXPECT_TRUE(found.Horizontal.First()->Object().Across().Contains(Box.Bottom));

    // Where letters are connected, a doubtful word counts if it is as high as a line.
    page.Script = TTextGraphicsType::Arabic;
    EXPECT_TRUE(extract(sheet).Horizontal.IsEmpty());
    // The word is 40 high, exactly one line until now. Against lines of 19 it is more than two
    // lines high and no longer removes the edge.
    page.LineHeight = 19;
    EXPECT_EQ(extract(sheet).Horizontal.Count(), 1);
}

TEST_F(GradientSeparatorExtractor, TextCoversAnEdgeByTheExtentOfItsWordsAndNoMore)
{
    // Short enough for the length that the words leave free not to count as long.
    const CTestPage sheet = shaded({200, 200, 1000, 800}, 40);
    const CSRect bottom = extract(sheet).Horizontal.Last()->Rect();
    ASSERT_TRUE(bottom.Across(TOrientation::Horizontal).Contains(800));
    // A word is sought half a point around the edge, but covers only its own length of it.
    const int most = (Korv::rational(3, 5) * bottom.Width()).Floor();
    for (const auto& [length, isRemoved] : {std::pair{most, false}, std::pair{most + 1, true}}) {
        const auto above =
            MakeWords({{bottom.Left + 100, bottom.Top - 30, bottom.Left + 100 + length, bottom.Top - 1}});
        // This is a bare address, so the local pointer must keep the words alive until extract
        // returns.
        page.Words = above.Get();
        EXPECT_EQ(extract(sheet).Horizontal.Count(), isRemoved ? 1 : 2) << length;
    }
}

TEST_F(GradientSeparatorExtractor, WhereLettersAreConnectedADoubtfulWordMustBeAQuarterOfALineHigh)
{
    const CTestPage sheet = shaded(Box, 40);
    const CSRect bottom = extract(sheet).Horizontal.Last()->Rect();
    page.Script = TTextGraphicsType::Arabic;
    // A quarter of 30 pixels is seven and a half.
    page.LineHeight = 30;
    for (const auto& [height, isRemoved] : {std::pair{7, false}, std::pair{8, true}}) {
        const auto along = MakeWords({{Box.Left, bottom.Top + 1 - height, Box.Right, bottom.Top + 1}}, HalfQuality);
        page.Words = along.Get();
        EXPECT_EQ(extract(sheet).Horizontal.Count(), isRemoved ? 1 : 2) << height;
    }
}

TEST_F(GradientSeparatorExtractor, ABlackSeparatorCoversMostOfAnEdgeOrLeavesNoLongEnd)
{
    const CGradientSeparator edge({0, 10, 1000, 15});
    // More than four fifths of the length must be covered: 801 of 1000 will do, 800 will not. A
    // rule may touch the edge from below, at row 15, but not leave a row between. The centred rule
    // covers just 752, yet leaves only 124 free at either end; moved by one pixel it leaves 125 at
    // the left, which is 30 points at 300 dpi, and the edge stays.
    const std::pair<CSRect, bool> cases[] = {{{0, 15, 801, 18}, true}, {{0, 15, 800, 18}, false},
        {{0, 16, 1000, 19}, false}, {{124, 10, 876, 13}, true}, {{125, 10, 877, 13}, false}};
    for (const auto& [rect, isCovered] : cases) {
        const auto rules = ContainerOf(MakeBlackSeparator, {rect});
        EXPECT_EQ(CGradientSeparatorExtractor::IsCoveredByBlackSeparators(edge, *rules, 300), isCovered)
            << PrintToString(rect);
    }
}

TEST_F(GradientSeparatorExtractor, OverlappingCollinearPiecesMerge)
{
    // Too far apart across for one band, and overlapping too much for the builder.
    for (const auto& [shift, count] : {std::pair{4, 1}, std::pair{5, 2}}) {
        // The two strokes share columns 600 to 700. The drawing itself serves as the gradient
        // image for both directions, bypassing the builder. A shift of four rows still gives one
        // line, five give two.
        CTestPage picture(PageRect.Width(), PageRect.Height());
        picture.Ink(30).Fill({200, 300, 700, 302}).Fill(CSRect(600, 300, 1200, 302).Shifted(0, shift));
        const auto edges = CGradientRleImage::FromImage(*picture.GrayImage());
        const auto found = extract(Korv::MakeObject<CGradientImages>(1, edges, edges, 6, 20));
        EXPECT_EQ(found.Horizontal.Count(), count);
    }
}

TEST_F(GradientSeparatorExtractor, CopesWithMissingOldAndEmptyGradientImages)
{
    // Without gradient images the extraction finds nothing and raises no error. Images of unknown
    // strength still give the box, but an object created without images makes it throw.
    EXPECT_TRUE(extract(nullptr).Horizontal.IsEmpty());
    EXPECT_EQ(gradientImage, nullptr);

    const auto built = BuildGradientRleImages(*shaded(Box, 40).GrayImage());
    expectEdgesOf(Box,
        extract(Korv::MakeObject<CGradientImages>(0, built->GetHorizontalGradientImage(),
            built->GetVerticalGradientImage(), CGradientImages::UnknownStrength, CGradientImages::UnknownStrength)));
    EXPECT_ANY_THROW(extract(Korv::MakeObject<CGradientImages>()));
}

using GradientSeparatorRating = CCallFrameTest;

TEST_F(GradientSeparatorRating, StrengthIsTheMeanOfTheStrokesDownToTheRowBelow)
{
    CTestPage picture(100, 40);
    picture.Ink(10).Fill({0, 4, 100, 8}).Ink(60).Fill({0, 8, 100, 9}).Ink(200).Fill({0, 9, 100, 10});
    CGradientSeparatorsList list;
    list.AddLast(CGradientSeparatorListNode::Create(CSRect(5, 10, 40, 12)));
    list.AddLast(CGradientSeparatorListNode::Create(CSRect(5, 2, 40, 4)));
    MeasureGradientStrengths(*CGradientRleImage::FromImage(*picture.GrayImage()), 2, list);
    // Rows 4 to 7 with 10 and row 8 with 60 make 100 over five rows, a mean of 20. Row 9 must stay
    // out of it: its 200 would raise the mean to 50.
    EXPECT_EQ(list.First()->Object().Strength(), 20);
    EXPECT_EQ(list.Last()->Object().Strength(), -1);
}

TEST_F(GradientSeparatorRating, StrengthsAreJudgedByThePagesOwnOnceThereAreEnough)
{
    const auto score = [](int pageLength) {
        CGradientSeparatorsList list;
        for (const int strength : {-1, 7, 6, 18, 55, 55, 55}) {
            CGradientSeparator& edge = list.AddLast(CGradientSeparatorListNode::Create(CSRect(0, 0, 100, 5)))->Object();
            edge.SetQuality(BestQuality);
            edge.SetStrength(strength);
        }
        list.First()->Next()->Object().SetXInfo(MakePooled<CXObjectInfo>());
        ScoreGradientSeparators({.Low = 6, .Typical = 20}, pageLength, list);
        std::vector<int> qualities;
        for (const CGradientSeparatorListNode& edge : list)
            qualities.push_back(edge->Quality());
        return qualities;
    };
    // Without the edge of strength -1 and the one with XInfo, five edges of 100 pixels remain.
    // Their sum of 500 equals the second page length and falls short of the first, and between the
    // two calls only the second quality changes, from 512 to 361.
    EXPECT_THAT(score(501), ElementsAre(0, 512, 1024, 1024, 1024, 1024, 256));
    EXPECT_THAT(score(500), ElementsAre(0, 361, 1024, 1024, 1024, 1024, 256));
}

} // namespace
} // namespace Pagora::Testing
