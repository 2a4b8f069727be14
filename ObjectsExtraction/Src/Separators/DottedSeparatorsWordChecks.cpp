/*
 * Turns the words around a dotted separator into factors for its quality; text that would explain
 * the dots lowers a factor. CSurroundingText first sifts its words and derives the height, the map
 * and the mean thickness, and the checks then only read them. The check against crossing words
 * passes the words it finds nearby to a CAlignedDotsCounter, which tallies dots at the edges and
 * the middle of the lines and is asked for its verdict after the last word. Most tallies are set
 * against the number of dots or the size of the separator.
 */
#include "ObjectsExtraction/Src/Separators/DottedSeparatorsWordChecks.h"

#include "Toolset/Statistics/NumericalTools.h"

namespace Pagora {

namespace {

using Korv::rational;

int64_t sumOfThicknesses(const CWordFragmentsList& words)
{
    int64_t sum = 0;
    for (const CWordFragmentListNode& word : words)
        sum += word->Thickness();
    return sum;
}

// Text may cover a quarter of a separator's length for free. The more dots there are, the less the rest matters.
CQuality rateCoveredLength(const CDottedSeparator& separator, int64_t covered)
{
    const int dotCount = GetDottedSeparatorDots(separator).Size();
    // Overlaps are added word by word, so the share can exceed one. With 8 dots the factor is at
    // its worst when twice the length is covered, with 20 dots at five times.
    return FallingRamp(rational(covered, separator.Length()), rational(1, 4), rational(dotCount, 4));
}

// The mean letter of a word.
struct CLetterBox {
    CInterval Across;
    int Length = 0;
};

CLetterBox calculateLetterBox(const CWordFragment& word)
{
    const int64_t count = std::ssize(word.Components());
    // Without components the length stays zero, so AddWord gives the word no reach beyond its own
    // rect.
    if (count == 0)
        return {word.Across()};
    int64_t begins = 0;
    int64_t ends = 0;
    int64_t lengths = 0;
    for (const CRasterComponent* letter : word.Components()) {
        begins += letter->Rect().Across(word.Orientation()).Begin;
        ends += letter->Rect().Across(word.Orientation()).End;
        lengths += letter->Rect().Length(word.Orientation());
    }
    return {{RoundedDivide(begins, count), RoundedDivide(ends, count)}, RoundedDivide(lengths, count)};
}

// A stray dash of the separator itself, which has been taken for a word.
bool IsThinDashInsideSeparator(const CWordFragment& word, const CDottedSeparator& separator)
{
    Korv::Assert(word.Orientation() != separator.Orientation() && word.Rect().Intersects(separator.Rect()));
    // The word's length runs across the separator. In a separator 10 thick, a word 3 long and 8
    // thick is such a dash, as 6 is below both.
    return 2 * word.Length() < separator.Thickness() && 2 * word.Length() < word.Thickness();
}

// Marks sit at the top, the middle or the bottom of their line of text, and close to a word; the dots of a drawn line
// fall anywhere. The names are those of a vertical separator beside horizontal words.
class CAlignedDotsCounter {
public:
    CAlignedDotsCounter(const CDottedSeparator& separator, int reach) :
        separator(separator), dots(GetDottedSeparatorDots(separator)), reach(reach)
    {}

    void AddWord(const CWordFragment& word)
    {
        constexpr int ReachInLetters = 3;

        const CLetterBox letter = calculateLetterBox(word);
        // Small letters reach less far than large ones, whatever distance the caller searched.
        if (!word.Rect().Inflated(word.Orientation(), ReachInLetters * letter.Length, 0).Intersects(separator.Rect()))
            return;
        const CInterval line = letter.Across;
        for (const CRasterComponent* dot : dots) {
            const CInterval rows = dot->Rect().Along(separator.Orientation());
            const int distance = Gap(dot->Rect().Across(separator.Orientation()), word.Along());
            if (Overlap(rows, line) > 0 && distance <= reach) {
                const CNearDot near{dot, rows, line, distance};
                AccumulateAlignedDot(near, rows.Begin - line.Begin, top);
                AccumulateAlignedDot(near, line.End - rows.End, bottom);
                accumulateCentredDot(near);
            }
        }
    }

