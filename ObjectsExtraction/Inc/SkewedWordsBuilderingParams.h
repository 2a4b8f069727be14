#pragma once

#include "Platform/Korv/EnumNames.h"
#include "Platform/Korv/Object.h"

namespace Pagora {

enum class TSkewedWordsMode {
    // In a setting: keep the host's mode.
    Unknown = -1,
    // Lines may curve, as near the spine of a book.
    Book,
    // Lines are straight, and widely spaced digits still form a word.
    Receipt
};

inline Korv::CNamedValues NamesOf(TSkewedWordsMode)
{
    using enum TSkewedWordsMode;
    static constexpr Korv::CNamedValue Names[] = {{Unknown, "Unknown"}, {Book, "Book"}, {Receipt, "Receipt"}};
    return Names;
}

// How slanted words are assembled. See IObjectsExtractionParams for what all parameters have in common.
class ISkewedWordsBuilderingParams : public virtual Korv::IObject {
public:
    virtual Korv::CPtr<ISkewedWordsBuilderingParams> Clone() const = 0;
    virtual bool IsEqual(const ISkewedWordsBuilderingParams& other) const = 0;

    // Book in a new object.
    virtual TSkewedWordsMode GetMode() const = 0;
    virtual void SetMode(TSkewedWordsMode mode) = 0;
};

} // namespace Pagora
