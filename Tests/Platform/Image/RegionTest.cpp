/*
 * Checks regions against an independent model, a bitset with one bit per pixel. The random tests
 * build the same set both as a region and as bits, apply an operation to both and compare them
 * through expectPixels. The other tests use small worked shapes for polygons, connected parts,
 * holes, rotated bounds and storage. pixelsOf does no clipping, so shapes must stay inside the
 * window.
 */
#include "Platform/Image/Region.h"

#include "Platform/Image/CoordinatesConverter.h"
#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Factory.h"

#include <gmock/gmock.h>

#include <bitset>
#include <cmath>
#include <random>

namespace Image {
namespace {

using Korv::CPoint;
using Korv::CRect;
using testing::ElementsAre;

// The oracle: one bit for each pixel of a window around the origin.
constexpr int Reach = 48;
using CPixelSet = std::bitset<4 * Reach * Reach>;

// Row-major index, so (0, 0) maps to 48 * 96 + 48 = 4656. An x outside -48..47 can yield a bit of
// another row instead of an error, hence the bounds check in has.
size_t bitOf(int x, int y)
{
    return (y + Reach) * 2 * Reach + x + Reach;
}

template<class Predicate>
CPixelSet pixelsWhere(Predicate belongs)
{
    CPixelSet pixels;
    for (int y = -Reach; y < Reach; ++y) {
        for (int x = -Reach; x < Reach; ++x)
            pixels[bitOf(x, y)] = belongs(x, y);
    }
    return pixels;
}

CPixelSet pixelsOf(const std::vector<CRect>& rects)
{
    CPixelSet pixels;
    for (const CRect& rect : rects) {
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            for (int x = rect.Left; x < rect.Right; ++x)
                pixels.set(bitOf(x, y));
        }
    }
    return pixels;
}

bool has(const CPixelSet& pixels, int x, int y)
{
    return CRect(-Reach, -Reach, Reach, Reach).Contains(CPoint{x, y}) && pixels[bitOf(x, y)];
}

// Works along one axis, looking at 2 * |distance| + 1 pixels centred on (x, y). Growing needs one
// of them set, shrinking needs all: for distance -3 the loop visits 7 pixels, and 1 - 2 * -3 = 7.
// Distance 0 leaves the set as it is.
CPixelSet grown(const CPixelSet& pixels, int distance, CPoint step)
{
    return pixelsWhere([&](int x, int y) {
        int count = 0;
        for (int i = -std::abs(distance); i <= std::abs(distance); ++i)
            count += has(pixels, x + i * step.X, y + i * step.Y);
        return distance >= 0 ? count > 0 : count == 1 - 2 * distance;
    });
}

Korv::CPtr<IRegion> regionOf(const std::vector<CRect>& rects)
{
    const auto region = Korv::CreateObject<IRegion>("Image.Region");
    region->SetRects(rects);
    return region;
}

// Also checks that the region has the one form of its set, which is the form that it gets when built pixel by pixel.
void expectPixels(const IRegion& region, const CPixelSet& expected)
{
    std::vector<std::vector<bool>> rows(2 * Reach, std::vector<bool>(2 * Reach));
    for (size_t i = 0; i < expected.size(); ++i)
        rows[i / rows.size()][i % rows.size()] = expected[i];
    const auto canonical = CreateRegionObject();
    canonical->SetBitRows(rows, {-Reach, -Reach});
    EXPECT_TRUE(pixelsOf(region.GetRects()) == expected);
    EXPECT_TRUE(region.IsEqual(*canonical));
    EXPECT_EQ(region.GetBoundingRect(), canonical->GetBoundingRect());
    EXPECT_EQ(region.GetArea(), static_cast<int64_t>(expected.count()));
}

class RegionOnRandomInput : public testing::Test {
protected:
    // Both ends are included: between(-3, 5) takes a remainder by 9, which is 0 to 8, and shifts
    // it by -3. It needs low <= high.
    int between(int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); }

    // Some are empty.
    std::vector<CRect> randomRects()
    {
        std::vector<CRect> rects(between(0, 12));
        // Sizes of -1 and 0 give the empty ones. Corners reach at most 4 and sizes 9, so pixels
        // stay within -12..12, and growing by 5 still fits the window.
        for (CRect& rect : rects)
            rect = {CPoint{between(-12, 4), between(-12, 4)}, Korv::CSize{between(-1, 9), between(-1, 9)}};
        return rects;
    }

private:
    // The fixed seed repeats the same sequence in each run, so a failing round can be reproduced.
    // Adding or removing a draw shifts the input of what follows.
    std::mt19937 random{1};
};

