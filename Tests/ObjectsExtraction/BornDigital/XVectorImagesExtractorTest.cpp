/*
 * Fills in-memory pages with lines, rectangles and paths, extracts vector images from them and
 * compares the operations, rectangles and flags with what the drawing should give. Most tests add
 * to the shared page and call ExtractVectorImages with a mode. Those that need a fresh page or
 * another converter build the extractor themselves and pass the mode as two booleans, Strict and
 * then OnlyX, with both false for Loose. The order of adding matters: a later object lies over an
 * earlier one, and the images come back in drawing order.
 */
#include "ObjectsExtraction/Src/BornDigital/XVectorImagesExtractor.h"

#include "Tests/ObjectsExtraction/BornDigital/XContentTest.h"

#include <limits>

namespace Pagora::Testing {
namespace {

using AuxInfo::TVectorOperationKind;

constexpr uint32_t RedValue = 0x0000FF;

class CXVectorImagesExtractorTest : public CXContentTest {
protected:
    // Expects a single operation in an image, so the first operation stands for the whole image.
    // The types keep the order of extraction, which lets one comparison check both the number and
    // the order of the images.
    static std::vector<TXVectorOperationType> typesOf(const CXArray<CXVectorImage>& images)
    {
        std::vector<TXVectorOperationType> types;
        for (const CXVectorImage* image : images) {
            EXPECT_EQ(image->Operations().size(), 1u);
            types.push_back(image->Operations()[0]->GetType());
        }
        return types;
    }

