#include "ObjectsExtraction/Src/BornDigital/XDottedSeparatorsExtractor.h"

#include "Inc/Points.h"

#include "ObjectsExtraction/Src/BornDigital/XBlackSeparatorsExtractor.h"
#include "ObjectsExtraction/Src/BornDigital/XTextRuns.h"
#include "ObjectsExtraction/Src/Model/BlockAllocation.h"

#include <algorithm>

namespace Pagora {

using CHypothesis = CXDottedSeparatorsExtractor::CHypothesis;
using CConsumedImages = CXDottedSeparatorsExtractor::CConsumedImages;

// A candidate dotted line and the born-digital objects that it was made of.
class CXDottedSeparatorsExtractor::CHypothesis : public CRectangularArea {
public:
    using CRectangularArea::CRectangularArea;
    virtual ~CHypothesis() = default;

    virtual std::unique_ptr<CHypothesis> Clone() const = 0;
    // Takes in a hypothesis of the same kind: its rectangle, its sources after these, and its dots.
    virtual void Merge(const CHypothesis& other) = 0;
    virtual bool HasFewerDotsThan(int count) const = 0;
    // Whether it might be drawn as a part of text, so that the words that cross it must be looked at.
    virtual bool MayBeText() const = 0;
    // Adds the images that the separator is made of to those consumed.
    virtual Korv::CPtr<CXDottedSeparator> CreateSeparator(CConsumedImages& consumed) const = 0;
};

namespace {

constexpr int MinDotCount = 5;
constexpr CPoints MinLength{30};
constexpr int MinLengthToThickness = 10;
// Leaders of one line broken by a tab or a change of font.
constexpr CPoints MaxGap{3};

// The characters that leaders are typed with, a set at a time; an ellipsis counts as three full stops.
constexpr std::u16string_view FillerSets[] = {u".\u2026", u"-"};
constexpr char16_t Ellipsis = u'\u2026';
constexpr int EllipsisDotCount = 3;

int dotCountOf(char16_t code)
{
    return code == Ellipsis ? EllipsisDotCount : 1;
}

bool isTallerThanWide(const CSRect& rect)
{
    return rect.Height() > rect.Width();
}

template<class Derived, class Source>
class CHypothesisWithSources : public CHypothesis {
public:
    std::vector<Korv::CPtr<Source>> Sources;

    CHypothesisWithSources(const CSRect& rect, Korv::CPtr<Source> source) : CHypothesis(rect)
    {
        Korv::NotNull(source);
        Sources.push_back(std::move(source));
    }

    std::unique_ptr<CHypothesis> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

