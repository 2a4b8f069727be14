// The letters that sets of components have been put together into. A page's words are built from the same components
// more than once, in each orientation for a start, and the letters do not depend on that.
#pragma once

#include "Platform/Objects/WordFragment.h"

namespace Pagora {

class CCjkLettersCache {
public:
    // The one of the process, unlocked. It is destroyed whenever a session or the entry object ends.
    static CCjkLettersCache& GetInstance();

    // Horizontal fragments that hold each component once. They are built unless the very same components have been
    // given in this order before. The cache keeps the components, so they must not be on the heap of the call.
    const CWordFragments& GetLetters(std::span<const CRasterComponent* const> components, int resolution);

private:
    struct CEntry {
        int Resolution;
        std::vector<Korv::CPtr<const CRasterComponent>> Components;
        Korv::CPtr<const CWordFragments> Letters;
    };

    std::vector<CEntry> entries;
};

} // namespace Pagora
