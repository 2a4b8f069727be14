// Options that the host's task framework sets. They take precedence over the machine's settings.
#pragma once

#include "ObjectsExtraction/Src/Model/Settings/ModuleRegistry.h"

#include <atomic>

namespace Pagora {

inline constexpr Korv::CError ERR_TQ_FRAMEWORK_TASKOPTION_PARSE_ERROR{
    "ERR_TQ_FRAMEWORK_TASKOPTION_PARSE_ERROR", "The task option '%0' cannot have the value '%1'."};

// An option that is loaded when it is first read, on any thread, and then keeps its value. Its text comes from the
// registered task-options host or, without one, from the settings section "Tq\TaskOptions".
template<class T>
class CTaskOption {
public:
    constexpr CTaskOption(std::string_view name, T defaultValue) : name(name), defaultValue(defaultValue) {}

    std::string_view Name() const { return name; }

    // An empty text gives the default. One that cannot be parsed raises ERR_TQ_FRAMEWORK_TASKOPTION_PARSE_ERROR, and
    // the next read tries again.
    T Value() const
    {
        if (!isLoaded.load(std::memory_order_acquire))
            load();
        return value;
    }

    // Makes the next read load the option again. For tests, while no other thread reads it.
    void Unload() const { isLoaded = false; }

private:
    std::string_view name;
    T defaultValue;
    mutable T value{};
    mutable std::atomic<bool> isLoaded = false;

    void load() const;
};

namespace TaskOptions {

extern const CTaskOption<TInfoProcessingMode> InfoProcessingMode;
extern const CTaskOption<TTriState> UseAggressiveTextMode;
extern const CTaskOption<TTriState> ForceUnknownTextGraphicsType;
extern const CTaskOption<TTriState> ProhibitParallelExecution;
extern const CTaskOption<TTriState> LowMemoryMode;
// Whether a classifier first decides if the page is worth searching for barcodes.
extern const CTaskOption<bool> UseFinderLaunchCriteria;
// The probability from which that classifier says yes. Its range is checked by the classifier.
extern const CTaskOption<float> BarcodeInstanceClassifierThreshold;

} // namespace TaskOptions

// The value that the option forces, else the one that the setting forces, else the caller's.
bool ReadOverriddenSwitch(const CTaskOption<TTriState>& option, const CTriStateSetting& setting, bool callerValue);

// Whether extraction may use worker threads.
bool IsParallelExecutionAllowed();

} // namespace Pagora
