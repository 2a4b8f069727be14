#pragma once

#include "ObjectsExtraction/Src/Text/Lines/LineRules.h"

namespace Pagora {

// A mark is a line of one small word, whose height and place keep it from being merged like the other words.
using CMarks = std::vector<CLineFragmentListNode*>;

// What the stages that attach marks share. A stage looks for the line of each mark among the lines as they were when it
// began, and then merges all at once.
class CMarksAttacher {
public:
    // The line height is the typical one of the list.
    CMarksAttacher(const CLineRules& rules, int lineHeight, CLineFragmentsList& lines);

    const CLineRules& Rules() const { return rules; }
    int LineHeight() const { return lineHeight; }

    // Hosts are the lines that may take marks.
    bool HasHosts() const { return !hosts.empty(); }
    CSRect GetHostsRect() const { return hostsMap.GetObjectsRect(); }

    // The one-word lines whose word passes the test, in list order.
    template<class Test>
    CMarks CollectMarks(Test&& isMark) const
    {
        CMarks marks;
        for (CLineFragmentListNode& line : lines) {
            if (const CWordFragment* word = FindLoneWord(line.Object()); word != nullptr && isMark(*word))
                marks.push_back(&line);
        }
        return marks;
    }

    // Where to look for the line of something, and what to accept.
    struct CSearch {
        CSRect Mark;
        CSRect Window;
        CQuality MinQuality;
        TBarrierTest BarrierTest = TBarrierTest::Plain;
    };

    // The host in the window that rates best, the first of equals, of those that no separator parts from the mark.
    // Null when none is good enough.
    template<class Rate>
    CLineFragmentListNode* FindHost(const CSearch& search, Rate&& rate) const
    {
        CLineFragmentListNode* best = nullptr;
        int qualityToBeat = search.MinQuality - 1;
        for (const int index : hostsMap.GetNearbyRectObjectsSet(search.Window)) {
            const CLineFragment& host = hosts[index]->Object();
            const CQuality quality = rate(host);
            if (quality > qualityToBeat && !rules.IsSeparatedByObjects(host.Rect(), search.Mark, search.BarrierTest)) {
                best = hosts[index];
                qualityToBeat = quality;
            }
        }
        return best;
    }

    // A whole stage. `searchFor` takes a mark's word, and `rate` a host and that word.
    template<class SearchFor, class Rate>
    void Attach(const CMarks& marks, SearchFor&& searchFor, Rate&& rate)
    {
        std::vector<CLineFragmentsPair> pairs;
        for (CLineFragmentListNode* mark : marks) {
            const CWordFragment& word = Korv::NotNull(FindLoneWord(mark->Object()));
            const auto rateHost = [&](const CLineFragment& host) {
                return LineContainsWordFragment(host, word) ? WorstQuality : rate(host, word);
            };
            if (CLineFragmentListNode* host = FindHost(searchFor(word), rateHost))
                pairs.push_back({host, mark});
        }
        Merge(pairs);
    }

    // Ends a stage; its marks must not be used again.
    void Merge(std::span<const CLineFragmentsPair> pairs);

private:
    const CLineRules& rules;
    int lineHeight;
    CLineFragmentsList& lines;
    std::vector<CLineFragmentListNode*> hosts;
    // In the order of `hosts`.
    CRectangularAreasMapBody hostsMap;

    void FillLinesMap();
    static bool LineContainsWordFragment(const CLineFragment& line, const CWordFragment& word);
};

// A mark of lower quality stays alone.
inline constexpr CQuality MinMarkQuality{68};

// Attaches the marks of the list to their lines, by all the stages that the rules ask for.
void MergeNeighbourLines(const CLineRules& rules, CLineFragmentsList& lines);

} // namespace Pagora
