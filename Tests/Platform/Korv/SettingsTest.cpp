/*
 * Checks the settings table and the text conversions beneath it. Settings are loaded from ini
 * text, or on first use from the file named by KORV_SETTINGS, and are then read through objects
 * that hold a section, a key and a default. The table is shared by the whole process, so a test
 * that changes a key can affect later ones.
 */
#include "Platform/Korv/Settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace Korv {
namespace {

enum class TMode { Book, Receipt };

CNamedValues NamesOf(TMode)
{
    static constexpr CNamedValue names[] = {{TMode::Book, "Book"}, {TMode::Receipt, "Receipt"}};
    return names;
}

TEST(Settings, ComeFromAnIniText)
{
    // The text mixes line ends, pads the key and value with spaces and puts '=' in a comment and
    // in a value; a line splits at its first '=', so Path is "a=b". The lookup below differs in
    // case and still matches.
    LoadSettings("; a comment=1\r\n[Test\\Ini]\r\n Final.Fast = True \r\n\n[Other]\nPath=a=b");
    EXPECT_TRUE(CCacheSetup("test\\ini", "final.fast").Value());
    EXPECT_EQ(CSetup("Other", "Path").Value(), u"a=b");
    EXPECT_EQ(CSetup("Other", "Final.Fast", u"none").Value(), u"none");
}

TEST(Settings, AnEnumerationFollowsTheTable)
{
    const CCacheSetupEnum mode("Test", "Mode", -1, NamesOf(TMode()));
    // Names match in any case and a plain number passes through even when the table lacks it, but
    // "7 up" is neither and gives Unrecognised, not the default of -1.
    const std::pair<const char16_t*, int> cases[] = {
        {u"rECEIPT", 1}, {u"7", 7}, {u"7 up", CCacheSetupEnum::Unrecognised}};
    for (const auto& [text, value] : cases) {
        SetSetting("Test", "Mode", text);
        EXPECT_EQ(mode.Value(), value);
    }
    DeleteSetting("Test", "Mode");
    EXPECT_EQ(mode.Value(), -1);
    EXPECT_EQ(Value<TMode>(UnicodeStr(TMode::Receipt)), TMode::Receipt);
}

// The table is built on first use, so each case runs in a fresh process.
TEST(SettingsDeathTest, StartFromTheFileThatTheEnvironmentNames)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = testing::TempDir() + "settings-at-start.ini";
    const std::string missingPath = testing::TempDir() + "no-such-settings.ini";
    std::ofstream(path) << "[Pagora.ObjectsExtraction\\ObjectsExtractionParams]\nFinal.FastMode=True\n";
    const auto startFrom = [](const std::string& file) {
        // The variable has to be set before the first lookup, which is what builds the table.
        setenv("KORV_SETTINGS", file.c_str(), 1);
        try {
            const bool isFast =
                CCacheSetup(R"(Pagora.ObjectsExtraction\ObjectsExtractionParams)", "Final.FastMode").Value();
            std::_Exit(isFast ? 0 : 1);
        } catch (const CCheckException& error) {
            // Code 2 means that the error named the missing file, and 3 that it was some other
            // failure.
            std::_Exit(error.Is(ERR_CANNOT_OPEN_FILE) && error.Params().at(0) == file ? 2 : 3);
        }
    };
    EXPECT_EXIT(startFrom(path), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(startFrom(missingPath), testing::ExitedWithCode(2), "");
    std::remove(path.c_str());
}

TEST(Text, ConvertsAndParses)
{
    const std::string sample = "a\u00E9\u4E2D\U0001F600";
    EXPECT_EQ(FromUtf8(sample), u"a\u00E9\u4E2D\U0001F600");
    EXPECT_EQ(ToUtf8(FromUtf8(sample)), sample);
    // The overlong pair C0 80 becomes one replacement character, and so does the sequence E4 B8
    // that the end cuts short.
    EXPECT_EQ(FromUtf8("\xC0\x80z\xE4\xB8"), u"\uFFFDz\uFFFD");
    EXPECT_TRUE(IsSpace(u'\u3000') && !IsSpace(u'\u200B'));
    EXPECT_EQ(CUtfConvertor::ToUtf16(U'\U0001F600'), u"\U0001F600");
    EXPECT_EQ(CUtfConvertor::ToUtf16(0xDC00) + CUtfConvertor::ToUtf16(0x110000), u"\uFFFD\uFFFD");
    EXPECT_TRUE(CUtfConvertor::IsUtf16Compatible(0xFFFF) && CUtfConvertor::IsUtf16Compatible(0xE000));
    EXPECT_FALSE(CUtfConvertor::IsUtf16Compatible(0xD800) || CUtfConvertor::IsUtf16Compatible(0x10000));

    EXPECT_EQ(ParseFloat(u"0.45"), 0.45f);
    EXPECT_EQ(ParseBool(u"FALSE"), false);
    EXPECT_FALSE(ParseFloat(u"0,45") || ParseFloat(u"nan") || ParseBool(u"2") || ParseInt(u""));
}

} // namespace
} // namespace Korv
