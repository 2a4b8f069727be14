/*
 * Keeps a process-wide registry of features by key, and builds from it the ordered sets by which
 * classifiers take their inputs. A feature enters the registry when constructed and leaves it when
 * destroyed, and a set refers to registry entries, so it finds a feature again that returns under
 * the same key. Values lie apart from the set and match it by index alone.
 */
#include "Platform/Classification/Features.h"

#include "Platform/Korv/Factory.h"

#include <map>
#include <mutex>

namespace Pagora {

namespace {

// An entry is emptied when its feature goes, but never erased: features sets point at it.
struct CFeaturesRegistry {
    std::mutex Lock;
    std::map<std::string, const CFeatureInfo*, std::less<>> Entries;
};

// Made on first use, since features register during static initialisation.
CFeaturesRegistry& registry()
{
    // A static feature's constructor finishes after this instance is made, so the registry is
    // destroyed later and the feature's destructor can still use it.
    static CFeaturesRegistry instance;
    return instance;
}

class CDoubleFeaturesValues final : public ISimpleFeaturesValues<double> {
public:
    void SetValuesCount(int count) override
    {
        Korv::Assert(count >= 0);
        // Added values are zero and existing ones are kept, but spans taken earlier may no longer
        // be valid.
        values.resize(count);
    }
    std::span<const double> Values() const override { return values; }
    std::span<double> Values() override { return values; }

private:
    std::vector<double> values;
};

const Korv::CClassRegistrar<CDoubleFeaturesValues> valuesRegistrar(DoubleFeaturesValuesName);

} // namespace

void CFeatureInfo::enterRegistry()
{
    const std::lock_guard guard(registry().Lock);
    // Finds the emptied entry of an earlier feature with this key, if there was one, so sets that
    // point at it work again.
    const CFeatureInfo*& entry = registry().Entries[GetKey()];
    Korv::Assert(entry == nullptr);
    entry = this;
}

CFeatureInfo::~CFeatureInfo()
{
    const std::lock_guard guard(registry().Lock);
    registry().Entries[GetKey()] = nullptr;
}

bool CFeatureInfo::IsRegistered(std::string_view key)
{
    const std::lock_guard guard(registry().Lock);
    const auto found = registry().Entries.find(key);
    return found != registry().Entries.end() && found->second != nullptr;
}

std::vector<std::string> CFeatureInfo::GetGroupKeys(std::string_view group)
{
    const std::lock_guard guard(registry().Lock);
    std::vector<std::string> keys;
    for (const auto& [key, feature] : registry().Entries) {
        if (feature != nullptr && feature->group == group)
            keys.push_back(key);
    }
    return keys;
}

CFeaturesSet::CFeaturesSet(std::span<const std::string> keys)
{
    const std::lock_guard guard(registry().Lock);
    auto found = std::make_shared<std::vector<const CFeatureInfo* const*>>();
    for (const std::string& key : keys) {
        const auto entry = registry().Entries.find(key);
        Korv::Assert(entry != registry().Entries.end() && entry->second != nullptr);
        // The address of the map's value, which stays valid because map nodes do not move when
        // others are inserted.
        found->push_back(&entry->second);
    }
    entries = std::move(found);
}

int CFeaturesSet::Find(std::string_view key) const
{
    for (int index = 0; index < Size(); ++index) {
        // Builds a key string for each feature it passes, so keep the index when asking
        // repeatedly.
        if ((*this)[index].GetKey() == key)
            return index;
    }
    return -1;
}

Korv::CPtr<ISimpleFeaturesValues<double>> CreateFeaturesValues(int count)
{
    const auto values = Korv::MakeObject<CDoubleFeaturesValues>();
    values->SetValuesCount(count);
    return values;
}

CObjectFeatures::CObjectFeatures(Korv::CPtr<const ISimpleFeaturesValues<double>> values, CFeaturesSet set) :
    values(std::move(values)), set(std::move(set))
{
    // The parameters of the same names have been moved from, hence the explicit members.
    Korv::Assert(this->values->GetValuesCount() == this->set.Size());
}

double CObjectFeatures::GetValue(std::string_view key) const
{
    const int index = set.Find(key);
    Korv::Assert(index >= 0);
    return Values()[index];
}

} // namespace Pagora
