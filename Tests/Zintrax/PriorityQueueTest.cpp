/*
 * Checks the heap-based queues with items ordered by key alone, smallest first. Long runs with
 * fixed seeds compare each step with a plain record of what is queued: a vector of pointers, or a
 * map fed by the queue's own notifications. Short cases pin down ties, the order of notifications
 * and refusals. The queue owns the items, so the records hold bare pointers and must drop each one
 * as it leaves.
 */
#include "Zintrax/PriorityQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>

namespace Zintrax {
namespace {

struct CItem {
    int Key;
    char Name = ' ';
};

struct CByKey {
    static bool Predicate(const CItem& a, const CItem& b) { return a.Key < b.Key; }
};

TEST(PriorityQueue, AgreesWithLinearSearchThroughPushesPopsAndDeletions)
{
    std::mt19937 random(1);
    CDeletionPriorityQueue<CItem, CByKey> queue;
    std::vector<const CItem*> queued;
    for (int step = 0; step < 5000; ++step) {
        // 0 pops, 1 and 2 delete, 3 to 6 push. Four pushes to three removals make the queue grow
        // by about one item in seven steps, so with only 50 keys ties are plentiful.
        const int action = random() % 7;
        if (queued.empty() || action > 2) {
            auto item = std::make_unique<CItem>(random() % 50);
            queued.push_back(item.get());
            queue.Push(std::move(item));
        } else if (action == 0) {
            // Only the keys are compared, since any of several equal items may come out; the
            // record then drops the very one that did.
            const int leastKey = std::ranges::min(queued, {}, &CItem::Key)->Key;
            const std::unique_ptr<CItem> top = queue.Pop();
            ASSERT_EQ(top->Key, leastKey);
            std::erase(queued, top.get());
        } else {
            const std::unique_ptr<CItem> deleted = queue.Delete(*queued[random() % queued.size()]);
            ASSERT_EQ(std::erase(queued, deleted.get()), 1u);
        }
        ASSERT_EQ(queue.Size(), std::ssize(queued));
    }
}

// Results depend on this order, arbitrary as it is.
TEST(PriorityQueue, BreaksTiesByPlaceInTheHeap)
{
    CPointerPriorityQueue<CItem, CByKey> queue;
    for (const CItem item : {CItem{0, 'a'}, {1, 'b'}, {1, 'c'}, {2, 'd'}, {2, 'e'}})
        queue.Push(std::make_unique<CItem>(item));
    std::string order;
    while (!queue.IsEmpty())
        order += queue.Pop()->Name;
    // This fits a heap where, once a is gone, e fills the root and c, the right child, wins the
    // tie with b. An equal child does not pass its parent, so e later leaves before d.
    EXPECT_EQ(order, "acbed");
}

// Keeps what the notifications say of each element's place, and the order in which they came.
class CWatchedQueue : public CPointerPriorityQueue<CItem, CByKey> {
public:
    std::map<const CItem*, int> Places;
    std::string Reports;

protected:
    void OnElementMoved(const CItem& item, int index) override
    {
        Reports += item.Name + std::to_string(index);
        if (index == NotQueued)
            Places.erase(&item);
        else
            Places[&item] = index;
    }
};

TEST(PriorityQueue, ReportsEveryMoveSoThatTheLastReportIsThePlace)
{
    std::mt19937 random(2);
    CWatchedQueue queue;
    for (int step = 0; step < 3000; ++step) {
        if (queue.IsEmpty() || random() % 3 > 0) {
            queue.Push(std::make_unique<CItem>(random() % 20));
        } else {
            const int index = random() % queue.Size();
            const auto reported =
                std::ranges::find(queue.Places, index, [](const auto& place) { return place.second; });
            ASSERT_NE(reported, queue.Places.end());
            const CItem* expected = reported->first;
            // The returned pointer is a temporary, so the item dies here and its address serves
            // afterwards only as a key.
            ASSERT_EQ(queue.RemoveAt(index).get(), expected);
            ASSERT_FALSE(queue.Places.contains(expected));
        }
        ASSERT_EQ(std::ssize(queue.Places), queue.Size());
    }
    while (!queue.IsEmpty()) {
        const CItem* top = queue.Peek();
        ASSERT_EQ(queue.Places.at(top), 0);
        queue.Pop();
    }
}

TEST(PriorityQueue, TakingOutTheLastPlaceMovesNothingElse)
{
    CWatchedQueue queue;
    queue.Push(std::make_unique<CItem>(1, 'a'));
    queue.Reports.clear();
    queue.Pop();
    EXPECT_EQ(queue.Reports, "a-1");

    queue.Push(std::make_unique<CItem>(1, 'a'));
    queue.Push(std::make_unique<CItem>(2, 'b'));
    queue.Push(std::make_unique<CItem>(0, 'c'));
    // The leading a-1 is left from the pop above. c enters at place 2 under a, and its smaller key
    // makes the two change places: c0, a2.
    EXPECT_EQ(queue.Reports, "a-1a0b1c2c0a2");
    queue.Reports.clear();
    EXPECT_EQ(queue.RemoveAt(2)->Name, 'a');
    EXPECT_EQ(queue.Reports, "a-1");
    queue.Reports.clear();
    EXPECT_EQ(queue.Pop()->Name, 'c');
    EXPECT_EQ(queue.Reports, "b0c-1");
}

TEST(PriorityQueue, RefusesToHandOutWhatItDoesNotHold)
{
    CDeletionPriorityQueue<CItem, CByKey> queue;
    queue.Push(std::make_unique<CItem>(1));
    const std::unique_ptr<CItem> popped = queue.Pop();
    EXPECT_EQ(queue.Peek(), nullptr);
    EXPECT_THROW(queue.Pop(), Korv::CInternalError);
    queue.Push(std::make_unique<CItem>(2));
    // The queue is not empty here, so the refusal is due to the item itself, which popped keeps
    // alive for the reference.
    EXPECT_THROW(queue.Delete(*popped), Korv::CInternalError);
}

} // namespace
} // namespace Zintrax
