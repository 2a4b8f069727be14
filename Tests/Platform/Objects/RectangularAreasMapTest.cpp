/*
 * Checks the rectangle map against a plain linear scan: random rectangles go into both, and after
 * each change the two must give the same indexes, objects and bounds. The area iterator is held to
 * the same scan while its window moves forward. The remaining tests pin down the paged container
 * under these collections: its order, its growth steps, the references it holds and the order in
 * which it releases them. The map tests share one fixture, whose storage has to outlive the
 * pointers handed to the maps.
 */
#include "Platform/Objects/RectangularAreaIterator.h"
#include "Platform/Objects/RectangularObjectsContainer.h"
#include "Tests/Support/TestObjects.h"

#include <deque>
#include <gtest/gtest.h>
#include <random>

namespace Pagora {
namespace {

using namespace Testing;
using CAreas = std::vector<const CRectangularArea*>;

class AreasMap : public ::testing::Test {
protected:
    // The fixed seed makes a failing step come back on the next run.
    std::mt19937 random{7};
    // A deque, because emplace_back leaves the existing elements where they are; the maps and the
    // lists of areas keep pointers to them. Deleted areas stay here too.
    std::deque<CRectangularArea> storage;

    // Gives 0 to limit - 1, so limit must be positive.
    int below(int limit) { return static_cast<int>(random() % limit); }

    // Mostly letters, but also rules, page-sized and empty rectangles, on both sides of the origin.
    CSRect randomRect()
    {
        // A limit of 3 gives sides of 0, 1 or 2, which is where most empty rectangles come from.
        const auto side = [&] { return below(std::array{3, 40, 40, 40, 40, 300, 3000, 70000}[below(8)]); };
        const int spread = below(20) == 0 ? 33000 : 700;
        return CSRect(Korv::CRect({below(2 * spread) - spread, below(2 * spread) - spread}, {side(), side()}));
    }

    // The reference answer: indexes in ascending order. Edges are half-open, so rectangles that
    // merely touch do not meet, while one of zero width at 5 still meets a query from 0 to 10. A
    // null area is never a hit but keeps its index.
    static std::vector<int> scan(const CAreas& areas, const Korv::CRect& query)
    {
        std::vector<int> hits;
        for (int i = 0; i < std::ssize(areas); ++i) {
            const auto rect = areas[i] != nullptr ? std::optional(areas[i]->Rect()) : std::nullopt;
            if (rect && rect->Left < query.Right && query.Left < rect->Right && rect->Top < query.Bottom
                && query.Top < rect->Bottom)
                hits.push_back(i);
        }
        return hits;
    }

    // Keeps the order in which the set iterates, so the comparison with a scan also demands
    // ascending indexes.
    static std::vector<int> members(const CRectangularAreasMapBody::CObjectsSet& set)
    {
        return {set.begin(), set.end()};
    }

