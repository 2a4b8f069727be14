/*
 * Checks how two configuration entries change what calling code sees: one keeps or forces a
 * caller's boolean, the other switches a single bit of an option word. Each value is set by a
 * scoped object, so it holds until its block ends and the next case starts without it.
 */
#include "ObjectsExtraction/Src/Model/MixinOption.h"
#include "Tests/Support/ScopedSettings.h"

#include <gtest/gtest.h>

namespace Pagora::Testing {
namespace {

TEST(Settings, TriStateKeepsOrForcesTheCallersValue)
{
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"Default", std::nullopt}, {"true", true}, {"FALSE", false}, {"1", true}, {"2", false}};
    // An empty optional means that the caller's own value must come back, so each text is tried
    // with both; "2" is a valid way to force false, while "3" below is an error.
    for (const auto& [text, forced] : cases) {
        const CScopedSetting setting(ExtractionSection, "Final.FastMode", text);
        for (const bool callerValue : {false, true})
            EXPECT_EQ(ReadTriStateSetting(Settings::FastMode, callerValue), forced.value_or(callerValue)) << text;
    }
    for (const char* meaningless : {"3", "Maybe"}) {
        const CScopedSetting setting(ExtractionSection, "Final.FastMode", meaningless);
        EXPECT_THROW(ReadTriStateSetting(Settings::FastMode, false), Korv::CInternalError) << meaningless;
    }
}

// The setting decides only what is read: the word that the host set stays as it was.
TEST(Settings, AccurateSeparatorsOptionIsOverriddenOnEachRead)
{
    constexpr uint32_t Accurate = IExtractedObjectsMixinOption::AccurateSeparators;
    CExtractedObjectsMixinOption result;
    // The extra 1 is a second bit that must survive while the setting masks the first.
    result.SetOptions(Accurate | 1);
    {
        const CScopedSetting setting(ExtractionSection, "Final.UseSeparatorsNN", "False");
        EXPECT_EQ(result.GetOptions(), 1u);
        EXPECT_FALSE(result.HasOption(Accurate));
    }
    EXPECT_EQ(result.GetOptions(), Accurate | 1);

    result.SetOptions(0);
    const CScopedSetting setting(ExtractionSection, "Final.UseSeparatorsNN", "True");
    EXPECT_EQ(result.GetOptions(), Accurate);
}

} // namespace
} // namespace Pagora::Testing
