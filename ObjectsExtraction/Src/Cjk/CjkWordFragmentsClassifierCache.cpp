/*
 * Keeps qualities in a hash map under a symbol's place and a checksum of its runs. The checksum is
 * worked out once, when the key is made, so a lookup or a store with that key does not read the
 * image again. What Find does not know can be added through Set or AddResults.
 */
#include "ObjectsExtraction/Src/Cjk/CjkWordFragmentsClassifierCache.h"

#include "ObjectsExtraction/Src/Model/ModuleMemory.h"
#include "Platform/Image/RleImageData.h"

namespace Pagora {

namespace {

CModuleCache<CCjkWordFragmentsClassifierCache> instance;

constexpr uint32_t pack(int high, int low)
{
    // pack(2, 5) is 2 * 65536 + 5 = 131077. The low part must lie in 0 to 65535, or it spills into
    // the high one.
    return static_cast<uint32_t>(high) << 16 | static_cast<uint32_t>(low);
}

// Over every word, the terminators too, so that a stroke's line counts as well as its columns.
uint64_t calculateChecksum(const CRLEImageData& image)
{
    // Odd, so that no step loses a difference.
    constexpr uint64_t Multiplier = 0x9E3779B97F4A7C15;
    uint64_t checksum = 0;
    for (const CRleLine line : image) {
        for (const CRleStroke word : std::span(line.begin(), line.NextLine())) {
            checksum = (checksum ^ pack(word.Start, word.End)) * Multiplier;
            // The multiplication carries a difference only upwards, so the high half is folded
            // back into the low one.
            checksum ^= checksum >> 32;
        }
    }
    return checksum;
}

} // namespace

CCjkSymbolKey::CCjkSymbolKey(const CSRect& pageRect, const CRLEImageData& image) :
    PageRect(pageRect), Checksum(calculateChecksum(image))
{}

CCjkWordFragmentsClassifierCache& CCjkWordFragmentsClassifierCache::GetInstance()
{
    return instance.Get();
}

std::optional<CQuality> CCjkWordFragmentsClassifierCache::Find(const CCjkSymbolKey& key) const
{
    const auto found = qualities.find(key);
    return found != qualities.end() ? std::optional(found->second) : std::nullopt;
}

void CCjkWordFragmentsClassifierCache::AddResults(
    std::span<const CCjkSymbolKey> keys, std::span<const CQuality> results)
{
    Korv::Assert(keys.size() == results.size());
    // When a key comes twice, its last result stays.
    for (size_t index = 0; index < keys.size(); ++index)
        Set(keys[index], results[index]);
}

size_t CCjkWordFragmentsClassifierCache::CKeyHash::operator()(const CCjkSymbolKey& key) const noexcept
{
    const CSRect& rect = key.PageRect;
    // Different keys with one hash cost only time, since the map compares whole keys.
    return (pack(rect.Left, rect.Top) * 33 + pack(rect.Right, rect.Bottom)) ^ key.Checksum;
}

} // namespace Pagora
