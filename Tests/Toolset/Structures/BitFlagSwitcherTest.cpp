/*
 * Checks that a second switcher on a flag already set throws, and that its failure leaves the flag
 * set until the outer switcher goes out of scope.
 */
#include "Toolset/Structures/BitFlagSwitcher.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

TEST(BitFlagSwitcher, RefusesReentryAndLeavesTheFlagToItsHolder)
{
    Korv::CBitSet<8> flags;
    {
        const CBitFlagSwitcher outer(flags, 3);
        EXPECT_THROW(CBitFlagSwitcher(flags, 3), Korv::CInternalError);
        EXPECT_TRUE(flags.Has(3));
    }
    EXPECT_TRUE(flags.IsEmpty());
}

} // namespace
} // namespace Pagora
