// Word fragments as the merging builders take them, for those who put CJK characters together.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Toolset/Merging/DelaunayTriangulationMergeableObjectsContainer.h"

namespace Pagora::CjkMerging {

// Owns the fragment's node until that is taken back.
class CMergeableWordFragment : public CRectangularObject {
public:
    explicit CMergeableWordFragment(CWordFragmentListNode::CPtr node, CQuality partQuality = UndefinedQuality) :
        CRectangularObject(node->Rect()), node(std::move(node)), partQuality(partQuality)
    {}

    const CWordFragmentListNode& Node() const { return *node; }
    const CWordFragment& Fragment() const { return node->Object(); }
    // How much it looks like a mere part of a character, if that has been judged.
    CQuality PartQuality() const { return partQuality; }

    CWordFragmentListNode::CPtr TakeNode() { return std::move(node); }

private:
    CWordFragmentListNode::CPtr node;
    CQuality partQuality;
};

using CMergeables = std::vector<Korv::CPtr<CMergeableWordFragment>>;
using CMergeablesContainer = CDelaunayTriangulationMergeableObjectsContainer<CMergeableWordFragment>;

// The merged fragment is not classified. Its text quality is the better one when both parts have one.
class CMergedMergeableWordFragmentCreator : public IMergedObjectCreator<CMergeableWordFragment> {
public:
    Korv::CPtr<CMergeableWordFragment> CreateMergedObject(
        const CMergeableWordFragment& first, const CMergeableWordFragment& second) override
    {
        const CWordFragment& model = first.Fragment();
        CWordFragmentListNode::CPtr node = CreateWordFragmentNode(model.IsInverted(), model.Orientation());
        if (model.TextQuality().IsDefined() && second.Fragment().TextQuality().IsDefined())
            node->Object().SetTextQuality(WorstQuality);
        MergeWordFragments(*node, first.Node());
        MergeWordFragments(*node, second.Node());
        return Korv::MakeObject<CMergeableWordFragment>(std::move(node));
    }
};

} // namespace Pagora::CjkMerging
