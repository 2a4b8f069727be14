/*
 * Keeps settings in one mutex-guarded table, built on first use, and serves both plain lookups and
 * cached, parsed values from it. Each Set, including a deletion, advances a revision number. A
 * cached setting compares that number with the one it last parsed under, so while the table is
 * unchanged it needs neither the mutex nor a parse.
 */
#include "Platform/Korv/Settings.h"

#include "Platform/Korv/Modules.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace Korv {

namespace {

std::string_view trim(std::string_view text)
{
    constexpr std::string_view Blanks = " \t\r";
    // For text of blanks alone the search gives npos, which min turns into the full size, leaving
    // nothing. Below, npos + 1 wraps to 0 and gives an empty result again.
    text.remove_prefix(std::min(text.find_first_not_of(Blanks), text.size()));
    return text.substr(0, text.find_last_not_of(Blanks) + 1);
}

class CSettingsTable {
public:
    CSettingsTable()
    {
        if (const char* path = std::getenv("KORV_SETTINGS"); path != nullptr && *path != 0) {
            const std::vector<uint8_t> bytes = ReadFile(path);
            Load(std::string(bytes.begin(), bytes.end()));
        }
    }

    // Changes with every change of the table, and is never 0.
    uint32_t Revision() const { return revision; }

    std::optional<CUnicodeString> Get(std::string_view section, std::string_view name)
    {
        const std::lock_guard guard(lock);
        const auto found = texts.find(keyOf(section, name));
        return found != texts.end() ? std::optional(found->second) : std::nullopt;
    }

    void Set(std::string_view section, std::string_view name, std::optional<CUnicodeString> text)
    {
        const std::lock_guard guard(lock);
        if (text)
            texts[keyOf(section, name)] = std::move(*text);
        else
            texts.erase(keyOf(section, name));
        // Advanced after the text has changed, so a reader that sees the new number also finds the
        // new text.
        ++revision;
    }

    // Takes no lock itself, since Set locks the non-recursive mutex for each entry. Other threads
    // may see the text partly loaded.
    void Load(std::string_view ini)
    {
        constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
        if (ini.starts_with(ByteOrderMark))
            ini.remove_prefix(ByteOrderMark.size());
        std::string_view section;
        while (!ini.empty()) {
            // Counts the newline too. A last line without one, such as "a=1", gives min(npos, 2) +
            // 1 = 3, the whole rest; npos + 1 alone would be 0 and the loop would never end.
            const size_t length = std::min(ini.find('\n'), ini.size() - 1) + 1;
            const std::string_view line = trim(ini.substr(0, std::min(ini.find('\n'), length)));
            ini.remove_prefix(length);
            // The first sign divides the line, so "a=b=c" stores "b=c" under "a".
            const size_t equals = line.find('=');
            // Tested before the equals sign, so "[a=b]" opens a section. Comments and lines
            // without a sign are skipped.
            if (line.starts_with('[') && line.ends_with(']'))
                section = trim(line.substr(1, line.size() - 2));
            else if (equals != line.npos && !line.starts_with(';') && !line.starts_with('#'))
                Set(section, trim(line.substr(0, equals)), FromUtf8(trim(line.substr(equals + 1))));
        }
    }

private:
    std::mutex lock;
    std::map<std::string, CUnicodeString> texts;
    // Starts above the 0 of a fresh CCached, which forces the first read to look the setting up.
    std::atomic<uint32_t> revision = 1;

    static std::string keyOf(std::string_view section, std::string_view name)
    {
        // The newline keeps section "ab" with name "c" apart from section "a" with name "bc".
        std::string key = std::string(section).append(1, '\n').append(name);
        // Folds ASCII letters only; other bytes must match exactly.
        for (char& letter : key)
            letter = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
        return key;
    }
};

CSettingsTable& settings()
{
    static CSettingsTable table;
    return table;
}

} // namespace

std::optional<CUnicodeString> GetSetting(std::string_view section, std::string_view name)
{
    return settings().Get(section, name);
}

void SetSetting(std::string_view section, std::string_view name, CUnicodeString text)
{
    settings().Set(section, name, std::move(text));
}

void DeleteSetting(std::string_view section, std::string_view name)
{
    settings().Set(section, name, std::nullopt);
}

void LoadSettings(std::string_view iniText)
{
    settings().Load(iniText);
}

CSetup::CSetup(std::string section, std::string name, CUnicodeString defaultValue) :
    section(std::move(section)), name(std::move(name)), defaultValue(std::move(defaultValue))
{}

CUnicodeString CSetup::Value() const
{
    return GetSetting(section, name).value_or(defaultValue);
}

CCacheSetupBase::CCacheSetupBase(std::string section, std::string name, int defaultValue) :
    section(std::move(section)), name(std::move(name)), fallback(defaultValue)
{}

int CCacheSetupBase::cachedValue() const
{
    CCached known = cached.load();
    // The revision is read before the text. If the table changes in between, new text is stored
    // under the old number and merely parsed again next time; the other order could keep old text
    // under the new number.
    if (const uint32_t revision = settings().Revision(); known.Revision != revision) {
        const std::optional<CUnicodeString> text = GetSetting(section, name);
        known = {revision, text ? parse(*text) : fallback};
        // Number and value are stored as one atomic unit, so another thread cannot pair a new
        // number with an old value. Two threads may both parse, which does no harm.
        cached.store(known);
    }
    return known.Value;
}

CCacheSetup::CCacheSetup(std::string section, std::string name, bool defaultValue) :
    CCacheSetupBase(std::move(section), std::move(name), defaultValue)
{}

int CCacheSetup::parse(std::u16string_view text) const
{
    return ParseBool(text).value_or(defaultValue() != 0);
}

CCacheSetupEnum::CCacheSetupEnum(std::string section, std::string name, int defaultValue, CNamedValues table) :
    CCacheSetupBase(std::move(section), std::move(name), defaultValue), table(table)
{}

int CCacheSetupEnum::parse(std::u16string_view text) const
{
    // A name in the table wins over a number. Text that is neither gives Unrecognised rather than
    // the default, so callers can tell it from a missing entry.
    return FindValue(table, text).value_or(ParseInt(text).value_or(Unrecognised));
}

} // namespace Korv
