#pragma once

#include "Platform/Objects/RectangularObject.h"

#include <numeric>
#include <vector>

namespace Pagora {

// Sweeps a window down the page and keeps track of the objects in it. For vertical objects the window covers columns
// and moves to the right. It owns no object; T has a `Rect()` and may be const.
template<class T>
class CRectangularAreaVertIterator {
public:
    explicit CRectangularAreaVertIterator(std::vector<T*> loaded, TOrientation orientation = TOrientation::Horizontal) :
        objects(std::move(loaded)), orientation(orientation), waiting(objects.size())
    {
        std::iota(waiting.begin(), waiting.end(), 0);
        std::stable_sort(
            waiting.begin(), waiting.end(), [this](int a, int b) { return rangeOf(a).Begin > rangeOf(b).Begin; });
    }

    // The window never begins earlier than it did. Returns `GetObjects()`.
    const std::vector<T*>& MoveTo(CInterval window)
    {
        Korv::Assert(window.Begin >= windowBegin);
        windowBegin = window.Begin;
        for (; !waiting.empty() && rangeOf(waiting.back()).Begin < window.End; waiting.pop_back())
            reached.insert(std::upper_bound(reached.begin(), reached.end(), waiting.back()), waiting.back());
        std::erase_if(reached, [&](int index) { return rangeOf(index).End <= window.Begin; });

        inWindow.clear();
        for (const int index : reached) {
            if (rangeOf(index).Begin < window.End)
                inWindow.push_back(objects[index]);
        }
        return inWindow;
    }

    // The objects that overlap the window, in the order in which they were loaded.
    const std::vector<T*>& GetObjects() const { return inWindow; }

private:
    std::vector<T*> objects;
    TOrientation orientation;
    // The objects that the window has yet to reach, the nearest last.
    std::vector<int> waiting;
    // Those that it has reached and not passed, ascending.
    std::vector<int> reached;
    std::vector<T*> inWindow;
    int windowBegin = INT32_MIN;

    CInterval rangeOf(int index) const { return objects[index]->Rect().Across(orientation); }
};

} // namespace Pagora
