/*
 * Checks how vector colours compare, how an image finds its common fill colour, which rectangles
 * operations report, and how operations and whole images scale. Two helpers build the lines and
 * images that most tests start from. The scaling tests work upwards: single operations come first,
 * then an image that must scale its operations while keeping its links to the host's objects.
 */
#include "ObjectsExtraction/Src/BornDigital/XVectorImage.h"

#include "Tests/ObjectsExtraction/BornDigital/XContentTest.h"

namespace Pagora::Testing {
namespace {

using AuxInfo::TVectorOperationKind;

constexpr CXVectorColor Red{0x0000FF};

// With no colour given the line is colourless, which the common fill colour tests rely on. The
// half width counts to each side of the axis, so the default line is four pixels thick.
Korv::CPtr<CXVectorOperation> line(CSPoint from, CSPoint to, int halfWidth = 2, CXVectorColor color = {})
{
    return Korv::MakeObject<CXVectorDrawLineOperation>(
        from, to, halfWidth, color, true, AuxInfo::CVectorImageOperation());
}

Korv::CPtr<CXVectorImage> imageOf(std::initializer_list<Korv::CPtr<CXVectorOperation>> operations)
{
    const auto image = Korv::MakeObject<CXVectorImage>(CSRect(0, 0, 100, 100));
    for (const auto& operation : operations)
        image->AddOperation(operation);
    return image;
}

TEST(XVectorColor, ComparesByChannelsOnlyWhenBothAreColours)
{
    // Channels may differ by up to 7: 0x1E against 0x25 still matches in the first pair, while
    // 0x0A against 0x12 differs by 8 and fails. A value that is no colour never matches white
    // here, though it reads as white below.
    const struct {
        uint32_t A, B;
        bool IsSame;
    } cases[] = {{0x1E140A, 0x251B11, true}, {0x1E140A, 0x1E1412, false}, {CXColor::None, CXColor::None, true},
        {CXColor::None, 0xFFFFFF, false}, {CXColor::Transparent, 0xFFFFFF, false}, {0xFFFFFF, 0xF8F8F8, true}};
    for (const auto& sample : cases)
        EXPECT_EQ(CompareXColors({sample.A}, {sample.B}), sample.IsSame) << std::hex << sample.A << " " << sample.B;

    // White for the eye, whatever the host meant by it.
    EXPECT_EQ(
        std::tuple(CXVectorColor().Red(), CXVectorColor().Blue(), CXVectorColor().Darkness()), std::tuple(255, 255, 0));
    EXPECT_TRUE(CXVectorColor().IsLight());
    EXPECT_FALSE(Red.IsLight());
}

TEST(XVectorImage, CommonFillColorIgnoresOnlyLeadingOperationsWithoutColour)
{
    const CXVectorColor five{5};
    EXPECT_EQ(imageOf({})->GetCommonFillColor().Id, CXColor::None);
    EXPECT_EQ(imageOf({line({0, 0}, {9, 0}, 1), line({0, 5}, {9, 5}, 1, five)})->GetCommonFillColor().Id, 5u);
    // The same two kinds of line in the other order: once a colour has been met, a colourless
    // operation leaves the image without a common one.
    EXPECT_EQ(
        imageOf({line({0, 0}, {9, 0}, 1, five), line({0, 5}, {9, 5}, 1)})->GetCommonFillColor().Id, CXColor::None);
    EXPECT_EQ(
        imageOf({line({0, 0}, {9, 0}, 1, five), line({0, 5}, {9, 5}, 1, Red)})->GetCommonFillColor().Id, CXColor::None);
    EXPECT_EQ(imageOf({line({0, 0}, {9, 0}, 1, Red), line({0, 5}, {9, 5}, 1, Red)})->GetCommonFillColor().Id, Red.Id);
}

TEST(XVectorOperations, RectsTakeInTheWidthOfStraightLinesOnly)
{
    // The width is added across the line only: y = 50 becomes 48 to 52, while the ends stay at x =
    // 10 and 90.
    EXPECT_EQ(line({10, 50}, {90, 50})->Rect(), CSRect(10, 48, 90, 52));
    EXPECT_EQ(line({40, 90}, {40, 10})->Rect(), CSRect(38, 10, 42, 90));
    // A slanted line reports just the box of its two ends, so its width is not in the rectangle.
    EXPECT_EQ(line({10, 50}, {90, 70})->Rect(), CSRect(10, 50, 90, 70));
    // A line of no length is not widened either, and its rectangle stays empty.
    EXPECT_TRUE(line({10, 50}, {10, 50})->Rect().IsEmpty());
    // Corners may come in any order; the rectangle is put the right way round here and for the
    // complex operation below.
    const CXVectorFillRectOperation fill({90, 70}, {10, 50}, Red, true, {});
    EXPECT_EQ(fill.Rect(), CSRect(10, 50, 90, 70));
    const CXVectorComplexOperation complex(CSRect(90, 70, 10, 50), {}, {});
    EXPECT_EQ(complex.Rect(), CSRect(10, 50, 90, 70));
}

TEST(XVectorOperations, StretchRoundsEachSideOutwardAndSharedCoordinatesToNearest)
{
    const Korv::CPtr<CXVectorOperation> stretched = line({10, 50}, {90, 50}, 2, Red)->Stretch({1, 3});
    const auto* scaled = Korv::CheckCast<const CXVectorDrawLineOperation>(stretched.Get());
    // The ends differ in x, so these are sides: 10/3 goes down to 3 and 90/3 is 30. Both share y =
    // 50, and 50/3 goes to the nearest, 17; rounding it outward would tear the two ends apart and
    // tilt the line.
    EXPECT_EQ(std::tuple(scaled->Start(), scaled->End(), scaled->HalfWidth()),
        std::tuple(CSPoint(3, 17), CSPoint(30, 17), 1));
    EXPECT_EQ(scaled->Rect(), CSRect(3, 16, 30, 18));
    EXPECT_EQ(scaled->GetColor().Id, Red.Id);

    // A half lies away from zero on both sides of it.
    const Korv::CPtr<CXVectorOperation> stretchedFill =
        CXVectorFillRectOperation({-5, 5}, {-5, 9}, Red, true, {}).Stretch({1, 2});
    const auto* halved = Korv::CheckCast<const CXVectorFillRectOperation>(stretchedFill.Get());
    // The corners share x, so -5/2 is rounded to -3. Their y values are sides and move outward:
    // 5/2 down to 2 and 9/2 up to 5.
    EXPECT_EQ(std::pair(halved->Corner1(), halved->Corner2()), std::pair(CSPoint(-3, 2), CSPoint(-3, 5)));

    const CXVectorComplexOperation::CPath path{{TVectorOperationKind::MoveTo, {{{1, 2}}}}};
    const auto complex = Korv::MakeObject<CXVectorComplexOperation>(CSRect(11, 11, 31, 31), Red, path);
    const Korv::CPtr<CXVectorOperation> stretchedComplex = complex->Stretch({1, 2});
    const auto* scaledComplex = Korv::CheckCast<const CXVectorComplexOperation>(stretchedComplex.Get());
    EXPECT_EQ(scaledComplex->Rect(), CSRect(5, 5, 16, 16));
    // Only the rectangle is scaled; the path keeps its original coordinates.
    EXPECT_EQ(scaledComplex->Path(), path);
}

TEST(XVectorImage, StretchSharesTheLinksAndScalesTheOperations)
{
    CInMemoryXPageContent content;
    CInMemoryXVectorObject& later = content.AddLine({0, 0}, {10, 0});
    CInMemoryXVectorObject& earlier = content.AddLine({0, 0}, {10, 0});
    later.DrawingOrder = 7;
    earlier.DrawingOrder = 3;

    const auto image = imageOf({line({10, 50}, {90, 50})});
    image->Point = {-5, 5};
    image->TouchesText = true;
    image->AddObjectInfo(Korv::MakeObject<CXVectorImageObjectInfo>(later, 0, 2));
    image->AddObjectInfo(Korv::MakeObject<CXVectorImageObjectInfo>(earlier, 1, 2));
    // Added second but drawn first (3 before 7), this object leads the list: links are kept by
    // drawing order, not by order of adding.
    EXPECT_EQ(&image->ObjectInfos().front()->Object(), &earlier);
    EXPECT_EQ(GetLastDrawingOrder(*image), 7);

    const auto same = image->Stretch(1);
    EXPECT_EQ(same->Rect(), image->Rect());
    // Even a scale of one makes new operations, so the copy does not share them with its source.
    EXPECT_NE(same->Operations()[0].Get(), image->Operations()[0].Get());
    EXPECT_EQ(same->Operations()[0]->Rect(), image->Operations()[0]->Rect());

    const auto halved = image->Stretch({1, 2});
    EXPECT_EQ(halved->Rect(), CSRect(0, 0, 50, 50));
    // A lone point has no outward side, so both halves go away from zero: -5/2 to -3 and 5/2 to 3.
    EXPECT_EQ(halved->Point, Korv::CPoint(-3, 3));
    EXPECT_TRUE(halved->TouchesText);
    EXPECT_EQ(halved->ObjectInfos(), image->ObjectInfos());
    // The axis moves to y = 25 and the half width to 1, hence 24 to 26.
    EXPECT_EQ(halved->Operations()[0]->Rect(), CSRect(5, 24, 45, 26));
}

} // namespace
} // namespace Pagora::Testing