    void Merge(const CHypothesis& other) override
    {
        const Derived& same = *Korv::CheckCast<const Derived>(&other);
        UniteRect(same.Rect());
        Sources.insert(Sources.end(), same.Sources.begin(), same.Sources.end());
        static_cast<Derived&>(*this).MergeCounts(same);
    }
};

} // namespace

class CXDottedSeparatorsExtractor::CHypothesisByVectorImages
    : public CHypothesisWithSources<CHypothesisByVectorImages, CXVectorImage> {
public:
    using CHypothesisWithSources::CHypothesisWithSources;

    void MergeCounts(const CHypothesisByVectorImages&) {}
    // The dashes of a drawing are not counted.
    bool HasFewerDotsThan(int) const override { return false; }
    // Text may be underlined or struck through with dashes.
    bool MayBeText() const override { return true; }

    Korv::CPtr<CXDottedSeparator> CreateSeparator(CConsumedImages& consumed) const override
    {
        const auto separator = Korv::MakeObject<CXDottedSeparator>(
            Rect(), Rect().Width() < Rect().Height() ? TOrientation::Vertical : TOrientation::Horizontal);
        for (const CXVectorImage* image : Sources) {
            separator->VectorImageInfos.insert(
                separator->VectorImageInfos.end(), image->ObjectInfos().begin(), image->ObjectInfos().end());
            consumed.insert(image);
        }
        return separator;
    }
};

class CXDottedSeparatorsExtractor::CHypothesisByTextRuns
    : public CHypothesisWithSources<CHypothesisByTextRuns, const CXTextRunObjectInfo> {
public:
    CHypothesisByTextRuns(const CSRect& rect, Korv::CPtr<const CXTextRunObjectInfo> info, int dotCount) :
        CHypothesisWithSources(rect, std::move(info)), dotCount(dotCount)
    {
        Korv::Assert(dotCount >= 0);
    }

    void MergeCounts(const CHypothesisByTextRuns& other) { dotCount += other.dotCount; }
    bool HasFewerDotsThan(int count) const override { return dotCount < count; }
    // The characters were told apart from text when they were read.
    bool MayBeText() const override { return false; }

    // Leaders always stand in a line of text.
    Korv::CPtr<CXDottedSeparator> CreateSeparator(CConsumedImages&) const override
    {
        const auto separator = Korv::MakeObject<CXDottedSeparator>(Rect(), TOrientation::Horizontal);
        separator->TextRunInfos.assign(Sources.begin(), Sources.end());
        return separator;
    }

private:
    int dotCount;
};

namespace {

// Joins the chains of a row, or of a column, of hypotheses no further apart than the gap. The chains that are made are
// listed in the merged ones, and their members in the consumed ones.
void mergeChains(TOrientation orientation, std::vector<CHypothesis*>& group, int maxGap,
    std::unordered_set<const CHypothesis*>& consumed, std::vector<std::unique_ptr<CHypothesis>>& merged)
{
    std::stable_sort(group.begin(), group.end(), [&](const CHypothesis* a, const CHypothesis* b) {
        return a->Rect().Along(orientation).Begin < b->Rect().Along(orientation).Begin;
    });
    for (size_t first = 0; first < group.size();) {
        CInterval reach = group[first]->Rect().Along(orientation);
        size_t end = first + 1;
        for (; end < group.size(); ++end) {
            const CInterval next = group[end]->Rect().Along(orientation);
            if (std::max(0, std::max(next.Begin, reach.Begin) - std::min(next.End, reach.End)) > maxGap)
                break;
            reach = {std::min(reach.Begin, next.Begin), std::max(reach.End, next.End)};
        }
        if (end - first >= 2) {
            std::unique_ptr<CHypothesis> chain = group[first]->Clone();
            consumed.insert(group[first]);
            for (size_t k = first + 1; k < end; ++k) {
                chain->Merge(*group[k]);
                consumed.insert(group[k]);
            }
            merged.push_back(std::move(chain));
        }
        first = end;
    }
}

// The hypotheses with the same two sides across, whatever their orientation, lie in one row of a horizontal pass or
// one column of a vertical one.
void mergeLines(TOrientation orientation, std::vector<CHypothesis*> hypotheses, int maxGap,
    std::unordered_set<const CHypothesis*>& consumed, std::vector<std::unique_ptr<CHypothesis>>& merged)
{
    const auto key = [&](const CHypothesis* hypothesis) {
        const CInterval across = hypothesis->Rect().Across(orientation);
        return std::pair(across.Begin, across.End);
    };
    std::stable_sort(hypotheses.begin(), hypotheses.end(),
        [&](const CHypothesis* a, const CHypothesis* b) { return key(a) < key(b); });
    for (size_t first = 0; first < hypotheses.size();) {
        size_t end = first + 1;
        while (end < hypotheses.size() && key(hypotheses[end]) == key(hypotheses[first]))
            ++end;
        if (end - first >= 2) {
            std::vector<CHypothesis*> group(hypotheses.begin() + first, hypotheses.begin() + end);
            mergeChains(orientation, group, maxGap, consumed, merged);
        }
        first = end;
    }
}

} // namespace

CXDottedSeparatorsExtractor::CXDottedSeparatorsExtractor(const CXExtractionContext& context) :
    CDebugInfoLogger(context.Resolution), context(context), minDotCount(MinDotCount),
    minLength(MinLength.ToPositivePixels(context.Resolution)), minLengthToThickness(MinLengthToThickness),
    maxGap(MaxGap.ToPositivePixels(context.Resolution))
{}

void CXDottedSeparatorsExtractor::Extract(TXDottedSource source, const CXTextWords& words,
    CXArray<CXVectorImage>& vectorImages, CXArray<CXDottedSeparator>& separators) const
{
    CHypotheses hypotheses;
    switch (source) {
    case TXDottedSource::VectorImages:
        hypotheses = CreateHypothesesByVectorImages(vectorImages);
        break;
    case TXDottedSource::TextRuns:
        CreateHypothesesByTextRuns(hypotheses);
        break;
    default:
        Korv::GenerateInternalError();
    }
    if (!context.IsStrict)
        MergeHypotheses(hypotheses);
    FilterHypotheses(words, hypotheses);

    CConsumedImages consumed;
    for (const std::unique_ptr<CHypothesis>& hypothesis : hypotheses)
        separators.push_back(hypothesis->CreateSeparator(consumed));
    std::erase_if(vectorImages, [&](const CXVectorImage* image) { return consumed.contains(image); });
}

CXDottedSeparatorsExtractor::CHypotheses CXDottedSeparatorsExtractor::CreateHypothesesByVectorImages(
    const CXArray<CXVectorImage>& images)
{
    CHypotheses hypotheses;
    for (const Korv::CPtr<CXVectorImage>& image : images) {
        const auto isDash = [](const CXVectorOperation* operation) {
            return operation->GetType() == TXVectorOperationType::DrawLine
                && !static_cast<const CXVectorDrawLineOperation&>(*operation).IsSolid();
        };
        const auto& operations = image->Operations();
        if (!std::all_of(operations.begin(), operations.end(), isDash))
            continue;
        CSRect dashes;
        for (const CXVectorOperation* operation : operations)
            dashes.SetUnion(dashes, operation->Rect());
        if (const CSRect rect = dashes & image->Rect(); !rect.IsEmpty())
            hypotheses.push_back(std::make_unique<CHypothesisByVectorImages>(rect, image));
    }
    return hypotheses;
}

void CXDottedSeparatorsExtractor::CreateHypothesesByTextRuns(CHypotheses& hypotheses) const
{
    Korv::Assert(hypotheses.empty());
    ForEachXTextRunInRegion(context, [&](const IXTextRun& run) { FindFillerRuns(run, hypotheses); });
}

void CXDottedSeparatorsExtractor::FindFillerRuns(const IXTextRun& run, CHypotheses& hypotheses) const
{
    const int count = run.GetCharCount();
    const auto addHypothesis = [&](int first, int end, int dots) {
        Korv::Assert(0 <= first && first < end && end <= count);
        hypotheses.push_back(std::make_unique<CHypothesisByTextRuns>(
            GetXTextRangeRect(context, run, first, end), MakePooled<CXTextRunObjectInfo>(run, first, end), dots));
    };
    const std::u16string_view* set = nullptr;
    int start = -1;
    int dots = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t code = run.GetCharInfo(i).Code;
        if (set != nullptr && set->find(code) != std::u16string_view::npos) {
            dots += dotCountOf(code);
            continue;
        }
        if (set != nullptr) {
            addHypothesis(start, i, dots);
            set = nullptr;
            start = -1;
            dots = 0;
        }
        for (const std::u16string_view& filler : FillerSets) {
            if (filler.find(code) != std::u16string_view::npos) {
                set = &filler;
                start = i;
                dots = dotCountOf(code);
                break;
            }
        }
    }
    if (set != nullptr)
        addHypothesis(start, count, dots);
}

