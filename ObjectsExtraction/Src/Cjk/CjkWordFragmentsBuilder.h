#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Text/WordsBuilderingParams.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

// Grows CJK words along the line from the characters that look most surely like hieroglyphs.
class CCjkWordFragmentsBuilder : public CDebugInfoLogger {
public:
    explicit CCjkWordFragmentsBuilder(const CWordsBuilderingParams& params);

    // Rebuilds the list in place.
    void Build(CWordFragmentsList& fragments);

private:
    CWordsBuilderingParams params;
};

} // namespace Pagora