    CQuality CalculateAlignedDotsQuality() const
    {
        const CTally edges{top.Count + bottom.Count, top.Looseness + bottom.Looseness};
        CQuality byOneEdge = BestQuality;
        // Both edges fit at once when the dots are nearly as high as the line; the stricter range
        // then needs a tighter fit to condemn them.
        if (isMost(top) && isMost(bottom))
            byOneEdge = rateLooseness(edges, LoosenessAtBothEdges);
        else if (isMost(top) || isMost(bottom))
            byOneEdge = rateLooseness(isMost(top) ? top : bottom, LoosenessAtOnePlace);

        if (isMost(middle))
            return MultiplyQualities(byOneEdge, rateLooseness(middle, LoosenessAtOnePlace));
        // Finds rows that neither edge explains alone: of 10 dots, 5 at the top and 5 at the
        // bottom are no majority apart, but are one together.
        return isMost(edges) ? MultiplyQualities(byOneEdge, rateLooseness(edges, LoosenessAtEitherEdge)) : byOneEdge;
    }

private:
    // From where the dots are surely marks to where their alignment means nothing.
    static constexpr CRationalRange LoosenessAtBothEdges{50, 150};
    static constexpr CRationalRange LoosenessAtEitherEdge{90, 230};
    static constexpr CRationalRange LoosenessAtOnePlace{200, 800};

    struct CTally {
        int64_t Count = 0;
        // The sum of each dot's offset from the place times its distance from the word.
        int64_t Looseness = 0;
    };
    struct CEdgeTally : CTally {
        Korv::CHashSet<const CRasterComponent*> Counted;
    };
    struct CNearDot {
        const CRasterComponent* Dot;
        CInterval Rows;
        CInterval Line;
        int Distance;
    };

    const CDottedSeparator& separator;
    const CRasterComponents& dots;
    const int reach;
    CEdgeTally top;
    CEdgeTally bottom;
    CTally middle;

    // The inset is how far the dot lies inside the line's edge. A mark sinks into its line more readily than it sticks
    // out of it.
    static void AccumulateAlignedDot(const CNearDot& near, int inset, CEdgeTally& edge)
    {
        const bool isInside = inset > 0;
        const int offset = std::abs(inset);
        const int limit =
            std::min(rational(near.Line.Length(), 2).Round(), (isInside ? 5 : 3) * near.Rows.Length() / 2);
        // The set is asked last, so a dot too far from one line stays free to count for another,
        // yet counts once at this edge.
        if (offset < limit && edge.Counted.Add(near.Dot)) {
            ++edge.Count;
            edge.Looseness += int64_t{near.Distance} * (isInside ? offset / 2 : offset);
        }
    }

    // The dot must cover the middle of the line and end within a third of the line's height from it. In half pixels.
    void accumulateCentredDot(const CNearDot& near)
    {
        // A line over rows 30 to 60 allows up to 20 half pixels. Its doubled centre is 90, so a
        // dot over rows 43 to 48 gives 4 above and 6 below, and passes. A dot wholly on one side
        // of the centre gives a negative value and fails.
        const CInterval allowed{0, 2 * rational(near.Line.Length(), 3).Round()};
        const int centre = near.Line.Begin + near.Line.End;
        const int above = centre - 2 * near.Rows.Begin;
        const int below = 2 * near.Rows.End - centre;
        if (allowed.Contains(above) && allowed.Contains(below)) {
            ++middle.Count;
            middle.Looseness += int64_t{near.Distance} * (above + below);
        }
    }

    // Strictly more than three quarters: 7 of 8 dots are enough, 6 are not. It is false when there
    // are no dots, so rateLooseness is not called with an empty tally.
    bool isMost(const CTally& tally) const { return 4 * tally.Count > 3 * dots.Size(); }

