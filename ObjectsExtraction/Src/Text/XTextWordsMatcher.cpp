/*
 * Raster fragments are tied to the born-digital words that they show, in passes that share one
 * spatial map of the fragments. Loose marks are first merged into their bodies, which changes the
 * rectangles that the later passes compare. Words shown by several fragments are then cut into
 * pieces, and both linking passes use these pieces in place of the whole word. The first linking
 * pass looks for one word that contains the fragment, and the second tries several words on
 * whatever still has no text information. The results stay in the fragments, while the map and the
 * pieces last only as long as the matching.
 */
#include "ObjectsExtraction/Src/Text/XTextWordsMatcher.h"

#include "ObjectsExtraction/Src/Text/LinesBuilder.h"
#include "ObjectsExtraction/Src/Text/XTextWordPieces.h"
#include "Toolset/Statistics/OrderStatistics.h"

namespace Pagora {

namespace {

// How well a piece of a glyph must sit above or below the rest: just over a third.
constexpr CQuality MinNeighbourQuality{342};
// The least distance, in pixels, by which a fragment may reach beyond the words that it spans.
constexpr int MinSpanMargin = 2;

using CWords = std::vector<const CXTextWord*>;

int64_t commonArea(const CRectangularArea& a, const CRectangularArea& b)
{
    return (a.Rect() & b.Rect()).Area();
}

int medianThickness(std::span<CWordFragment* const> fragments)
{
    std::vector<CWeightedValue<int>> sample;
    for (const CWordFragment* fragment : fragments)
        sample.push_back({fragment->Thickness(), fragment->Length()});
    // Weighting by length keeps small marks from pulling the line height down: a dot 3 thick and 3
    // long beside a body 20 thick and 40 long leaves it at 20.
    return GetWeightedMedian(sample);
}

bool sharesXCharacter(std::span<const CXWordCharacter> characters, const CSRect& a, const CSRect& b)
{
    // One fragment must lie within the character's box, give or take a pixel, and the other must
    // touch that box, as the dot of an i and the body below it do. Either may be the inner one.
    return std::any_of(characters.begin(), characters.end(), [&](const CXWordCharacter& character) {
        return (character.Rect.Intersects(a) && IsInsideWithinPixel(character.Rect, b))
            || (character.Rect.Intersects(b) && IsInsideWithinPixel(character.Rect, a));
    });
}

// Whether the mark sits above or below a fragment that shows the word.
bool isMarkOf(const CWordFragment& body, const CWordFragment& mark, const CXTextWord& word, int lineHeight)
{
    const TOrientation orientation = body.Orientation();
    // A quarter of the body's area and half its thickness must fall on the word, so that a
    // fragment of the next line that only grazes the word is not taken for its body.
    return commonArea(word, body) >= body.Rect().Area() / 4
        && Overlap(word.Rect().Across(orientation), body.Across()) >= body.Thickness() / 2
        && CLinesBuilder::CalculateNeighbourQuality(body.Rect(), mark.Rect(), lineHeight, {}, orientation)
        >= MinNeighbourQuality;
}

bool isFragmentMostlyOnWord(const CXTextWord& word, const CWordFragment& fragment)
{
    const int64_t common = (word.Rect().Inflated(1, 1) & fragment.Rect()).Area();
    // The fragment must cover half the word and have nine tenths of itself on it. On a word of 100
    // by 20, a fragment of 50 by 20 inside it just passes, and one of 40 by 20 does not.
    return 2 * common >= word.Rect().Area() && 10 * common >= 9 * fragment.Rect().Area();
}

bool doWordsAgreeOn(int CXTextWord::*line, const CWords& words)
{
    int known = NoTextLine;
    for (const CXTextWord* word : words) {
        if (known == NoTextLine)
            known = word->*line;
        else if (word->*line != NoTextLine && word->*line != known)
            return false;
    }
    return true;
}

// Whether the words, all of which overlap the fragment, stand on one line and together take about its place.
bool doWordsMatchFragment(const CWordFragment& fragment, const CWords& words)
{
    CSRect bounds;
    for (const CXTextWord* word : words) {
        if (commonArea(*word, fragment) < word->Rect().Area() / 4)
            return false;
        bounds |= word->Rect();
    }
    // At a thickness of 40 the margin is 5, and at 10 the quotient 1 is raised to 2. The fragment
    // may reach beyond the words by one margin. The words may reach beyond the fragment by more:
    // at a thickness of 40, by 10 in one direction and 40 in the other.
    const int margin = std::max(MinSpanMargin, fragment.Thickness() / 8);
    return doWordsAgreeOn(&CXTextWord::BaseLine, words) && doWordsAgreeOn(&CXTextWord::SecondLine, words)
        && bounds.Inflated(margin, margin).Contains(fragment.Rect())
        && fragment.Rect().Inflated(fragment.Orientation(), 2 * margin, fragment.Thickness()).Contains(bounds);
}

void attachXObjectInfoForWords(const CWords& words, CWordFragment& fragment)
{
    // Both linking passes skip a fragment that already has information, which is what keeps this
    // true.
    Korv::Assert(!words.empty() && fragment.XInfo() == nullptr);
    for (const CXTextWord* word : words)
        EnsureXInfo(fragment).AddAll(word->Runs);
}

// One matching of a list of fragments, which is not empty, with the words of its page.
class CMatching {
public:
    // The orientation is read from the first fragment, so the list must not be empty.
    CMatching(const CXTextWordsMatcher& matcher, const CXTextWords& words,
        const Image::ICoordinatesConverter& converter, Korv::rational scale, CWordFragmentsList& fragments) :
        matcher(matcher),
        words(words), converter(converter), scale(scale), fragments(fragments), map(fragments),
        orientation(fragments.First()->Object().Orientation())
    {}

