// Links from page objects back to the born-digital content that they stand for. The host's objects are not owned.
#pragma once

#include "Platform/Objects/XPageContent.h"

namespace Pagora {

// A link to one host object, or to a part of it.
class CXSourceInfo : public Korv::CFastObject {};

// The characters [First, End) of a text run.
class CXTextRunObjectInfo : public CXSourceInfo {
public:
    // A range that is empty or leaves the run is an internal error.
    CXTextRunObjectInfo(const IXTextRun& run, int first, int end) : run(&run), first(first), end(end)
    {
        Korv::Assert(0 <= first && first < end && end <= run.GetCharCount());
    }

    const IXTextRun& Run() const { return *run; }
    int First() const { return first; }
    int End() const { return end; }
    int CharCount() const { return end - first; }

private:
    const IXTextRun* run;
    int first;
    int end;
};

// The elements [First, End) of the path of a vector object.
class CXVectorImageObjectInfo : public CXSourceInfo {
public:
    CXVectorImageObjectInfo(const IXVectorObject& object, int first, int end) : object(&object), first(first), end(end)
    {}

    const IXVectorObject& Object() const { return *object; }
    int First() const { return first; }
    int End() const { return end; }

private:
    const IXVectorObject* object;
    int first;
    int end;
};

template<class HostObject>
class CXWholeObjectInfo : public CXSourceInfo {
public:
    explicit CXWholeObjectInfo(const HostObject& object) : object(&object) {}

    const HostObject& Object() const { return *object; }

private:
    const HostObject* object;
};

using CXRasterImageObjectInfo = CXWholeObjectInfo<IXImageObject>;
using CXAnnotationObjectInfo = CXWholeObjectInfo<IXAnnotationObject>;

using CXTextRunInfos = std::vector<Korv::CPtr<const CXTextRunObjectInfo>>;
using CXVectorImageInfos = std::vector<Korv::CPtr<const CXVectorImageObjectInfo>>;
using CXRasterImageInfos = std::vector<Korv::CPtr<const CXRasterImageObjectInfo>>;

// All the links of one page object.
class CXObjectInfo : public Korv::CFastObject {
public:
    const std::vector<Korv::CPtr<const CXSourceInfo>>& Objects() const { return objects; }

    // The links of one kind, in order.
    template<class Info>
    std::vector<const Info*> ObjectsOf() const
    {
        std::vector<const Info*> found;
        for (const CXSourceInfo* object : objects) {
            if (const auto* info = dynamic_cast<const Info*>(object))
                found.push_back(info);
        }
        return found;
    }

    void Add(Korv::CPtr<const CXSourceInfo> info) { objects.push_back(std::move(info)); }
    // Any array of pointers to links, other than this info's own.
    template<class Infos>
    void AddAll(const Infos& infos)
    {
        objects.insert(objects.end(), std::begin(infos), std::end(infos));
    }

private:
    std::vector<Korv::CPtr<const CXSourceInfo>> objects;
};

// The part of a page object that may stand for born-digital content.
class CWithXInfo {
public:
    // Null when it stands for none.
    const CXObjectInfo* XInfo() const { return xInfo; }
    CXObjectInfo* XInfo() { return xInfo; }
    void SetXInfo(Korv::CPtr<CXObjectInfo> info) { xInfo = std::move(info); }

    // The links of one kind, in order; empty without X info.
    template<class Info>
    std::vector<const Info*> XObjectsOf() const
    {
        return xInfo != nullptr ? xInfo->ObjectsOf<Info>() : std::vector<const Info*>();
    }

private:
    Korv::CPtr<CXObjectInfo> xInfo;
};

// Whether the object stands for a picture or a drawing, as opposed to text alone.
inline bool HasXImageObjects(const CWithXInfo& object)
{
    return !object.XObjectsOf<CXRasterImageObjectInfo>().empty()
        || !object.XObjectsOf<CXVectorImageObjectInfo>().empty();
}

} // namespace Pagora
