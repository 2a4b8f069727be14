#include "ObjectsExtraction/Src/BornDigital/XDottedSeparatorsExtractor.h"

#include "Inc/Points.h"
#include "ObjectsExtraction/Src/BornDigital/XBlackSeparatorsExtractor.h"
#include "ObjectsExtraction/Src/BornDigital/XSeparatorHypotheses.h"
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

} // namespace

class CXDottedSeparatorsExtractor::CHypothesisByVectorImages
    : public CXHypothesisWithSources<CHypothesis, CHypothesisByVectorImages, CXVectorImage> {
public:
    using CXHypothesisWithSources::CXHypothesisWithSources;

    // The dashes of a drawing are not counted.
    bool HasFewerDotsThan(int) const override { return false; }
    // Text may be underlined or struck through with dashes.
    bool MayBeText() const override { return true; }

    Korv::CPtr<CXDottedSeparator> CreateSeparator(CConsumedImages& consumed) const override
    {
        return CreateXSeparatorFromImages(
            Rect(), Sources, &CXDottedSeparator::VectorImageInfos,
            [](const CXVectorImage& image) -> const auto& { return image.ObjectInfos(); }, consumed);
    }
};

class CXDottedSeparatorsExtractor::CHypothesisByTextRuns
    : public CXHypothesisWithSources<CHypothesis, CHypothesisByTextRuns, const CXTextRunObjectInfo> {
public:
    CHypothesisByTextRuns(const CSRect& rect, Korv::CPtr<const CXTextRunObjectInfo> info, int dotCount) :
        CXHypothesisWithSources(rect, std::move(info)), dotCount(dotCount)
    {
        Korv::Assert(dotCount >= 0);
    }

    void MergeCounts(const CHypothesisByTextRuns& other) { dotCount += other.dotCount; }
    bool HasFewerDotsThan(int count) const override { return dotCount < count; }
    // The characters were told apart from text when they were read.
    bool MayBeText() const override { return false; }

    Korv::CPtr<CXDottedSeparator> CreateSeparator(CConsumedImages&) const override
    {
        return CreateXSeparatorFromTextRuns<CXDottedSeparator>(Rect(), Sources);
    }

private:
    int dotCount;
};

namespace {

// Joins the hypotheses with the same two sides across, whatever their orientation, in a row of a horizontal pass or a
// column of a vertical one, when no further apart than the gap.
void mergeLines(TOrientation orientation, std::vector<CHypothesis*> hypotheses, int maxGap,
    std::unordered_set<const CHypothesis*>& consumed, std::vector<std::unique_ptr<CHypothesis>>& merged)
{
    const auto lineOf = [&](const CHypothesis* hypothesis) {
        const CInterval across = hypothesis->Rect().Across(orientation);
        return std::pair(across.Begin, across.End);
    };
    const auto meets = [&](CInterval reach, CInterval next) {
        return std::max(0, std::max(next.Begin, reach.Begin) - std::min(next.End, reach.End)) <= maxGap;
    };
    MergeXHypothesesAlongLines(orientation, std::move(hypotheses), lineOf, meets, consumed, merged);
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

    AppendXSeparators<CConsumedImages>(hypotheses, separators, vectorImages);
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
        if (const CSRect rect = GetOperationsRectIfAll(*image, isDash); !rect.IsEmpty())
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
    MergeXHypothesesInRowsAndColumns(
        hypotheses, [&](TOrientation orientation, std::vector<CHypothesis*> all, auto& consumed, auto& merged) {
            mergeLines(orientation, std::move(all), maxGap, consumed, merged);
        });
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

    // Close parallel lines are the edges of one thing, in the content as on paper.
    RemoveConflictingXHypotheses(hypotheses);
}

bool CXDottedSeparatorsExtractor::IsCrossedByText(const CSRect& rect, const CXTextWords& words)
{
    int count = 0;
    int crossingCount = 0;
    int64_t heights = 0;
    const bool isUpright = IsTallerThanWide(rect);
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