TEST_F(RegionOnRandomInput, AlgebraAndQuestionsAgreeWithAPixelSet)
{
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        const auto rectsA = randomRects(), rectsB = randomRects();
        const CPixelSet a = pixelsOf(rectsA), b = pixelsOf(rectsB);
        const auto regionA = regionOf(rectsA), regionB = regionOf(rectsB);
        // Works on a clone, so regionA still matches the bits in a for the questions asked below.
        const auto changed = [&](auto change) {
            const auto copy = regionA->Clone();
            change(*copy);
            return copy;
        };
        expectPixels(*changed([&](IRegion& r) { r.Unite(*regionB); }), a | b);
        expectPixels(*changed([&](IRegion& r) { r.Intersect(*regionB); }), a & b);
        expectPixels(*changed([&](IRegion& r) { r.Subtract(*regionB); }), a & ~b);
        expectPixels(
            *changed([](IRegion& r) { r.Transpose(); }), pixelsWhere([&](int x, int y) { return has(a, y, x); }));
        const int dx = between(-3, 5), dy = between(-3, 5);
        // dx and dy may have opposite signs, and then the order of the axes can matter; the model
        // fixes it as horizontal first.
        expectPixels(*changed([&](IRegion& r) { r.Grow(dx, dy); }), grown(grown(a, dx, {1, 0}), dy, {0, 1}));
        expectPixels(*changed([&](IRegion& r) { r.Offset(dx, dy); }),
            pixelsWhere([&](int x, int y) { return has(a, x - dx, y - dy); }));
        expectPixels(*changed([](IRegion& r) {
            // Halves the width: target column x is set when source column 2x or 2x + 1 is. Source
            // column -3 thus lands in column -2, since 2 * -2 + 1 = -3.
            r.Scale({1, 2}, 1);
        }),
            pixelsWhere([&](int x, int y) { return has(a, 2 * x, y) || has(a, 2 * x + 1, y); }));

        EXPECT_EQ(regionA->GetAreaInside(*regionB), static_cast<int64_t>((a & b).count()));
        EXPECT_EQ(regionA->Intersects(*regionB), (a & b).any());
        EXPECT_EQ(regionA->Contains(*regionB), (b & ~a).none());
        for (const CRect& rect : rectsB) {
            const CPixelSet inRect = pixelsOf({rect});
            EXPECT_EQ(regionA->GetAreaInside(rect), static_cast<int64_t>((a & inRect).count()));
            EXPECT_EQ(regionA->Intersects(rect), (a & inRect).any());
            EXPECT_EQ(regionA->Contains(rect), (inRect & ~a).none());
        }
        CRleLineBuffer buffer;
        // Black pixels count from x = 0 on, so the model masks row dy with columns 0 to 47 and
        // leaves out what regionA holds left of the origin.
        EXPECT_EQ(regionA->GetRleLine(dy, buffer).CountBlack(),
            static_cast<int>((a & pixelsOf({{0, dy, Reach, dy + 1}})).count()));
    }
}

TEST_F(RegionOnRandomInput, ConvertersKeepCentresOrEverythingTouched)
{
    const auto creator = Korv::CreateObject<ICoordinatesConvertersCreator>("Image.CoordinatesConvertersCreator");
    const Korv::CPtr<ICoordinatesConverter> converters[] = {creator->CreateScaling({6, 6}, {3, 10}),
        creator->CreateMirror({5, 5}, TMirrorDirection::LeftRight), creator->CreateRotation({5, 8}, {}, 90),
        creator->CreateRotation({5, 8}, {9, 9}, {-61, 2}), creator->CreateRotation({4, 4}, {6, 6}, 135)};
    for (int round = 0; round < 30; ++round) {
        const auto region = regionOf(randomRects());
        for (const auto& converter : converters) {
            // With the default rounding a target pixel belongs exactly when its point, taken back
            // to the source, lies in the region.
            const CPixelSet centers = pixelsWhere([&](int x, int y) {
                return region->Contains(converter->ToSource(CPoint{x, y}));
            });
            expectPixels(*converter->ToTarget(*region), centers);

            const auto touched = converter->ToTarget(*region, TRounding::Outward);
            EXPECT_TRUE((centers & ~pixelsOf(touched->GetRects())).none());
            // The outward result must be wide enough that even a default conversion back loses
            // nothing of the region. Rounding outward both ways may add pixels, but at most 2 on
            // each side.
            EXPECT_TRUE(converter->ToSource(*touched)->Contains(*region));
            const auto nearby = converter->ToSource(*touched, TRounding::Outward);
            const auto limit = region->Clone();
            limit->Grow(2, 2);
            EXPECT_TRUE(limit->Contains(*nearby));
        }
    }
}

