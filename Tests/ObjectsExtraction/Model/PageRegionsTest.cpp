/*
 * Stores and loads page regions and their collections, and checks that bad data is refused and
 * that existing contents survive a refusal. store() gives the bytes, a test shortens or changes
 * them, and isRefused() tries to load the result into an object. The typed test repeats the round
 * trip for four kinds of region.
 */
#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "Platform/Korv/Archive.h"
#include "Tests/Support/TestObjects.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

using namespace Testing;
using CBytes = std::vector<uint8_t>;

// The default shape is an L within a square of 20, so it differs from its own bounding rectangle,
// on which the tests of exact regions rely.
template<class Kind>
Korv::CPtr<Kind> validRegion(const std::vector<CSRect>& shape = {{0, 0, 20, 5}, {0, 0, 5, 20}})
{
    return MakeSamplePageRegion<Kind>(shape);
}

CBytes store(Korv::IObject& object)
{
    auto archive = Korv::CArchive::ForStoring("regions");
    object.Serialize(archive);
    return archive.Bytes();
}

// Loads into the object itself, so when the answer is false the object may hold the new data. Only
// a check error for a bad archive counts as a refusal; an exception of another class passes
// through and fails the test.
bool isRefused(Korv::IObject& object, CBytes bytes)
{
    try {
        auto archive = Korv::CArchive::ForLoading("regions", std::move(bytes));
        object.Serialize(archive);
        return false;
    } catch (const Korv::CCheckException& error) {
        return error.Is(Korv::ERR_BAD_ARCHIVE);
    }
}

template<class Kind>
class PageRegionKinds : public ::testing::Test {};
using CKinds = ::testing::Types<ITextureRegion, IPorousTextRegion, IGarbageRegion, IMatrixPrinterRegion>;
TYPED_TEST_SUITE(PageRegionKinds, CKinds);

TYPED_TEST(PageRegionKinds, SurviveStoringAndRefuseTruncatedData)
{
    const auto stored = CreatePageRegions<TypeParam>();
    AppendRegion(*stored, validRegion<TypeParam>());
    AppendRegion(*stored, nullptr);
    AppendRegion(*stored, validRegion<TypeParam>({{-3, 4, 9, 9}}));
    const CBytes bytes = store(*stored);

    const auto loaded = CreatePageRegions<TypeParam>();
    ASSERT_FALSE(isRefused(*loaded, bytes));
    // Tries every proper prefix, from no bytes at all to all but the last. The three entries
    // loaded before must still be there afterwards.
    for (auto end = bytes.begin(); end != bytes.end(); ++end)
        EXPECT_TRUE(isRefused(*loaded, {bytes.begin(), end}));

    ASSERT_EQ(loaded->GetCount(), 3);
    EXPECT_TRUE(loaded->GetAt(0)->IsEqual(*stored->GetAt(0)));
    EXPECT_EQ(loaded->GetAt(1), nullptr);
    EXPECT_TRUE(loaded->GetAt(2)->IsEqual(*stored->GetAt(2)));
    // A null entry can be stored and loaded, but it keeps the collection from counting as valid.
    EXPECT_FALSE(AreRegionsValid(*loaded));
}

TEST(PageRegion, KeepsAnExactRegionOnlyWhenItIsNoRectangle)
{
    const auto corner = validRegion<ITextureRegion>();
    const auto copy = corner->Duplicate();
    EXPECT_FALSE(copy->IsRectangular());
    EXPECT_TRUE(copy->IsEqual(*corner));

    // Setting the rectangle drops the exact shape, even though it is the same bounding rectangle
    // as before.
    copy->SetRect(corner->GetRect());
    EXPECT_TRUE(copy->IsRectangular());
    EXPECT_FALSE(copy->IsEqual(*corner));
    EXPECT_TRUE(copy->IsEqual(*validRegion<ITextureRegion>({{0, 0, 20, 20}})));
    copy->SetElementSize(4);
    EXPECT_FALSE(copy->IsEqual(*validRegion<ITextureRegion>({{0, 0, 20, 20}})));
}

TEST(PageRegion, IsNeitherStoredNorLoadedWhenInvalid)
{
    EXPECT_THROW(store(*CreatePageRegion<IPorousTextRegion>()), Korv::CInternalError);

    const auto region = validRegion<IMatrixPrinterRegion>();
    CBytes withoutScale = store(*region);
    // The scale is stored last, in four bytes with the lowest first, so this turns 4 into 0. The
    // refused load must leave the 4 in the region.
    withoutScale.end()[-4] = 0;
    EXPECT_TRUE(isRefused(*region, withoutScale));
    EXPECT_EQ(region->GetPixelsPerPoint(), 4);
}

TEST(PageRegions, KeepTheirEntriesOnABadIndexOrBadData)
{
    const auto regions = CreatePageRegions<ITextureRegion>();
    CBytes hugeCount = store(*regions);
    ASSERT_EQ(hugeCount, CBytes({0, 0, 0, 0, 0})) << "the version, then a 32-bit count";
    // The last byte is the highest of the count, which becomes 0x7F000000 entries with no data
    // behind them.
    hugeCount.back() = 0x7F;
    const auto garbage = CreatePageRegions<IGarbageRegion>();
    AppendRegion(*garbage, validRegion<IGarbageRegion>());
    const auto a = validRegion<ITextureRegion>();
    const auto b = validRegion<ITextureRegion>();
    regions->InsertAt(a, 0);
    // Also put at 0, so b comes before a. The two are equal in value, which is why the order is
    // compared by pointer below.
    regions->InsertAt(b, 0);

    EXPECT_THROW(regions->GetAt(2), Korv::CInternalError);
    EXPECT_THROW(regions->InsertAt(a, 3), Korv::CInternalError);
    EXPECT_THROW(regions->DeleteAt(-1), Korv::CInternalError);
    EXPECT_TRUE(isRefused(*regions, hugeCount));
    EXPECT_TRUE(isRefused(*regions, store(*garbage)));

    EXPECT_EQ(regions->GetAll(), std::vector({b.Get(), a.Get()}));
    regions->DeleteAt(0);
    EXPECT_EQ(regions->GetAll(), std::vector{a.Get()});
}

} // namespace
} // namespace Pagora
