// The qualities of the CJK symbols whose images have been classified. The same symbol is met again and again: in both
// orientations, in words and on its own.
#pragma once

#include "Inc/SRect.h"
#include "Platform/Objects/Quality.h"

#include <optional>
#include <unordered_map>

class CRLEImageData;

namespace Pagora {

// The place alone would not do: another page, or the other polarity, may have a different symbol there.
struct CCjkSymbolKey {
    CSRect PageRect;
    uint64_t Checksum = 0;

    CCjkSymbolKey(const CSRect& pageRect, const CRLEImageData& image);

    friend bool operator==(const CCjkSymbolKey&, const CCjkSymbolKey&) = default;
};

class CCjkWordFragmentsClassifierCache {
public:
    // The one of the process, unlocked. It is destroyed whenever a session or the entry object ends.
    static CCjkWordFragmentsClassifierCache& GetInstance();

    std::optional<CQuality> Find(const CCjkSymbolKey& key) const;
    void Set(const CCjkSymbolKey& key, CQuality quality) { qualities.insert_or_assign(key, quality); }
    // There must be one result for each key.
    void AddResults(std::span<const CCjkSymbolKey> keys, std::span<const CQuality> results);

private:
    struct CKeyHash {
        size_t operator()(const CCjkSymbolKey& key) const noexcept;
    };

    // It starts small, and grows with the pages.
    static constexpr size_t InitialBucketCount = 31;

    std::unordered_map<CCjkSymbolKey, CQuality, CKeyHash> qualities{InitialBucketCount};
};

} // namespace Pagora
