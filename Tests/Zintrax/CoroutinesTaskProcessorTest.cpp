#include "Zintrax/CoroutinesTaskProcessor.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace Zintrax {
namespace {

using testing::Property;
using testing::Throws;

// Without a worker the first to ask runs the task; a later request finds it done, or finds its failure again.
TEST(CoroutineTasks, AResultIsZeroOnceTheTaskHasRunAndAFailureOtherwise)
{
    const CCoroutinesTaskProcessor processor(nullptr);
    int runs = 0;
    const auto counted = processor.AddTask([&] { ++runs; });
    EXPECT_EQ(counted->GetResult(), 0);
    EXPECT_EQ(counted->GetResult(), 0);
    EXPECT_EQ(runs, 1);

    const auto failing = processor.AddTask([] { throw std::runtime_error("no network"); });
    for (int round = 0; round < 2; ++round) {
        EXPECT_THAT([&] { failing->GetResult(); },
            Throws<Korv::CCheckException>(Property(&Korv::CCheckException::Id, "ERR_ZX_COROUTINE_EXCEPTION")));
    }
}

} // namespace
} // namespace Zintrax