    void MergeCharacterPieces();
    void SplitXWords();
    void LinkContainingWords();
    void LinkMultiWordFragments();

private:
    const CXTextWordsMatcher& matcher;
    const CXTextWords& words;
    const Image::ICoordinatesConverter& converter;
    Korv::rational scale;
    CWordFragmentsList& fragments;
    CRectangularAreasMap<CWordFragment> map;
    TOrientation orientation;
    // The map yields fragments, but merging and detaching need their list nodes. Filled at the
    // start of the merging pass, and used by that pass alone.
    std::unordered_map<const CWordFragment*, CWordFragmentListNode*> nodes;
    // Owns the pieces of each word that was cut. A word without an entry is used whole.
    std::unordered_map<const CXTextWord*, std::vector<Korv::CPtr<const CXTextWord>>> pieces;

    void mergeMarksOfWord(const CXTextWord& word, std::vector<CWordFragment*> near);
    void merge(CWordFragment& target, const CWordFragment& source);
    CWords findWordsOrPieces(const CWordFragment& fragment) const;
    bool isWordSharedWithOtherFragment(const CXTextWord& word, const CWordFragment& fragment) const;
};

void CMatching::MergeCharacterPieces()
{
    for (CWordFragmentListNode& node : fragments)
        nodes.emplace(&node.Object(), &node);
    for (const CXTextWord* word : words) {
        std::vector<CWordFragment*> near = map.GetNearbyRectObjects(word->Rect());
        if (near.size() >= 2 && word->Orientation() == orientation)
            mergeMarksOfWord(*word, std::move(near));
    }
}

void CMatching::mergeMarksOfWord(const CXTextWord& word, std::vector<CWordFragment*> near)
{
    const int lineHeight = medianThickness(near);
    const std::vector<CXWordCharacter> characters = GetXWordCharacters(word, converter, scale);
    // Going backwards, the removal of an entry does not shift those still to be visited.
    for (auto i = std::ssize(near) - 1; i >= 0; --i) {
        const CWordFragment& mark = *near[i];
        if (!IsInsideWithinPixel(word.Rect(), mark.Rect()))
            continue;
        // The first body that qualifies gets the mark, even if a later one would fit better.
        const auto partner = std::find_if(near.begin(), near.end(), [&](const CWordFragment* body) {
            return body != &mark && isMarkOf(*body, mark, word, lineHeight)
                && sharesXCharacter(characters, body->Rect(), mark.Rect());
        });
        if (partner != near.end()) {
            merge(**partner, mark);
            // The merged mark has left both the list and the map, so it must not be offered as a
            // body to the marks that follow.
            near.erase(near.begin() + i);
        }
    }
}

void CMatching::merge(CWordFragment& target, const CWordFragment& source)
{
    // The map finds fragments by rectangle, so the target is taken out before it grows and put
    // back with its new extent.
    map.DeleteObject(&target);
    map.DeleteObject(&source);
    CWordFragmentListNode& sourceNode = *nodes.at(&source);
    MergeWordFragments(*nodes.at(&target), sourceNode);
    nodes.erase(&source);
    sourceNode.Detach();
    map.AddObject(&target);
}

void CMatching::SplitXWords()
{
    for (const CXTextWord* word : words) {
        const std::vector<CWordFragment*> near = map.GetNearbyRectObjects(word->Rect());
        // Looking at the first fragment is enough, since all of them were asserted to share one
        // orientation and one polarity.
        if (near.size() < 2 || near[0]->IsVertical() != word->IsVertical()
            || near[0]->IsInverted() != word->IsLightOnDark)
            continue;
        auto wordPieces = SplitXWordByFragments(*word, GetXWordCharacters(*word, converter, scale), near);
        // No pieces means that the fragments do not divide the word cleanly, and it then stays
        // whole for the linking.
        if (!wordPieces.empty())
            pieces.emplace(word, std::move(wordPieces));
    }
}

CWords CMatching::findWordsOrPieces(const CWordFragment& fragment) const
{
    CWords found;
    for (const CXTextWord* word : words.GetNearbyRectObjects(fragment.Rect())) {
        // All the pieces of a cut word are returned, even those away from this fragment, so the
        // callers must still choose among them.
        if (const auto split = pieces.find(word); split != pieces.end())
            found.insert(found.end(), split->second.begin(), split->second.end());
        else
            found.push_back(word);
    }
    return found;
}

bool CMatching::isWordSharedWithOtherFragment(const CXTextWord& word, const CWordFragment& fragment) const
{
    const std::vector<CWordFragment*> near = map.GetNearbyRectObjects(word.Rect());
    return std::any_of(near.begin(), near.end(), [&](const CWordFragment* other) {
        // Another fragment is a rival once it covers more than half as much of the word as this
        // one: against 600 pixels, 301 are enough and 300 are not.
        return other != &fragment && commonArea(word, *other) > commonArea(word, fragment) / 2;
    });
}

void CMatching::LinkContainingWords()
{
    for (CWordFragment* fragment : ObjectsOf(fragments)) {
        if (fragment->XInfo() != nullptr)
            continue;
        const CXTextWord* word =
            matcher.FindContainingXTextWord(findWordsOrPieces(*fragment), *fragment, TXWordOrientation::SameAsFragment);
        if (word == nullptr)
            continue;
        // A poor fit is still accepted when no other fragment has a claim to the word. Otherwise
        // the fragment gets no information here, and the multi-word pass will try it again.
        if (isFragmentMostlyOnWord(*word, *fragment) || !isWordSharedWithOtherFragment(*word, *fragment))
            attachXObjectInfoForWords({word}, *fragment);
        // A piece dies with the matching, so only a word of the page may be linked.
        const CWords whole = words.GetNearbyRectObjects(fragment->Rect());
        if (std::find(whole.begin(), whole.end(), word) != whole.end())
            fragment->XTextWord = word;
    }
}

void CMatching::LinkMultiWordFragments()
{
    for (CWordFragment* fragment : ObjectsOf(fragments)) {
        if (fragment->XInfo() != nullptr)
            continue;
        CWords spanned = findWordsOrPieces(*fragment);
        std::erase_if(spanned, [&](const CXTextWord* word) {
            const CInterval along = word->Rect().Along(orientation);
            return word->Orientation() != orientation
                || CXTextWordsMatcher::IsWordIgnorableForFragment(*fragment, *word)
                || 3 * Overlap(along, fragment->Along()) < along.Length();
        });
        // A single remaining word is not linked here, since that case belongs to the
        // containing-word pass.
        if (spanned.size() >= 2 && doWordsMatchFragment(*fragment, spanned))
            attachXObjectInfoForWords(spanned, *fragment);
    }
}

} // namespace

void CXTextWordsMatcher::MarkWordFragmentsByXObjects(const CXTextWords& words, TTextGraphicsType script,
    const Image::ICoordinatesConverter& converter, int xResolution, CWordFragmentsList& fragments) const
{
    Korv::Assert(xResolution > 0);
    for (CWordFragmentListNode& fragment : fragments) {
        const CWordFragment& first = fragments.First()->Object();
        Korv::Assert(fragment->Orientation() == first.Orientation() && fragment->IsInverted() == first.IsInverted());
        // Cleared before the early return below, so that no link from an earlier call survives
        // when the page has no words.
        fragment->XTextWord = nullptr;
    }
    if (fragments.IsEmpty() || words.IsEmpty())
        return;

    // The scale takes pixels at the words' resolution to those of the fragments: with 300 for the
    // matcher and 150 for the words it is 2.
    CMatching matching(*this, words, converter, Korv::rational(Resolution(), xResolution), fragments);
    // Where most letters have marks, these join their words when lines are built.
    if (!IsDiacriticRichScript(script))
        matching.MergeCharacterPieces();
    matching.SplitXWords();
    matching.LinkContainingWords();
    matching.LinkMultiWordFragments();
}

} // namespace Pagora
