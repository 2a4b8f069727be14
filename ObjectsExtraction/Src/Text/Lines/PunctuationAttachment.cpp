#include "ObjectsExtraction/Src/Text/Lines/PunctuationAttachment.h"

#include "Inc/Points.h"
#include "ObjectsExtraction/Src/Text/Lines/CrowdedMarks.h"
#include "ObjectsExtraction/Src/Text/PunctuationLinePositioner.h"
#include "ObjectsExtraction/Src/Text/PunctuationShapes.h"

namespace Pagora {

namespace {

class CPunctuationStages {
public:
    explicit CPunctuationStages(CMarksAttacher& attacher) :
        attacher(attacher), rules(attacher.Rules()), lineHeight(attacher.LineHeight())
    {}

    void Run()
    {
        if (!rules.SkipMarksAttachment) {
            // The crowd test only reads the lines, so the first extension takes the same marks.
            CMarks marks = CollectMarkLines();
            crowded = DetectCrowdedMarks(attacher, marks);
            ExtendLinesByNeighbours(std::move(marks));
        }
        if (!rules.SkipMarksMergeByNeighbours)
            MergeByNeighbours();
        // The lines have grown, and may now reach further marks.
        if (!rules.SkipMarksAttachment)
            ExtendLinesByNeighbours(CollectMarkLines());
    }

private:
    // A dash may lie this far outside the band of its line.
    static constexpr CPoints DashMargin{1};
    // Under the relaxed rules, what is more than so many times thinner than a line is dirt.
    static constexpr int MaxLineToMarkThickness = 18;

    CMarksAttacher& attacher;
    const CLineRules& rules;
    int lineHeight;
    // Made once and shared by the stages. The list owns its nodes, and each stage's merge takes the absorbed marks out
    // of it and frees them, so the set may keep the addresses of freed nodes, which the node pool gives to the next
    // line node made. None is made while the stages run: they only take nodes out of the list, and the set is asked
    // only about nodes that are in it, each of which was there when the set was made.
    std::optional<CCrowdedMarks> crowded;

    CMarks CollectMarkLines() const;
    int usualSizeFactor() const { return rules.RelaxedMergeRules ? 3 : 4; }
    void RemoveOversizedMarks(CMarks& marks, int factor) const;
    void RemoveCrowdedMarks(CMarks& marks) const;

    // Takes the mark lines of the list as it stands when it is called.
    void ExtendLinesByNeighbours(CMarks marks);
    CMarksAttacher::CSearch searchAlong(const CWordFragment& mark) const;
    CQuality CalculatePunctuationQuality(const CLineFragment& line, const CWordFragment& mark) const;

