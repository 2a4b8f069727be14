/*
 * Scores how well a small fragment fits as a punctuation mark at the upper line, at the base line
 * or in the middle of a text band, and returns the best reading. Position first turns away
 * fragments that start too far from the band, then asks one CMarkInBand for a reading in each
 * zone. Shape tests pick the candidate kinds, while fuzzy intervals scaled by the band height rate
 * size and place. Where no shape scores, the fragment's own PunctuationQuality gives a weaker
 * reading of kind None.
 */
#include "ObjectsExtraction/Src/Text/PunctuationLinePositioner.h"

#include "ObjectsExtraction/Src/Text/PunctuationShapes.h"
#include "Platform/Objects/FuzzyInterval.h"

namespace Pagora {

namespace {

// Of equally good readings the earlier one stays.
void keepBetter(CPunctuationPosition& best, const CPunctuationPosition& other)
{
    if (other.Quality > best.Quality)
        best = other;
}

// Reads one fragment as a mark in each zone of a line.
class CMarkInBand {
public:
    CMarkInBand(CInterval band, const CWordFragment& fragment, TOrientation orientation) :
        upper(band.Begin), base(band.End), height(band.Length()), fragment(fragment), orientation(orientation),
        span(fragment.Rect().Across(orientation))
    {}

    // Only where the fragment starts is tested, not where it ends. For a height of 40 it may start
    // up to 5 above or below the band when tight, and 60 above or 10 below when wide. The lower
    // limit of 1 keeps some tolerance where the division gives 0.
    bool IsOutside(TPunctuationMargins margins) const
    {
        const bool isTight = margins == TPunctuationMargins::Tight;
        const int above = std::max(1, isTight ? height / 8 : 3 * height / 2);
        const int below = std::max(1, isTight ? height / 8 : (height + 3) / 4);
        return span.Begin < upper - above || span.Begin > base + below;
    }

    CPunctuationPosition AtUpperLine() const
    {
        const CPunctuationPosition dot = asUpperDot();
        const CQuality start = CFuzzyInterval::FromValueAndDelta(upper, base).GetQuality(span.Begin);
        // A mark is multiplied by this quality and could not score, whereas the dot rates its
        // start by an interval of its own.
        if (start == WorstQuality)
            return dot;
        // For a band from 100 to 140 these are 60, 80, 110 and 130: a high mark has to end near
        // the upper line.
        const CFuzzyInterval ends(upper - height, upper - height / 2, upper + height / 4, upper + 3 * height / 4);
        const CPunctuationPosition mark = asMark(TPunctuationZone::Upper, start, ends);
        // A tie goes to the mark, so when both are worthless the fallback for unknown marks still
        // gets its turn.
        return mark.Quality >= dot.Quality ? orUnknownMark(mark, start) : dot;
    }

    CPunctuationPosition AtBaseLine() const
    {
        constexpr TPunctuationZone Zone = TPunctuationZone::Base;
        const CFuzzyInterval starts = CFuzzyInterval::FromBoundsAroundUpper(upper, base);
        const CQuality start = starts.GetQuality(span.Begin);
        if (start == WorstQuality)
            return {.Zone = Zone};
        // The end is rated by the same interval as the start, moved down by half the height, so a
        // low mark may hang below the base line.
        CPunctuationPosition best = asMark(Zone, start, starts.Shift(height / 2));
        if (IsSquareDotShape(fragment)) {
            // A square dot is expected to end higher than a comma: the shift is 10 instead of 20
            // for a height of 40.
            const CQuality end = starts.Shift(height / 4).GetQuality(span.End);
            keepBetter(best, {TPunctuationKind::SquareDot, Zone, MultiplyQualities(dotSizeQuality(), start, end)});
        }
        return orUnknownMark(best, start);
    }