    // The ASSERT macros leave only this method, so a caller that has to stop as well wraps the
    // call in ASSERT_NO_FATAL_FAILURE.
    void expectAgreement(const CRectangularAreasMapBody& map, const CAreas& areas)
    {
        const CSRect query = randomRect();
        ASSERT_EQ(map.GetObjects(), areas);
        ASSERT_EQ(members(map.GetNearbyRectObjectsSet(query)), scan(areas, query.ToRect()));
        // A strip is a rectangle without limits along the other axis, which the scan expresses
        // with the extreme int values.
        ASSERT_EQ(members(map.GetNearbyHorzStripObjectsSet(query.Top, query.Bottom)),
            scan(areas, {INT32_MIN, query.Top, INT32_MAX, query.Bottom}));
        ASSERT_EQ(members(map.GetNearbyVertStripObjectsSet(query.Left, query.Right)),
            scan(areas, {query.Left, INT32_MIN, query.Right, INT32_MAX}));

        CAreas hits;
        for (const int index : scan(areas, query.ToRect()))
            hits.push_back(areas[index]);
        ASSERT_EQ(map.GetNearbyRectObjects(query.ToRect()), hits);

        CSRect bounds;
        for (const CRectangularArea* area : areas)
            bounds |= area != nullptr ? area->Rect() : CSRect();
        ASSERT_EQ(map.GetObjectsRect(), bounds);
    }
};

TEST_F(AreasMap, AgreesWithAScanWhileItGrowsAndShrinks)
{
    CRectangularAreasMapBody map;
    CAreas areas;
    // The first round only adds, the second still grows by about 400 entries, the third removes
    // about 800 and the last grows again.
    for (const int percentOfDeletions : {0, 30, 90, 20}) {
        for (int step = 0; step < 1000; ++step) {
            if (areas.empty() || below(100) >= percentOfDeletions) {
                // One rectangle in ten repeats the latest one, so that different objects with
                // equal rectangles have to be told apart.
                const CSRect rect = below(10) == 0 && !storage.empty() ? storage.back().Rect() : randomRect();
                areas.push_back(below(50) == 0 ? nullptr : &storage.emplace_back(rect));
                map.AddObject(areas.back());
            } else if (const auto victim = areas.begin() + below(static_cast<int>(areas.size())); *victim != nullptr) {
                // The map goes first, because erase invalidates victim. Erasing moves the later
                // indexes down by one, and the map has to follow.
                map.DeleteObject(*victim);
                areas.erase(victim);
            }
            ASSERT_NO_FATAL_FAILURE(expectAgreement(map, areas));
        }
    }

    CRectangularAreasMapBody target;
    // The target starts with an object of its own, which MoveTo has to replace: the target must
    // then equal areas exactly, and the source must be empty.
    target.AddObject(&storage.front());
    map.MoveTo(target);
    expectAgreement(target, areas);
    expectAgreement(map, {});
    EXPECT_THROW(map.DeleteObject(&storage.front()), Korv::CInternalError);
}

TEST_F(AreasMap, FindsAnObjectThatWasEnteredAgainAfterGrowing)
{
    CRectangularArea area({0, 0, 10, 10});
    CRectangularAreasMap<CRectangularArea> map;
    map.AddObject(&area);
    // The area grows while the map still holds it, so DeleteObject has to find it although its
    // rectangle is no longer the one it was entered with. The strip from 400 to 401 meets only the
    // added part.
    area.UniteRect({500, 0, 510, 10});
    map.DeleteObject(&area);
    map.AddObject(&area);
    EXPECT_EQ(map.GetNearbyStripObjects(TOrientation::Vertical, {400, 401}), std::vector{&area});
}

TEST_F(AreasMap, IsNotMadeOfNothing)
{
    // Four wide and zero high: an array with nothing but empty areas gives no map, just like an
    // empty list.
    const std::vector<CRectangularArea> flat{CRectangularArea({5, 5, 9, 5})};
    EXPECT_EQ(CRectangularAreasMap<const CRectangularArea>::CreateFromArray(flat), nullptr);
    EXPECT_EQ(CWordFragmentsMap::CreateFromList(CWordFragmentsList()), nullptr);
    EXPECT_EQ(CWordFragmentsMap::CreateFromList(CreateSharingList(*MakeWords({{0, 0, 5, 5}})))->Size(), 1);
}

TEST_F(AreasMap, IteratorListsWhatIsInItsWindowInLoadOrder)
{
    CAreas areas;
    for (int i = 0; i < 300; ++i)
        areas.push_back(&storage.emplace_back(randomRect()));
    for (const TOrientation orientation : BothOrientations) {
        // A new iterator for each orientation, because the windows start again at -800 and their
        // start never moves back within one pass. Their end may, as the lengths vary from 1 to
        // 100.
        CRectangularAreaVertIterator iterator(areas, orientation);
        for (int from = -800; from < 800; from += below(30)) {
            const CInterval window{from, from + 1 + below(100)};
            CAreas expected;
            for (const int index : scan(areas, CRectangularAreasMapBody::Strip(orientation, window)))
                expected.push_back(areas[index]);
            ASSERT_EQ(iterator.MoveTo(window), expected);
        }
    }
}

TEST(Container, KeepsOrderAndIndexTogether)
{
    CRasterComponents first;
    for (int i = 0; i <= 1024; ++i)
        first.Add(MakeComponent({10 * i, 0, 10 * i + 10, 10}));
    CRasterComponents second;
    second.AppendAll(first);

    EXPECT_TRUE(second.IsEqual(first));
    EXPECT_EQ(second.GetAt(1024)->Rect(), CSRect(10240, 0, 10250, 10));
    EXPECT_THROW(second.GetAt(1025), Korv::CInternalError);
    // Component 1023 ends at 10240, where the query starts, so only the last one is found. The
    // next query touches the bottom edges and finds none.
    EXPECT_EQ(second.GetNearbyRectObjects({10240, 5, 10300, 6}), std::vector{second.GetAt(1024)});
    EXPECT_TRUE(second.GetNearbyRectObjects({0, 10, 10300, 20}).empty());
    // The rectangles are the same but the components are not, so equality cannot rest on
    // rectangles alone.
    EXPECT_FALSE(ContainerOf(MakeComponent, RectsOf(first))->IsEqual(first));
}

// Only a full page grows, so that the container decides when references move.
TEST(Container, PagesGrowByHalfTheirCapacity)
{
    using namespace ObjectsContainerPrivate;
    const auto capacitiesWhileFilled = [](auto& page) {
        std::vector<int> capacities{page.Capacity()};
        for (int i = 0; i < 40; ++i) {
            page.Append(nullptr);
            if (page.Capacity() != capacities.back())
                capacities.push_back(page.Capacity());
        }
        return capacities;
    };
    CObjectsPage<Korv::CPtr<const CRasterComponent>, TObjectsPageKind::Preallocated> preallocated;
    // Each step adds half the capacity, rounded down, but at least 1: 3 becomes 4, 9 becomes 13.
    // The growable page below adds at least 8, so 16 becomes 24 and only then 24 becomes 36.
    EXPECT_EQ(capacitiesWhileFilled(preallocated), (std::vector{1, 2, 3, 4, 6, 9, 13, 19, 28, 42}));
    CObjectsPage<Korv::CPtr<const CRasterComponent>, TObjectsPageKind::Growable> growable;
    EXPECT_EQ(capacitiesWhileFilled(growable), (std::vector{0, 8, 16, 24, 36, 54}));
    growable.Reserve(100);
    EXPECT_EQ(growable.Capacity(), 100);
    // Half as much again would overflow an int, so the result stops at INT32_MAX.
    EXPECT_EQ(GrownArrayCapacity(INT32_MAX - 1, 1), INT32_MAX);
}

TEST(Container, PagesHoldTheirObjectsAndLetThemGo)
{
    std::vector<Korv::CPtr<CRasterComponent>> components;
    for (int i = 0; i < 2500; ++i)
        components.push_back(MakeComponent({i, 0, i + 1, 1}));
    {
        CRasterComponents container;
        CRasterComponentsList list;
        for (int i = 0; i < 1500; ++i)
            list.AddLast(CRasterComponentListNode::Share(*components[i]));
        container.AddFromList(list);
        EXPECT_TRUE(list.IsEmpty());
        container.AddFromList(CRasterComponentsList());
        // The null takes index 1500 and shifts what follows: component i is then found at i + 1,
        // up to 2499 at 2500.
        container.Add(nullptr);
        for (int i = 1500; i < 2500; ++i)
            container.Add(components[i]);
        container.SetBufferSize(100);

        ASSERT_EQ(container.Size(), 2501);
        EXPECT_EQ(container.GetAt(1500), nullptr);
        EXPECT_EQ(container.GetAt(2500), components[2499]);
        EXPECT_EQ(std::vector(container.begin() + 1023, container.begin() + 1026),
            (std::vector<const CRasterComponent*>{components[1023], components[1024], components[1025]}));
        EXPECT_EQ(container.GetNearbyRectObjects({2499, 0, 2500, 1}), std::vector{container.GetAt(2500)});
        // One reference is held by the vector and one by the container. After the block only the
        // vector's is left.
        EXPECT_EQ(components[2000]->RefCount(), 2);
    }
    EXPECT_EQ(components[0]->RefCount(), 1);
    EXPECT_EQ(components[2499]->RefCount(), 1);
}

// The further pages go first, in the order they were added, and the first page goes last; each page lets its
// references go from the last to the first.
TEST(Container, ReleasesTheFurtherPagesInOrderAndThenTheFirst)
{
    // Static, because a member function of a local class cannot use the automatic variables of the
    // enclosing function. It is cleared below in case the test is repeated in one process.
    static std::vector<int> released;
    struct CRecorded : Korv::CFastObject {
        int Id;
        explicit CRecorded(int id) : Id(id) {}
        ~CRecorded() override { released.push_back(Id); }
    };
    constexpr int PageSize = CPagedObjectsContainer<CRecorded, TObjectsPageKind::Preallocated>::PageSize;
    released.clear();
    {
        CPagedObjectsContainer<CRecorded, TObjectsPageKind::Preallocated> objects;
        // Fills two pages and puts two objects on a third. The container has the only reference to
        // each, so releasing it runs the destructor that records the id.
        for (int id = 0; id < 2 * PageSize + 2; ++id)
            objects.Add(Korv::MakeObject<CRecorded>(id));
    }
    std::vector<int> expected;
    for (int id = 2 * PageSize - 1; id >= PageSize; --id)
        expected.push_back(id);
    expected.insert(expected.end(), {2 * PageSize + 1, 2 * PageSize});
    for (int id = PageSize - 1; id >= 0; --id)
        expected.push_back(id);
    EXPECT_EQ(released, expected);
}

} // namespace
} // namespace Pagora
