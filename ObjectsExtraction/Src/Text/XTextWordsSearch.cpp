// The matcher's search for the born-digital word that a fragment lies in.
#include "Inc/Points.h"
#include "ObjectsExtraction/Src/Text/XTextWordsMatcher.h"

namespace Pagora {

namespace {

constexpr CPoints ContainmentTolerance{1, 2};
// In pixels, for both edges together.
constexpr int MaxEdgesMismatch = 2;

} // namespace

const CXTextWord* CXTextWordsMatcher::FindContainingXTextWord(
    const CXTextWords& words, const CWordFragment& fragment, TXWordOrientation orientation) const
{
    return FindContainingXTextWord(words.GetNearbyRectObjects(fragment.Rect()), fragment, orientation);
}

const CXTextWord* CXTextWordsMatcher::FindContainingXTextWord(
    std::span<const CXTextWord* const> words, const CWordFragment& fragment, TXWordOrientation orientation) const
{
    const CXTextWord* found = nullptr;
    for (const CXTextWord* word : words) {
        if (orientation == TXWordOrientation::SameAsFragment && word->Orientation() != fragment.Orientation())
            continue;
        // The first test also drops a word that the fragment does not intersect, so the tolerance
        // only forgives a fragment that sticks out of a word it overlaps.
        if (IsWordIgnorableForFragment(fragment, *word) || !IsRectInsideWithTolerance(word->Rect(), fragment.Rect()))
            continue;
        // A second match makes the answer ambiguous, even if it is the same word listed twice.
        if (found != nullptr)
            return nullptr;
        found = word;
    }
    return found;
}

bool CXTextWordsMatcher::IsRectInsideWithTolerance(const CSRect& outer, const CSRect& inner) const
{
    const int tolerance = ContainmentTolerance.ToPixels(Resolution());
    return outer.Inflated(tolerance, tolerance).Contains(inner);
}

bool CXTextWordsMatcher::IsWordIgnorableForFragment(const CWordFragment& fragment, const CXTextWord& word)
{
    if (!word.Rect().Intersects(fragment.Rect()))
        return true;
    // Extents across the text compare only within one orientation, so a crossing word that
    // intersects always counts.
    if (word.Orientation() != fragment.Orientation())
        return false;
    const CInterval own = fragment.Across();
    const CInterval other = word.Rect().Across(fragment.Orientation());
    // The overlap must reach two thirds of the fragment's extent and one third of the word's: for
    // 30 and 60 pixels, 20 is enough.
    if (3 * Overlap(own, other) >= std::max(2 * own.Length(), other.Length()))
        return false;
    // This keeps tiny marks whose edges nearly agree: 10 to 12 against 11 to 13 overlaps by only
    // 1, but the mismatch is 2.
    return std::abs(own.Begin - other.Begin) + std::abs(own.End - other.End) > MaxEdgesMismatch;
}

} // namespace Pagora
