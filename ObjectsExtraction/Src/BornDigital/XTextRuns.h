// Questions about the host's text that need no words to be built.
#pragma once

#include "ObjectsExtraction/Src/BornDigital/XExtractionContext.h"

namespace Pagora {

// Whether the host knows the ink of any character; without that, dots and underscores cannot be told from rules.
bool HasXTextCharacters(const IXPageContent& content);

// The bounds of the characters that are not white space, in the content's coordinates; empty when there are none.
Korv::CRect GetNonSpaceCharactersRect(const IXTextRun& run);

// Calls `visit` with each text run, of every group in order, that shows something in the processed region.
template<class Visit>
void ForEachXTextRunInRegion(const CXExtractionContext& context, Visit&& visit)
{
    for (const IXTextGroup& group : CXItems(context.Content.GetTextGroups())) {
        for (const IXTextRun& run : CXItems(group.GetRuns())) {
            if (!context.MapRect(run.GetRect()).IsEmpty())
                visit(run);
        }
    }
}

// The bounds in page pixels, within the processed region, of the characters [first, end) of a run that are neither
// control characters nor spaces.
CSRect GetXTextRangeRect(const CXExtractionContext& context, const IXTextRun& run, int first, int end);

// False for symbols and for the letters shaped like a cross, which alone are more likely a mark than text.
bool IsSignificantXCharacter(char16_t code);

} // namespace Pagora
