/*
 * Answers questions about the host's text straight from its runs and characters, keeping no state
 * between calls. The two rectangle functions unite character boxes in content coordinates, and one
 * of them then maps the result to the page.
 */
#include "ObjectsExtraction/Src/BornDigital/XTextRuns.h"

#include "Platform/Lexora/LetterSets.h"

namespace Pagora {

bool HasXTextCharacters(const IXPageContent& content)
{
    for (const IXTextGroup& group : CXItems(content.GetTextGroups())) {
        for (const IXTextRun& run : CXItems(group.GetRuns())) {
            for (int i = 0, count = run.GetCharCount(); i < count; ++i) {
                // One character with ink settles the question; content without groups, runs or
                // characters gives false.
                if (!run.GetCharInfo(i).VisibleRect.IsEmpty())
                    return true;
            }
        }
    }
    return false;
}

Korv::CRect GetNonSpaceCharactersRect(const IXTextRun& run)
{
    Korv::CRect bounds;
    for (int i = 0, count = run.GetCharCount(); i < count; ++i) {
        const CXCharInfo character = run.GetCharInfo(i);
        if (!Korv::IsSpace(character.Code))
            bounds |= GetCharInfoRect(character);
    }
    return bounds;
}

CSRect GetXTextRangeRect(const CXExtractionContext& context, const IXTextRun& run, int first, int end)
{
    Korv::CRect bounds;
    for (int i = first; i < end; ++i) {
        const CXCharInfo character = run.GetCharInfo(i);
        if (!IsControlOrSpaceChar(character.Code))
            bounds |= GetCharInfoRect(character);
    }
    // Mapping comes last, on the united bounds, which are still empty if the range held only
    // spaces and control characters.
    return context.MapRect(bounds);
}

bool IsSignificantXCharacter(char16_t code)
{
    // Latin, Greek and Cyrillic.
    constexpr std::u16string_view CrossLetters = u"X\u03A7\u0425";
    // Only the capital forms are listed, so a small x is judged by the symbol set alone.
    return CrossLetters.find(code) == std::u16string_view::npos && !Lexora::LettersSets::OtherSymbols().Has(code);
}

} // namespace Pagora
