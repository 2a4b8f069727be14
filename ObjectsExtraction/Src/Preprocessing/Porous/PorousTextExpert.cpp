/*
 * Finds out whether a page holds print full of pores by looking for a stretch of a text line that
 * becomes readable once its holes are closed. Components shaped like such letters are sorted
 * across the reading direction and joined in pairs into stretches. Each stretch passes cheap
 * geometric tests before it is cut out, repaired and recognised. The first stretch that reads well
 * ends the search, and only then are regions built for the whole page. The component list must be
 * filled beforehand, since the map over it is made once, on the first lookup.
 */
#include "ObjectsExtraction/Src/Preprocessing/Porous/PorousTextExpert.h"

#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"
#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "ObjectsExtraction/Src/Text/WordsBuilder.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Statistics/IntervalTools.h"
#include "Toolset/Structures/PositionSort.h"

namespace Pagora {

namespace {

// A letter of porous text: large enough to hold pores, about as wide as high, neither a speck cloud nor a blot.
constexpr int MinLetterSize = 10;
constexpr int MaxLetterAspect = 2;
constexpr int MinLetterHoles = 7;
constexpr int MinCjkLetterHoles = 16;
// An Arabic letter may be long; it needs more holes then.
constexpr int MinArabicHolesPerAspect = 3;
constexpr Korv::rational MinLetterBlackShare{1, 10};
constexpr Korv::rational MaxLetterBlackShare{5, 6};

// Two letters of one line: a stretch at least this much longer than thick, of letters of like size and height.
constexpr int MinStretchAspect = 4;
// With a thinner letter of 20 pixels the thicker one may reach 40, or 24 for CJK, whose letters
// must also keep their centres within 2 pixels of each other.
constexpr Korv::rational MaxThicknessRatio{2};
constexpr Korv::rational MaxCjkThicknessRatio{12, 10};
constexpr Korv::rational MaxCentreShift{2, 3};
constexpr Korv::rational MaxCjkCentreShift{1, 10};
// A stretch much longer than this is not tried, and neither are the longer ones after it.
constexpr int MaxTriedStretchAspect = 9;

// The search of one orientation gives up after so many recognitions, and leaves a band of letters after so many.
constexpr int MaxEvaluatedRegions = 25;
constexpr int MaxEvaluatedRegionsPerBand = 5;

// A stretch of letters holds at most this many components for each line thickness of its length.
constexpr int MaxComponentsPerThickness = 5;
// The higher limit for Arabic goes with the lower demands on its lines: checkLineRegion also skips
// the absolute hole minimum for that script.
constexpr int MaxArabicComponentsPerThickness = 7;
// Porous letters hold many holes: so many in all, and so many for each line thickness of width.
constexpr int MinLineHoles = 25;
constexpr int MinCjkLineHoles = 48;
constexpr int MinHolesPerThickness = 3;
constexpr int MinCjkHolesPerThickness = 5;

// A word thicker than two thirds of the line that reads as neither text nor punctuation spoils it.
constexpr CQuality PunctuationThreshold{512};
// Once repaired, a stretch must hold a long word that reads this well, and read this well as a whole.
constexpr CQuality StrongSeparateLettersWordQuality{827};
constexpr CQuality StrongStrictWordQuality{768};
constexpr CQuality StrongWordQuality{512};
constexpr CQuality SeparateLettersCombinedQuality{601};
constexpr CQuality CombinedQuality{512};
constexpr CQuality WeakSeparateLettersWordQuality{671};
constexpr CQuality WeakWordQuality{341};
// A long word is this many times longer than thick.
constexpr int LongWordAspect = 4;
constexpr int LongCjkWordAspect = 3;
constexpr int LongArabicWordAspect = 2;

// Compares by cross multiplication, so nothing is rounded and the bound itself is not above. With
// a factor of 12/10 and a base of 40, a value of 48 gives false and 49 gives true. The 64-bit
// operands keep products of pixel sizes from overflowing an int.
bool isAbove(int64_t value, Korv::rational factor, int64_t base)
{
    return value * factor.Denominator() > factor.Numerator() * base;
}

// The top of a rectangle for horizontal lines and its left side for vertical ones. This must stay
// the same edge that findLetterCandidates sorts by, because the band logic relies on that order.
int crossStart(const CSRect& rect, TOrientation orientation)
{
    return rect.Across(orientation).Begin;
}

int crossEnd(const CSRect& rect, TOrientation orientation)
{
    return rect.Across(orientation).End;
}

} // namespace

CPorousTextExpert::CPorousTextExpert(bool isFastMode, const Image::IImage& image, TTextGraphicsType script) :
    CDebugInfoLogger(Image::GetImageResolution(image)), image(&image), resolution(Image::GetImageResolution(image)),
    isFastMode(isFastMode), script(script)
{}

Korv::CPtr<IPorousTextRegions> CPorousTextExpert::ExtractRegions()
{
    // Without components there is nothing to search, and the map that GetComponentsInRect builds
    // asserts that it covers a non-empty area.
    if (components.IsEmpty())
        return CreatePageRegions<IPorousTextRegion>();
    // The vertical search runs only when no horizontal line was confirmed. One confirmed line of
    // either orientation is enough, as BuildRegions reads the page in both.
    if (!FindPorousLetters(TOrientation::Horizontal) && !FindPorousLetters(TOrientation::Vertical))
        return CreatePageRegions<IPorousTextRegion>();
    return BuildRegions();
}

bool CPorousTextExpert::isLetterCandidate(const CRasterComponent& component) const
{
    const CSRect& rect = component.Rect();
    if (rect.LongerSide() < MinLetterSize)
        return false;
    // A zero shorter side would let the Arabic test below compare against a product of zero.
    Korv::Assert(rect.ShorterSide() >= 1);
    const int64_t holes = component.Properties().LoopCount;
    if (isArabic()) {
        // Asks for 3 holes per unit of aspect without dividing: a shape of 40 by 10 pixels has an
        // aspect of 4 and needs 12 holes, while a square one needs 3.
        if (holes * rect.ShorterSide() < MinArabicHolesPerAspect * int64_t{rect.LongerSide()})
            return false;
    } else if (rect.LongerSide() > MaxLetterAspect * rect.ShorterSide()
        || holes < (isCjk() ? MinCjkLetterHoles : MinLetterHoles)) {
        return false;
    }
    // Both shares are of the bounding box and both bounds are allowed. A box of 20 by 30 has an
    // area of 600, so 60 to 500 black pixels pass.
    const int64_t black = component.Properties().BlackPixelCount, area = rect.Area();
    return black * MinLetterBlackShare.Denominator() >= MinLetterBlackShare.Numerator() * area
        && black * MaxLetterBlackShare.Denominator() <= MaxLetterBlackShare.Numerator() * area;
}

std::vector<const CRasterComponent*> CPorousTextExpert::findLetterCandidates(TOrientation orientation) const
{
    std::vector<const CRasterComponent*> candidates;
    for (const CRasterComponent* component : ConstObjectsOf(components)) {
        if (isLetterCandidate(*component))
            candidates.push_back(component);
    }
    // collectLetterPairs asserts this order and stops at the first letter that starts too far
    // across, so an unsorted list would lose pairs.
    SortByPosition(candidates, orientation == TOrientation::Horizontal ? TSortEdge::Top : TSortEdge::Left);
    return candidates;
}

// Judges the two boxes alone; what lies between them is left to checkLineRegion. The thinner
// letter is the measure for both size and shift. If it is 20 pixels thick, centres 13 pixels apart
// pass, as 3 * 13 is at most 2 * 20, and 14 fail.
bool CPorousTextExpert::arePairedLetters(const CSRect& first, const CSRect& second, TOrientation orientation) const
{
    const CSRect united = first | second;
    // Close neighbours do not pair up: two letters of 20 by 20 on one line must span at least 80
    // pixels together, which leaves room for other letters between them.
    if (united.Length(orientation) < MinStretchAspect * united.Thickness(orientation))
        return false;
    const int thinner = std::min(first.Thickness(orientation), second.Thickness(orientation));
    const int thicker = std::max(first.Thickness(orientation), second.Thickness(orientation));
    if (isAbove(thicker, isCjk() ? MaxCjkThicknessRatio : MaxThicknessRatio, thinner))
        return false;
    const int shift = std::abs(first.Across(orientation).Center() - second.Across(orientation).Center());
    if (isAbove(shift, isCjk() ? MaxCjkCentreShift : MaxCentreShift, thinner))
        return false;
    return !first.Intersects(second);
}

// Looks only at later candidates, so each pair is met once, from the letter that starts first
// across the line. Every stretch returned contains this letter's rectangle.
auto CPorousTextExpert::collectLetterPairs(CCandidate letter, CCandidate end, TOrientation orientation) const
    -> CLetterPairs
{
    const CSRect& rect = (*letter)->Rect();
    const int start = crossStart(rect, orientation);
    // The letters of its line start within the first half of its cross extent.
    const int bandMiddle = (start + crossEnd(rect, orientation)) / 2;
    CLetterPairs pairs;
    for (auto next = std::next(letter); next != end; ++next) {
        const CSRect& other = (*next)->Rect();
        Korv::Assert(crossStart(other, orientation) >= start);
        // Later candidates start no nearer, so the loop can end here. A letter from 100 to 140 has
        // its middle at 120 and is still compared with one that starts at 120, but not with one at
        // 121.
        if (crossStart(other, orientation) > bandMiddle)
            break;
        if (arePairedLetters(rect, other, orientation)) {
            const bool isAhead = rect.Along(orientation).Begin <= other.Along(orientation).Begin;
            (isAhead ? pairs.Ahead : pairs.Behind).push_back(rect | other);
        }
    }
    // The narrowest pairs first, by width whatever the orientation.
    for (std::vector<CSRect>* stretches : {&pairs.Ahead, &pairs.Behind})
        std::ranges::stable_sort(*stretches, {}, &CSRect::Width);
    return pairs;
}

// Tries the stretches of each letter in turn until one is confirmed. Two limits bound the
// recognitions: `total` for the whole orientation, and `run` for the current band of letters. Both
// are looked at only after a whole list of stretches is done, so a list may overshoot them.
// Stretches turned down by geometry alone cost nothing against either limit.
bool CPorousTextExpert::FindPorousLetters(TOrientation orientation)
{
    const std::vector<const CRasterComponent*> candidates = findLetterCandidates(orientation);
    int threshold = -1, maxEnd = -1, run = 0, total = 0;
    for (auto letter = candidates.begin(); letter != candidates.end(); ++letter) {
        const CSRect& rect = (*letter)->Rect();
        const int start = crossStart(rect, orientation), end = crossEnd(rect, orientation);
        // The band above has used up its recognitions, so letters that start before its end are
        // passed over. At first the threshold is -1 and stops no letter on the page.
        if (start < threshold)
            continue;
        // A letter that starts below every evaluated one begins a new band.
        const int base = start > maxEnd ? 0 : run;

        const CLetterPairs pairs = collectLetterPairs(letter, candidates.end(), orientation);
        int evaluated = 0;
        for (const std::vector<CSRect>* stretches : {&pairs.Behind, &pairs.Ahead}) {
            const CPairRegionsVerdict verdict = checkPairRegions(*stretches, orientation);
            if (verdict.IsConfirmed)
                return true;
            total += verdict.EvaluatedCount;
            if (total > MaxEvaluatedRegions)
                return false;
            // Only letters whose stretches reached recognition extend the band. Otherwise a tall
            // letter that was rejected early would keep the count running for the letters below
            // it.
            if (verdict.EvaluatedCount > 0)
                maxEnd = std::max(maxEnd, end);
            evaluated += verdict.EvaluatedCount;
            // With 4 recognitions carried over and 2 made here the sum is 6, above 5, so the
            // letters that start before this one's end are skipped. The other list of this letter
            // is still tried.
            if (base + evaluated > MaxEvaluatedRegionsPerBand)
                threshold = end;
        }
        run = base + evaluated;
    }
    return false;
}

// Walks the stretches in the given order and stops at a confirmed one, at a hard failure, or after
// an overlong one. EvaluatedCount covers just those that reached recognition, so that the caller
// can charge them to its limits.
CPorousTextExpert::CPairRegionsVerdict CPorousTextExpert::checkPairRegions(
    std::span<const CSRect> rects, TOrientation orientation)
{
    CPairRegionsVerdict verdict;
    for (size_t index = 0; index < rects.size(); ++index) {
        if (index > 0) {
            const CSRect& previous = rects[index - 1];
            // The length of the previous stretch is tested, so the first one beyond 9 thicknesses
            // is still tried. For a thickness of 20, a stretch of 200 pixels is checked and the
            // ones after it are not.
            if (previous.Length(orientation) > MaxTriedStretchAspect * previous.Thickness(orientation))
                return verdict;
        }
        const CLineRegionVerdict line = checkLineRegion(rects[index], orientation);
        if (line.IsEvaluated)
            ++verdict.EvaluatedCount;
        if (line.IsConfirmed) {
            verdict.IsConfirmed = true;
            return verdict;
        }
        if (!line.MayContinue)
            return verdict;
    }
    return verdict;
}

// Applies the tests from cheap to costly. A soft failure lets the search go on, since a wider
// stretch may gather the missing holes or black pixels. A hard failure ends the list, as the wider
// stretches hold the same letter and its surroundings. `grown` starts as the pair of letters and
// takes in every accepted component, so it may become larger than `rect`.
CPorousTextExpert::CLineRegionVerdict CPorousTextExpert::checkLineRegion(const CSRect& rect, TOrientation orientation)
{
    constexpr CLineRegionVerdict softFailure{.MayContinue = true};
    constexpr CLineRegionVerdict hardFailure{.MayContinue = false};

    const CComponentsInRect found = GetComponentsInRect(rect);
    // Aggressive mode accepts no stretch that cuts through a component, unless GetComponentsInRect
    // met a covering one afterwards.
    if (isAggressiveMode && !found.AreInside)
        return softFailure;

    const int height = rect.Thickness(orientation);
    const CInterval along = rect.Along(orientation), across = rect.Across(orientation);
    int count = 0;
    CSRect grown = rect;
    int64_t holes = 0, black = 0, areas = 0;
    std::vector<CInterval> pieces;
    for (const CRasterComponent* component : found.Components) {
        const CSRect& box = component->Rect();
        const CInterval boxAlong = box.Along(orientation), boxAcross = box.Across(orientation);
        const bool sticksOut = boxAlong.Begin < along.Begin || boxAlong.End > along.End;
        const bool isInBand = boxAcross.Begin >= across.Begin - height && boxAcross.End <= across.End + height;
        // A large shape that runs past the ends and far above or below the line, such as a frame,
        // is left out altogether and is not even counted.
        if (sticksOut && !isInBand)
            continue;
        ++count;
        // A component that reaches far beyond the stretch joins it to something else.
        const int limit = std::min(height, box.Thickness(orientation));
        const int excess = std::max(along.Begin - boxAlong.Begin, boxAlong.End - along.End);
        // For a height and box thickness of 30, a component may reach 15 pixels past an end; at 16
        // it fails if it also overlaps the stretch by more than 10 pixels along the line.
        if (2 * excess > limit && 3 * SignedOverlap(boxAlong, along) > height)
            return hardFailure;
        if (!sticksOut) {
            // A component that covers at most a third of the line height belongs to a neighbouring
            // line. It adds no holes or area, but it has already been counted towards the
            // component limit.
            if (3 * SignedOverlap(boxAcross, across) <= height)
                continue;
            if (across.Begin - boxAcross.End > height || boxAcross.End - across.End > height)
                return hardFailure;
        }
        grown |= box;
        holes += component->Properties().LoopCount;
        black += component->Properties().BlackPixelCount;
        areas += box.Area();
        pieces.push_back(boxAlong);
    }

    const int maxComponents = isArabic() ? MaxArabicComponentsPerThickness : MaxComponentsPerThickness;
    // A stretch of 200 by 40 is 5 thicknesses long and may hold 25 components, or 35 in Arabic;
    // more of them suggest scattered specks.
    if (int64_t{count} * grown.Thickness(orientation) > int64_t{maxComponents} * grown.Length(orientation))
        return hardFailure;
    const int64_t grownArea = grown.Area();
    // The boxes may sum to at most 101 percent of the grown area, so they hardly overlap, and to
    // no less than a third of it, so the stretch is not mostly empty.
    if (101 * grownArea < 100 * areas || 3 * areas < grownArea)
        return hardFailure;
    if (!isArabic() && holes < (isCjk() ? MinCjkLineHoles : MinLineHoles))
        return softFailure;
    // Width and height, whatever the orientation.
    if (grown.Height() * holes < (isCjk() ? MinCjkHolesPerThickness : MinHolesPerThickness) * int64_t{grown.Width()})
        return softFailure;
    if (6 * black > 5 * grownArea || 10 * black < grownArea)
        return softFailure;

    if (hasWideGaps(std::move(pieces), along.Length(), height))
        return softFailure;
    // Counted as evaluated whether or not it is confirmed, since the recognition has been spent
    // either way.
    return {.IsConfirmed = confirmByRecognition(grown, orientation), .MayContinue = true, .IsEvaluated = true};
}

bool CPorousTextExpert::hasWideGaps(std::vector<CInterval> pieces, int length, int thickness)
{
    // The letters must follow each other without wide gaps, and without many narrow ones.
    MergeOverlappingIntervals(pieces);
    // For a length of 200 and a thickness of 40 a single gap must stay below min(160, 100) = 100
    // pixels, and all gaps together below 133. The gap assertion depends on the merge leaving the
    // intervals sorted and apart.
    const int maxGap = std::min(4 * thickness, length / 2);
    int gaps = 0;
    for (size_t index = 1; index < pieces.size(); ++index) {
        const int gap = pieces[index].Begin - pieces[index - 1].End;
        Korv::Assert(gap >= 0);
        gaps += gap;
        if (gap >= maxGap || gaps >= 2 * length / 3)
            return true;
    }
    return false;
}

CQuality CPorousTextExpert::getCombinedQualityThreshold() const
{
    return isSeparateLetters() ? SeparateLettersCombinedQuality : CombinedQuality;
}

CQuality CPorousTextExpert::getWeakWordQualityThreshold() const
{
    return isSeparateLetters() ? WeakSeparateLettersWordQuality : WeakWordQuality;
}

// Repairs the cut-out stretch and reads it as words. Three things are needed: no thick unreadable
// word, at least one long word that reads strongly, and a good combined quality. Only the sizes of
// word rectangles are used, so the position of the cut on the page does not matter.
bool CPorousTextExpert::confirmByRecognition(const CSRect& rect, TOrientation orientation) const
{
    const Korv::CPtr<const Image::IImage> repaired = ProcessPorousStrokes(*CutImageShortRect(*image, rect), true);
    const CRasterComponentsList pieces = ExtractImageRasterComponents(*repaired, {});
    const CWordFragmentsList words = BuildClassifiedWordFragments(pieces, orientation);
    if (words.IsEmpty())
        return false;

    const CQuality strong = isSeparateLetters() ? StrongSeparateLettersWordQuality
        : isAggressiveMode || isCjk()           ? StrongStrictWordQuality
                                                : StrongWordQuality;
    const CQuality weak = getWeakWordQualityThreshold();
    const int longWordAspect = isCjk() ? LongCjkWordAspect : (isArabic() ? LongArabicWordAspect : LongWordAspect);
    const int height = rect.Thickness(orientation);
    bool hasLongGoodWord = false;
    std::vector<CQualityPerPiece> qualities;
    for (const CWordFragment* word : ConstObjectsOf(words)) {
        if (word->TextQuality() < weak && word->PunctuationQuality() < PunctuationThreshold
            && 3 * word->Rect().ShorterSide() > 2 * height)
            return false;
        if (word->Rect().Length(orientation) > longWordAspect * word->Rect().Thickness(orientation)
            && word->TextQuality() >= strong)
            hasLongGoodWord = true;
        // The area is the weight, so small fragments count for little beside the long words.
        qualities.push_back({word->TextQuality(), word->Rect().Area()});
    }
    return hasLongGoodWord && CombineQualities(qualities) >= getCombinedQualityThreshold();
}

CWordFragmentsList CPorousTextExpert::BuildClassifiedWordFragments(
    const CRasterComponentsList& list, TOrientation orientation) const
{
    CWordsBuilderingParams params;
    params.Resolution = resolution;
    params.IsInverted = false;
    params.Orientation = orientation;
    params.TextGraphicsType = script;
    params.IsPhoto = IsPhotoImage(*image);
    if (isCjk())
        params.MinFragmentHeight = CPoints{1};
    // Aggressive mode reaches the letter building here and the classifier below, while the
    // builder's own aggressive flag stays off.
    params.BuildLetters = isCjk() || isAggressiveMode;
    params.IsAggressiveMode = false;
    params.UseLowResClassifiers = isCjk() || isFastMode;

    CWordFragmentsList words;
    BuildWordFragmentsFromNodes(CWordsBuilder(params), list, words);
    // The classifier is run only on a list that holds words; an empty list goes back as it is, and
    // callers check for it.
    if (!words.IsEmpty()) {
        const CObjectClassifierOptions options{
            .UseLowResClassifiers = params.UseLowResClassifiers, .AggressiveMode = isAggressiveMode};
        CObjectClassifier(resolution, options, script).Classify(words);
    }
    return words;
}

// Builds the map on the first call and keeps it for the life of the expert, so components added to
// the list later would not be found. At least one component must be there by then.
CPorousTextExpert::CComponentsInRect CPorousTextExpert::GetComponentsInRect(const CSRect& rect)
{
    Korv::Assert(!rect.IsEmpty());
    if (componentsMap == nullptr) {
        componentsMap = std::make_unique<CRectangularAreasMap<const CRasterComponent>>();
        componentsMap->SetEstimatedObjectsCount(components.Count());
        componentsMap->AddObjects(components);
        Korv::Assert(!componentsMap->GetObjectsRect().IsEmpty());
    }
    CComponentsInRect found;
    for (const CRasterComponent* component : componentsMap->GetNearbyRectObjects(rect)) {
        // The order matters: a component that sticks out clears the flag, a later one that covers
        // the whole rectangle sets it again, and another that sticks out clears it once more.
        found.AreInside = (found.AreInside && rect.Contains(component->Rect())) || component->Rect().Contains(rect);
        found.Components.push_back(component);
    }
    return found;
}

} // namespace Pagora
