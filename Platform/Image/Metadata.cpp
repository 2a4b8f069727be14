/*
 * Keeps whole numbers under string keys and saves or loads them through an archive, with one
 * Serialize for both directions.
 */
#include "Platform/Image/Metadata.h"

#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Factory.h"

#include <map>

namespace Image {

namespace {

class CMetadata final : public IMetadata {
public:
    std::optional<int64_t> Find(std::string_view key) const override
    {
        const auto found = values.find(key);
        return found != values.end() ? std::optional(found->second) : std::nullopt;
    }
    void Set(std::string_view key, int64_t value) override { values[std::string(key)] = value; }
    Korv::CPtr<IMetadata> Clone() const override { return Korv::MakeObject<CMetadata>(*this); }
    void Serialize(Korv::CArchive& archive) override;

private:
    // The transparent comparison lets Find look up a string_view without building a string.
    std::map<std::string, int64_t, std::less<>> values;
};

void CMetadata::Serialize(Korv::CArchive& archive)
{
    archive.SerializeVersion(0);
    std::vector<std::pair<std::string, int64_t>> entries(values.begin(), values.end());
    // The map's keys are const, so loading needs this list to read into. When loading, the count
    // may differ from the present number of entries.
    entries.resize(archive.SerializeCount(entries.size(), sizeof(int64_t)));
    for (auto& [key, value] : entries) {
        archive.Serialize(key);
        archive.Serialize(value);
    }
    // Loading replaces all former values; of entries with equal keys the first is kept.
    if (archive.IsLoading())
        values = {entries.begin(), entries.end()};
}

const Korv::CClassRegistrar<CMetadata> registrar("Image.RootMetadata");

} // namespace

Korv::CPtr<IMetadata> CreateMetadata()
{
    return Korv::MakeObject<CMetadata>();
}

} // namespace Image
