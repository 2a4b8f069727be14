// What the born-digital separator extractors share about their hypotheses: the sources a hypothesis is made of, how
// the hypotheses of one row or one column are joined into chains, and how the kept ones become separators. Each
// extractor keeps its own rules for which hypotheses share a line and which ones meet.
#pragma once

#include "ObjectsExtraction/Src/BornDigital/XBlackSeparatorsExtractor.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Pagora {

// An upright hypothesis; a square one counts as flat.
constexpr bool IsTallerThanWide(const CSRect& rect)
{
    return rect.Height() > rect.Width();
}

// Of a separator made from the hypothesis over the rectangle: a square one is flat.
constexpr TOrientation OrientationOfXHypothesis(const CSRect& rect)
{
    return IsTallerThanWide(rect) ? TOrientation::Vertical : TOrientation::Horizontal;
}

// A new separator over the rectangle whose links in `infos` are those of each image in turn, as `infosOf` gives them;
// the images go to the consumed ones.
template<class Separator, class Image, class Infos, class InfosOf, class Consumed>
Korv::CPtr<Separator> CreateXSeparatorFromImages(const CSRect& rect, const std::vector<Korv::CPtr<Image>>& images,
    Infos Separator::*infos, InfosOf&& infosOf, Consumed& consumed)
{
    const auto separator = Korv::MakeObject<Separator>(rect, OrientationOfXHypothesis(rect));
    Infos& links = (*separator).*infos;
    for (const Image* image : images) {
        const auto& imageInfos = infosOf(*image);
        links.insert(links.end(), imageInfos.begin(), imageInfos.end());
        consumed.insert(image);
    }
    return separator;
}

// A new separator linked to the runs. Characters always stand in a line of text, whatever their box.
template<class Separator>
Korv::CPtr<Separator> CreateXSeparatorFromTextRuns(
    const CSRect& rect, const std::vector<Korv::CPtr<const CXTextRunObjectInfo>>& runs)
{
    const auto separator = Korv::MakeObject<Separator>(rect, TOrientation::Horizontal);
    separator->TextRunInfos.assign(runs.begin(), runs.end());
    return separator;
}

// Appends the separators of the hypotheses in their order, and takes the images that they are made of out of their
// arrays; the other images keep their order. `Consumed` is the set that the hypotheses fill with those images.
template<class Consumed, class Hypothesis, class Separator, class... Images>
void AppendXSeparators(const std::vector<std::unique_ptr<Hypothesis>>& hypotheses, CXArray<Separator>& separators,
    CXArray<Images>&... images)
{
    Consumed consumed;
    for (const std::unique_ptr<Hypothesis>& hypothesis : hypotheses)
        separators.push_back(hypothesis->CreateSeparator(consumed));
    (std::erase_if(images, [&](const Images* image) { return consumed.contains(image); }), ...);
}

// A hypothesis of the kind `Derived`, with the base `Base` of its extractor, made of objects of the type `Source`.
// `Derived` may add counts of its own, which `MergeCounts` adds up.
template<class Base, class Derived, class Source>
class CXHypothesisWithSources : public Base {
public:
    std::vector<Korv::CPtr<Source>> Sources;

    // A missing source is an internal error.
    CXHypothesisWithSources(const CSRect& rect, Korv::CPtr<Source> source) : Base(rect)
    {
        Korv::NotNull(source);
        Sources.push_back(std::move(source));
    }

    std::unique_ptr<Base> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

    // A hypothesis of another kind is an internal error.
    void Merge(const Base& other) override
    {
        const Derived& same = *Korv::CheckCast<const Derived>(&other);
        this->UniteRect(same.Rect());
        Sources.insert(Sources.end(), same.Sources.begin(), same.Sources.end());
        static_cast<Derived&>(*this).MergeCounts(same);
    }

    void MergeCounts(const Derived&) {}
};

