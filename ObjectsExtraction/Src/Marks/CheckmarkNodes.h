// What every checkmark detector shares: the record that a detection fills, the nodes made from it, and the boxes that
// born-digital text prints as characters.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

// A checkmark while it is being tested. The quality stays undefined until a test sets it.
struct CCheckmarkCandidate {
    CSRect Rect;
    CQuality Quality = UndefinedQuality;
    TCheckmarkType Type = TCheckmarkType::Square;
    CRasterObjectInfo::CComponents Components;

    // Replaces the components by those of the info, in their order.
    void SetComponents(const CRasterObjectInfo& info) { Components = info.Components(); }
};

// A node of a new checkmark, whose raster info holds the components; the quality stays undefined.
CCheckmarkListNode::CPtr CreateCheckmarkNode(
    const CSRect& rect, std::span<const Korv::CPtr<const CRasterComponent>> components, TCheckmarkType type);
// The same with the candidate's quality.
CCheckmarkListNode::CPtr CreateCheckmarkNode(const CCheckmarkCandidate& candidate);

// Finds the word fragments that stand for one checkbox character of the born-digital text.
class CXTextCheckmarksDetector : private CDebugInfoLogger {
public:
    explicit CXTextCheckmarksDetector(int resolution) : CDebugInfoLogger(resolution) {}
    virtual ~CXTextCheckmarksDetector() = default;

    // The rectangle of each fragment, once for each one-character run of a checkbox that it lists. Null words give
    // nothing.
    void FindCheckboxCharacters(const CWordFragments* words, std::vector<CSRect>& rects) const;
};

} // namespace Pagora