    // Returns the object that lies in the page, not a copy, so a caller can still change it, as is
    // done with the clip rectangle of the page-sized fill below.
    CInMemoryXVectorObject& addFill(const Korv::CRect& rect, uint32_t color)
    {
        CInMemoryXVectorObject& fill = content->AddRectangle(rect, {.FilledNonZero = true});
        fill.Paint->FillColor.Value = color;
        return fill;
    }
};

TEST_F(CXVectorImagesExtractorTest, EachLineAndRectangleIsAnImageOfItsOwn)
{
    CInMemoryXVectorObject& line = content->AddLine({10, 10}, {100, 10}, 3);
    content->AddRectangle({200, 200, 400, 300}, {.Stroked = true, .FilledNonZero = true}).Paint->FillColor.Value =
        RedValue;

    // Two objects give six images: one stroke for the line, four for the borders of the rectangle
    // and one fill.
    const CXArray<CXVectorImage> images = ExtractVectorImages(TXMode::Strict);
    using enum TXVectorOperationType;
    // From the bottom up; the borders of the rectangle come before its fill.
    ASSERT_EQ(typesOf(images), (std::vector{DrawLine, DrawLine, DrawLine, DrawLine, DrawLine, FillRect}));

    // Half of the width 3 is 1.5, rounded up to 2, so the stroke around y = 10 reaches from 8 to
    // 12. Its ends are not lengthened: x still runs from 10 to 100.
    const auto& stroke = static_cast<const CXVectorDrawLineOperation&>(*images[0]->Operations()[0]);
    EXPECT_EQ(
        std::tuple(stroke.HalfWidth(), stroke.Rect(), stroke.IsSolid()), std::tuple(2, CSRect(10, 8, 100, 12), true));
    // The operation keeps its full stroke, while the image is cut to the bounds of the object, so
    // the two rectangles can differ.
    EXPECT_EQ(images[0]->Rect(), CSRect(10, 8, 100, 12) & CSRect(line.Rect));
    // The point is where the line ends, that is, where the pen stands after it.
    EXPECT_EQ(images[0]->Point, Korv::CPoint(100, 10));
    // First and End make a half-open range of operations in the object's path, so 1 and 2 name the
    // single operation at index 1.
    const CXVectorImageObjectInfo& info = *images[0]->ObjectInfos().at(0);
    EXPECT_EQ(std::tuple(&info.Object(), info.First(), info.End()),
        std::tuple(static_cast<const IXVectorObject*>(&line), 1, 2));
    // The first border is the left one: x = 200 with a half width of 1 gives 199 to 201.
    EXPECT_EQ(images[1]->Rect(), CSRect(199, 200, 201, 300));
    EXPECT_EQ(images[5]->Rect(), CSRect(200, 200, 400, 300));
    EXPECT_EQ(images[5]->Operations()[0]->GetColor().Id, RedValue);
    // Where the pen stands after a rectangle.
    EXPECT_EQ(images[5]->Point, Korv::CPoint(-1, -1));
}

// The half width is rounded up from any fraction that the host gives, and one that no int holds is damaged content.
TEST_F(CXVectorImagesExtractorTest, AnyLineWidthGivesAHalfWidthOrIsAnError)
{
    // With a numerator or denominator this near the limit of int64_t, doubling the denominator to
    // halve the width would overflow, so these fractions test the arithmetic as well as the
    // rounding.
    constexpr int64_t Largest = std::numeric_limits<int64_t>::max();
    CInMemoryXPaint& paint = *content->AddLine({10, 10}, {100, 10}).Paint;
    // The first two halves are a tiny fraction and a little over 0.5, and both round up to 1. The
    // third is 4294967294 / 2 = 2147483647, the largest int.
    for (const auto& [width, halfWidth] : {std::pair<Korv::rational, int>({1, Largest}, 1), {{Largest, Largest - 1}, 1},
             {4294967294, std::numeric_limits<int>::max()}}) {
        paint.LineWidth = width;
        const CXArray<CXVectorImage> images = ExtractVectorImages(TXMode::OnlyX);
        // With no image the pointer is null, so the assertion below can report the width at fault
        // instead of the test indexing an empty array.
        const auto* stroke = images.empty() ? nullptr : images[0]->Operations()[0].Get();
        ASSERT_NE(stroke, nullptr) << width.ToDouble();
        EXPECT_EQ(static_cast<const CXVectorDrawLineOperation&>(*stroke).HalfWidth(), halfWidth) << width.ToDouble();
    }
    // Half of 4294967295 is 2147483647.5, which rounds up to one more than an int holds. The
    // negative width fails at the other end, as its half is -2^32.
    for (const Korv::rational width :
        {Korv::rational(4294967295), Korv::rational(-(int64_t{1} << 33)), Korv::rational(Largest)}) {
        paint.LineWidth = width;
        EXPECT_THROW((void)ExtractVectorImages(TXMode::OnlyX), Korv::CCheckException) << width.ToDouble();
    }
}

TEST_F(CXVectorImagesExtractorTest, AnythingButLinesAndRectanglesMakesOneComplexImage)
{
    // All cases share these bounds, whatever their path covers. A complex image takes its
    // rectangle from them and not from the points: the last path runs to x = 40000, yet its image
    // ends at 300.
    const Korv::CRect bounds(100, 100, 300, 300);
    // The paths that become complex are a real curve, a line with no MoveTo before it, a line
    // drawn after Close, a line that is filled but not stroked, and a line to 40000, which is
    // beyond the 32767 that a short holds.
    const struct {
        std::vector<AuxInfo::CVectorImageOperation> Path;
        CXPaintFlags Flags;
        TXMode Mode;
        std::vector<TXVectorOperationType> Types;
    } cases[] = {
        {{{TVectorOperationKind::MoveTo, {{{100, 100}}}},
             {TVectorOperationKind::CurveTo, {{{300, 100}, {300, 300}, {100, 300}}}}},
            {.Stroked = true}, TXMode::Strict, {TXVectorOperationType::Complex}},
        // A curve that goes nowhere is nothing.
        {{{TVectorOperationKind::MoveTo, {{{100, 100}}}},
             {TVectorOperationKind::CurveTo, {{{100, 100}, {100, 100}, {100, 100}}}},
             {TVectorOperationKind::LineTo, {{{300, 100}}}}},
            {.Stroked = true}, TXMode::Strict, {TXVectorOperationType::DrawLine}},
        {{{TVectorOperationKind::LineTo, {{{300, 100}}}}}, {.Stroked = true}, TXMode::Strict,
            {TXVectorOperationType::Complex}},
        {{{TVectorOperationKind::MoveTo, {{{100, 100}}}}, {TVectorOperationKind::Close, {}},
             {TVectorOperationKind::LineTo, {{{300, 100}}}}},
            {.Stroked = true}, TXMode::Strict, {TXVectorOperationType::Complex}},
        {{{TVectorOperationKind::MoveTo, {{{100, 100}}}}, {TVectorOperationKind::LineTo, {{{300, 100}}}}},
            {.FilledEvenOdd = true}, TXMode::Loose, {TXVectorOperationType::Complex}},
        {{{TVectorOperationKind::MoveTo, {{{100, 100}}}}, {TVectorOperationKind::LineTo, {{{300, 100}}}}},
            // The second of the two lines has the colour of the first, which it lies on.
            {.Stroked = true, .FilledEvenOdd = true}, TXMode::OnlyX, {TXVectorOperationType::DrawLine}},
        {{{TVectorOperationKind::MoveTo, {{{100, 100}}}}, {TVectorOperationKind::LineTo, {{{40000, 100}}}}},
            {.Stroked = true}, TXMode::Strict, {TXVectorOperationType::Complex}},
    };
    // Every case gets a page of its own, since paths on one page would lie over each other and
    // could hide one another. The loop variable must stay a reference, because its address gives
    // the index of the case in the failure message.
    for (const auto& sample : cases) {
        const auto page = Korv::MakeObject<CInMemoryXPageContent>();
        CInMemoryXVectorObject& path = page->AddPath(bounds, sample.Flags, sample.Path);
        path.Paint->LineWidth = 4;
        const CXExtractionContext context{
            *page, *converter, *region, Resolution, sample.Mode == TXMode::Strict, sample.Mode == TXMode::OnlyX};
        const CXArray<CXVectorImage> images = CXVectorImagesExtractor(context, words).Extract();
        EXPECT_EQ(typesOf(images), sample.Types) << &sample - cases;
        // The cast below is valid just for complex operations, so cases that expect a line stop at
        // the type check.
        if (sample.Types == std::vector{TXVectorOperationType::Complex}) {
            const auto& complex = static_cast<const CXVectorComplexOperation&>(*images[0]->Operations()[0]);
            // The path is kept whole and unchanged, and End equals its length, so the image stands
            // for the entire object.
            EXPECT_EQ(complex.Path(), sample.Path);
            EXPECT_EQ(complex.GetColor().Id, CXColor::None);
            EXPECT_EQ(images[0]->Rect(), CSRect(bounds));
            EXPECT_EQ(images[0]->ObjectInfos().at(0)->End(), static_cast<int>(sample.Path.size()));
        }
    }
}

TEST_F(CXVectorImagesExtractorTest, APointThatLeavesTheShortRangeOnlyWhenConvertedMakesAComplexImage)
{
    // The scale is 4000 / 1000 = 4. The coordinate 10000 fits a short as it stands, but becomes
    // 40000 after conversion, so the range has to be checked on converted points.
    const auto magnifying =
        Korv::CreateObject<Image::ICoordinatesConvertersCreator>("Image.CoordinatesConvertersCreator")
            ->CreateScaling({1000, 1000}, {4000, 4000});
    content->AddLine({100, 100}, {10000, 100}, 2);
    content->AddRectangle({100, 200, 10000, 300}, {.FilledNonZero = true});
    const CXArray<CXVectorImage> images =
        CXVectorImagesExtractor({*content, *magnifying, *region, Resolution, true, false}, words).Extract();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->Operations()[0]->GetType(), TXVectorOperationType::Complex);
    EXPECT_EQ(images[1]->Operations()[0]->GetType(), TXVectorOperationType::Complex);
}

TEST_F(CXVectorImagesExtractorTest, WhatCannotBeDrawnGivesNothing)
{
    // Six objects, each with one obstacle: no paint, a colour value above 24 bits, a dash pattern
    // of twelve entries, a clip rectangle elsewhere, neither stroke nor fill, and an empty path.
    // They lie apart, so none vanishes merely because another covers it.
    content->AddLine({10, 10}, {100, 10}).Paint = nullptr;
    content->AddLine({10, 20}, {100, 20}).Paint->StrokeColor.Value = 0x01000000;
    content->AddLine({10, 30}, {100, 30}).Paint->DashPattern.assign(12, 1);
    content->AddLine({10, 40}, {100, 40}).ClipRect = {500, 500, 600, 600};
    content->AddPath({10, 50, 100, 60}, {}, {{TVectorOperationKind::Rectangle, {{{10, 50}, {100, 60}}}}});
    content->AddPath({10, 70, 100, 80}, {.Stroked = true}, {});
    EXPECT_TRUE(ExtractVectorImages(TXMode::Loose).empty());
}

TEST_F(CXVectorImagesExtractorTest, ALineAtTheEndOfTheCoordinatesTakesThePixelBeforeIt)
{
    // Far off the page, so nothing is left of it; a pixel after it would be a coordinate past the range.
    constexpr int Last = std::numeric_limits<int>::max();
    // Left equals Right here, and Top equals Bottom in the next path, so each axis gets its own
    // test. Adding 1 to this coordinate would overflow a signed int, which is undefined behaviour.
    content->AddPath({Last, 10, Last, 100}, {.Stroked = true},
        {{TVectorOperationKind::MoveTo, {{Last, 10}}}, {TVectorOperationKind::LineTo, {{Last, 100}}}});
    content->AddPath({10, Last, 100, Last}, {.Stroked = true},
        {{TVectorOperationKind::MoveTo, {{10, Last}}}, {TVectorOperationKind::LineTo, {{100, Last}}}});
    EXPECT_TRUE(ExtractVectorImages(TXMode::Loose).empty());
}

TEST_F(CXVectorImagesExtractorTest, DashesMakeALineThatIsNotSolid)
{
    // Entries alternate between dash and gap, and an odd pattern is repeated to make the pairs:
    // {3} means 3 on and 3 off, so it is broken, while {0} has no gap. A line is solid when all
    // its gaps are zero, as in {4, 0, 2, 0}.
    const struct {
        std::vector<Korv::rational> Pattern;
        bool IsSolid;
    } cases[] = {{{}, true}, {{10, 0}, true}, {{10, 10}, false}, {{0}, true}, {{3}, false}, {{4, 0, 2, 0}, true}};
    for (const auto& sample : cases) {
        const auto page = Korv::MakeObject<CInMemoryXPageContent>();
        page->AddLine({10, 10}, {100, 10}).Paint->DashPattern = sample.Pattern;
        const CXArray<CXVectorImage> images =
            CXVectorImagesExtractor({*page, *converter, *region, Resolution, true, false}, words).Extract();
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(static_cast<const CXVectorDrawLineOperation&>(*images[0]->Operations()[0]).IsSolid(), sample.IsSolid)
            << &sample - cases;
    }
}

TEST_F(CXVectorImagesExtractorTest, WhatALaterFillCoversIsHidden)
{
    // This line lies wholly inside the fill added next and disappears. The one at y = 2000 is
    // inside the page-sized fill too, but outside its clip window, so it survives.
    content->AddLine({300, 1000}, {600, 1000}, 2);
    addFill({200, 900, 700, 1100}, RedValue);
    content->AddLine({300, 2000}, {600, 2000}, 2);
    // A page-sized fill clipped to a small window hides only what is in the window.
    addFill({0, 0, 2480, 3508}, RedValue).ClipRect = {1000, 100, 1200, 200};
    const CXArray<CXVectorImage> images = ExtractVectorImages(TXMode::Strict);
    EXPECT_EQ(
        RectsOf(images), (std::vector<CSRect>{{200, 900, 700, 1100}, {300, 1999, 600, 2001}, {1000, 100, 1200, 200}}));

    // Drawn on top of the fill, the line stays.
    content->AddLine({300, 1000}, {600, 1000}, 2);
    // The three images from before, plus the new line. It has the coordinates of the hidden one,
    // so the place in the drawing order is what makes the difference.
    EXPECT_EQ(ExtractVectorImages(TXMode::Strict).size(), 4u);
}

TEST_F(CXVectorImagesExtractorTest, WhatHasTheColourOfItsBackgroundIsHidden)
{
    // Nothing lies under this fill, so it is compared with the page, which counts as white.
    addFill({100, 100, 300, 300}, 0xFFFFFF);
    addFill({400, 100, 600, 300}, RedValue);
    addFill({1000, 1000, 1500, 1500}, 0x00FF00);
    // Lighter than the green under it by less than the eye sees.
    addFill({1100, 1100, 1200, 1200}, 0x05FF05);
    // On a complex drawing, which has no colour, the page shows through.
    content->AddPath({2000, 2000, 2400, 2400}, {.Stroked = true},
        {{TVectorOperationKind::MoveTo, {{{2000, 2000}}}},
            {TVectorOperationKind::CurveTo, {{{2400, 2000}, {2400, 2400}, {2000, 2400}}}}});
    addFill({2100, 2100, 2200, 2200}, 0xFFFFFF);
    // Overlapping a red one without lying on it, a white one may be seen.
    addFill({500, 250, 700, 350}, 0xFFFFFF);

    // Three of the seven objects are gone: the white fill on the bare page, the pale green one on
    // the green, and the white one on the complex drawing.
    EXPECT_EQ(RectsOf(ExtractVectorImages(TXMode::Strict)),
        (std::vector<CSRect>{
            {400, 100, 600, 300}, {1000, 1000, 1500, 1500}, {2000, 2000, 2400, 2400}, {500, 250, 700, 350}}));
}

// The limit is 60000 images, and passing it drops all of them instead of cutting the list short.
// OnlyX has no such limit at this size.
TEST_F(CXVectorImagesExtractorTest, BesideTheRasterTooManyImagesGiveNone)
{
    // Apart, so that none lies on another.
    for (int i = 0; i < 60000; ++i)
        content->AddLine({10 + i % 200 * 12, 10 + i / 200 * 3}, {20 + i % 200 * 12, 10 + i / 200 * 3});
    EXPECT_EQ(ExtractVectorImages(TXMode::Strict).size(), 60000u);
    content->AddLine({1000, 10}, {1100, 10});
    EXPECT_TRUE(ExtractVectorImages(TXMode::Strict).empty());
    EXPECT_EQ(ExtractVectorImages(TXMode::OnlyX).size(), 60001u);
}

// The words must be in place before the extraction, because the flags come from comparing images
// with them.
TEST_F(CXVectorImagesExtractorTest, OnlyXMarksImagesNearText)
{
    AddWord({100, 100, 400, 150});
    AddWord({1000, 100, 1300, 150});
    // Most of the page.
    addFill({0, 0, 2480, 3300}, 0x00FF00);
    // Under a word, and thicker than its letters.
    addFill({90, 90, 1000, 400}, RedValue);
    // Inside a word: a stroke of a letter, or an underline.
    content->AddLine({150, 120}, {350, 120}, 4);
    // Across a word, but thinner than its letters.
    content->AddLine({1100, 50}, {1100, 200}, 2);
    content->AddLine({1500, 1000}, {1800, 1000}, 2);

    const CXArray<CXVectorImage> images = ExtractVectorImages(TXMode::OnlyX);
    std::vector<std::pair<bool, bool>> flags;
    for (const CXVectorImage* image : images)
        flags.emplace_back(image->TouchesText, image->IsBackground);
    // The pairs are TouchesText and IsBackground, in drawing order. The two flags are independent:
    // the fill under the first word touches text without being background, and the thin line
    // across the second word is the reverse.
    EXPECT_EQ(flags,
        (std::vector<std::pair<bool, bool>>{{true, true}, {true, false}, {true, true}, {false, true}, {false, false}}));
    // The same fill under a word carries no mark in Strict mode.
    EXPECT_FALSE(ExtractVectorImages(TXMode::Strict).at(1)->TouchesText);
}

} // namespace
} // namespace Pagora::Testing
