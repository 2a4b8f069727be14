/*
 * Checks how coordinates are mapped between a source and a target image, through scalings,
 * rotations, shifts and chains of them. Converters come from one creator object, and a chain grows
 * by appending steps whose maps are combined before anything is rounded. The last test bypasses
 * the creator with a converter of its own, so that the shared rounding and range checks meet maps
 * that the creator is not asked for here.
 */
#include "Platform/Image/CoordinatesConverter.h"

#include "Platform/Image/Region.h"
#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Factory.h"

#include <gtest/gtest.h>

#include <limits>

namespace Image {
namespace {

using Korv::CPoint;
using Korv::CRect;
using Korv::CSize;

Korv::CPtr<ICoordinatesConvertersCreator> creator()
{
    return Korv::CreateObject<ICoordinatesConvertersCreator>("Image.CoordinatesConvertersCreator");
}

TEST(CoordinatesConverter, RoundsRectanglesToNearestOrOutward)
{
    // A sixth is no binary fraction, so halves and wholes come out of the arithmetic slightly off.
    const auto sixth = creator()->CreateScaling({2484, 3510}, {414, 585});
    // Halves go away from zero: -9 / 6 = -1.5 becomes -2, and 2481 / 6 = 413.5 becomes 414.
    EXPECT_EQ(sixth->ToTarget(CRect(-9, 9, 2481, 3510)), CRect(-2, 2, 414, 585));
    // Outward lowers the left and top and raises the right and bottom: -7 / 6 gives -2 and 13 / 6
    // gives 3. 2478 / 6 is exactly 413 and must not be pushed to 414 by an error in the last
    // digits.
    EXPECT_EQ(sixth->ToTarget(CRect(-7, 11, 2478, 13), TRounding::Outward), CRect(-2, 1, 413, 3));
    EXPECT_EQ(sixth->ToSource(CRect(1, 2, 414, 585), TRounding::Outward), CRect(6, 12, 2484, 3510));
    // A point stands for the centre of its pixel: 1.5 * 6 = 9 and -0.5 * 6 = -3.
    EXPECT_EQ(sixth->ToSource(CPoint{1, -1}), (CPoint{9, -3}));

    // An empty rectangle stays empty, though rounding 7 / 6 outward on both sides would give a
    // width of 1, and a turned segment has a bounding box with an area.
    EXPECT_TRUE(sixth->ToTarget(CRect(7, 7, 7, 50), TRounding::Outward).IsEmpty());
    EXPECT_TRUE(creator()->CreateRotation({90, 90}, {120, 120}, 30)->ToTarget(CRect(7, 7, 7, 50)).IsEmpty());
}

TEST(CoordinatesConverter, AChainRoundsOnceAndSurvivesTheArchive)
{
    // Scaling down by ten and up again would lose the small rectangle if each step rounded: 11 to
    // 14 would become 1 to 1. Rounded once, it is only turned to (47, 11, 48, 14) and shifted by
    // (-30, -10) to (17, 1, 18, 4).
    const auto chain = creator()->CreateCompound(*creator()->CreateScaling({100, 50}, {10, 5}));
    chain->Append(*creator()->CreateScaling({10, 5}, {100, 50}));
    chain->Append(*creator()->CreateRotation({100, 50}, {1, 1}, 90));
    chain->Append(*creator()->CreateShift({50, 100}, {20, 20}, {30, 10}));

    // The chain, its copy through an archive and its clone must be indistinguishable.
    for (const auto& converter :
        {chain, Korv::DuplicateObject(*chain), Korv::CheckCast<ICompoundCoordinatesConverter>(chain->Clone())}) {
        EXPECT_EQ(converter->GetStepCount(), 4);
        EXPECT_EQ(converter->GetSourceSize(), (CSize{100, 50}));
        EXPECT_EQ(converter->GetTargetSize(), (CSize{20, 20}));
        EXPECT_EQ(converter->ToTarget(CRect(11, 2, 14, 3)), CRect(17, 1, 18, 4));
        EXPECT_EQ(converter->ToSource(CPoint{17, 1}), (CPoint{11, 2}));
    }

    auto storing = Korv::CArchive::ForStoring("converter");
    chain->Serialize(storing);
    std::vector<uint8_t> truncated = storing.Bytes();
    truncated.pop_back();
    // Loading from an archive that lacks its last byte must leave the target as it was, with its
    // one step and its size, so nothing may be taken over before the whole chain has been read.
    const auto target = creator()->CreateCompound(*creator()->CreateIdentity({7, 7}));
    auto loading = Korv::CArchive::ForLoading("converter", truncated);
    EXPECT_THROW(target->Serialize(loading), Korv::CCheckException);
    EXPECT_EQ(target->GetStepCount(), 1);
    EXPECT_EQ(target->GetTargetSize(), (CSize{7, 7}));
}

// A converter as a host may make one, with whatever map it likes.
class CHostConverter final : public ICoordinatesConverter {
public:
    explicit CHostConverter(const CAffineMap& map) : map(map) {}

    Korv::CPtr<ICoordinatesConverter> Clone() const override { return Korv::MakeObject<CHostConverter>(map); }
    CSize GetSourceSize() const override { return {100, 100}; }
    CSize GetTargetSize() const override { return {100, 100}; }
    const CAffineMap& GetMap() const override { return map; }

private:
    CAffineMap map;
};

TEST(CoordinatesConverter, AMapWithoutNumbersIsACheckErrorAndAHugeOneIsClamped)
{
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    const auto region = Korv::CreateObject<IRegion>("Image.Region");
    region->SetRect({10, 10, 20, 20});
    // Infinity times the zero of an origin, or two infinities that cancel, are no number either.
    for (const CAffineMap& map : {CAffineMap{.DX = NaN}, CAffineMap{.XX = Infinity, .XY = -Infinity},
             CAffineMap{.XY = NaN, .YX = NaN, .YY = 0}}) {
        const auto converter = Korv::MakeObject<CHostConverter>(map);
        EXPECT_THROW((void)converter->ToTarget(CRect(10, 10, 20, 20)), Korv::CCheckException);
        EXPECT_THROW((void)converter->ToTarget(CPoint{10, 10}), Korv::CCheckException);
        EXPECT_THROW((void)converter->ToSource(CRect(10, 10, 20, 20), TRounding::Outward), Korv::CCheckException);
        EXPECT_THROW((void)converter->ToTarget(*region), Korv::CCheckException);
    }

    // Coordinates stay within a billion pixels, so that the difference of two still fits an int.
    constexpr int Far = 1'000'000'000;
    const auto infinite = Korv::MakeObject<CHostConverter>(CAffineMap{.XX = Infinity, .YY = 1e300});
    // 10 times infinity and -20 * 1e300 are too large but have a sign, so they are clamped instead
    // of refused. The widest difference, 2,000,000,000, is below the int limit of 2,147,483,647.
    EXPECT_EQ(infinite->ToTarget(CRect(10, -20, 20, 20)), CRect(Far, -Far, Far, Far));
    // This works only because the centre of the pixel, 0.5, is multiplied; infinity times 0 would
    // not be a number.
    EXPECT_EQ(infinite->ToTarget(CPoint{0, 0}), (CPoint{Far, Far}));
}

} // namespace
} // namespace Image
