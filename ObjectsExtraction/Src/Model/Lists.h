// The list of each kind of page object, and the ways to make and merge its nodes.
// A new node is in no list. In a merge the target absorbs the source, which is left as it is for the caller to delete.
#pragma once

#include "ObjectsExtraction/Src/Model/ObjectsList.h"
#include "Platform/Korv/Map.h"
#include "Platform/Objects/Areas.h"
#include "Platform/Objects/LineFragment.h"
#include "Platform/Objects/Marks.h"
#include "Platform/Objects/Separators.h"

namespace Pagora {

using CRasterComponentListNode = CObjectListNode<CRasterComponent>;
using CWordFragmentListNode = CObjectListNode<CWordFragment>;
using CLineFragmentListNode = CObjectListNode<CLineFragment>;
using CBlackSeparatorListNode = CObjectListNode<CBlackSeparator>;
using CDottedSeparatorListNode = CObjectListNode<CDottedSeparator>;
using CGradientSeparatorListNode = CObjectListNode<CGradientSeparator>;
using CWhiteSeparatorListNode = CObjectListNode<CWhiteSeparator>;
using CInvertedZoneListNode = CObjectListNode<CInvertedZone>;
using CCheckmarkListNode = CObjectListNode<CCheckmark>;
using CAnchorListNode = CObjectListNode<CAnchor>;

using CRasterComponentsList = CObjectsList<CRasterComponent>;
using CWordFragmentsList = CObjectsList<CWordFragment>;
using CLineFragmentsList = CObjectsList<CLineFragment>;
using CBlackSeparatorsList = CObjectsList<CBlackSeparator>;
using CDottedSeparatorsList = CObjectsList<CDottedSeparator>;
using CGradientSeparatorsList = CObjectsList<CGradientSeparator>;
using CWhiteSeparatorsList = CObjectsList<CWhiteSeparator>;
using CInvertedZonesList = CObjectsList<CInvertedZone>;
using CCheckmarksList = CObjectsList<CCheckmark>;
using CAnchorsList = CObjectsList<CAnchor>;

// A set of objects by identity, which keeps them alive.
template<class T>
using CObjectsSet = Korv::CHashSet<Korv::CPtr<const T>>;

// Tells whether the object is new to the set.
template<class T>
bool AddObjectToRectHashTable(CObjectsSet<T>& set, const T& object)
{
    return set.Add(&object);
}

CRasterComponentListNode::CPtr CreateRasterComponentNode(bool isInverted);
// Copies the rectangle, the polarity and the statistics.
CRasterComponentListNode::CPtr CloneRasterComponentNode(const CRasterComponent& component);

CWordFragmentListNode::CPtr CreateWordFragmentNode(bool isInverted, TOrientation orientation);
CWordFragmentListNode::CPtr CreateWordFragmentNodeFromComponent(
    const CRasterComponent& component, TOrientation orientation);
// A fragment that is known to be text, and so is classified already.
CWordFragmentListNode::CPtr CreateWordFragmentNodeFromRect(
    const CSRect& rect, TOrientation orientation, bool isInverted);
// A classified copy with infos of its own. The kernel lines, the type mask and the marks are not copied.
CWordFragmentListNode::CPtr CopyWordFragmentNode(const CWordFragment& fragment);

// Takes any array of links. Null for an empty rectangle.
template<class Infos>
CWordFragmentListNode::CPtr CreateWordFragmentNodeForXObjects(
    const CSRect& rect, TOrientation orientation, bool isInverted, const Infos& infos)
{
    if (rect.IsEmpty())
        return nullptr;
    CWordFragmentListNode::CPtr node = CreateWordFragmentNode(isInverted, orientation);
    node->Object().SetRect(rect);
    node->Object().SetXInfo(CreateXObjectInfo(infos));
    return node;
}

// Leaves the fragment's rectangle alone.
void AddRasterComponentInfo(CWordFragmentListNode& node, const CRasterComponent& component);

// The text quality becomes the better one when both are defined; the target is no longer classified.
void MergeWordFragments(CWordFragmentListNode& target, const CWordFragmentListNode& source);

enum class TRegionFilter {
    // Removes what lies wholly in the region.
    RemoveInside,
    // The same, but spares the fragments that stand for born-digital content.
    RemoveRasterInside,
    // Removes what has no pixel in the region.
    RemoveOutside
};

void RemoveWordFragmentsByRegion(const Image::IRegion& region, TRegionFilter filter, CWordFragmentsList& list);

// Removes the raster fragments all of whose components are in the set.
void RemoveWordFragmentsOfComponents(
    const Korv::CHashSet<const CRasterComponent*>& components, CWordFragmentsList& list);

// A line of one word.
CLineFragmentListNode::CPtr CreateLineFragmentNode(const CWordFragment& word);
void AbsorbLineFragment(CLineFragmentListNode& target, const CLineFragmentListNode& source);

struct CLineFragmentsPair {
    CLineFragmentListNode* Target;
    CLineFragmentListNode* Source;
};

// Merges each pair whose target has not been absorbed by an earlier one, and deletes the absorbed sources.
void MergeLineFragmentPairs(std::span<const CLineFragmentsPair> pairs);

CBlackSeparatorListNode::CPtr CreateEmptyBlackSeparatorNode(TOrientation orientation);
CDottedSeparatorListNode::CPtr CreateEmptyDottedSeparatorNode(TOrientation orientation);
CGradientSeparatorListNode::CPtr CreateEmptyGradientSeparatorNode(TOrientation orientation);
// A separator with the place, the polarity and the components of a word fragment.
CBlackSeparatorListNode::CPtr CreateBlackSeparatorNode(const CWordFragment& fragment);

void MergeBlackSeparators(CBlackSeparatorListNode& target, const CBlackSeparatorListNode& source);
void MergeGradientSeparators(CGradientSeparatorListNode& target, const CGradientSeparatorListNode& source);

} // namespace Pagora
