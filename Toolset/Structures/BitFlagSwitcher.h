#pragma once

#include "Platform/Korv/BitSet.h"

namespace Pagora {

// Holds one flag of a set for its own lifetime. Finding it already held is an internal error: that is how a lazy step
// that asks for its own result is caught.
template<int Size, class Flag>
class CBitFlagSwitcher {
public:
    CBitFlagSwitcher(Korv::CBitSet<Size, Flag>& flags, Flag flag) : flags(flags), flag(flag)
    {
        Korv::Assert(!flags.Has(flag));
        flags.Set(flag);
    }
    CBitFlagSwitcher(const CBitFlagSwitcher&) = delete;
    CBitFlagSwitcher& operator=(const CBitFlagSwitcher&) = delete;
    ~CBitFlagSwitcher() { flags.Reset(flag); }

private:
    Korv::CBitSet<Size, Flag>& flags;
    Flag flag;
};

} // namespace Pagora
