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

// How the text quality of a merged fragment comes from those of its parts.
enum class TMergedTextQuality {
    // The better one when both parts have one, else none.
    BetterOfBoth,
    // The best that either part has, and the worst when neither has one.
    BestOfEither
};

// The merged fragment is not classified.
class CMergedMergeableWordFragmentCreator : public IMergedObjectCreator<CMergeableWordFragment> {
public:
    explicit CMergedMergeableWordFragmentCreator(TMergedTextQuality textQuality) : textQuality(textQuality) {}

    Korv::CPtr<CMergeableWordFragment> CreateMergedObject(
        const CMergeableWordFragment& first, const CMergeableWordFragment& second) override
    {
        const CWordFragment& model = first.Fragment();
        CWordFragmentListNode::CPtr node = CreateWordFragmentNode(model.IsInverted(), model.Orientation());
        // A merge keeps the better of two defined qualities, so the worst as a start lets every defined one through.
        if (textQuality == TMergedTextQuality::BestOfEither
            || (model.TextQuality().IsDefined() && second.Fragment().TextQuality().IsDefined()))
            node->Object().SetTextQuality(WorstQuality);
        MergeWordFragments(*node, first.Node());
        MergeWordFragments(*node, second.Node());
        return Korv::MakeObject<CMergeableWordFragment>(std::move(node));
    }

private:
    TMergedTextQuality textQuality;
};

} // namespace Pagora::CjkMerging
