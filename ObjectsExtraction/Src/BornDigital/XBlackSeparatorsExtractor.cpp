#include "ObjectsExtraction/Src/BornDigital/XBlackSeparatorsExtractor.h"

#include "Inc/Points.h"
#include "ObjectsExtraction/Src/BornDigital/XSeparatorHypotheses.h"
#include "ObjectsExtraction/Src/BornDigital/XTextRuns.h"
#include "ObjectsExtraction/Src/Model/BlockAllocation.h"

#include <algorithm>

namespace Pagora {

using CHypothesis = CXBlackSeparatorsExtractor::CHypothesis;
using CConsumedImages = CXBlackSeparatorsExtractor::CConsumedImages;

// A candidate rule and the born-digital objects that it was made of.
class CXBlackSeparatorsExtractor::CHypothesis : public CRectangularArea {
public:
    using CRectangularArea::CRectangularArea;
    virtual ~CHypothesis() = default;

    virtual std::unique_ptr<CHypothesis> Clone() const = 0;
    // Takes in a hypothesis of the same kind: its rectangle, and its sources after these.
    virtual void Merge(const CHypothesis& other) = 0;
    // Whether it might be a piece of text rather than a rule, so that the words that cross it must be looked at.
    virtual bool MayBeText() const = 0;
    // Adds the images that the separator is made of to those consumed.
    virtual Korv::CPtr<CXBlackSeparator> CreateSeparator(CConsumedImages& consumed) const = 0;
};

namespace {

// What a rule looks like on paper, at any resolution.
constexpr CPoints StrictMinLength{30};
constexpr CPoints MinTextLength{8};
constexpr CPoints MinImageLength{4};
// A thicker picture is rather a bar of a chart or a photograph, and a thicker drawing or text a band.
constexpr CPoints MaxRasterThickness{4};
constexpr CPoints MaxThickness{30};
constexpr int StrictMinLengthToThickness = 10;
constexpr int MinLengthToThickness = 6;
// How far apart two pieces of one rule may be, in pixels, in the content's own drawing and when only it is looked at.
constexpr int MaxPieceGap = 1;
constexpr int MaxOnlyXPieceGap = 3;

constexpr char16_t Underscore = u'_';

} // namespace

class CXBlackSeparatorsExtractor::CHypothesisByRasterImages
    : public CXHypothesisWithSources<CHypothesis, CHypothesisByRasterImages, CXRasterImage> {
public:
    using CXHypothesisWithSources::CXHypothesisWithSources;

    // Words over a picture may be drawn on it, or the picture may be a glyph of text drawn as a picture.
    bool MayBeText() const override
    {
        return std::any_of(
            Sources.begin(), Sources.end(), [](const CXRasterImage* image) { return image->TextArea > 0; });
    }

    Korv::CPtr<CXBlackSeparator> CreateSeparator(CConsumedImages& consumed) const override
    {
        return CreateXSeparatorFromImages(
            Rect(), Sources, &CXBlackSeparator::RasterImageInfos,
            [](const CXRasterImage& image) -> const auto& { return image.Infos; }, consumed);
    }
};

class CXBlackSeparatorsExtractor::CHypothesisByVectorImages
    : public CXHypothesisWithSources<CHypothesis, CHypothesisByVectorImages, CXVectorImage> {
public:
    using CXHypothesisWithSources::CXHypothesisWithSources;

    bool MayBeText() const override
    {
        return std::any_of(
            Sources.begin(), Sources.end(), [](const CXVectorImage* image) { return image->TouchesText; });
    }

    Korv::CPtr<CXBlackSeparator> CreateSeparator(CConsumedImages& consumed) const override
    {
        return CreateXSeparatorFromImages(
            Rect(), Sources, &CXBlackSeparator::VectorImageInfos,
            [](const CXVectorImage& image) -> const auto& { return image.ObjectInfos(); }, consumed);
    }
};

class CXBlackSeparatorsExtractor::CHypothesisByTextRuns
    : public CXHypothesisWithSources<CHypothesis, CHypothesisByTextRuns, const CXTextRunObjectInfo> {
public:
    using CXHypothesisWithSources::CXHypothesisWithSources;

    // A lone underscore may be a letter of a name or an address.
    bool MayBeText() const override
    {
        int charCount = 0;
        for (const CXTextRunObjectInfo* info : Sources)
            charCount += info->CharCount();
        return charCount <= 1;
    }

    Korv::CPtr<CXBlackSeparator> CreateSeparator(CConsumedImages&) const override
    {
        return CreateXSeparatorFromTextRuns<CXBlackSeparator>(Rect(), Sources);
    }
};

namespace {

// When only the content is looked at, a row takes no upright piece and a column no flat one; a square takes part in
// both.
bool mayTakePartInOnlyXLine(TOrientation orientation, const CSRect& rect)
{
    return orientation == TOrientation::Horizontal ? !IsTallerThanWide(rect) : rect.Height() >= rect.Width();
}

// Joins the hypotheses with the same two sides across, in a row of a horizontal pass or a column of a vertical one,
// whose ends lie within the gap.
void mergeLines(TOrientation orientation, std::vector<CHypothesis*> hypotheses, int gap,
    std::unordered_set<const CHypothesis*>& consumed, std::vector<std::unique_ptr<CHypothesis>>& merged)
{
    const auto lineOf = [&](const CHypothesis* hypothesis) {
        const CInterval across = hypothesis->Rect().Across(orientation);
        // A row takes hypotheses of one orientation only; a column takes both.
        const bool isUprightInRow = orientation == TOrientation::Horizontal && IsTallerThanWide(hypothesis->Rect());
        return std::tuple(across.Begin, across.End, isUprightInRow);
    };
    const auto meets = [&](CInterval reach, CInterval next) {
        return next.Begin - gap < reach.End && reach.Begin < next.End + gap;
    };
    MergeXHypothesesAlongLines(orientation, std::move(hypotheses), lineOf, meets, consumed, merged);
}

} // namespace

CXArray<CXBlackSeparator> CXBlackSeparatorsExtractor::Extract(
    const CXTextWords& words, CXArray<CXRasterImage>& rasterImages, CXArray<CXVectorImage>& vectorImages) const
{
    CXArray<CXBlackSeparator> separators;
    ExtractFromSource(TSource::RasterImages, words, rasterImages, vectorImages, separators);
    ExtractFromSource(TSource::VectorImages, words, rasterImages, vectorImages, separators);
    // Without the ink of the characters, an underscore cannot be told from the rule it stands for.
    if (HasXTextCharacters(context.Content))
        ExtractFromSource(TSource::TextRuns, words, rasterImages, vectorImages, separators);
    return separators;
}

void CXBlackSeparatorsExtractor::ExtractFromSource(TSource source, const CXTextWords& words,
    CXArray<CXRasterImage>& rasterImages, CXArray<CXVectorImage>& vectorImages,
    CXArray<CXBlackSeparator>& separators) const
{
    CHypotheses hypotheses;
    switch (source) {
    case TSource::RasterImages:
        hypotheses = CreateHypothesesByRasterImages(rasterImages);
        break;
    case TSource::VectorImages:
        hypotheses = CreateHypothesesByVectorImages(vectorImages);
        break;
    case TSource::TextRuns:
        CreateHypothesesByTextRuns(hypotheses);
        break;
    default:
        Korv::GenerateInternalError();
    }
    if (!context.IsStrict)
        MergeHypotheses(hypotheses);
    FilterHypotheses(source, words, hypotheses);

    AppendXSeparators<CConsumedImages>(hypotheses, separators, rasterImages, vectorImages);
}

CXBlackSeparatorsExtractor::CHypotheses CXBlackSeparatorsExtractor::CreateHypothesesByRasterImages(
    const CXArray<CXRasterImage>& images)
{
    CHypotheses hypotheses;
    for (const Korv::CPtr<CXRasterImage>& image : images)
        hypotheses.push_back(std::make_unique<CHypothesisByRasterImages>(image->Rect(), image));
    return hypotheses;
}

CXBlackSeparatorsExtractor::CHypotheses CXBlackSeparatorsExtractor::CreateHypothesesByVectorImages(
    const CXArray<CXVectorImage>& images)
{
    CHypotheses hypotheses;
    for (const Korv::CPtr<CXVectorImage>& image : images) {
        // Only solid strokes and filled rectangles draw a rule.
        const auto isSolidShape = [](const CXVectorOperation* operation) {
            switch (operation->GetType()) {
            case TXVectorOperationType::DrawLine:
                return static_cast<const CXVectorDrawLineOperation&>(*operation).IsSolid();
            case TXVectorOperationType::FillRect:
                return static_cast<const CXVectorFillRectOperation&>(*operation).IsSolid();
            default:
                return false;
            }
        };
        if (const CSRect rect = GetOperationsRectIfAll(*image, isSolidShape); !rect.IsEmpty())
            hypotheses.push_back(std::make_unique<CHypothesisByVectorImages>(rect, image));
    }
    return hypotheses;
}

void CXBlackSeparatorsExtractor::CreateHypothesesByTextRuns(CHypotheses& hypotheses) const
{
    Korv::Assert(hypotheses.empty());
    ForEachXTextRunInRegion(context, [&](const IXTextRun& run) { FindUnderscoreRuns(run, hypotheses); });
}

void CXBlackSeparatorsExtractor::FindUnderscoreRuns(const IXTextRun& run, CHypotheses& hypotheses) const
{
    const int count = run.GetCharCount();
    const auto addHypothesis = [&](int first, int end) {
        Korv::Assert(0 <= first && first < end && end <= count);
        hypotheses.push_back(std::make_unique<CHypothesisByTextRuns>(
            GetXTextRangeRect(context, run, first, end), MakePooled<CXTextRunObjectInfo>(run, first, end)));
    };
    int first = -1;
    for (int i = 0; i < count; ++i) {
        const bool isUnderscore = run.GetCharInfo(i).Code == Underscore;
        if (isUnderscore && first < 0) {
            first = i;
        } else if (!isUnderscore && first >= 0) {
            addHypothesis(first, i);
            first = -1;
        }
    }
    if (first >= 0)
        addHypothesis(first, count);
}

void CXBlackSeparatorsExtractor::MergeHypotheses(CHypotheses& hypotheses) const
{
    const int gap = context.IsOnlyX ? MaxOnlyXPieceGap : MaxPieceGap;
    MergeXHypothesesInRowsAndColumns(
        hypotheses, [&](TOrientation orientation, std::vector<CHypothesis*> all, auto& consumed, auto& merged) {
            if (context.IsOnlyX) {
                std::erase_if(all, [&](const CHypothesis* hypothesis) {
                    return !mayTakePartInOnlyXLine(orientation, hypothesis->Rect());
                });
            }
            mergeLines(orientation, std::move(all), gap, consumed, merged);
        });
}

CXBlackSeparatorsExtractor::CSizeLimits CXBlackSeparatorsExtractor::GetSizeLimits(TSource source) const
{
    const int resolution = context.Resolution;
    const int maxThickness =
        (source == TSource::RasterImages ? MaxRasterThickness : MaxThickness).ToPositivePixels(resolution);
    if (context.IsStrict)
        return {StrictMinLength.ToPositivePixels(resolution), maxThickness, StrictMinLengthToThickness};
    const CPoints minLength = source == TSource::TextRuns ? MinTextLength : MinImageLength;
    return {minLength.ToPositivePixels(resolution), maxThickness, MinLengthToThickness};
}

void CXBlackSeparatorsExtractor::FilterHypotheses(
    TSource source, const CXTextWords& words, CHypotheses& hypotheses) const
{
    // The content's own drawing, when the raster is looked at too, is trusted in any size.
    if (context.IsStrict || context.IsOnlyX) {
        const CSizeLimits limits = GetSizeLimits(source);
        std::erase_if(hypotheses, [&](const std::unique_ptr<CHypothesis>& h) {
            const CSRect& rect = h->Rect();
            return rect.LongerSide() < limits.MinLength || rect.ShorterSide() > limits.MaxThickness
                || rect.LongerSide() < int64_t{limits.MinLengthToThickness} * rect.ShorterSide();
        });
    }
    std::erase_if(hypotheses,
        [&](const std::unique_ptr<CHypothesis>& h) { return h->MayBeText() && IsCrossedByText(h->Rect(), words); });
    // Close parallel rules are told apart by the raster, not by the content.
    if (!context.IsOnlyX) {
        RemoveConflictingXHypotheses(hypotheses);
    }
}

bool CXBlackSeparatorsExtractor::IsCrossedByText(const CSRect& rect, const CXTextWords& words)
{
    int count = 0;
    int64_t heights = 0;
    for (const CXTextWord* word : words.GetNearbyRectObjects(rect)) {
        const int lineHeight = word->GetLineHeight();
        // A rule inside a word is a stroke of its letters.
        if (lineHeight != -1 && word->Rect().Contains(rect))
            return true;
        ++count;
        heights += lineHeight != -1 ? lineHeight : word->Rect().Height();
    }
    // Words on average less than twice as high as the hypothesis is thick are drawn with it.
    return count > 0 && heights < 2 * int64_t{rect.ShorterSide()} * count;
}

} // namespace Pagora
