// Settings are texts in a process-wide, locked table, by section and name (in any case). The table starts from the
// INI file that the environment variable KORV_SETTINGS names, and the host may change it.
#pragma once

#include "Platform/Korv/EnumNames.h"
#include "Platform/Korv/Unicode.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

namespace Korv {

std::optional<CUnicodeString> GetSetting(std::string_view section, std::string_view name);
void SetSetting(std::string_view section, std::string_view name, CUnicodeString text);
void DeleteSetting(std::string_view section, std::string_view name);
// Adds the "name=text" lines of an INI text under their "[section]" lines.
void LoadSettings(std::string_view iniText);

// A text setting, read anew each time.
class CSetup {
public:
    CSetup(std::string section, std::string name, CUnicodeString defaultValue = {});

    CUnicodeString Value() const;

private:
    std::string section;
    std::string name;
    CUnicodeString defaultValue;
};

// A setting that is parsed again only after the table has changed. A missing entry gives the default.
class CCacheSetupBase {
protected:
    CCacheSetupBase(std::string section, std::string name, int defaultValue);
    ~CCacheSetupBase() = default;

    int cachedValue() const;
    int defaultValue() const { return fallback; }
    virtual int parse(std::u16string_view text) const = 0;

private:
    struct alignas(8) CCached {
        uint32_t Revision = 0;
        int Value = 0;
    };

    std::string section;
    std::string name;
    int fallback;
    mutable std::atomic<CCached> cached;
};

// A switch. Text that is no boolean gives the default.
class CCacheSetup final : CCacheSetupBase {
public:
    CCacheSetup(std::string section, std::string name, bool defaultValue = false);

    bool Value() const { return cachedValue() != 0; }

private:
    int parse(std::u16string_view text) const override;
};

// A name from a table, in any case, or a decimal number.
class CCacheSetupEnum final : CCacheSetupBase {
public:
    // What any other text gives.
    static constexpr int Unrecognised = INT_MIN;

    CCacheSetupEnum(std::string section, std::string name, int defaultValue, CNamedValues table);

    int Value() const { return cachedValue(); }

private:
    CNamedValues table;

    int parse(std::u16string_view text) const override;
};

} // namespace Korv
