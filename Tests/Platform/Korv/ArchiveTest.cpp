/*
 * Stores small records in memory, loads them back and checks that damaged bytes are refused.
 * CRecord writes and reads through one Serialize, so the order of its calls is the stored layout.
 * The fixture keeps the class registered, turns records into bytes and recognises a refusal.
 */
#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Factory.h"

#include <gtest/gtest.h>

#include <climits>

namespace Korv {
namespace {

struct CRecord : virtual IObject {
    bool Flag = false;
    int Small = 0;
    rational Ratio;
    CPtr<CRecord> Next;

    void Serialize(CArchive& archive) override
    {
        archive.SerializeVersion(1);
        archive.Serialize(Flag);
        archive.SerializeSmallValue(Small);
        archive.Serialize(Ratio);
        archive.SerializeObject(Next);
    }
};

class Archive : public testing::Test {
protected:
    const CClassRegistrar<CRecord> registrar{"Test.Record"};

    static std::vector<uint8_t> store(CRecord& record)
    {
        CArchive archive = CArchive::ForStoring("test");
        record.Serialize(archive);
        return archive.Bytes();
    }

    // Accepts only a CCheckException with ERR_BAD_ARCHIVE and the archive's name as first
    // parameter. Another check error gives false, and an exception of another type escapes and
    // fails the test.
    static bool isRefused(std::vector<uint8_t> bytes)
    {
        CArchive archive = CArchive::ForLoading("test", std::move(bytes));
        try {
            CRecord().Serialize(archive);
        } catch (const CCheckException& error) {
            return error.Is(ERR_BAD_ARCHIVE) && error.Params().at(0) == "test";
        }
        return false;
    }
};

TEST_F(Archive, ADuplicateIsEqualAndIndependent)
{
    for (const int small : {0, -1, 63, 64, -65, INT_MAX, INT_MIN}) {
        CRecord record;
        record.Flag = true;
        record.Small = small;
        record.Ratio = {-2, 3};
        record.Next = MakeObject<CRecord>();

        const CPtr<CRecord> copy = DuplicateObject(record);
        EXPECT_EQ(copy->Small, small);
        EXPECT_TRUE(IsEqualBySerialization(record, *copy));
        // Changes the nested record: were Next shared between the two, both would change and still
        // compare equal.
        copy->Next->Flag = true;
        EXPECT_FALSE(IsEqualBySerialization(record, *copy));
    }
}

TEST_F(Archive, RefusesTruncatedAndDamagedData)
{
    CRecord record;
    record.Next = MakeObject<CRecord>();
    const std::vector<uint8_t> sound = store(record);
    // If the untouched bytes did not load, the refusals below would prove nothing.
    ASSERT_FALSE(isRefused(sound));
    for (auto end = sound.begin(); end != sound.end(); ++end)
        EXPECT_TRUE(isRefused({sound.begin(), end}));

    // Positions are byte offsets into the stored record, so a change to CRecord::Serialize or to
    // the archive's encoding moves them.
    const struct {
        const char* What;
        size_t Position;
        uint8_t Byte;
    } damages[] = {
        {"newer version", 0, 4},
        {"boolean", 1, 2},
        {"zero denominator", 11, 0},
        {"negative denominator", 18, 0x80},
        {"huge count", 22, 0x7F},
        {"negative count", 22, 0xFF},
        {"unknown class", 23, 'X'},
    };
    for (const auto& damage : damages) {
        std::vector<uint8_t> bytes = sound;
        bytes[damage.Position] = damage.Byte;
        EXPECT_TRUE(isRefused(bytes)) << damage.What;
    }
}

TEST_F(Archive, ACountMustFitTheDataLeft)
{
    CArchive storing = CArchive::ForStoring("test");
    storing.SerializeCount(4);
    std::vector<uint8_t> elements(31);
    storing.SerializeBytes(elements.data(), elements.size());

    // Four elements of 7 bytes need 28 of the 31 bytes left and pass; at 8 bytes they need 32, and
    // the count itself is refused.
    for (const size_t elementSize : {7, 8}) {
        CArchive loading = CArchive::ForLoading("test", storing.Bytes());
        if (elementSize * 4 <= elements.size())
            EXPECT_EQ(loading.SerializeCount(0, elementSize), 4);
        else
            EXPECT_THROW(loading.SerializeCount(0, elementSize), CCheckException);
    }
}

TEST_F(Archive, AClassWithoutAStoredFormCannotBeStored)
{
    struct CUnstored : virtual IObject {};
    const CClassRegistrar<CUnstored> unstored("Test.Unstored");
    CArchive archive = CArchive::ForStoring("test");
    EXPECT_THROW(archive.StoreObject(MakeObject<CUnstored>()), CInternalError);
}

TEST_F(Archive, RefusesEndlessNesting)
{
    CRecord root;
    CRecord* last = &root;
    for (int depth = 0; depth < 100; ++depth)
        last = last->Next = MakeObject<CRecord>();
    // Storing all 101 records must succeed, since store runs outside the try block of isRefused;
    // the refusal has to come from loading.
    EXPECT_TRUE(isRefused(store(root)));
}

} // namespace
} // namespace Korv
