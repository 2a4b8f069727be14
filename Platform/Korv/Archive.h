#pragma once

#include "Platform/Korv/Object.h"
#include "Platform/Korv/Rational.h"

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace Korv {

// The stored form of objects, in memory. An archive either stores or loads, and one Serialize function serves both
// ways. Loading trusts nothing: whatever is wrong with the data raises ERR_BAD_ARCHIVE with the archive's name.
class CArchive {
public:
    static CArchive ForStoring(std::string name);
    static CArchive ForLoading(std::string name, std::vector<uint8_t> bytes);

    const std::string& Name() const { return name; }
    bool IsStoring() const { return isStoring; }
    bool IsLoading() const { return !isStoring; }
    const std::vector<uint8_t>& Bytes() const { return bytes; }
    // The bytes not yet loaded.
    size_t Remaining() const { return bytes.size() - position; }

    // Raises ERR_BAD_ARCHIVE unless the condition holds.
    void Check(bool isSound) const;

    // Numbers and enumerations are little-endian, of their own width.
    template<class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    void Serialize(T& value) { SerializeBytes(&value, sizeof(value)); }
    void Serialize(bool& value);
    void Serialize(rational& value);
    void Serialize(std::string& text);
    void SerializeBytes(void* data, size_t size);

    // A signed number that takes the fewer bytes the nearer it is to 0.
    void SerializeSmallValue(int& value);
    // Returns the version of the data; one outside [minVersion, currentVersion] is refused.
    int SerializeVersion(int currentVersion, int minVersion = 0);
    // A 32-bit number of elements that take at least minElementSize bytes each. On loading, a number that the rest of
    // the data cannot hold is refused, so the result may size a buffer.
    int SerializeCount(size_t count, size_t minElementSize = 1);

    // An object of a registered class, or null. A loaded object must be a T.
    template<class T>
    void SerializeObject(CPtr<T>& object)
    {
        if (isStoring)
            return StoreObject(object.Get());
        const CPtr<IObject> loaded =
            loadObject([](const IObject& created) { return dynamic_cast<const T*>(&created) != nullptr; });
        object = dynamic_cast<T*>(loaded.Get());
    }
    void StoreObject(const IObject* object);

private:
    // Real objects nest a few levels; hostile data must not exhaust the stack.
    static constexpr int MaxObjectDepth = 64;

    std::string name;
    bool isStoring;
    std::vector<uint8_t> bytes;
    size_t position = 0;
    int objectDepth = 0;

    CArchive(std::string name, bool isStoring, std::vector<uint8_t> bytes);
    CPtr<IObject> loadObject(bool (*isExpected)(const IObject&));
};

// Whether the two objects store the same bytes.
bool IsEqualBySerialization(const IObject& a, const IObject& b);

// An independent copy, made through the stored form on the current memory manager.
template<class T>
CPtr<T> DuplicateObject(const T& object)
{
    CArchive storing = CArchive::ForStoring("duplicate");
    storing.StoreObject(&object);
    CPtr<T> copy;
    CArchive::ForLoading(storing.Name(), storing.Bytes()).SerializeObject(copy);
    return copy;
}

} // namespace Korv