// Joins the hypotheses that share a line, as `lineOf` tells, in chains along it: each next one in order of its start
// joins when `meets` holds for it and the reach of the chain so far. A chain of two or more becomes a clone of its
// first member merged with the others in turn; it is appended to the merged ones, and its members go to the consumed
// ones.
template<class Hypothesis, class LineOf, class Meets>
void MergeXHypothesesAlongLines(TOrientation orientation, std::vector<Hypothesis*> hypotheses, LineOf&& lineOf,
    Meets&& meets, std::unordered_set<const Hypothesis*>& consumed, std::vector<std::unique_ptr<Hypothesis>>& merged)
{
    const auto start = [&](const Hypothesis* h) { return h->Rect().Along(orientation).Begin; };
    // By line, and along each line by start.
    std::stable_sort(hypotheses.begin(), hypotheses.end(), [&](const Hypothesis* a, const Hypothesis* b) {
        return std::pair(lineOf(a), start(a)) < std::pair(lineOf(b), start(b));
    });
    for (size_t first = 0; first < hypotheses.size();) {
        CInterval reach = hypotheses[first]->Rect().Along(orientation);
        size_t end = first + 1;
        for (; end < hypotheses.size() && lineOf(hypotheses[end]) == lineOf(hypotheses[first]); ++end) {
            const CInterval next = hypotheses[end]->Rect().Along(orientation);
            if (!meets(reach, next))
                break;
            reach = {std::min(reach.Begin, next.Begin), std::max(reach.End, next.End)};
        }
        if (end - first >= 2) {
            std::unique_ptr<Hypothesis> chain = hypotheses[first]->Clone();
            consumed.insert(hypotheses[first]);
            for (size_t k = first + 1; k < end; ++k) {
                chain->Merge(*hypotheses[k]);
                consumed.insert(hypotheses[k]);
            }
            merged.push_back(std::move(chain));
        }
        first = end;
    }
}

// Merges the hypotheses along rows, then along columns, both times over all of them, so that one piece may go into a
// merged row and a merged column. `mergeLines` (orientation, hypotheses, consumed, merged) joins those of one pass.
// The merged hypotheses, rows first and each in the order it was made, take the place of those they were made of;
// merged ones are not merged again.
template<class Hypothesis, class MergeLines>
void MergeXHypothesesInRowsAndColumns(std::vector<std::unique_ptr<Hypothesis>>& hypotheses, MergeLines&& mergeLines)
{
    std::vector<Hypothesis*> all;
    all.reserve(hypotheses.size());
    for (const std::unique_ptr<Hypothesis>& hypothesis : hypotheses)
        all.push_back(hypothesis.get());
    std::unordered_set<const Hypothesis*> consumed;
    std::vector<std::unique_ptr<Hypothesis>> merged;
    mergeLines(TOrientation::Horizontal, all, consumed, merged);
    mergeLines(TOrientation::Vertical, all, consumed, merged);

    std::erase_if(hypotheses, [&](const std::unique_ptr<Hypothesis>& h) { return consumed.contains(h.get()); });
    std::move(merged.begin(), merged.end(), std::back_inserter(hypotheses));
}

// Removes both hypotheses of every pair that `CXBlackSeparatorsExtractor::AreConflicting`. The others keep their order.
template<class Hypothesis>
void RemoveConflictingXHypotheses(std::vector<std::unique_ptr<Hypothesis>>& hypotheses)
{
    std::vector<CSRect> rects;
    rects.reserve(hypotheses.size());
    for (const std::unique_ptr<Hypothesis>& hypothesis : hypotheses)
        rects.push_back(hypothesis->Rect());
    const std::vector<bool> isConflicting = CXBlackSeparatorsExtractor::FindConflicts(rects);
    size_t i = 0;
    std::erase_if(hypotheses, [&](const std::unique_ptr<Hypothesis>&) { return isConflicting[i++]; });
}

} // namespace Pagora
