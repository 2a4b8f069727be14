/*
 * Flattens the groups into one list of addresses, which relies on GetAt returning the same object
 * every time.
 */
#include "Platform/Objects/XPageContent.h"

namespace Pagora {

std::vector<const IXTextRun*> CollectTextRuns(const IXPageContent& content)
{
    std::vector<const IXTextRun*> runs;
    for (const IXTextGroup& group : CXItems(content.GetTextGroups())) {
        for (const IXTextRun& run : CXItems(group.GetRuns()))
            runs.push_back(&run);
    }
    return runs;
}

} // namespace Pagora
