/*
 * Turns objects into bytes and back, with the same Serialize calls serving both directions. Nearly
 * everything ends in SerializeBytes, which appends when storing and, when loading, copies out and
 * moves the position on. Fields have no tags, so they must be loaded in exactly the order they
 * were stored. Loaded values are checked before they size a buffer, create an object or reach the
 * caller's variable where a bad one could do harm.
 */
#include "Platform/Korv/Archive.h"

#include "Platform/Korv/Factory.h"

#include <bit>
#include <cstring>

namespace Korv {

static_assert(std::endian::native == std::endian::little, "Numbers are stored as they lie in memory.");

CArchive::CArchive(std::string name, bool isStoring, std::vector<uint8_t> bytes) :
    name(std::move(name)), isStoring(isStoring), bytes(std::move(bytes))
{}

CArchive CArchive::ForStoring(std::string name)
{
    return {std::move(name), true, {}};
}

CArchive CArchive::ForLoading(std::string name, std::vector<uint8_t> bytes)
{
    return {std::move(name), false, std::move(bytes)};
}

void CArchive::Check(bool isSound) const
{
    if (!isSound)
        GenerateCheck(ERR_BAD_ARCHIVE, name);
}

void CArchive::SerializeBytes(void* data, size_t size)
{
    // With nothing left, indexing at the position would be out of range, and an empty buffer may
    // have a null address.
    if (size == 0)
        return;
    if (isStoring) {
        bytes.resize(position + size);
        std::memcpy(&bytes[position], data, size);
    } else {
        // Compares with what is left instead of adding to the position, so a huge size cannot wrap
        // round.
        Check(size <= Remaining());
        std::memcpy(data, &bytes[position], size);
    }
    position += size;
}

void CArchive::Serialize(bool& value)
{
    // When loading, the old value is not read, so the caller may pass an uninitialized bool.
    uint8_t byte = isStoring && value;
    Serialize(byte);
    Check(byte <= 1);
    if (IsLoading())
        value = byte != 0;
}

void CArchive::Serialize(rational& value)
{
    int64_t numerator = value.Numerator();
    int64_t denominator = value.Denominator();
    Serialize(numerator);
    Serialize(denominator);
    // Must precede the construction below, so that no zero or negative denominator gets into a
    // rational.
    Check(denominator >= 1);
    if (IsLoading())
        value = rational(numerator, denominator);
}

void CArchive::Serialize(std::string& text)
{
    const int size = SerializeCount(text.size());
    if (IsLoading())
        text.resize(size);
    SerializeBytes(text.data(), text.size());
}

// The sign goes to the lowest bit; then seven bits to a byte, lowest first, the eighth telling that more follow.
void CArchive::SerializeSmallValue(int& value)
{
    constexpr uint8_t More = 0x80;
    if (isStoring) {
        // Small numbers of either sign get small codes: 0, -1, 1, -2 become 0, 1, 2, 3. So -64 to
        // 63 fit one byte, while 64 has code 128 and is stored as 0x80, 0x01.
        uint32_t code = static_cast<uint32_t>(value) << 1 ^ static_cast<uint32_t>(value >> 31);
        do {
            auto byte = static_cast<uint8_t>(code >= More ? code | More : code);
            Serialize(byte);
            code >>= 7;
        } while (code != 0);
        return;
    }
    uint64_t code = 0;
    uint8_t byte = More;
    for (int shift = 0; (byte & More) != 0; shift += 7) {
        Serialize(byte);
        // Five bytes are the most a 32-bit code needs; a sixth would come with shift 35. Five can
        // still carry 35 bits, hence the 64-bit code and the check after the loop.
        Check(shift < 32);
        code |= static_cast<uint64_t>(byte & ~More) << shift;
    }
    Check(code <= UINT32_MAX);
    // Undoes the folding: code 3 gives 1 ^ -1, which is -2.
    value = static_cast<int>(code >> 1) ^ -static_cast<int>(code & 1);
}

int CArchive::SerializeVersion(int currentVersion, int minVersion)
{
    int version = currentVersion;
    SerializeSmallValue(version);
    Check(version >= minVersion && version <= currentVersion);
    return version;
}

int CArchive::SerializeCount(size_t count, size_t minElementSize)
{
    Assert(minElementSize > 0 && std::in_range<int>(count));
    int value = static_cast<int>(count);
    Serialize(value);
    // Remaining is taken after the number itself was read. With 10 bytes left and elements of at
    // least 4, a count of 2 passes and 3 is refused.
    Check(isStoring || (value >= 0 && static_cast<size_t>(value) <= Remaining() / minElementSize));
    return value;
}

void CArchive::StoreObject(const IObject* object)
{
    Assert(isStoring);
    // An empty name marks null, and nothing follows it.
    std::string className = object != nullptr ? GetRegisteredName(*object) : std::string();
    Serialize(className);
    // Storing leaves the object as it is.
    if (object != nullptr)
        const_cast<IObject*>(object)->Serialize(*this);
}

CPtr<IObject> CArchive::loadObject(bool (*isExpected)(const IObject&))
{
    std::string className;
    Serialize(className);
    if (className.empty())
        return nullptr;
    // The name is checked before anything is created from it. The depth counts objects inside
    // objects, so a long row of siblings does not add up.
    Check(IsRegisteredClassName(className) && objectDepth < MaxObjectDepth);
    CPtr<IObject> object = CreateObject(className);
    // Comes before the object reads its fields, so an object of the wrong class never consumes
    // data.
    Check(isExpected(*object));
    ++objectDepth;
    object->Serialize(*this);
    --objectDepth;
    return object;
}

// Calls Serialize directly, so the class names of the two outer objects are not compared; those of
// nested objects are.
bool IsEqualBySerialization(const IObject& a, const IObject& b)
{
    const auto storedForm = [](const IObject& object) {
        CArchive archive = CArchive::ForStoring("comparison");
        const_cast<IObject&>(object).Serialize(archive);
        return archive;
    };
    return storedForm(a).Bytes() == storedForm(b).Bytes();
}

} // namespace Korv
