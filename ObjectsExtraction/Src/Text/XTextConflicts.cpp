/*
 * Raster fragments are checked against the born-digital words, and those that the words contradict
 * are moved to a list of their own. There are two kinds of evidence: the fragment lies inside a
 * word that runs the other way, or it is tall and holds words that stand on different lines. The
 * first kind is gathered for the whole list beforehand, as a set of fragment addresses, and the
 * second is tested for one fragment at a time during the move. The height that counts as tall
 * comes from the words themselves.
 */
#include "ObjectsExtraction/Src/Text/XTextConflicts.h"

#include "Platform/Korv/Unicode.h"
#include "Toolset/Statistics/OrderStatistics.h"

#include <unordered_set>

namespace Pagora {

namespace {

using CFragmentsSet = std::unordered_set<const CWordFragment*>;

constexpr int UnknownHeight = -1;

// The lower quartile, since a fragment over two of the smaller lines must still count as tall.
int estimateXWordHeight(const CXTextWords& words)
{
    std::vector<CWeightedValue<int>> sample;
    sample.reserve(words.Size());
    for (const CXTextWord* word : words) {
        const TOrientation orientation = word->IsHorizontal() ? TOrientation::Horizontal : TOrientation::Vertical;
        // Thickness is taken across the word's own direction and weighted by length. With
        // thickness 10 over a length of 50 and thickness 20 over a length of 100, a quarter of the
        // weight is 37.5, which falls in the first group, so the height is 10, where a median
        // would give 20.
        sample.push_back({word->Rect().Thickness(orientation), word->Rect().Length(orientation)});
    }
    return GetWeightedQuantile(sample, {1, 4});
}

bool isDigit(char16_t code)
{
    // The second range holds the fullwidth digits, which are common in CJK text.
    return (u'0' <= code && code <= u'9') || (u'\uFF10' <= code && code <= u'\uFF19');
}

// Whether the word surely runs across text of the given orientation. A single character runs either way, and a short
// number is set horizontally inside a vertical line too.
bool isCrossingWord(const CXTextWord& word, TOrientation orientation)
{
    const bool isHorizontal = orientation == TOrientation::Horizontal;
    if (word.IsHorizontal() == isHorizontal)
        return false;
    int count = 0;
    for (const CXTextRunObjectInfo* run : word.Runs) {
        for (int i = run->First(); i < run->End(); ++i) {
            const char16_t code = run->Run().GetCharInfo(i).Code;
            // For vertical text digits do not count: a horizontal "2024" gives 0 and "AB" gives 2,
            // so only the latter crosses. For horizontal text a vertical "12" gives 2 and does
            // cross.
            count += !Korv::IsSpace(code) && (isHorizontal || !isDigit(code));
        }
    }
    return count > 1;
}

CFragmentsSet collectFragmentsInCrossingXWords(
    const CXTextWords& words, TOrientation orientation, const CWordFragmentsList& fragments)
{
    std::vector<CSRect> crossing;
    CSRect bounds;
    for (const CXTextWord* word : words) {
        if (isCrossingWord(*word, orientation)) {
            crossing.push_back(word->Rect());
            bounds |= word->Rect();
        }
    }

    CWordFragmentsMap map;
    for (const CWordFragmentListNode& node : fragments) {
        // A fragment that reaches out of the common bounds cannot lie inside one of the crossing
        // words, so it is kept out of the map.
        if (bounds.Contains(node.Rect()))
            map.AddObject(&node.Object());
    }

    CFragmentsSet found;
    for (const CSRect& rect : crossing) {
        for (const CWordFragment* fragment : map.GetNearbyRectObjects(rect)) {
            if (rect.Contains(fragment->Rect()))
                found.insert(fragment);
        }
    }
    return found;
}

} // namespace

CWordFragmentsList SplitOffXTextConflicts(
    const CXTextWords& words, TOrientation orientation, CWordFragmentsList& fragments)
{
    CWordFragmentsList conflicts;
    // Without words there is no evidence and no height to estimate, so the list stays as it is.
    if (words.IsEmpty())
        return conflicts;
    const int lineHeight = estimateXWordHeight(words);
    // The set is keyed by the address of the object in its node, so it is built from the same
    // nodes that the move then tests.
    const CFragmentsSet inCrossingWords = collectFragmentsInCrossingXWords(words, orientation, fragments);
    fragments.MoveIf(conflicts, [&](const CWordFragmentListNode& node) {
        return inCrossingWords.contains(&node.Object())
            || !AreInnerXWordsOnOneLine(words, node.Rect(), orientation, lineHeight);
    });
    return conflicts;
}

bool AreInnerXWordsOnOneLine(const CXTextWords& words, const CSRect& rect, TOrientation orientation, int lineHeight)
{
    // Only a fragment at least one and a half lines thick can fail: at a line height of 20,
    // whatever is thinner than 30 passes without a look at the words.
    if (lineHeight == UnknownHeight || rect.Thickness(orientation) < 3 * lineHeight / 2)
        return true;

    const int halfLine = lineHeight / 2;
    // The span of the thickest word so far.
    std::optional<CInterval> line;
    for (const CXTextWord* word : words.GetNearbyRectObjects(rect)) {
        const CInterval span = word->Rect().Across(orientation);
        // Thin words are marks and indices, which say nothing about the line.
        if (!rect.Contains(word->Rect()) || span.Length() < halfLine)
            continue;
        if (line && !line->Contains(span) && !span.Contains(*line)) {
            // What the two spans do not share may be at most half the shorter one and half a line.
            // At a line height of 20, spans 0 to 20 and 4 to 24 leave 8 unshared and pass, while 0
            // to 20 and 8 to 28 leave 16, over the limit of 10, and fail. Nested spans pass at any
            // size, so a low word beside a tall one does no harm.
            const int unshared = line->Length() + span.Length() - 2 * Overlap(*line, span);
            if (unshared > std::min(line->Length(), span.Length()) / 2 || unshared > halfLine)
                return false;
        }
        if (!line || span.Length() > line->Length())
            line = span;
    }
    return true;
}

} // namespace Pagora
