/*
 * Checks the records that tie recognised page objects to the text runs, images and annotations of
 * the page's own content. The cases build small in-memory pages and words, then compare exact
 * pixel coordinates, so rounding, clipping and half-open ends all count. Where several objects
 * compete for one link, the tests also fix that an ambiguous choice gives no link at all.
 */
#include "ObjectsExtraction/Src/Model/XAnnotations.h"
#include "ObjectsExtraction/Src/Model/XBlackSeparator.h"
#include "ObjectsExtraction/Src/Model/XTextWord.h"
#include "Platform/Korv/Factory.h"
#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/Support/TestObjects.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

using namespace Testing;

TEST(XTextRunObjectInfo, CoversBothEndsAndStaysInItsRun)
{
    CInMemoryXPageContent content;
    const IXTextRun& run = content.AddTextRun(u"sample", {0, 0, 60, 10});
    CXTextRunInfos infos;
    // The ends come in reverse and both are included, so characters 5 and 2 give the half-open
    // interval from 2 to 6. The run has six characters, which puts index 6 just outside it; that
    // call must throw and add nothing.
    CreateXTextRunObjectInfo(infos, run, 5, 2);
    EXPECT_THROW(CreateXTextRunObjectInfo(infos, run, 0, 6), Korv::CInternalError);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(CInterval(infos[0]->First(), infos[0]->End()), CInterval(2, 6));
}

TEST(XTextWord, TellsItsLinesInPageOrder)
{
    using enum TXRotation;
    // Lower is the line with the greater coordinate, whichever of the two it was. A missing second
    // line is replaced by an edge of the word's rectangle: 0, the left edge, for the
    // counterclockwise word and 140, the bottom, for the upside-down one. The height is -1 for
    // sideways words and where the second line is missing.
    const struct {
        TXRotation Rotation;
        int BaseLine, SecondLine;
        int Lower, Upper, Height;
    } cases[] = {{None, 130, 110, 130, 110, 20}, {UpsideDown, 110, 130, 130, 110, 20}, {Clockwise, 10, 30, 30, 10, -1},
        {Counterclockwise, 30, NoTextLine, 30, 0, -1}, {UpsideDown, 110, NoTextLine, 140, 110, -1}};
    CXTextWord word({0, 100, 40, 140});
    for (const auto& sample : cases) {
        word.Rotation = sample.Rotation;
        word.BaseLine = sample.BaseLine;
        word.SecondLine = sample.SecondLine;
        const CXTextWord::CBaselines lines = word.GetBaselines().value();
        EXPECT_EQ(std::tuple(lines.Lower, lines.Upper, word.GetLineHeight()),
            std::tuple(sample.Lower, sample.Upper, sample.Height));
    }
    word.Direction = TXWritingDirection::Vertical;
    EXPECT_TRUE(word.IsVertical());
    EXPECT_FALSE(word.GetBaselines());
    word.Rotation = Other;
    EXPECT_FALSE(word.IsVertical() || word.IsHorizontal());
    // A direction flag that names neither way of writing leaves upright text no way either, and so no lines.
    word.Rotation = None;
    word.Direction = static_cast<TXWritingDirection>(2);
    // The same two lines gave a height of 20 in the first case above, so it is the direction alone
    // that takes it away.
    word.BaseLine = 130;
    word.SecondLine = 110;
    EXPECT_FALSE(word.IsVertical() || word.IsHorizontal());
    EXPECT_FALSE(word.GetBaselines());
    EXPECT_EQ(word.GetLineHeight(), -1);
}

TEST(XTextWord, StretchRoundsOutward)
{
    CXTextWord word({1, 1, 41, 31});
    word.BaseLine = 25;
    word.SecondLine = 9;
    // Halving gives edges 0.5, 0.5, 20.5 and 15.5, which move outward to 0, 0, 21 and 16. The
    // lines at 12.5 and 4.5 part in the same way, to 13 and 4.
    const auto halved = word.Stretch({1, 2});
    EXPECT_EQ(halved->Rect(), CSRect(0, 0, 21, 16));
    EXPECT_EQ(std::pair(halved->BaseLine, halved->SecondLine), std::pair(13, 4));
}

TEST(XBlackSeparator, IsLinkedOnlyWhenItIsTheOneMatch)
{
    // At 300 dpi a rule 3 pixels thick may overhang by 8 pixels across and by 14 along.
    const CSRect rule(100, 50, 400, 53);
    // The near one starts exactly 14 pixels inside the rule and still matches; the next starts at
    // 115, one pixel too far. The crossing one sticks out 50 pixels above the rule, well over the
    // 8 allowed.
    const CSRect containing(90, 49, 410, 54), near(114, 50, 400, 51), tooShort(115, 50, 400, 51),
        crossing(200, 0, 203, 99);
    const struct {
        std::vector<CSRect> Drawn;
        // Index of the drawn rectangle that must be linked, or -1 for no link. A single containing
        // rectangle beats a near one, but two equally good candidates cancel each other.
        int Match;
    } cases[] = {{{near, containing, crossing}, 1}, {{containing, containing, near}, -1}, {{tooShort, near}, 1},
        {{near, near}, -1}, {{tooShort, crossing}, -1}};

    CInMemoryXPageContent content;
    for (const auto& [drawn, match] : cases) {
        const auto xSeparators = ContainerOf(
            [&](const CSRect& rect) {
                auto separator = Korv::MakeObject<CXBlackSeparator>(rect);
                // The image stands for the separator in the result: its rectangle tells which
                // candidate was linked.
                separator->RasterImageInfos = {MakePooled<CXRasterImageObjectInfo>(content.AddImage(rect.ToRect()))};
                return separator;
            },
            drawn);
        CBlackSeparatorsList separators;
        const CBlackSeparator& separator =
            separators.AddLast(new CBlackSeparatorListNode(MakeBlackSeparator(rule)))->Object();

        AttachXObjectInfos(300, *xSeparators, separators);
        // Must stop the test on failure, since the check below reads the first element of the
        // list.
        ASSERT_EQ(HasXImageObjects(separator), match >= 0);
        if (match >= 0) {
            EXPECT_EQ(separator.XObjectsOf<CXRasterImageObjectInfo>()[0]->Object().GetRect(), drawn[match].ToRect());
        }
    }
}

TEST(XAnnotation, IsMappedToThePageAndClipped)
{
    const auto doubling = Korv::CreateObject<Image::ICoordinatesConvertersCreator>("Image.CoordinatesConvertersCreator")
                              ->CreateScaling({100, 100}, {200, 200});
    // The region is in target pixels. The first annotation doubles to 20, 20, 80, 40 and is cut at
    // 50; the second starts at 50 after doubling, just where the region ends, so nothing is left
    // of it.
    const auto region = MakeRegion({{0, 0, 50, 200}});
    CInMemoryXPageContent content;
    EXPECT_EQ(CreateXAnnotationObject(content.AddAnnotation({10, 10, 40, 20}), *doubling, *region)->Rect(),
        CSRect(20, 20, 50, 40));
    EXPECT_EQ(CreateXAnnotationObject(content.AddAnnotation({25, 10, 40, 20}), *doubling, *region), nullptr);
}

} // namespace
} // namespace Pagora
