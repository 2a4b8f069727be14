/*
 * Checks how hardware faults become exceptions: first the text made from a fault record and the
 * choice of codes to translate, then real faults raised inside tasks. The faulting functions are
 * run through failureOf, which submits a task, waits for it and gives back the failure's text for
 * the tests to match. The death tests cover the other side, faults and signals that must still
 * reach the handling the host has set.
 */
#include "Zintrax/SehException.h"

#include "Zintrax/CoroutinesTaskProcessor.h"

#include <gmock/gmock.h>

#include <csignal>
#include <thread>

#include <unistd.h>

namespace Zintrax {
namespace {

using System::CExceptionRecord;
using System::TExceptionCode;
using testing::ContainsRegex;
using testing::StartsWith;

TEST(SehException, TextDependsOnTheCodeAndItsParameters)
{
    using enum TExceptionCode;
    constexpr uint32_t MaskedInvalidAndRaisedOverflow = 1 << 7 | 1 << 3 | 1 << 5 | 1 << 0;
    const std::string where = "\r\nInstruction address: 0x00000000000000AB";
    // The parameters count only as far as their number says: with two, 8 and 16 read as executing
    // address 0x10, while a lone 1 gives the general text and a plain list. For multiple traps the
    // last field picks the trap to name, and without it the text stays general.
    const std::pair<CExceptionRecord, std::string> cases[] = {
        {{AccessViolation, 0xAB, 2, {8, 16}},
            "Access violation: the instruction at 0x00000000000000AB cannot execute the memory at 0x0000000000000010."},
        {{AccessViolation, 0xAB, 1, {1}}, "Access violation." + where + "\r\nParameters:\r\n\t0x0000000000000001"},
        {{InPageError, 0xAB, 3, {0, 16, 2}},
            "The instruction at 0x00000000000000AB needs the memory at 0x0000000000000010, whose page cannot be loaded "
            "(status 0x00000002)."},
        {{TExceptionCode{0xC0001234}, 0xAB}, "Hardware fault 0xC0001234." + where},
        {{FloatMultipleTraps, 0xAB, 1, {}, MaskedInvalidAndRaisedOverflow}, "Floating-point overflow." + where},
        {{FloatMultipleTraps, 0xAB}, "Several floating-point traps." + where},
    };
    for (const auto& [record, text] : cases)
        EXPECT_EQ(CSehException(record).MessageText(), text);
}

TEST(SehException, OnlyErrorsAndMisalignmentsAreTranslated)
{
    // The top two bits alone do not decide: 0xE06D7363 below has both set, as 0xC0001234 has, yet
    // passes without an exception.
    for (const uint32_t code : {0xC0001234, 0x80000002})
        EXPECT_THROW(TranslateStructuredException({TExceptionCode{code}}), CSehException);
    // The suffix keeps the list to one type, as a bare 0x40000015 would be an int and the others
    // unsigned.
    for (const uint32_t code : {0xE06D7363u, 0x80000003u, 0x80000004u, 0x40000015u})
        EXPECT_NO_THROW(TranslateStructuredException({TExceptionCode{code}}));
}

// The sanitizers would report these faults before the processor could.
[[gnu::noinline, gnu::no_sanitize("address", "undefined", "thread")]] void writeToNull()
{
    // The pointer itself is volatile too, so the compiler must load it and cannot reason from its
    // being null.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

[[gnu::noinline, gnu::no_sanitize("undefined")]] void divideByZero()
{
    volatile int value = 7;
    volatile int zero = 0;
    value = value / zero;
}

[[gnu::noinline, gnu::no_sanitize("address", "undefined", "thread")]] int descend(volatile int* depth)
{
    volatile int next = *depth + 1;
    // The addition after the call keeps this from being a tail call, which could run in one frame.
    // The count would have to pass the largest int to turn negative, so a stack of ordinary size
    // ends first.
    return next < 0 ? 0 : descend(&next) + next;
}

std::string failureOf(CCoroutineTask task)
{
    try {
        CCoroutinesTaskProcessor(nullptr).AddTask(std::move(task))->Wait();
    } catch (const Korv::CCheckException& exception) {
        // A fatal assertion cannot stand here, because it returns without a value.
        EXPECT_TRUE(exception.Is(ERR_ZX_COROUTINE_EXCEPTION));
        return exception.Params()[0];
    }
    // None of the expected patterns matches this text, so a task that does not fail fails its
    // test.
    return "no failure";
}

TEST(HardwareFaults, ReachTheWaiterAgainAndAgain)
{
    for (int round = 0; round < 2; ++round) {
        EXPECT_THAT(failureOf(writeToNull), ContainsRegex("cannot write the memory at 0x0+\\."));
        EXPECT_THAT(failureOf(divideByZero), StartsWith("Integer division by zero.\r\nInstruction address: 0x"));
    }
}

TEST(HardwareFaults, UnwindTheTaskEvenAfterANestedOne)
{
    const auto held = std::make_shared<int>();
    const auto task = [&] {
        const auto copy = held;
        failureOf(divideByZero);
        writeToNull();
    };
    EXPECT_THAT(failureOf(task), StartsWith("Access violation"));
    // The task captures held by reference, so a count of 1 means that its local copy was destroyed
    // while the fault unwound it.
    EXPECT_EQ(held.use_count(), 1);
}

TEST(HardwareFaults, IncludeStackOverflow)
{
    const auto overflow = [] {
        int depth = 0;
        descend(&depth);
    };
    std::thread([&] { EXPECT_THAT(failureOf(overflow), StartsWith("Stack overflow.")); }).join();
}

TEST(HardwareFaultsDeathTest, ElsewhereTheHostsHandlingApplies)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int HostsExitCode = 42;
    const auto setHostsHandler = [] { std::signal(SIGSEGV, [](int) { _exit(HostsExitCode); }); };
    const auto faultOnAnotherThread = [] { std::thread(writeToNull).join(); };
    const auto sendSignal = [] { std::raise(SIGSEGV); };
    const testing::ExitedWithCode byHost(HostsExitCode);

    // Once a task has failed, a fault outside any task is the host's again. The same holds below
    // for a thread that a task starts and for a signal that is merely sent. The inner parentheses
    // make each comma expression a single macro argument.
    EXPECT_EXIT((setHostsHandler(), failureOf(writeToNull), writeToNull()), byHost, "");
    EXPECT_EXIT((setHostsHandler(), failureOf(faultOnAnotherThread)), byHost, "");
    EXPECT_EXIT((setHostsHandler(), failureOf(sendSignal)), byHost, "");
    EXPECT_EXIT((std::signal(SIGSEGV, SIG_DFL), failureOf(faultOnAnotherThread)), testing::KilledBySignal(SIGSEGV), "");
}

} // namespace
} // namespace Zintrax
