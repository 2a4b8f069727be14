// Where lines overlap, the same ink has been assembled twice, and only one reading of it can stay.
#pragma once

#include "ObjectsExtraction/Src/Text/LineFeatures.h"

namespace Pagora {

// The lines of one orientation with their qualities. A dropped line lives on until this object ends, since its address
// is still a key among the qualities.
class CRatedLines {
public:
    CRatedLines(CLineFragmentsList& lines, CLineQualities qualities) : lines(lines), qualities(std::move(qualities)) {}

    const CLineFragmentsList& Lines() const { return lines; }
    CQuality QualityOf(const CLineFragment& line) const { return qualities.Get(&line); }

    template<class Test>
    void DropIf(Test&& shouldDrop)
    {
        lines.MoveIf(dropped, [&](const CLineFragmentListNode& line) { return shouldDrop(line.Object()); });
    }
    void Drop(const Korv::CHashSet<const CLineFragment*>& losers)
    {
        DropIf([&](const CLineFragment& line) { return losers.Has(&line); });
    }

private:
    CLineFragmentsList& lines;
    CLineQualities qualities;
    CLineFragmentsList dropped;
};

// Drops the worse of two parallel lines that overlap much; of equals the later one.
void RemoveSameDirectionConflicts(CRatedLines& lines, CLineModelChoice page);

// Drops the lines that a crossing line clearly beats, even if that line is dropped itself.
void RemoveDominatedLines(CRatedLines& horizontal, CRatedLines& vertical);

} // namespace Pagora
