#include "ObjectsExtraction/Src/Pipeline/RegionWordFragmentsCache.h"

#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractor.h"

namespace Pagora {

const CWordFragments* CRegionWordFragmentsCache::Get(const Image::IRegion& region)
{
    if (data.IsOnlyXInfo())
        return owner.GetVertWordFragments();
    if (data.WordFragments.Vertical != nullptr)
        return data.WordFragments.Vertical;

    std::vector<size_t> overlapped;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].Region->IsEqual(region))
            return entries[i].Words;
        if (entries[i].Region->Intersects(region))
            overlapped.push_back(i);
    }

    CEntry entry;
    {
        const CResultHeapSwitcher resultHeap;
        entry.Region = region.Clone();
        entry.Words = Korv::MakeObject<CWordFragments>();
    }
    if (overlapped.empty()) {
        build(region, *entry.Words);
    } else {
        // The host may hold the containers of the overlapped entries, so they keep their words: the new container
        // takes references to them.
        const Korv::CPtr<Image::IRegion> uncovered = region.Clone();
        for (const size_t i : overlapped) {
            uncovered->Subtract(*entries[i].Region);
            const CResultHeapSwitcher resultHeap;
            entry.Region->Unite(*entries[i].Region);
        }
        if (!uncovered->IsEmpty())
            build(*uncovered, *entry.Words);
        for (const size_t i : overlapped) {
            const CResultHeapSwitcher resultHeap;
            entry.Words->AppendAll(*entries[i].Words);
        }
        for (auto i = overlapped.rbegin(); i != overlapped.rend(); ++i) {
            const CResultHeapSwitcher resultHeap;
            replaced.push_back(std::move(entries[*i].Words));
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(*i));
        }
    }
    entries.push_back(std::move(entry));
    return entries.back().Words;
}

void CRegionWordFragmentsCache::build(const Image::IRegion& region, CWordFragments& words)
{
    const CApiCallFrame frame;
    // Once the whole page has its vertical words, no region is built apart.
    Korv::Assert(data.WordFragments.Vertical == nullptr);
    CWordFragmentsList list;
    // An extractor with flags of its own over the same kinds, as the cache may be asked while a step runs.
    CObjectsExtractor(data, owner).BuildWordFragmentsInRegion(region, list);
    const CResultHeapSwitcher resultHeap;
    words.AddFromList(list);
}

} // namespace Pagora