    void MergeByNeighbours();
    CMarksAttacher::CSearch searchAcross(const CWordFragment& mark) const;
    CQuality CalculateLineNeighbourQuality(const CLineFragment& line, const CWordFragment& mark) const;
    bool isLandmark(const CLineFragment& line, const CWordFragment& word) const;
};

CMarks CPunctuationStages::CollectMarkLines() const
{
    return attacher.CollectMarks([this](const CWordFragment& word) {
        return IsPunctuationLike(word) || (rules.HieroglyphLineRules && IsDashShape(word, rules.Orientation));
    });
}

// The factor says how many marks must fit into the line height.
void CPunctuationStages::RemoveOversizedMarks(CMarks& marks, int factor) const
{
    std::erase_if(marks, [&](const CLineFragmentListNode* mark) {
        return lineHeight < factor * mark->Rect().ShorterSide()
            && (!rules.RelaxedMergeRules || int64_t{lineHeight} * lineHeight < 2 * mark->Rect().Area());
    });
}

void CPunctuationStages::RemoveCrowdedMarks(CMarks& marks) const
{
    std::erase_if(marks, [this](const CLineFragmentListNode* mark) { return crowded->contains(mark); });
}

void CPunctuationStages::ExtendLinesByNeighbours(CMarks marks)
{
    if (!rules.HieroglyphLineRules && !rules.PermissiveMarks) {
        RemoveOversizedMarks(marks, usualSizeFactor());
        RemoveCrowdedMarks(marks);
    }
    attacher.Attach(
        marks, [this](const CWordFragment& mark) { return searchAlong(mark); },
        [this](
            const CLineFragment& line, const CWordFragment& mark) { return CalculatePunctuationQuality(line, mark); });
}

CMarksAttacher::CSearch CPunctuationStages::searchAlong(const CWordFragment& mark) const
{
    const CSRect& rect = mark.Rect();
    const int reach = rules.RelaxedMergeRules ? std::max(lineHeight, rect.LongerSide()) : lineHeight;
    const bool hasMargin =
        !rules.HieroglyphLineRules && !rules.MarksGeometry.IsFar && IsDashShape(mark, rules.Orientation);
    const int margin = hasMargin ? std::min(DashMargin.ToPositivePixels(rules.Resolution), rect.ShorterSide()) : 0;
    return {.Mark = rect,
        .Window = rect.Inflated(rules.Orientation, 2 * reach, margin),
        .MinQuality = MinMarkQuality,
        .BarrierTest = rules.RelaxedMergeRules ? TBarrierTest::Strict : TBarrierTest::Plain};
}

CQuality CPunctuationStages::CalculatePunctuationQuality(const CLineFragment& line, const CWordFragment& mark) const
{
    const CInterval band = rules.Across(line.Rect());
    if (rules.IsOnlyXInfo) {
        if (const std::optional<CQuality> byKernel = CalculateKernelOverlapQuality(band, mark))
            return *byKernel;
    }
    if (rules.RelaxedMergeRules && MaxLineToMarkThickness * rules.Across(mark.Rect()).Length() < band.Length())
        return WorstQuality;

    const int height = rules.RelaxedMergeRules ? band.Length() : std::min(band.Length(), lineHeight);
    const int gap = Gap(rules.Along(line.Rect()), rules.Along(mark.Rect()));
    if (gap > 2 * height)
        return WorstQuality;

    const CPunctuationPosition position = CPunctuationLinePositioner::Position(band, mark, rules.Orientation,
        rules.UseLineLengthInMerge ? TPunctuationMargins::Tight : TPunctuationMargins::Wide);
    // A dash at some distance is more likely a bullet or a rule than a part of the line.
    const bool isHieroglyphColumn = rules.Orientation == TOrientation::Vertical && rules.HieroglyphLineRules;
    const bool mustBeClose =
        position.Zone == TPunctuationZone::Middle && (position.Kind == TPunctuationKind::Dash || isHieroglyphColumn);
    const CQuality byGap =
        mustBeClose ? FallingRamp(gap, height / 2, height) : FallingRamp(gap, height, 3 * height / 2);
    return MultiplyQualities(byGap, position.Quality);
}

void CPunctuationStages::MergeByNeighbours()
{
    const CMarksGeometry geometry = rules.MarksGeometry;
    CMarks marks = attacher.CollectMarks(
        [&](const CWordFragment& word) { return geometry.IsLoose || IsClassifiedAsPunctuation(word); });
    RemoveOversizedMarks(marks, geometry.IsLoose && !geometry.IsFar ? 2 : usualSizeFactor());
    if (!crowded)
        crowded = DetectCrowdedMarks(attacher, marks);
    RemoveCrowdedMarks(marks);
    attacher.Attach(
        marks, [this](const CWordFragment& mark) { return searchAcross(mark); },
        [this](const CLineFragment& line, const CWordFragment& mark) {
            return CalculateLineNeighbourQuality(line, mark);
        });
}

// Accents lie further from their letters than the marks under them, so the window reaches further towards the foot of
// the letters: down, or to the left in a vertical line.
CMarksAttacher::CSearch CPunctuationStages::searchAcross(const CWordFragment& mark) const
{
    const CSRect& rect = mark.Rect();
    const int size = rules.Across(rect).Length();
    const int footReach = rules.MarksGeometry.IsFar ? 3 * size : size + lineHeight / 8;
    const CInterval across = rules.Orientation == TOrientation::Horizontal
        ? CInterval{rect.Top - size, rect.Bottom + footReach}
        : CInterval{rect.Left - footReach, rect.Right + size};
    return {.Mark = rect,
        .Window = CSRect::FromRanges(rules.Orientation, rules.Along(rect).Inflated(2 * size), across),
        .MinQuality = HalfQuality};
}

// The mark must suit the line as a whole, but is rated by the word that it suits best.
CQuality CPunctuationStages::CalculateLineNeighbourQuality(const CLineFragment& line, const CWordFragment& mark) const
{
    const auto rate = [&](const CSRect& text) {
        return CLinesBuilder::CalculateNeighbourQuality(
            text, mark.Rect(), lineHeight, rules.MarksGeometry, rules.Orientation);
    };
    CQuality best = WorstQuality;
    if (rate(line.Rect()) == WorstQuality)
        return best;
    for (const CWordFragment* word : line.Words()) {
        if (isLandmark(line, *word))
            best = std::max(best, rate(word->Rect()));
    }
    return best;
}

// Sure text that fills most of the line's band.
bool CPunctuationStages::isLandmark(const CLineFragment& line, const CWordFragment& word) const
{
    const CInterval band = rules.Across(line.Rect()), across = rules.Across(word.Rect());
    return word.TextQuality() > rules.WordThresholds.Landmark && across.Begin - band.Begin < 3 * across.Length() / 2
        && band.End - across.End < across.Length();
}

} // namespace

void AttachPunctuation(CMarksAttacher& attacher)
{
    CPunctuationStages(attacher).Run();
}

} // namespace Pagora
