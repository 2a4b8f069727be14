/*
 * Builds list nodes for checkmarks and finds the words that hold a checkbox character. The
 * overload for a candidate builds its node through the one for separate parts and then adds the
 * quality.
 */
#include "ObjectsExtraction/Src/Marks/CheckmarkNodes.h"

namespace Pagora {

CCheckmarkListNode::CPtr CreateCheckmarkNode(
    const CSRect& rect, std::span<const Korv::CPtr<const CRasterComponent>> components, TCheckmarkType type)
{
    CCheckmarkListNode::CPtr node = CCheckmarkListNode::Create();
    CCheckmark& checkmark = node->Object();
    checkmark.SetRect(rect);
    checkmark.SetType(type);
    Korv::CPtr<CRasterObjectInfo> info = MakePooled<CRasterObjectInfo>();
    // Each pointer is dereferenced, so none may be null.
    for (const CRasterComponent* component : components)
        info->AddComponent(*component);
    checkmark.SetRasterInfo(std::move(info));
    return node;
}

CCheckmarkListNode::CPtr CreateCheckmarkNode(const CCheckmarkCandidate& candidate)
{
    CCheckmarkListNode::CPtr node = CreateCheckmarkNode(candidate.Rect, candidate.Components, candidate.Type);
    node->Object().SetQuality(candidate.Quality);
    return node;
}

void CXTextCheckmarksDetector::FindCheckboxCharacters(const CWordFragments* words, std::vector<CSRect>& rects) const
{
    // Cleared before the null test, so results of an earlier call never remain.
    rects.clear();
    if (words == nullptr)
        return;
    for (const CWordFragment* word : *words) {
        for (const CXTextRunObjectInfo* info : word->XObjectsOf<CXTextRunObjectInfo>()) {
            const IXTextRun& run = info->Run();
            if (run.GetCharCount() != 1)
                continue;
            const char16_t code = run.GetCharInfo(0).Code;
            // The rectangle is the whole word's, and a word with two matching runs adds it twice.
            if (code != CXCharInfo::UnknownCode && IsCheckboxCharacter(code))
                rects.push_back(word->Rect());
        }
    }
}

} // namespace Pagora