TEST(Region, PolygonsHoldThePixelsWhoseCentresAreInside)
{
    // Together the two triangles fill a 3 by 3 square with 6 pixels and 3, none shared. Pixel (-2,
    // -2) has its centre on the diagonal and goes to the first triangle only.
    const std::pair<std::vector<CPoint>, std::vector<CRect>> cases[] = {
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0, 10, 10}}},
        // The diagonal runs through centres: it is a left edge of the first triangle and a right edge of the second.
        {{{-2, -2}, {1, -2}, {1, 1}}, {{-2, -2, 1, -1}, {-1, -1, 1, 0}, {0, 0, 1, 1}}},
        {{{-2, -2}, {-2, 1}, {1, 1}}, {{-2, -1, -1, 0}, {-2, 0, 0, 1}}},
        // Twice around is outside.
        {{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}, {2, 0}, {2, 2}, {0, 2}}, {}},
        {{}, {}},
    };
    for (const auto& [vertices, rects] : cases) {
        // The region starts with a pixel of its own, so the cases that expect no rectangles also
        // show that SetPolygon replaces the old content.
        const auto region = CreateRegionObject({5, 5, 6, 6});
        region->SetPolygon(vertices);
        EXPECT_EQ(region->GetRects(), rects);
    }
}

TEST(Region, PartsMeetAtSidesAndHolesAlsoAtCorners)
{
    const auto boundsOf = [](const std::vector<Korv::CPtr<IRegion>>& regions) {
        std::vector<CRect> bounds;
        for (const auto& region : regions)
            bounds.push_back(region->GetBoundingRect());
        return bounds;
    };
    // A U with a dot between its arms, and a square that touches the U at a corner.
    const auto shapes = regionOf({{0, 0, 1, 5}, {4, 0, 5, 5}, {0, 4, 5, 5}, {2, 0, 3, 1}, {5, 5, 7, 7}});
    // The square meets the U only at point (5, 5), so it is a part of its own. The dot stays
    // separate although its bounds lie within those of the U.
    EXPECT_THAT(
        boundsOf(shapes->GetConnectedParts()), ElementsAre(CRect(0, 0, 5, 5), CRect(2, 0, 3, 1), CRect(5, 5, 7, 7)));

    const auto plate = CreateRegionObject({0, 0, 10, 10});
    // Pixel (0, 0) is open to the outside and (1, 1) joins it through a corner, so neither is a
    // hole. (3, 4) and (4, 5) also meet at a corner and form one hole with the bounds 3, 4, 5, 6.
    plate->Subtract(*regionOf({{0, 0, 1, 1}, {1, 1, 2, 2}, {7, 2, 8, 3}, {3, 4, 4, 5}, {4, 5, 5, 6}}));
    EXPECT_THAT(boundsOf(plate->GetHoles()), ElementsAre(CRect(7, 2, 8, 3), CRect(3, 4, 5, 6)));
    EXPECT_TRUE(CreateRegionObject()->GetHoles().empty());
}

TEST(Region, RotatedBoundingRectFollowsATiltedBar)
{
    const CRotatedRect upright = CreateRegionObject({2, 3, 7, 30})->GetRotatedBoundingRect();
    EXPECT_THAT(upright.Corners, ElementsAre(CPoint{2, 3}, CPoint{7, 3}, CPoint{7, 30}, CPoint{2, 30}));
    EXPECT_EQ(upright.Angle, 0);

    const auto creator = Korv::CreateObject<ICoordinatesConvertersCreator>("Image.CoordinatesConvertersCreator");
    // A quarter turn only swaps the roles of the sides, so a tilt of 80 degrees is reported as 80
    // - 90 = -10.
    for (const auto& [degrees, expected] : {std::pair{20, 20}, {-35, -35}, {80, -10}}) {
        const auto bar =
            creator->CreateRotation({300, 60}, {400, 400}, degrees)->ToTarget(*CreateRegionObject({0, 0, 300, 60}));
        const CRotatedRect found = bar->GetRotatedBoundingRect();
        EXPECT_NEAR(found.Angle, expected, 0.3);
        const auto cover = CreateRegionObject();
        cover->SetPolygon(found.Corners);
        EXPECT_TRUE(cover->Contains(*bar));
        // Containment alone would accept a far too large rectangle. The bar covers about 300 * 60
        // = 18000 pixels, so the cover must stay below about 19800.
        EXPECT_LT(cover->GetArea(), bar->GetArea() * 11 / 10);
    }
}

TEST(Region, IsStoredWithoutLossAndRefusesDamage)
{
    const auto region = regionOf({{-5, -5, 3, 3}, {10, 0, 12, 8}});
    EXPECT_TRUE(Korv::DuplicateObject(*region)->IsEqual(*region));

    auto storing = Korv::CArchive::ForStoring("region");
    region->Serialize(storing);
    std::vector<uint8_t> truncated = storing.Bytes(), disordered = storing.Bytes();
    truncated.pop_back();
    disordered.back() = 0xFF;
    for (const auto& bytes : {truncated, disordered}) {
        // The target has content before loading, so the last check shows that a refused archive
        // leaves the object unchanged.
        const auto target = CreateRegionObject({1, 1, 2, 2});
        auto loading = Korv::CArchive::ForLoading("region", bytes);
        EXPECT_THROW(target->Serialize(loading), Korv::CCheckException);
        EXPECT_THAT(target->GetRects(), ElementsAre(CRect(1, 1, 2, 2)));
    }
}

} // namespace
} // namespace Image
