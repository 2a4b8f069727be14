// The numerous kinds of page object come from pools, which outlive the call that made the objects.
#pragma once

#include "Platform/Objects/RasterComponent.h"
#include "Platform/Objects/XObjectInfo.h"

namespace Pagora {

// The block-allocated form of a record. Without a pool for it, it comes from the current memory manager; a worker's
// work makes it on the temporary heap of that work (CTemporaryHeapSwitcher), never from the pools of another thread.
template<class T>
class CAllocatedOnBlockManager final : public Korv::CBlockAllocated<CAllocatedOnBlockManager<T>, T> {
public:
    template<class... Args>
    explicit CAllocatedOnBlockManager(Args&&... args) :
        Korv::CBlockAllocated<CAllocatedOnBlockManager, T>(std::forward<Args>(args)...)
    {}
};

// A new record from its pool: how the extraction makes every page object and info that has one.
template<class T, class... Args>
Korv::CPtr<T> MakePooled(Args&&... args)
{
    if constexpr (sizeof...(args) == 1 && (std::same_as<std::remove_cvref_t<Args>, T> && ...)) {
        // A copy constructor is not inherited.
        Korv::CPtr<T> copy = new CAllocatedOnBlockManager<T>();
        ((*copy = std::forward<Args>(args)), ...);
        return copy;
    } else {
        return new CAllocatedOnBlockManager<T>(std::forward<Args>(args)...);
    }
}

// The object's info, which is made when it has none.
inline CRasterObjectInfo& EnsureRasterInfo(CWithRasterInfo& object)
{
    if (object.RasterInfo() == nullptr)
        object.SetRasterInfo(MakePooled<CRasterObjectInfo>());
    return *object.RasterInfo();
}

inline CXObjectInfo& EnsureXInfo(CWithXInfo& object)
{
    if (object.XInfo() == nullptr)
        object.SetXInfo(MakePooled<CXObjectInfo>());
    return *object.XInfo();
}

// A new X info of the links in any number of arrays, in order.
template<class... Infos>
Korv::CPtr<CXObjectInfo> CreateXObjectInfo(const Infos&... infos)
{
    Korv::CPtr<CXObjectInfo> created = MakePooled<CXObjectInfo>();
    (created->AddAll(infos), ...);
    return created;
}

// Appends a link to the characters from one index to the other, both included and in either order.
inline void CreateXTextRunObjectInfo(CXTextRunInfos& infos, const IXTextRun& run, int i, int j)
{
    infos.push_back(MakePooled<CXTextRunObjectInfo>(run, std::min(i, j), std::max(i, j) + 1));
}

} // namespace Pagora