    CPunctuationPosition InMiddle() const
    {
        // Rates the centre instead of the two ends. For a band from 100 to 140 the ramps run
        // between 90 and 113 and between 127 and 150.
        const CQuality centre = MultiplyQualities(RisingRamp(span.Center(), upper - height / 4, upper + height / 3),
            FallingRamp(span.Center(), base - height / 3, base + height / 4));
        CPunctuationPosition best{.Zone = TPunctuationZone::Middle};
        if (centre == WorstQuality)
            return best;

        // Each kind brings its own size interval, and the order of the calls below settles ties in
        // favour of the earlier kind.
        const auto consider = [&](TPunctuationKind kind, const CFuzzyInterval& sizes, CQuality shape = BestQuality) {
            keepBetter(best, {kind, best.Zone, MultiplyQualities(centre, sizes.GetQuality(span.Length()), shape)});
        };
        if (IsDashShape(fragment, orientation))
            consider(TPunctuationKind::Dash, {0, height / 10, height / 4, height / 3}, dashLengthQuality());
        if (IsSquareDotShape(fragment))
            consider(TPunctuationKind::SquareDot, CFuzzyInterval::FromValue(height, true));
        if (IsColonShape(fragment))
            consider(TPunctuationKind::Colon, {0, height / 3, height, 3 * height / 2 + 1});
        return orUnknownMark(best, centre);
    }

private:
    const int upper;
    const int base;
    const int height;
    // Held by reference, so the fragment has to outlive this object.
    const CWordFragment& fragment;
    const TOrientation orientation;
    // The fragment across the line.
    const CInterval span;

    CQuality dotSizeQuality() const { return CFuzzyInterval::FromValue(height, false).GetQuality(span.Length()); }

    // Full from four thicknesses on.
    CQuality dashLengthQuality() const
    {
        // Adding the thickness to both sides puts the full value at a length of four thicknesses.
        // With a thickness of 4, a length of 16 gives 20 of 20, and a length of 6 gives 10 of 20,
        // halfway up the ramp.
        return RisingRamp(fragment.Rect().Length(orientation) + span.Length(), 0, 5 * span.Length());
    }

    CPunctuationPosition asUpperDot() const
    {
        if (!IsSquareDotShape(fragment))
            return {.Zone = TPunctuationZone::Upper};
        // For a band from 100 to 140 the ends are 80, 100, 130, 150 and the starts 70, 90, 120,
        // 140, so the dot may lie on either side of the upper line.
        const CFuzzyInterval ends(upper - height / 2, upper, upper + 3 * height / 4, upper + 5 * height / 4);
        const CFuzzyInterval starts(upper - 3 * height / 4, upper - height / 4, upper + height / 2, upper + height);
        return {TPunctuationKind::SquareDot, TPunctuationZone::Upper,
            MultiplyQualities(dotSizeQuality(), ends.GetQuality(span.End), starts.GetQuality(span.Begin))};
    }

    // A comma, an apostrophe or a quote.
    CPunctuationPosition asMark(TPunctuationZone zone, CQuality start, const CFuzzyInterval& ends) const
    {
        const CQuality size = CFuzzyInterval(0, height / 4, 3 * height / 4, height).GetQuality(span.Length());
        const CQuality quality = MultiplyQualities(size, start, ends.GetQuality(span.End));
        // Tested before the dot shape, because a single stroke can pass both tests.
        if (IsMarkShape(fragment, orientation))
            return {zone == TPunctuationZone::Upper ? TPunctuationKind::HighMark : TPunctuationKind::LowMark, zone,
                quality};
        if (IsDotShape(fragment, orientation))
            return {TPunctuationKind::Dot, zone, quality};
        return {.Zone = zone};
    }

    // Where no shape fits, the classifier's opinion still counts for half, if the size is that of a mark.
    CPunctuationPosition orUnknownMark(const CPunctuationPosition& best, CQuality position) const
    {
        if (best.Quality > WorstQuality)
            return best;
        // For a height of 40 the size must be 4 to 40, and the fragment must touch the band.
        const bool fits =
            height <= 10 * span.Length() && span.Length() <= height && span.Begin < base && span.End >= upper;
        if (!fits)
            return {.Zone = best.Zone};
        // The kind is None although the quality may be above the worst, so the kind alone does not
        // tell that a reading failed.
        return {
            TPunctuationKind::None, best.Zone, MultiplyQualities(fragment.PunctuationQuality(), HalfQuality, position)};
    }
};

} // namespace

CPunctuationPosition CPunctuationLinePositioner::Position(
    CInterval band, const CWordFragment& fragment, TOrientation orientation, TPunctuationMargins margins)
{
    const CMarkInBand mark(band, fragment, orientation);
    if (mark.IsOutside(margins))
        return {};
    // The order matters: on equal quality the upper line wins over the base line, and that over
    // the middle. If every reading is worthless, the result still names the upper zone, and only
    // its quality shows the failure.
    CPunctuationPosition best = mark.AtUpperLine();
    keepBetter(best, mark.AtBaseLine());
    keepBetter(best, mark.InMiddle());
    return best;
}

} // namespace Pagora
