// Greedy merging: always the best pair of neighbours that is left, until no pair is good enough.
#pragma once

#include "Inc/SRect.h"
#include "Toolset/Merging/MergeableObjectsContainer.h"
#include "Zintrax/PriorityQueue.h"

#include <tuple>

namespace Pagora {

template<class T>
class IMergeQualityCalculator {
public:
    virtual ~IMergeQualityCalculator() = default;

    // Once `minQuality` is out of reach, any value below it will do.
    virtual CQuality CalculateQuality(const T& first, const T& second, CQuality minQuality) = 0;
    // Told each of the two parts of a merge that has just been made.
    virtual void OnObjectMerged(const T& /*object*/) {}
};

// Each pair is scored once. Of pairs of equal quality, the one further left, then the one higher up, goes first.
template<class T>
class CBestFoundBuilder {
public:
    // A pair of exactly the minimal quality is merged.
    explicit CBestFoundBuilder(IMergeQualityCalculator<T>& calculator, CQuality minQuality = DefaultMinMergeQuality) :
        calculator(calculator), minQuality(minQuality)
    {}

    // Leaves the result in the container.
    void Build(IMergeableObjectsContainer<T>& container)
    {
        CRequestQueue queue;
        addNeighbourRequests(container, queue);
        mergeBestRequests(container, queue);
    }

private:
    struct CMergeRequest {
        // In the order of their rectangles.
        Korv::CPtr<T> First;
        Korv::CPtr<T> Second;
        // Copies, which spare the queue a look at the objects in each comparison.
        CSRect FirstRect;
        CSRect SecondRect;
        CQuality Quality;

        CMergeRequest(T& first, T& second, CQuality quality) :
            First(&first), Second(&second), FirstRect(first.Rect()), SecondRect(second.Rect()), Quality(quality)
        {
            Korv::Assert(&first != &second);
        }
    };

    struct CMergeRequestComparerByQuality {
        static bool Predicate(const CMergeRequest& a, const CMergeRequest& b)
        {
            // Two objects in the very same place go before everything else.
            if (a.FirstRect == a.SecondRect)
                return true;
            if (b.FirstRect == b.SecondRect)
                return false;
            if (a.Quality != b.Quality) {
                Korv::Assert(a.First != b.First || a.Second != b.Second);
                return a.Quality > b.Quality;
            }
            if (a.FirstRect != b.FirstRect)
                return isRectLess(a.FirstRect, b.FirstRect);
            return !isRectLess(b.SecondRect, a.SecondRect);
        }
    };

    using CRequestQueue = Zintrax::CPointerPriorityQueue<CMergeRequest, CMergeRequestComparerByQuality>;

    IMergeQualityCalculator<T>& calculator;
    const CQuality minQuality;

    static bool isRectLess(const CSRect& a, const CSRect& b)
    {
        return std::tie(a.Left, a.Top, a.Right, a.Bottom) < std::tie(b.Left, b.Top, b.Right, b.Bottom);
    }

    void addMergeRequest(T& object, T& neighbour, CRequestQueue& queue)
    {
        const CQuality quality = calculator.CalculateQuality(object, neighbour, minQuality);
        if (quality < minQuality)
            return;
        queue.Push(isRectLess(object.Rect(), neighbour.Rect())
                ? std::make_unique<CMergeRequest>(object, neighbour, quality)
                : std::make_unique<CMergeRequest>(neighbour, object, quality));
    }

    // A pair is scored from the object whose rectangle comes first, so neighbours that start out with equal
    // rectangles get no request.
    void addNeighbourRequests(const IMergeableObjectsContainer<T>& container, CRequestQueue& queue)
    {
        for (const Korv::CPtr<T>& object : container.GetObjects()) {
            for (const Korv::CPtr<T>& neighbour : container.GetNeighbours(*object)) {
                if (isRectLess(object->Rect(), neighbour->Rect()))
                    addMergeRequest(*object, *neighbour, queue);
            }
        }
    }

    void mergeBestRequests(IMergeableObjectsContainer<T>& container, CRequestQueue& queue)
    {
        // A request that names an object merged away is not looked for in the queue, but dropped when it reaches its
        // top. Its references keep a new object from taking the place, and so the address, of one that has gone, and
        // they are the only ones left: a merged-away object goes with the last request that names it.
        while (!queue.IsEmpty()) {
            const std::unique_ptr<CMergeRequest> request = queue.Pop();
            if (!container.Contains(*request->First) || !container.Contains(*request->Second))
                continue;

            T& merged = container.MergeObjects(*request->First, *request->Second);
            const std::vector<Korv::CPtr<T>> neighbours = container.GetNeighbours(merged);
            calculator.OnObjectMerged(*request->First);
            calculator.OnObjectMerged(*request->Second);
            for (const Korv::CPtr<T>& neighbour : neighbours)
                addMergeRequest(merged, *neighbour, queue);
        }
    }
};

} // namespace Pagora
