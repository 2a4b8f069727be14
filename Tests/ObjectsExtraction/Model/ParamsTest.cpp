/*
 * Checks the parameter classes as values: comparing, cloning, storing, and refusing bytes that
 * make no sense. store(), load() and expectRefused() wrap the archive, and expectValueBehaviour()
 * drives one class through a list of changes with them. Other tests fix the defaults for each
 * script and the exact stored bytes, which older data depends on. Misuse by the caller is expected
 * as an internal error, damaged data as a check error.
 */
#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "ObjectsExtraction/Src/Model/Params/ImagePreprocessingObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Model/Params/LineFragmentsParams.h"
#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Model/Params/SeparatorsParams.h"
#include "ObjectsExtraction/Src/Model/Params/SkewedWordsBuilderingParams.h"
#include "Tests/Support/TestObjects.h"

#include <gmock/gmock.h>

#include <functional>

namespace Pagora {
namespace {

using Testing::MakePageRegion;

using enum TTextGraphicsType;
using CBytes = std::vector<uint8_t>;

CBytes store(Korv::IObject& object)
{
    Korv::CArchive archive = Korv::CArchive::ForStoring("params");
    object.Serialize(archive);
    return archive.Bytes();
}

void load(Korv::IObject& object, CBytes bytes)
{
    Korv::CArchive archive = Korv::CArchive::ForLoading("params", std::move(bytes));
    object.Serialize(archive);
}

// The bytes are printed on failure, since the callers run this in loops and the line alone would
// not tell which case it was.
void expectRefused(Korv::IObject& object, const CBytes& bytes)
{
    EXPECT_THAT([&] { load(object, bytes); },
        testing::Throws<Korv::CCheckException>(testing::Property(&Korv::CCheckException::Id, "ERR_BAD_ARCHIVE")))
        << testing::PrintToString(bytes);
}

// Each change must be seen by comparison and survive copying and storing, and no part of the stored form may be
// missing.
template<class Params, class... Args>
void expectValueBehaviour(std::initializer_list<std::function<void(Params&)>> changes, Args... args)
{
    // The changes pile up on this one object, so each has to differ from the value in force at
    // that point, or the comparison with the clone taken before it fails.
    Params params(args...);
    for (const auto& change : changes) {
        const auto before = params.Clone();
        change(params);
        EXPECT_FALSE(params.IsEqual(*before));
        EXPECT_TRUE(params.Clone()->IsEqual(params));

        // Built from the same arguments but without the changes, so whatever equals the changed
        // object must have come from the bytes.
        Params loaded(args...);
        load(loaded, store(params));
        EXPECT_TRUE(loaded.IsEqual(params));
    }
    // Drops one byte at a time until nothing is left; the empty form must be refused as well.
    for (CBytes bytes = store(params); !bytes.empty();) {
        bytes.pop_back();
        expectRefused(params, bytes);
    }
}

TEST(Params, CopyCompareAndStoreAllTheirValues)
{
    expectValueBehaviour<CObjectsExtractionParams>(
        {[](auto& p) { p.SetTextGraphicsType(Korean); }, [](auto& p) { p.SetExtractVertHorzWordsSeparately(true); },
            [](auto& p) { p.SetInfoProcessingMode(TInfoProcessingMode::OnlyXInfo); },
            [](auto& p) { p.SetReservedOption(true); }, [](auto& p) { p.SetLowMemoryMode(true); }},
        Latin);
    expectValueBehaviour<CImagePreprocessingObjectsExtractionParams>(
        {[](auto& p) { p.SetExtractGarbageRegions(false); }, [](auto& p) { p.SetReservedValue(UINT32_MAX); },
            [](auto& p) {
                p.SetReservedRatio({-1, 3});
            },
            [](auto& p) {
                // The change after this one edits the added region in place. It is seen only if
                // Clone copies the regions themselves: with shared ones the clone taken before
                // would change along and still be equal.
                AppendRegion(*p.GetKnownPorousTextRegions(), MakePageRegion<IPorousTextRegion>({1, 2, 30, 40}));
            },
            [](auto& p) { p.GetKnownPorousTextRegions()->GetAt(0)->SetInverted(1); }});
    expectValueBehaviour<CLineFragmentsBuilderingParams>(
        {[](auto& p) { p.SetShiftTolerance(40); }, [](auto& p) { p.SetGapToHeightRatio(3); },
            [](auto& p) { p.SetEdgeShiftRatio(5); }, [](auto& p) { p.SetThirdRatio(0); },
            [](auto& p) { p.SetOption10(true); }},
        Arabic);
    expectValueBehaviour<CLineFragmentsFilteringParams>(
        {[](auto& p) { p.SetOption0(true); }, [](auto& p) { p.SetOption6(true); }});
    expectValueBehaviour<CWhiteSeparatorsExtractionParams>(
        {[](auto& p) { p.SetSeparatorLengthRatio(7); }, [](auto& p) { p.SetWhiteRectLengthRatio(2); },
            [](auto& p) { p.SetFinderRatio(3); }, [](auto& p) { p.SetOption1(true); }});
    expectValueBehaviour<CSkewedWordsBuilderingParams>({[](auto& p) { p.SetMode(TSkewedWordsMode{7}); }});
}

TEST(Params, ScriptChoosesTheDefaults)
{
    CObjectsExtractionParams params(Japanese);
    EXPECT_FALSE(params.GetExtractVertHorzWordsSeparately());
    // Changing the script brings in that script's defaults, here on an object made for another
    // one. Unknown may be set but not stored, whereas 99 cannot even be set.
    params.SetTextGraphicsType(Unknown);
    EXPECT_TRUE(params.GetExtractVertHorzWordsSeparately());
    EXPECT_THROW(store(params), Korv::CInternalError);
    EXPECT_THROW(params.SetTextGraphicsType(TTextGraphicsType{99}), Korv::CInternalError);

    // Packs each option into the bit of its own number, so that one comparison shows all five.
    const auto defaultsOf = [](TTextGraphicsType script) {
        const CLineFragmentsBuilderingParams p(script);
        return std::tuple(p.GetGapToHeightRatio().ToDouble(),
            p.GetOption2() << 2 | p.GetOption3() << 3 | p.GetOption4() << 4 | p.GetOption5() << 5
                | p.GetOption7() << 7);
    };
    EXPECT_EQ(defaultsOf(Latin), std::tuple(2., 0));
    // Bits 2, 3 and 5, so options 2, 3 and 5 are on and 4 and 7 are off.
    EXPECT_EQ(defaultsOf(Chinese), std::tuple(0.875, 0b101100));
    EXPECT_EQ(defaultsOf(Burmese), std::tuple(2., 1 << 4));
    EXPECT_EQ(defaultsOf(Arabic), std::tuple(2., 1 << 7));
}

// Version, script and mode are one byte each, holding twice the number.
TEST(Params, StoredFormIsStable)
{
    CObjectsExtractionParams params(Chinese);
    // After the three single bytes comes a 32-bit count of option words, here 0 because no option
    // is set, and then one more byte.
    EXPECT_EQ(store(params), (CBytes{2, 10, 0, 0, 0, 0, 0, 0}));
    params.SetHas4DigitsHieroglyphs(true);
    params.SetReservedOption(true);
    params.SetLowMemoryMode(true);
    // The three settings show as bits 6 and 8 of a single option word, 0x140 with its lowest byte
    // first, and as the 1 in the last byte.
    EXPECT_EQ(store(params), (CBytes{2, 10, 0, 1, 0, 0, 0, 0x40, 1, 0, 0, 1}));

    // The first version, with the option that has no accessor and a needless second word of options.
    load(params, {0, 0, 2, 2, 0, 0, 0, 0x08, 0, 0, 0, 0, 0, 0, 0});
    // Stored anew, the data takes the current version: the empty second word is gone, and the last
    // byte, which the first version lacks, is 0. Bit 3 survives both the load and the clone,
    // although no accessor could show it, and the options set before the load have gone.
    EXPECT_EQ(store(*params.Clone()), (CBytes{2, 0, 2, 1, 0, 0, 0, 0x08, 0, 0, 0, 0}));
}

TEST(Params, RefuseDamagedData)
{
    CObjectsExtractionParams params(Latin);
    // Each case changes the valid form of eight bytes. Even numbers stand for zero and up, odd
    // ones for negatives: 1 is -1 and 3 is -2. Larger numbers run on into a second byte, so 0xC6,
    // 1 is 70 + 128 = 198, twice 99.
    const CBytes cases[] = {
        {1, 0, 0, 0, 0, 0, 0, 0},                         // version -1
        {2, 0xC6, 1, 0, 0, 0, 0, 0, 0},                   // script 99, which names no script: not a fault of ours
        {2, 3, 0, 0, 0, 0, 0, 0},                         // script -2, the same
        {2, 1, 0, 0, 0, 0, 0, 0},                         // script -1, a script but not a supported one
        {2, 0, 6, 0, 0, 0, 0, 0},                         // mode 3
        {2, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0}, // a huge count of words
        {2, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0},             // option 9
        {2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}, // option 32
    };
    for (const CBytes& bytes : cases)
        expectRefused(params, bytes);

    // A texture collection of one null entry in place of the empty one.
    CImagePreprocessingObjectsExtractionParams preprocessing;
    CBytes bytes = store(preprocessing);
    bytes[2] = 1;
    // The count takes bytes 2 to 5, so the entry belongs at 6, and four zero bytes make it null.
    bytes.insert(bytes.begin() + 6, 4, 0);
    expectRefused(preprocessing, bytes);
    // The collection has already been read when the load is refused, so the null entry stays
    // behind. After a refusal these params need not be what they were.
    EXPECT_EQ(preprocessing.GetKnownTextureRegions()->GetCount(), 1);
}

TEST(Params, NullKnownRegionIsCopiedAndEqualsOnlyNull)
{
    CImagePreprocessingObjectsExtractionParams withNull;
    AppendRegion(*withNull.GetKnownPorousTextRegions(), nullptr);
    CImagePreprocessingObjectsExtractionParams withRegion;
    AppendRegion(*withRegion.GetKnownPorousTextRegions(), MakePageRegion<IPorousTextRegion>({0, 0, 5, 5}));

    EXPECT_TRUE(withNull.Clone()->IsEqual(withNull));
    // Compared both ways round, because the null is then once on the side that is asked and once
    // on the side passed in.
    EXPECT_FALSE(withNull.IsEqual(withRegion));
    EXPECT_FALSE(withRegion.IsEqual(withNull));
    EXPECT_THROW(store(withNull), Korv::CInternalError);
}

// The host's class shares the interface and the values but not the type, so the comparison cannot
// rely on a cast to its own class.
TEST(Params, HostsOwnClassIsComparedByItsStoredForm)
{
    class CHostParams : public CStoredParams<CHostParams, ISkewedWordsBuilderingParams, CSkewedWordsBuilderingValues> {
    public:
        TSkewedWordsMode GetMode() const override { return values.Mode; }
        void SetMode(TSkewedWordsMode mode) override { values.Mode = mode; }
    };
    CHostParams host;
    // Both hold the default mode and so give the same stored form. The change below shows that the
    // mode is really compared.
    EXPECT_TRUE(CSkewedWordsBuilderingParams().IsEqual(host));
    host.SetMode(TSkewedWordsMode::Receipt);
    EXPECT_FALSE(CSkewedWordsBuilderingParams().IsEqual(host));
}

} // namespace
} // namespace Pagora
