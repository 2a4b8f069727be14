#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

// Joins the strokes and radicals of CJK characters into whole characters.
class CCjkLettersBuilder : public CDebugInfoLogger {
public:
    struct COptions {
        bool Merge = false;
        // A further pass, which goes by the typical size of the letters.
        bool PostMerge = false;
        // Lets parts that stand side by side at the same height merge more easily.
        bool AllowSideBySide = false;
    };

    CCjkLettersBuilder(int resolution, COptions options) : CDebugInfoLogger(resolution), options(options) {}

    // What does not look like a letter or a part of one keeps its place; the letters go to the end of the list.
    void Run(CWordFragmentsList& fragments) const;

private:
    COptions options;

    void BuildLetters(CWordFragmentsList& candidates) const;
};

} // namespace Pagora
