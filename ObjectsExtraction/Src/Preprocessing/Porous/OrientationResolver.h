// Decides, for the word fragments built both ways from one set of components, which way each group of them reads. A
// component lies in one horizontal and one vertical fragment; fragments that share components form a group, and each
// group is read one way only.
#pragma once

#include "ObjectsExtraction/Src/Preprocessing/Porous/PorousTextExpert.h"

namespace Pagora {

using CWordFragmentRefs = std::vector<Korv::CPtr<const CWordFragment>>;

class CPorousTextExpert::COrientationResolver {
public:
    // How a group reads.
    enum class TSetClass { Undecided, ClearlyHorizontal, RatherHorizontal, ClearlyVertical, RatherVertical };

    // The fragments of one group.
    using CConflictedSet = CByOrientation<CWordFragmentRefs>;

    explicit COrientationResolver(bool isCjk) : isCjk(isCjk) {}

    // The fragments of each orientation are built from the components, which the call numbers in their scratch marks.
    // Each fragment goes to one output.
    void Resolve(const CRasterComponentsList& components, const CWordFragmentRefs& horizontal,
        const CWordFragmentRefs& vertical, CWordFragmentRefs& horizontalOutput, CWordFragmentRefs& verticalOutput);

    static TSetClass ClassifyConflictedSet(const CConflictedSet& set);

private:
    struct CEntry {
        CByOrientation<const CWordFragment*> Fragments;
        bool IsVisited = false;
    };

    // A page of plain text reads one way: a few doubtful groups follow the clear ones.
    static constexpr int MinClearSetsForVote = 11;
    static constexpr int VoteFactor = 10;

    bool isCjk;
    std::vector<CEntry> entries;

    void registerWordFragments(const CWordFragmentRefs& fragments, TOrientation orientation);
    CConflictedSet createConflictedSet(const CWordFragment& start);
    void addLinkedWordFragments(const CWordFragment& fragment, std::vector<const CWordFragment*>& next);
    bool isVisited(const CWordFragment& fragment) const;
    CEntry& entryOf(const CRasterComponent& component);
};

} // namespace Pagora
