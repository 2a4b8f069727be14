/*
 * Keeps the mode for building skewed words in a one-field record, which CStoredParams clones,
 * compares and serialises.
 */
#pragma once

#include "ObjectsExtraction/Inc/SkewedWordsBuilderingParams.h"
#include "ObjectsExtraction/Src/Model/Params/StoredParams.h"

namespace Pagora {

struct CSkewedWordsBuilderingValues {
    static constexpr int Version = 0;

    TSkewedWordsMode Mode = TSkewedWordsMode::Book;

    // The version is not used, as the mode is the only field and goes through as a compact number.
    void Serialize(Korv::CArchive& archive, int) { SerializeAsSmallValue(archive, Mode); }
    bool operator==(const CSkewedWordsBuilderingValues&) const = default;
};

class CSkewedWordsBuilderingParams final
    : public CStoredParams<CSkewedWordsBuilderingParams, ISkewedWordsBuilderingParams, CSkewedWordsBuilderingValues> {
public:
    TSkewedWordsMode GetMode() const override { return values.Mode; }
    void SetMode(TSkewedWordsMode mode) override { values.Mode = mode; }
};

} // namespace Pagora
