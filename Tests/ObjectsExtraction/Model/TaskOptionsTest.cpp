/*
 * Checks where a task option takes its value from and how long it holds on to it. The sources are
 * added one by one from weakest to strongest: the default, the setting, the host under the
 * deprecated name, then the current host. Each must win over those before it while they are all
 * still in place, so the order of the declarations matters.
 */
#include "Platform/Services/TaskOptions.h"
#include "Platform/Korv/Factory.h"
#include "Platform/Korv/MessageSink.h"
#include "Tests/Support/ScopedSettings.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

// The flag makes two distinct classes, so hosts with opposite answers can be registered side by
// side.
template<bool Answer>
class CHost : public Tq::ITaskOptionsHost, public Tq::ITaskOptions {
public:
    Korv::CPtr<Tq::ITaskOptions> GetTaskOptions() override { return this; }
    Korv::CUnicodeString GetOption(std::string_view) const override { return Answer ? u"true" : u"FALSE"; }
};

TTriState readFreshOption()
{
    // A new option for each read, since one that has parsed a value keeps it and would miss a
    // better source.
    return CTaskOption("Switch", TTriState::Default).Value();
}

TEST(TaskOptions, ComeFromTheBestSourceThereIs)
{
    EXPECT_EQ(readFreshOption(), TTriState::Default);
    const CScopedSetting setting(TaskOptionsSection, "Switch", "True");
    EXPECT_EQ(readFreshOption(), TTriState::True);

    std::vector<std::string> traces;
    const auto oldSink = Korv::SetMessageSink([&](auto, std::string_view text) { traces.emplace_back(text); });
    const Korv::CClassRegistrar<CHost<false>> deprecatedHost(Tq::TaskProcessorHostName);
    EXPECT_EQ(readFreshOption(), TTriState::False);
    const Korv::CClassRegistrar<CHost<true>> host(Tq::TaskOptionsHostName);
    EXPECT_EQ(readFreshOption(), TTriState::True);
    // The sink holds a reference to the local vector, so it has to go before the vector does.
    Korv::SetMessageSink(oldSink);
    // Two reads went through a host, but only the one through the deprecated name may warn.
    EXPECT_THAT(traces, testing::ElementsAre(testing::StartsWith("WARNING: Accessing TaskOptions")));
}

TEST(TaskOptions, FailUntilTheyParseAndThenKeepTheirValue)
{
    const CTaskOption<float> option("Threshold", 0.45f);
    const CScopedSetting bad(TaskOptionsSection, "Threshold", "high");
    // The second attempt shows that a failed parse leaves the option unset and is tried again, not
    // remembered.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THAT([&] { option.Value(); },
            testing::Throws<Korv::CCheckException>(
                testing::Property(&Korv::CCheckException::Params, testing::ElementsAre("Threshold", "high"))));
    }
    const CScopedSetting good(TaskOptionsSection, "Threshold", "1.5");
    EXPECT_EQ(option.Value(), 1.5f);
    const CScopedSetting late(TaskOptionsSection, "Threshold", "0.25");
    EXPECT_EQ(option.Value(), 1.5f);
}

TEST(TaskOptions, OutrankTheSettingOnParallelExecution)
{
    EXPECT_TRUE(IsParallelExecutionAllowed());
    const CScopedSetting setting(ExtractionSection, "Final.ProhibitParallelExecution", "True");
    EXPECT_FALSE(IsParallelExecutionAllowed());
    const CScopedTaskOption option(TaskOptions::ProhibitParallelExecution, "False");
    EXPECT_TRUE(IsParallelExecutionAllowed());
}

} // namespace
} // namespace Pagora::Testing
