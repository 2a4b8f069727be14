/*
 * Decides whether joining the dots has turned a region into readable text, by comparing the words
 * before closing with the words after it. IsMatrixText builds and filters lines from both sets
 * with the same junk words. The lines test then weighs the first line of each set, while the gains
 * test measures every line against the other set's words and averages the result by area. Both
 * word lists must use the coordinates of the same page, because words, lines and region are
 * matched by position.
 */
#include "ObjectsExtraction/Src/Preprocessing/MatrixPrinter/MatrixPrinterExtractor.h"

#include "ObjectsExtraction/Src/Text/LinesBuilder.h"
#include "Platform/Objects/FuzzyInterval.h"
#include "Toolset/Statistics/NumericalTools.h"

namespace Pagora {

namespace {

// A large word that reads as neither text nor punctuation is a picture, and no line may touch it.
constexpr CPoints MinJunkWordSize{20};
// Lines narrower than this are specks.
constexpr CPoints MinLineWidth{3};
constexpr int MaxWordsOfTallLine = 2;
// Combined qualities that a line of dot-matrix words must reach, in its text and in the position of its words.
constexpr CQuality SeparateLettersLineQuality{971};
constexpr CQuality OtherScriptsLineQuality{245};
// A word that looks more like punctuation than text counts for nothing in a line.
constexpr CQuality PunctuationThreshold{512};
constexpr CQuality MinUsableTextQuality{409};
// After closing the first line must read this well, and score ten times what the page scored before.
constexpr CQuality MinClosedLineQuality{614};
constexpr int MinScoreGain = 10;
// A line scores from this aspect on, and fully from the second.
constexpr int MinScoredAspect = 4;
constexpr int FullyScoredAspect = 10;
// The gains are counted in squares of two points, of which the lines must cover ten.
constexpr CPoints GainUnit{2};
// Must not be less than GainUnitsPerValue. The average divides by the units over that number, in
// whole numbers, and 10 units are the least that give a divisor of 1.
constexpr int MinGainUnits = 10;
constexpr int GainUnitsPerValue = 10;
// A word height from which dots no longer make a letter, and from which it is no dot-matrix letter at all.
constexpr CPoints MaxMatrixLetterHeight{16};
constexpr CPoints MinNonMatrixHeight{20};
constexpr CQuality SureTextQuality{768};
constexpr CQuality MinDotTextQuality{501};
constexpr CQuality MinDotPunctuationQuality{513};
// What a word that reads as dots too is worth, as fair and as sure text; and the most that any word is worth.
constexpr CQuality DottedFairTextWorth{307};
constexpr CQuality DottedSureTextWorth{512};
constexpr CQuality MaxSeparateLettersWordWorth{845};
constexpr CQuality MaxWordWorth{768};
// Gains are read on a scale of 0 to 63; a line without words near it is compared with a poor reading.
constexpr double GainScale = 63.0;
constexpr CQuality NoNearWordsQuality{256};
// An average gain above the first proves dot-matrix text; above the second it does among many words that closing
// has joined.
constexpr int SureSeparateLettersGain = 234;
constexpr int SureGain = 195;
constexpr int FairSeparateLettersGain = 69;
constexpr int FairGain = 128;
constexpr int MinJoinedWordCount = 128;
constexpr double MinJoinedWordsRatio = 8.0;

// Both conditions are needed to drop a word: punctuation of 600 with text of 300 is dropped, with
// text of 409 it stays.
bool isUsableLineWord(const CWordFragment& word)
{
    return !(word.PunctuationQuality() > PunctuationThreshold && word.TextQuality() < MinUsableTextQuality);
}

// The word must lie wholly inside, so one that crosses the border of the region takes part in no
// line of it.
bool liesInRegion(const CWordFragment& word, const Image::IRegion& region)
{
    if (!word.IsRectangular())
        return region.Contains(*word.OwnRegion());
    return region.Contains(word.Rect().ToRect());
}

} // namespace

bool CMatrixPrinterExtractor::IsMatrixText(const Image::IRegion& region, TMatrixTextTest test,
    const CWordFragmentsList& afterWords, const CWordFragmentsList& beforeWords) const
{
    const int minJunkSize = MinJunkWordSize.ToPositivePixels(resolution);
    std::vector<const CWordFragment*> junk;
    // Junk is looked for among the words before closing but applied to both sets, so a picture
    // also rules out lines that closing makes up over it.
    for (const CWordFragment* word : ConstObjectsOf(beforeWords)) {
        if (word->Rect().LongerSide() > minJunkSize && word->TextQuality() <= WorstQuality
            && word->PunctuationQuality() <= WorstQuality)
            junk.push_back(word);
    }
    const CLineFragmentsList before = BuildLineFragmentsInRegion(region, beforeWords, junk);
    const CLineFragmentsList after = BuildLineFragmentsInRegion(region, afterWords, junk);
    if (test == TMatrixTextTest::LinesFound)
        return IsTextFoundAfterClosing(before, after);

    const CSRect bounds(region.GetBoundingRect());
    CRectangularAreasMap<const CWordFragment> beforeMap, afterMap;
    for (const auto& [words, map] : {std::pair{&beforeWords, &beforeMap}, std::pair{&afterWords, &afterMap}}) {
        for (const CWordFragment* word : ConstObjectsOf(*words)) {
            // The bounding rectangle decides here, so for a region of irregular shape the maps can
            // hold words that lie outside it and are in no line.
            if (bounds.Contains(word->Rect()))
                map->AddObject(word);
        }
    }
    return IsTextImprovedByClosing(after, afterMap, before, beforeMap);
}

CLineFragmentsList CMatrixPrinterExtractor::BuildLineFragmentsInRegion(const Image::IRegion& region,
    const CWordFragmentsList& words, std::span<const CWordFragment* const> junkWords) const
{
    std::vector<const CWordFragment*> selected;
    for (const CWordFragment* word : ConstObjectsOf(words)) {
        if (liesInRegion(*word, region))
            selected.push_back(word);
    }
    CLineFragmentsList lines = buildLines(selected, false);
    // Normal lines stay ahead of inverted ones. The order matters, since the lines test reads just
    // the first line that the filter leaves.
    lines.Append(buildLines(selected, true));
    filterLines(junkWords, lines);
    return lines;
}

CLineFragmentsList CMatrixPrinterExtractor::buildLines(
    std::span<const CWordFragment* const> words, bool isInverted) const
{
    CLineFragmentsList lines;
    const CLinesBuilder builder({.Resolution = resolution,
        .Script = script,
        .Orientation = TOrientation::Horizontal,
        .IsInverted = isInverted});
    builder.BuildLineFragmentsFromSingleWords(words, nullptr, lines);
    return lines;
}

void CMatrixPrinterExtractor::filterLines(
    std::span<const CWordFragment* const> junkWords, CLineFragmentsList& lines) const
{
    const int minWidth = MinLineWidth.ToPositivePixels(resolution);
    lines.DeleteIf([&](const CLineFragmentListNode& line) { return line.Rect().Width() < minWidth; });
    lines.DeleteIf([](const CLineFragmentListNode& line) {
        return line.Rect().Height() > line.Rect().Width() && line->WordCount() > MaxWordsOfTallLine;
    });
    lines.DeleteIf([&](const CLineFragmentListNode& line) { return !isMatrixLine(line.Object(), junkWords); });
}

bool CMatrixPrinterExtractor::isMatrixLine(
    const CLineFragment& line, std::span<const CWordFragment* const> junkWords) const
{
    std::vector<const CWordFragment*> usable;
    for (const auto& word : line.Words()) {
        if (isUsableLineWord(*word))
            usable.push_back(word);
    }
    if (usable.empty())
        return false;
    const CQuality threshold = IsSeparateLettersScript(script) ? SeparateLettersLineQuality : OtherScriptsLineQuality;
    std::vector<CQualityPerPiece> text, position;
    const CSRect& rect = line.Rect();
    const int height = rect.Height();
    // In a line from 100 to 130, a word's top earns full marks from 100 to 115 and none beyond 90
    // or 120; its bottom earns them from 115 to 130 and none beyond 110 or 140. A speck with its
    // top at 122 thus gets no position quality.
    const CFuzzyInterval top(
        rect.Top - height / 3, rect.Top, rect.Top + height / 2, rect.Top + height / 2 + height / 6);
    const CFuzzyInterval bottom(
        rect.Bottom - height / 2 - height / 6, rect.Bottom - height / 2, rect.Bottom, rect.Bottom + height / 3);
    for (const CWordFragment* word : usable) {
        text.push_back({word->TextQuality(), word->Rect().Area()});
        position.push_back({MultiplyQualities(bottom.GetQuality(word->Rect().Bottom), top.GetQuality(word->Rect().Top)),
            word->Rect().Area()});
    }
    // Text and position must each reach the threshold; a good one does not make up for a poor
    // other.
    if (CombineQualities(text) < threshold || CombineQualities(position) < threshold)
        return false;
    return std::ranges::none_of(junkWords, [&](const CWordFragment* junk) { return WordTouchesRect(*junk, rect); });
}

bool CMatrixPrinterExtractor::IsTextFoundAfterClosing(
    const CLineFragmentsList& before, const CLineFragmentsList& after) const
{
    // Without a line after closing the quality is the worst one, and the test fails before any
    // scoring.
    const CQuality quality =
        after.IsEmpty() ? WorstQuality : std::max(WorstQuality, after.First()->Object().TextQuality());
    if (quality < MinClosedLineQuality)
        return false;
    // With a score of 50 before closing, more than 500 is needed after it. Without lines before,
    // any score above 0 will do.
    return EvaluateLineFragments(after) > MinScoreGain * EvaluateLineFragments(before);
}

int CMatrixPrinterExtractor::EvaluateLineFragments(const CLineFragmentsList& lines) const
{
    if (lines.IsEmpty())
        return 0;
    const CLineFragment& line = lines.First()->Object();
    const CQuality reading = MultiplyQualities(line.TextQuality(), line.PositionQuality());
    const int width = line.Rect().Width(), height = line.Rect().Height();
    // The longer side is divided by the shorter, with 1 in place of a side of 0. A line of 140 by
    // 20 has aspect 7, halfway between 4 and 10, so with a perfect reading it scores about half of
    // its 2800 pixels. At aspect 4 or less the score is 0.
    const Korv::rational aspect(std::max(width, height), std::max(1, std::min(width, height)));
    const CQuality aspectQuality = RisingRamp(aspect, MinScoredAspect, FullyScoredAspect);
    return RoundHalfAwayFromZero(
        MultiplyQualities(reading, aspectQuality).ToDouble() * static_cast<double>(width) * height);
}

bool CMatrixPrinterExtractor::IsTextImprovedByClosing(const CLineFragmentsList& after,
    const CRectangularAreasMap<const CWordFragment>& afterWords, const CLineFragmentsList& before,
    const CRectangularAreasMap<const CWordFragment>& beforeWords) const
{
    const int unit = twoPoints();
    int64_t area = 0;
    for (const CLineFragmentsList* lines : {&after, &before}) {
        for (const CLineFragmentListNode& line : *lines)
            area += line.Rect().Area();
    }
    const int64_t units = area / (int64_t{unit} * unit);
    if (units < MinGainUnits)
        return false;
    // The lines of each set meet the words of the other set. The flag keeps the sign the same, so
    // a positive gain means better text after closing in both lists.
    std::vector<int64_t> values = collectLineGains(after, beforeWords, true);
    const std::vector<int64_t> beforeValues = collectLineGains(before, afterWords, false);
    values.insert(values.end(), beforeValues.begin(), beforeValues.end());
    int64_t sum = 0;
    for (const int64_t value : values)
        sum += value;
    // Ten times the mean gain weighted by area. A single line of 100 units with a gain of 20 has
    // the value 2000; the divisor is 100 / 10 = 10, and the average of 200 is just above the sure
    // limit of 195.
    const int64_t average = sum / (units / GainUnitsPerValue);

    const bool isSeparateLetters = IsSeparateLettersScript(script);
    if (average > (isSeparateLetters ? SureSeparateLettersGain : SureGain))
        return true;
    // Many more words before closing than after is a sign of dots that closing has joined.
    const int afterCount = afterWords.Size(), beforeCount = beforeWords.Size();
    // The count test comes before the ratio and keeps its divisor above 128. With 200 words after
    // closing, more than 1600 are needed before it.
    return average > (isSeparateLetters ? FairSeparateLettersGain : FairGain)
        && std::min(afterCount, beforeCount) > MinJoinedWordCount
        && static_cast<double>(beforeCount) / afterCount > MinJoinedWordsRatio;
}

std::vector<int64_t> CMatrixPrinterExtractor::collectLineGains(
    const CLineFragmentsList& lines, const CRectangularAreasMap<const CWordFragment>& words, bool isAfterClosing) const
{
    const int unit = twoPoints();
    std::vector<int64_t> values;
    for (const CLineFragmentListNode& line : lines) {
        const CSRect& rect = line.Rect();
        const int64_t lineArea = int64_t{rect.Width()} * rect.Height();
        std::vector<const CWordFragment*> near = words.GetNearbyRectObjects(rect);
        // A word that has only a small part in the line belongs to another one.
        for (auto word = near.end(); word != near.begin();) {
            // The walk goes from the back: erase returns the place after the removed word, and the
            // next step goes back from there, so no word is skipped.
            --word;
            const int64_t overlap = GetWordOverlapArea(**word, rect);
            // Both shares must be small. An overlap of 100 with a word of 900 and a line of 240 is
            // under a third of the word but not of the line, so the word stays.
            if (overlap < GetWordArea(**word) / 3 && overlap < lineArea / 3)
                word = near.erase(word);
        }
        // A line with nothing near it adds 0, yet its area is in the divisor of the average, which
        // it pulls towards 0.
        const int gain = near.empty() ? 0 : getLineGain(line.Object(), near, isAfterClosing);
        values.push_back(RoundedDivide<int64_t>(gain * lineArea, int64_t{unit} * unit));
    }
    return values;
}

int CMatrixPrinterExtractor::getLineGain(
    const CLineFragment& line, std::span<const CWordFragment* const> near, bool isAfterClosing) const
{
    // Both counts serve as divisors below.
    Korv::Assert(line.WordCount() > 0 && !near.empty());
    std::vector<CQualityPerPiece> own, others;
    for (const auto& word : line.Words())
        own.push_back({GetMatrixWordQuality(*word), GetWordArea(*word)});
    for (const CWordFragment* word : near) {
        if (const int64_t overlap = GetWordOverlapArea(*word, line.Rect()); overlap > 0)
            others.push_back({GetMatrixWordQuality(*word), overlap});
    }
    const CQuality ownQuality = CombineQualities(own);
    const CQuality othersQuality = others.empty() ? NoNearWordsQuality : CombineQualities(others);
    const int a = RoundHalfAwayFromZero(ownQuality.ToDouble() * GainScale);
    const int b = RoundHalfAwayFromZero(othersQuality.ToDouble() * GainScale);
    const int lineCount = line.WordCount(), nearCount = static_cast<int>(near.size());
    // In both directions the difference is multiplied by the number of words before closing and
    // divided by the number after. Readings of 50 after and 20 before, with 12 words before and 3
    // after, give 30 * 12 / 3 = 120. Many specks merged into few words thus raise the gain, and a
    // loss grows in the same way.
    if (isAfterClosing)
        return RoundedDivide(int64_t{a - b} * nearCount, lineCount);
    return RoundedDivide(int64_t{b - a} * lineCount, nearCount);
}

CQuality CMatrixPrinterExtractor::GetMatrixWordQuality(const CWordFragment& word) const
{
    // Full up to 16 points and none from 20 on, so a word of 18 points keeps about half of its
    // worth.
    const CQuality heightQuality = FallingRamp(word.Rect().Height(), MaxMatrixLetterHeight.ToPositivePixels(resolution),
        MinNonMatrixHeight.ToPositivePixels(resolution));
    if (heightQuality == WorstQuality)
        return WorstQuality;
    const CQuality text = word.TextQuality();
    CQuality quality;
    // A word that also reads as dots is marked down. At full height, text of 600 is worth 600 with
    // little punctuation, but 307 with punctuation of 513 or more; text below 501 is then worth
    // nothing.
    if (word.PunctuationQuality() >= MinDotPunctuationQuality) {
        if (text < MinDotTextQuality)
            return WorstQuality;
        quality = text < SureTextQuality ? DottedFairTextWorth : DottedSureTextWorth;
    } else {
        // Text above the cap adds nothing: 900 counts as 845 in a separate-letters script and as
        // 768 in others.
        quality = std::min(text, IsSeparateLettersScript(script) ? MaxSeparateLettersWordWorth : MaxWordWorth);
    }
    return MultiplyQualities(quality, heightQuality);
}

int CMatrixPrinterExtractor::twoPoints() const
{
    // Must not be 0, since areas are divided by its square.
    return GainUnit.ToPositivePixels(resolution);
}

} // namespace Pagora