void CXDottedSeparatorsExtractor::MergeHypotheses(CHypotheses& hypotheses) const
{
    std::vector<CHypothesis*> all;
    for (const std::unique_ptr<CHypothesis>& hypothesis : hypotheses)
        all.push_back(hypothesis.get());
    std::unordered_set<const CHypothesis*> consumed;
    CHypotheses merged;
    mergeLines(TOrientation::Horizontal, all, maxGap, consumed, merged);
    mergeLines(TOrientation::Vertical, all, maxGap, consumed, merged);

    std::erase_if(hypotheses, [&](const std::unique_ptr<CHypothesis>& h) { return consumed.contains(h.get()); });
    std::move(merged.begin(), merged.end(), std::back_inserter(hypotheses));
}

void CXDottedSeparatorsExtractor::FilterHypotheses(const CXTextWords& words, CHypotheses& hypotheses) const
{
    std::erase_if(hypotheses, [&](const std::unique_ptr<CHypothesis>& h) { return h->HasFewerDotsThan(minDotCount); });
    if (context.IsStrict) {
        std::erase_if(hypotheses, [&](const std::unique_ptr<CHypothesis>& h) {
            const CSRect& rect = h->Rect();
            return rect.LongerSide() < minLength || rect.LongerSide() < minLengthToThickness * rect.ShorterSide();
        });
    }
    std::erase_if(hypotheses,
        [&](const std::unique_ptr<CHypothesis>& h) { return h->MayBeText() && IsCrossedByText(h->Rect(), words); });

    std::vector<CSRect> rects;
    for (const std::unique_ptr<CHypothesis>& hypothesis : hypotheses)
        rects.push_back(hypothesis->Rect());
    const std::vector<bool> isConflicting = CXBlackSeparatorsExtractor::FindConflicts(rects);
    size_t i = 0;
    std::erase_if(hypotheses, [&](const std::unique_ptr<CHypothesis>&) { return isConflicting[i++]; });
}

bool CXDottedSeparatorsExtractor::IsCrossedByText(const CSRect& rect, const CXTextWords& words)
{
    int count = 0;
    int crossingCount = 0;
    int64_t heights = 0;
    const bool isUpright = isTallerThanWide(rect);
    for (const CXTextWord* word : words.GetNearbyRectObjects(rect)) {
        const int lineHeight = word->GetLineHeight();
        ++count;
        heights += lineHeight != -1 ? lineHeight : word->Rect().Height();
        // Text that runs across a line cuts through it.
        if (isUpright ? word->IsHorizontal() : word->IsVertical())
            ++crossingCount;
    }
    return count > 0 && (crossingCount >= 2 || heights < 2 * int64_t{rect.ShorterSide()} * count);
}

} // namespace Pagora