    CQuality rateLooseness(const CTally& tally, const CRationalRange& range) const
    {
        // The mean looseness of the counted dots, times the number of all dots, over the
        // thickness. A looseness of 800 from 8 of 10 dots, 4 thick, gives 250: near the low end of
        // LoosenessAtOnePlace, so the quality is low.
        return CalculateRisingQuality({tally.Looseness * dots.Size(), tally.Count * separator.Thickness()}, range);
    }
};

} // namespace

CSurroundingText::CSurroundingText(CWordFragmentsList classifiedWords) : words(std::move(classifiedWords))
{
    // Must come first, so that the map and the mean thickness cover only the words that remain.
    EstimateTextHeight();
    map.AddObjects(words);
    if (!words.IsEmpty())
        meanThickness = rational(sumOfThicknesses(words), words.Count()).Ceil();
}

void CSurroundingText::EstimateTextHeight()
{
    constexpr CQuality MinMarkQuality{103};

    words.DeleteIf([](const CWordFragmentListNode& word) { return word->TextQuality() < HalfQuality; });
    CWordFragmentsList marks;
    // The marks are set aside while the height is measured, because they would pull it down. If no
    // other words are left, they are dropped and the height stays unset.
    words.MoveIf(
        marks, [&](const CWordFragmentListNode& word) { return word->PunctuationQuality() >= MinMarkQuality; });
    if (words.IsEmpty())
        return;
    height = RoundedDivide(sumOfThicknesses(words), words.Count());
    // At a height of 21, a mark 11 thick returns to the words and one 10 thick is dropped.
    marks.MoveIf(words, [this](const CWordFragmentListNode& mark) { return 2 * mark->Thickness() >= *height; });
}

CQuality CSurroundingText::CheckAgainstParallelWords(const CDottedSeparator& separator) const
{
    // A longer row is less likely to be chance, and text may come nearer to it.
    constexpr int MaxDotsForFullMargin = 12;

    const int dotCount = GetDottedSeparatorDots(separator).Size();
    if (dotCount == 0)
        return BestQuality;
    // Up to 12 dots the margin is the full width of the widest dot, 16 dots make it three
    // quarters, and from 24 on it stays at half.
    const rational marginInDots = std::clamp<rational>({MaxDotsForFullMargin, dotCount}, {1, 2}, 1);
    const CSRect surroundings =
        separator.Rect().Inflated(separator.Orientation(), 0, (separator.CalculateMaxDotWidth() * marginInDots).Ceil());

    int lettersOn = 0;
    int lettersNear = 0;
    int64_t covered = 0;
    for (const CWordFragment* word : map.GetNearbyRectObjects(surroundings)) {
        Korv::Assert(word->Orientation() == separator.Orientation());
        // Letters are tested one by one, since a word's rect may reach the separator where its
        // letters do not.
        for (const CRasterComponent* letter : word->Components()) {
            if (letter->Rect().Intersects(surroundings)) {
                ++(letter->Rect().Intersects(separator.Rect()) ? lettersOn : lettersNear);
                covered += Overlap(letter->Rect().Along(separator.Orientation()), separator.Along());
            }
        }
    }
    // For 10 dots, 2 letters on the row are free and 10 are the worst; beside it, 5 are free and
    // 40 are the worst.
    return MultiplyQualities(FallingRamp(rational(lettersOn, dotCount), rational(1, 5), 1),
        FallingRamp(rational(lettersNear, dotCount), rational(1, 2), 4), rateCoveredLength(separator, covered));
}

CQuality CSurroundingText::CheckGaps(const CDottedSeparator& separator) const
{
    // With more dots, the allowance for the gaps grows no further.
    constexpr int MaxDotsForAllowance = 8;

    // Without words the mean thickness is zero, and the ramp below would have no width.
    if (words.IsEmpty())
        return BestQuality;
    Korv::Assert(words.First()->Object().Orientation() != separator.Orientation());
    const int period = separator.CalculateDotPeriod();
    const int dotLength = separator.CalculateDotLength();
    if (period < 0 || dotLength < 0 || period < 2 * dotLength)
        return BestQuality;
    const int dotCount = std::min(GetDottedSeparatorDots(separator).Size(), MaxDotsForAllowance);
    // The quarter is a whole number. At a mean thickness of 20, 5 dots give a ramp from 20 to 100,
    // and 8 or more give one from 40 to 160.
    return FallingRamp(period - dotLength, dotCount / 4 * meanThickness, dotCount * meanThickness);
}

CQuality CSurroundingText::CheckAgainstCrossingWords(const CDottedSeparator& separator) const
{
    constexpr int ReachInThicknesses = 6;
    constexpr int TooManyWordsInside = 8;

    if (GetDottedSeparatorDots(separator).IsEmpty())
        return BestQuality;
    const int reach = ReachInThicknesses * separator.Thickness();
    int crossing = 0;
    int inside = 0;
    int64_t covered = 0;
    CAlignedDotsCounter alignedDots(separator, reach);
    for (const CWordFragment* word :
        map.GetNearbyRectObjects(separator.Rect().Inflated(separator.Orientation(), 0, reach))) {
        Korv::Assert(word->Orientation() != separator.Orientation());
        if (separator.Along().Contains(word->Across())) {
            // A crossing word must reach past the separator by its thickness; one that just covers
            // the dots is not counted here.
            if (word->Along().Contains(separator.Across().Inflated(separator.Thickness()))) {
                ++crossing;
                covered += word->Thickness();
            } else if (separator.Across().Contains(word->Along()) && !IsThinDashInsideSeparator(*word, separator)) {
                ++inside;
            }
        }
        // Words beyond the ends of the separator are passed on too, because AddWord applies limits
        // of its own.
        alignedDots.AddWord(*word);
    }

    const rational crossingShare(crossing, GetDottedSeparatorDots(separator).Size());
    return MultiplyQualities(FallingRamp(crossingShare, 0, rational(1, 4)), FallingRamp(inside, 0, TooManyWordsInside),
        rateCoveredLength(separator, covered), alignedDots.CalculateAlignedDotsQuality());
}

std::optional<int> EstimatePageTextHeight(const CSurroundingText& horizontal, const CSurroundingText& vertical)
{
    constexpr int OverwhelmingRatio = 32;
    constexpr int MaxExactCount = 1024;

    // With one height missing the other stands alone, and with both missing the result is empty.
    // Past this point both have words, so neither count is zero.
    if (!horizontal.Height() || !vertical.Height())
        return horizontal.Height() ? horizontal.Height() : vertical.Height();
    const bool isMainlyHorizontal = horizontal.WordCount() >= vertical.WordCount();
    const CSurroundingText& major = isMainlyHorizontal ? horizontal : vertical;
    const CSurroundingText& minor = isMainlyHorizontal ? vertical : horizontal;
    if (major.WordCount() == minor.WordCount())
        return (*major.Height() + *minor.Height()) / 2;
    if (major.WordCount() > OverwhelmingRatio * minor.WordCount())
        return major.Height();

    // The minor weight cannot round down to zero, as the major count is at most 32 times the minor
    // one here. Counts of 1100 and 40 weigh 34 and 1, so heights of 20 and 30 give 710 / 35, or
    // 20.
    const int unit = major.WordCount() > MaxExactCount ? OverwhelmingRatio : 1;
    const int64_t majorWeight = major.WordCount() / unit;
    const int64_t minorWeight = minor.WordCount() / unit;
    return RoundedDivide(*major.Height() * majorWeight + *minor.Height() * minorWeight, majorWeight + minorWeight);
}

CQuality CheckThickness(const CDottedSeparator& separator, int textHeight)
{
    // At a text height of 20, the factor is full up to 10 and at its worst from 21.
    return FallingRamp(separator.EstimateThickness(), rational(textHeight, 2), textHeight + 1);
}

} // namespace Pagora
