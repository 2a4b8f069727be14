// How every parameter class is copied, compared and stored.
#pragma once

#include "Platform/Korv/Archive.h"
#include "Platform/Korv/BitSet.h"

namespace Pagora {

// The yes/no options of a parameter class. Its enumeration ends with Count.
template<class Option>
using COptions = Korv::CBitSet<static_cast<int>(Option::Count), Option>;

// Stores or loads a word of options. Loading refuses an option at or above the count.
void SerializeOptionWord(Korv::CArchive& archive, uint32_t& word, int optionCount);

template<int Count, class Option>
void SerializeOptions(Korv::CArchive& archive, Korv::CBitSet<Count, Option>& options)
{
    static_assert(Count < 32);
    uint32_t word = options.Words().front();
    SerializeOptionWord(archive, word, Count);
    for (int bit = 0; archive.IsLoading() && bit < Count; ++bit)
        options.Set(static_cast<Option>(bit), (word >> bit & 1) != 0);
}

// Stores or loads an enumeration or a 32-bit number in the archive's compact form.
template<class T>
void SerializeAsSmallValue(Korv::CArchive& archive, T& value)
{
    int number = static_cast<int>(value);
    archive.SerializeSmallValue(number);
    if (archive.IsLoading())
        value = static_cast<T>(number);
}

// The base of the class Params, which implements Interface and keeps all its state in a record Values. The record can
// be copied and compared, names its Version, has Serialize(archive, version) for its fields, and may have IsValid.
template<class Params, class Interface, class Values>
class CStoredParams : public Interface {
public:
    Korv::CPtr<Interface> Clone() const final { return Korv::MakeObject<Params>(static_cast<const Params&>(*this)); }

    bool IsEqual(const Interface& other) const final
    {
        if (this == &other)
            return true;
        const auto* same = dynamic_cast<const CStoredParams*>(&other);
        return same != nullptr ? values == same->values : Korv::IsEqualBySerialization(*this, other);
    }

    void Serialize(Korv::CArchive& archive) final
    {
        Korv::Assert(archive.IsLoading() || isValid());
        values.Serialize(archive, archive.SerializeVersion(Values::Version));
        archive.Check(archive.IsStoring() || isValid());
    }

protected:
    Values values;

private:
    bool isValid() const
    {
        if constexpr (requires { values.IsValid(); })
            return values.IsValid();
        else
            return true;
    }
};

} // namespace Pagora
