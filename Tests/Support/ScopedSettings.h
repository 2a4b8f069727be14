// Settings and task options that hold for one scope of a test.
#pragma once

#include "ObjectsExtraction/Src/Model/Settings/TaskOptions.h"

namespace Pagora::Testing {

inline constexpr std::string_view ExtractionSection = R"(Pagora.ObjectsExtraction\ObjectsExtractionParams)";
inline constexpr std::string_view TaskOptionsSection = R"(Tq\TaskOptions)";

class CScopedSetting {
public:
    CScopedSetting(std::string_view section, std::string_view name, std::string_view text) :
        section(section), name(name)
    {
        Korv::SetSetting(section, name, Korv::FromUtf8(text));
    }
    CScopedSetting(const CScopedSetting&) = delete;
    ~CScopedSetting() { Korv::DeleteSetting(section, name); }

private:
    std::string section;
    std::string name;
};

// For an option of code that the test links. A loaded module has options of its own, which are fresh after each load:
// give those their text with a CScopedSetting in the TaskOptionsSection.
template<class T>
class CScopedTaskOption {
public:
    CScopedTaskOption(const CTaskOption<T>& option, std::string_view text) :
        option(option), setting(TaskOptionsSection, option.Name(), text)
    {
        option.Unload();
    }
    ~CScopedTaskOption() { option.Unload(); }

private:
    const CTaskOption<T>& option;
    CScopedSetting setting;
};

} // namespace Pagora::Testing
