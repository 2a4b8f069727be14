// The lists in which a call keeps the page objects that it is working on. A node owns one reference to its object.
// Neither lists nor nodes outlive the call; a finished list is moved into a container.
//
//     for (CWordFragmentListNode& word : words)
//         word->SetTextQuality(BestQuality);
#pragma once

#include "ObjectsExtraction/Src/Model/BlockAllocation.h"
#include "Platform/Korv/List.h"

namespace Pagora {

// What the nodes of one kind carry beside their object.
template<class T>
struct CListNodeMarks {};

class CWordFragment;

template<>
struct CListNodeMarks<CWordFragment> {
    // Whether the qualities have been set since the fragment last grew.
    bool IsClassified = false;
};

template<class T>
class CObjectListNode final : public Korv::CBlockAllocated<CObjectListNode<T>, Korv::CListNode<CObjectListNode<T>>>,
                              public CListNodeMarks<T> {
public:
    using CPtr = std::unique_ptr<CObjectListNode>;

    explicit CObjectListNode(Korv::CPtr<T> object) : object(std::move(object))
    {
        Korv::Assert(this->object != nullptr);
    }

    // A node with a new object from its pool.
    template<class... Args>
    static CPtr Create(Args&&... args)
    {
        return std::make_unique<CObjectListNode>(MakePooled<T>(std::forward<Args>(args)...));
    }
    // A node for an object that is held elsewhere too. One that is stored in a container must not be changed through
    // it.
    static CPtr Share(const T& object) { return std::make_unique<CObjectListNode>(const_cast<T*>(&object)); }

    T& Object() { return *object.Get(); }
    const T& Object() const { return *object.Get(); }
    T* operator->() { return object; }
    const T* operator->() const { return object; }
    const CSRect& Rect() const { return Object().Rect(); }

private:
    Korv::CPtr<T> object;
};

template<class T>
using CObjectsList = Korv::CList<CObjectListNode<T>>;

// The objects of a list, in order.
template<class T>
std::vector<T*> ObjectsOf(CObjectsList<T>& list)
{
    std::vector<T*> objects;
    objects.reserve(list.Count());
    for (CObjectListNode<T>& node : list)
        objects.push_back(&node.Object());
    return objects;
}

template<class T>
std::vector<const T*> ConstObjectsOf(const CObjectsList<T>& list)
{
    std::vector<const T*> objects;
    objects.reserve(list.Count());
    for (const CObjectListNode<T>& node : list)
        objects.push_back(&node.Object());
    return objects;
}

// A new list that shares the objects of a container, or of any array of pointers.
template<class Objects>
auto CreateSharingList(const Objects& objects)
{
    using T = std::remove_cvref_t<decltype(**std::begin(objects))>;
    CObjectsList<T> list;
    for (const auto& object : objects)
        list.AddLast(CObjectListNode<T>::Share(*object));
    return list;
}

} // namespace Pagora
