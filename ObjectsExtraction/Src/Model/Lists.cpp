/*
 * Builds, copies, merges and filters the list nodes of page objects. New nodes start empty or take
 * the place of another object, and the small merge helpers then bring over shapes and infos. An
 * info is made on a target only when the source has one, because the removal functions tell
 * fragments apart by which infos are null. Removal and pair merging delete nodes, so pointers to
 * those must not be used afterwards.
 */
#include "ObjectsExtraction/Src/Model/Lists.h"

namespace Pagora {

namespace {

void mergeRasterInfo(CWithRasterInfo& target, const CWithRasterInfo& source)
{
    // A target without raster info stays so when the source has none. An empty info made here
    // would let RemoveWordFragmentsOfComponents delete the fragment, since a test of all its
    // components holds when there are none.
    if (source.RasterInfo() != nullptr)
        EnsureRasterInfo(target).Merge(*source.RasterInfo());
}

void mergeXInfo(CWithXInfo& target, const CWithXInfo& source)
{
    // An empty info made here would make RemoveWordFragmentsByRegion spare a purely raster
    // fragment.
    if (source.XInfo() != nullptr)
        EnsureXInfo(target).AddAll(source.XInfo()->Objects());
}

template<class T>
void mergeShapeAndInfos(T& target, const T& source)
{
    target.UniteShape(source);
    mergeRasterInfo(target, source);
    mergeXInfo(target, source);
}

// A node whose new object has the rectangle, the orientation and the polarity of the word.
template<class Node>
typename Node::CPtr createInPlaceOf(const CWordFragment& word)
{
    typename Node::CPtr node = Node::Create(word.Rect(), word.Orientation());
    node->Object().SetInverted(word.IsInverted());
    return node;
}

bool isInside(const CWordFragment& word, const Image::IRegion& region)
{
    return word.IsRectangular() ? region.Contains(word.Rect().ToRect()) : region.Contains(*word.OwnRegion());
}

// Not the opposite of isInside: a word that the region covers in part is neither, and so survives
// every filter.
bool isOutside(const CWordFragment& word, const Image::IRegion& region)
{
    return word.IsRectangular() ? !region.Intersects(word.Rect().ToRect()) : !region.Intersects(*word.OwnRegion());
}

} // namespace

CRasterComponentListNode::CPtr CreateRasterComponentNode(bool isInverted)
{
    auto node = CRasterComponentListNode::Create();
    node->Object().SetInverted(isInverted);
    return node;
}

CRasterComponentListNode::CPtr CloneRasterComponentNode(const CRasterComponent& component)
{
    auto node = CreateRasterComponentNode(component.IsInverted());
    node->Object().SetRect(component.Rect());
    node->Object().Properties() += component.Properties();
    return node;
}

CWordFragmentListNode::CPtr CreateWordFragmentNode(bool isInverted, TOrientation orientation)
{
    auto node = CWordFragmentListNode::Create(CSRect(), orientation);
    node->Object().SetInverted(isInverted);
    return node;
}

CWordFragmentListNode::CPtr CreateWordFragmentNodeFromComponent(
    const CRasterComponent& component, TOrientation orientation)
{
    auto node = CreateWordFragmentNode(component.IsInverted(), orientation);
    node->Object().SetRect(component.Rect());
    // Adds only the component, which is why the rectangle is set separately.
    AddRasterComponentInfo(*node, component);
    return node;
}

// The node gets neither kind of info, so RemoveWordFragmentsOfComponents passes it over.
CWordFragmentListNode::CPtr CreateWordFragmentNodeFromRect(
    const CSRect& rect, TOrientation orientation, bool isInverted)
{
    auto node = CreateWordFragmentNode(isInverted, orientation);
    CWordFragment& word = node->Object();
    word.SetRect(rect);
    word.SetTextQuality(BestQuality);
    word.SetPunctuationQuality(WorstQuality);
    node->IsClassified = true;
    return node;
}

CWordFragmentListNode::CPtr CopyWordFragmentNode(const CWordFragment& fragment)
{
    auto node = createInPlaceOf<CWordFragmentListNode>(fragment);
    CWordFragment& copy = node->Object();
    // The region is cloned, so that a later change to the copy's shape does not reach the
    // original.
    if (fragment.OwnRegion() != nullptr)
        copy.SetRegion(fragment.OwnRegion()->Clone());
    copy.SetTextQuality(fragment.TextQuality());
    copy.SetPunctuationQuality(fragment.PunctuationQuality());
    mergeRasterInfo(copy, fragment);
    mergeXInfo(copy, fragment);
    node->IsClassified = true;
    return node;
}

void AddRasterComponentInfo(CWordFragmentListNode& node, const CRasterComponent& component)
{
    EnsureRasterInfo(node.Object()).AddComponent(component);
}

void MergeWordFragments(CWordFragmentListNode& target, const CWordFragmentListNode& source)
{
    mergeShapeAndInfos(target.Object(), source.Object());
    // When only one quality is defined the target keeps its own, even if that is the undefined
    // one.
    if (target->TextQuality().IsDefined() && source->TextQuality().IsDefined())
        target->SetTextQuality(std::max(target->TextQuality(), source->TextQuality()));
    target.IsClassified = false;
}

void RemoveWordFragmentsByRegion(const Image::IRegion& region, TRegionFilter filter, CWordFragmentsList& list)
{
    list.DeleteIf([&](const CWordFragmentListNode& word) {
        if (filter == TRegionFilter::RemoveOutside)
            return isOutside(word.Object(), region);
        // Matters only for fragments inside the region; under RemoveOutside an X info protects
        // nothing.
        const bool isSpared = filter == TRegionFilter::RemoveRasterInside && word->XInfo() != nullptr;
        return !isSpared && isInside(word.Object(), region);
    });
}

void RemoveWordFragmentsOfComponents(
    const Korv::CHashSet<const CRasterComponent*>& components, CWordFragmentsList& list)
{
    const auto isListed = [&](const CRasterComponent* component) { return components.Has(component); };
    list.DeleteIf([&](const CWordFragmentListNode& word) {
        // One component that is not in the set keeps the whole fragment: with A and B in it and
        // only A listed, it stays.
        return word->RasterInfo() != nullptr && std::ranges::all_of(word->Components(), isListed);
    });
}

CLineFragmentListNode::CPtr CreateLineFragmentNode(const CWordFragment& word)
{
    auto node = createInPlaceOf<CLineFragmentListNode>(word);
    node->Object().AddWord(word);
    return node;
}

void AbsorbLineFragment(CLineFragmentListNode& target, const CLineFragmentListNode& source)
{
    target->Absorb(source.Object());
}

void MergeLineFragmentPairs(std::span<const CLineFragmentsPair> pairs)
{
    // Holds the absorbed sources until the function returns, so that later pairs can still be
    // compared with them.
    CLineFragmentsList absorbed;
    for (const CLineFragmentsPair& pair : pairs) {
        // The order of pairs matters. For (A, B), (B, C), (A, C), B goes into A, the second pair
        // is skipped because B is absorbed, and the third brings C into A.
        if (absorbed.Has(pair.Target))
            continue;
        absorbed.AddLast(pair.Source);
        AbsorbLineFragment(Korv::NotNull(pair.Target), *pair.Source);
    }
}

CBlackSeparatorListNode::CPtr CreateEmptyBlackSeparatorNode(TOrientation orientation)
{
    return CBlackSeparatorListNode::Create(CSRect(), orientation);
}

CDottedSeparatorListNode::CPtr CreateEmptyDottedSeparatorNode(TOrientation orientation)
{
    return CDottedSeparatorListNode::Create(CSRect(), orientation);
}

CGradientSeparatorListNode::CPtr CreateEmptyGradientSeparatorNode(TOrientation orientation)
{
    return CGradientSeparatorListNode::Create(CSRect(), orientation);
}

CBlackSeparatorListNode::CPtr CreateBlackSeparatorNode(const CWordFragment& fragment)
{
    auto node = createInPlaceOf<CBlackSeparatorListNode>(fragment);
    // The fragment's own region and X info are not carried over.
    mergeRasterInfo(node->Object(), fragment);
    return node;
}

void MergeBlackSeparators(CBlackSeparatorListNode& target, const CBlackSeparatorListNode& source)
{
    mergeShapeAndInfos(target.Object(), source.Object());
}

void MergeGradientSeparators(CGradientSeparatorListNode& target, const CGradientSeparatorListNode& source)
{
    // Unlike black separators, these unite plain rectangles and take over no raster info.
    target->UniteRect(source.Rect());
    mergeXInfo(target.Object(), source.Object());
}

} // namespace Pagora
