/*
 * Loads each task option on its first read and combines the tri-state ones with the machine's
 * settings. Value calls load, which takes the text from the registered host or the settings
 * section, parses it and publishes the result through isLoaded. ReadOverriddenSwitch then lets the
 * option win over the setting, and the setting over the caller.
 */
#include "ObjectsExtraction/Src/Model/Settings/TaskOptions.h"

#include "Platform/Korv/Factory.h"
#include "Platform/Korv/MessageSink.h"
#include "Platform/Services/TaskOptions.h"
#include "Platform/System/CriticalSection.h"

namespace Pagora {

namespace {

// Recursive, since the host's answer may read another option.
System::CCriticalSection loadingLock;

Korv::CPtr<Tq::ITaskOptions> getTaskOptionsHost()
{
    // The dedicated host comes first; the task processor's is a fallback that also writes a
    // warning.
    if (Korv::IsRegisteredClassName(Tq::TaskOptionsHostName))
        return Korv::CreateObject<Tq::ITaskOptionsHost>(Tq::TaskOptionsHostName)->GetTaskOptions();
    if (!Korv::IsRegisteredClassName(Tq::TaskProcessorHostName))
        return nullptr;
    Korv::Trace("WARNING: Accessing TaskOptions through the custom TaskProcessorHost.\r\n"
                "         This behavior will be removed in the future.\r\n"
                "         Please use TaskOptionsHost.\r\n");
    return Korv::CreateObject<Tq::ITaskOptionsHost>(Tq::TaskProcessorHostName)->GetTaskOptions();
}

Korv::CUnicodeString readText(std::string_view name)
{
    // A host's answer is final: when it is empty, load uses the default and the settings section
    // is not consulted.
    if (const Korv::CPtr<Tq::ITaskOptions> options = getTaskOptionsHost())
        return options->GetOption(name);
    return Korv::CSetup(R"(Tq\TaskOptions)", std::string(name)).Value();
}

template<class T>
std::optional<T> parse(std::u16string_view text)
{
    if constexpr (std::is_same_v<T, bool>)
        return Korv::ParseBool(text);
    else if constexpr (std::is_same_v<T, float>)
        return Korv::ParseFloat(text);
    else
        return Korv::Value<T>(text);
}

} // namespace

template<class T>
void CTaskOption<T>::load() const
{
    // What the host creates to answer must not live on the heap of the current call.
    const Korv::CMemoryManagerSwitcher defaultMemory;
    const std::lock_guard guard(loadingLock);
    // Another thread may have loaded the option while this one waited for the lock.
    if (isLoaded)
        return;
    const Korv::CUnicodeString text = readText(name);
    const std::optional<T> parsed = text.empty() ? defaultValue : parse<T>(text);
    if (!parsed)
        Korv::GenerateCheck(ERR_TQ_FRAMEWORK_TASKOPTION_PARSE_ERROR, name, Korv::ToUtf8(text));
    value = *parsed;
    // Set last with release order, so a thread that sees true through Value's acquire load also
    // sees the value. After a parse error it stays false.
    isLoaded.store(true, std::memory_order_release);
}

// The body of load is in this file alone, so each type used as an option needs its instantiation
// here.
template class CTaskOption<bool>;
template class CTaskOption<float>;
template class CTaskOption<TTriState>;
template class CTaskOption<TInfoProcessingMode>;

namespace TaskOptions {

const CTaskOption<TInfoProcessingMode> InfoProcessingMode("InfoProcessingMode", TInfoProcessingMode::Unknown);
const CTaskOption<TTriState> UseAggressiveTextMode("UseAggressiveTextMode", TTriState::Default);
const CTaskOption<TTriState> ForceUnknownTextGraphicsType("ForceUnknownTextGraphicsType", TTriState::Default);
const CTaskOption<TTriState> ProhibitParallelExecution("ProhibitParallelExecution", TTriState::Default);
const CTaskOption<TTriState> LowMemoryMode("ObjectDetection.LowMemoryMode", TTriState::Default);
const CTaskOption<bool> UseFinderLaunchCriteria("UseFinderLaunchCriteria", true);
const CTaskOption<float> BarcodeInstanceClassifierThreshold("BarcodeInstanceClassifierThreshold", 0.45f);

} // namespace TaskOptions

bool ReadOverriddenSwitch(const CTaskOption<TTriState>& option, const CTriStateSetting& setting, bool callerValue)
{
    const TTriState forced = option.Value();
    return forced == TTriState::Default ? ReadTriStateSetting(setting, callerValue) : forced == TTriState::True;
}

bool IsParallelExecutionAllowed()
{
    // Execution is parallel by default: if neither forces anything, the prohibition is false and
    // the result true.
    return !ReadOverriddenSwitch(TaskOptions::ProhibitParallelExecution, Settings::ProhibitParallelExecution, false);
}

} // namespace Pagora
