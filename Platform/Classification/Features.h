// The numbers by which a classifier knows an object. A model file lists its features by key; whoever can measure them
// registers them under those keys.
#pragma once

#include "Platform/Korv/Object.h"

#include <any>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Pagora {

// One feature, registered while it lives. Two features with one key are an internal error.
class CFeatureInfo {
public:
    static constexpr char groupFeatureDelimiter = '.';

    template<class Value, class Source>
    using CCalculateFunction = Value (*)(const Source&);

    template<class Value, class Source>
    CFeatureInfo(std::string_view group, std::string_view name, std::string_view description,
        CCalculateFunction<Value, Source> calculate) :
        group(group),
        name(name), description(description), calculate(calculate)
    {
        enterRegistry();
    }
    CFeatureInfo(const CFeatureInfo&) = delete;
    CFeatureInfo& operator=(const CFeatureInfo&) = delete;
    ~CFeatureInfo();

    static bool IsRegistered(std::string_view key);
    // The keys of a group's features, in alphabetical order.
    static std::vector<std::string> GetGroupKeys(std::string_view group);

    const std::string& GetGroupName() const { return group; }
    const std::string& GetName() const { return name; }
    const std::string& GetDescription() const { return description; }
    std::string GetKey() const { return group + groupFeatureDelimiter + name; }

    // A function of other types is an internal error.
    template<class Value, class Source>
    CCalculateFunction<Value, Source> GetCalculateFunction() const
    {
        return Korv::NotNull(std::any_cast<CCalculateFunction<Value, Source>>(&calculate));
    }

private:
    std::string group;
    std::string name;
    std::string description;
    std::any calculate;

    void enterRegistry();
};

// Features in the order in which a classifier takes them. Cheap to copy.
class CFeaturesSet {
public:
    CFeaturesSet() = default;
    // A key that is not registered is an internal error.
    explicit CFeaturesSet(std::span<const std::string> keys);

    int Size() const { return entries != nullptr ? static_cast<int>(entries->size()) : 0; }
    const CFeatureInfo& operator[](int index) const
    {
        Korv::Assert(0 <= index && index < Size());
        return Korv::NotNull(*(*entries)[index]);
    }
    // -1 when the set does not have the feature.
    int Find(std::string_view key) const;

private:
    // The registry's entries rather than the features in them: a loaded classifier outlives a module that registers
    // features, and must find them again when the module is loaded anew.
    std::shared_ptr<const std::vector<const CFeatureInfo* const*>> entries;
};

template<class Value>
class ISimpleFeaturesValues : public virtual Korv::IObject {
public:
    // New values are 0.
    virtual void SetValuesCount(int count) = 0;
    virtual std::span<const Value> Values() const = 0;
    virtual std::span<Value> Values() = 0;

    int GetValuesCount() const { return static_cast<int>(Values().size()); }
};

// The registered name of an ISimpleFeaturesValues<double>.
inline constexpr std::string_view DoubleFeaturesValuesName = "Pagora.DoubleSimpleFeaturesValues";

// So many zeros, on the current memory manager.
Korv::CPtr<ISimpleFeaturesValues<double>> CreateFeaturesValues(int count);

// The features of one object. It shares the values, so one record serves any number of objects in turn.
class CObjectFeatures {
public:
    // There must be one value for each feature.
    CObjectFeatures(Korv::CPtr<const ISimpleFeaturesValues<double>> values, CFeaturesSet set);

    // Measures the source, which every feature of the set must take.
    template<class Source>
    static CObjectFeatures Calculate(const CFeaturesSet& set, const Source& source)
    {
        const Korv::CPtr<ISimpleFeaturesValues<double>> values = CreateFeaturesValues(set.Size());
        const std::span<double> numbers = values->Values();
        for (int index = 0; index < set.Size(); ++index)
            numbers[index] = set[index].GetCalculateFunction<double, Source>()(source);
        return {values, set};
    }

    const CFeaturesSet& GetFeaturesSet() const { return set; }
    std::span<const double> Values() const { return values->Values(); }
    // A feature that the set does not have is an internal error.
    double GetValue(std::string_view key) const;

private:
    Korv::CPtr<const ISimpleFeaturesValues<double>> values;
    CFeaturesSet set;
};

} // namespace Pagora
