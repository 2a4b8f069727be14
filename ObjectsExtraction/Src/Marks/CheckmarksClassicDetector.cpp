/*
 * Searches a page for square and round marks in two halves, each a search followed by filters that
 * edit the caller's list in place. Squares come from single components, from groups of broken
 * pieces and from checkbox characters, and then lose those stuck to text and the duplicates. Word
 * fragments near the remaining squares are barred from the round search, whose results pass the
 * same two filters. Frames built from separators are appended between the halves, after the square
 * filters have run, so the order of the steps decides which marks are filtered and which fragments
 * are skipped.
 */
#include "ObjectsExtraction/Src/Marks/CheckmarksClassicDetector.h"

#include "ObjectsExtraction/Src/Marks/RoundCheckmarksLowLevelExtractor.h"
#include "ObjectsExtraction/Src/Marks/SquareCheckmarksLowLevelExtractor.h"

namespace Pagora {

CCheckmarksClassicDetector::CCheckmarksClassicDetector(
    const Image::IImage& image, const CExtendedRleImage& pageRaster, bool allowSeparateWords) :
    CDebugInfoLogger(image),
    image(&image), pageRaster(&pageRaster), allowSeparateWords(allowSeparateWords)
{}

void CCheckmarksClassicDetector::Detect(const CBlackSeparators& horizontalSeparators,
    const CBlackSeparators& verticalSeparators, const CRasterComponents& frameComponents,
    const CRasterComponents& candidateComponents, const CWordFragments& wordFragments, const CWordFragments* words,
    CCheckmarksList& squares, CCheckmarksList& rounds) const
{
    extractSquaresFromComponents(candidateComponents, squares);
    // These have the best quality and follow the component squares, so where both cover one place
    // RemoveDuplicateCheckmarks keeps the character's box, even at equal quality.
    AddXTextCheckmarks(words, squares);
    removeCheckmarksGluedToText(squares, wordFragments, words);
    RemoveDuplicateCheckmarks(squares);
    // Frames found from rule pieces come after this, so they keep no fragment from the round search.
    const CFragmentsSet underSquares = collectFragmentsUnderCheckmarks(squares, wordFragments);
    CSquareCheckmarksLowLevelExtractor(*image).Extract(
        horizontalSeparators, verticalSeparators, frameComponents, squares);

    const CRoundCheckmarksLowLevelExtractor roundExtractor(*image, *pageRaster, frameComponents);
    for (const CWordFragment* fragment : wordFragments) {
        if (!underSquares.Has(Korv::CPtr<const CWordFragment>(fragment)))
            roundExtractor.DetectRoundCheckmarks(fragment->Rect(), rounds);
    }
    removeCheckmarksGluedToText(rounds, wordFragments, words);
    RemoveDuplicateCheckmarks(rounds);
}

void CCheckmarksClassicDetector::AddXTextCheckmarks(const CWordFragments* words, CCheckmarksList& squares) const
{
    std::vector<CSRect> rects;
    CXTextCheckmarksDetector(Resolution()).FindCheckboxCharacters(words, rects);
    for (const CSRect& rect : rects) {
        CCheckmarkListNode::CPtr node = CreateCheckmarkNode(rect, {}, TCheckmarkType::Square);
        node->Object().SetQuality(BestQuality);
        squares.AddLast(std::move(node));
    }
}

// Tries each component of suitable size alone, and only if that fails as the seed of a group.
// Components of an accepted mark go into `used` and are not tried again.
void CCheckmarksClassicDetector::extractSquaresFromComponents(
    const CRasterComponents& candidates, CCheckmarksList& squares) const
{
    const CSquareCheckmarksLowLevelExtractor extractor(*image);
    const Korv::rational minSide = extractor.MinSide();
    // Sides are whole pixels, so the floor changes nothing: under a limit of 37.5 a side of 37
    // passes and one of 38 does not.
    const int maxSide = extractor.MaxSide().Floor();
    CComponentsSet used;
    for (const CRasterComponent* component : candidates) {
        const int side = component->Rect().LongerSide();
        if (used.Has(component) || side < minSide || side > maxSide)
            continue;
        CRasterObjectInfo info;
        info.AddComponent(*component);
        if (extractor.TestComponentCandidate(component->Rect(), &info, squares)) {
            used.Add(component);
            continue;
        }
        // A frame broken into pieces, as a worn one is: the pieces within reach are tried together.
        CSRect groupRect = component->Rect();
        // The call also widens groupRect from the seed to the whole group, which is the rectangle
        // tested below.
        const std::vector<const CRasterComponent*> group =
            collectComponentGroup(*component, candidates, used, maxSide, groupRect);
        // The seed by itself has already failed the test above.
        if (group.size() <= 1)
            continue;
        // The seed comes first in the group and is already in the info, so adding it again would
        // list it twice.
        for (const CRasterComponent* member : std::span(group).subspan(1))
            info.AddComponent(*member);
        // The pieces of a rejected group stay unused, so a later seed can still draw them into
        // another group.
        if (extractor.TestComponentCandidate(groupRect, &info, squares)) {
            for (const CRasterComponent* member : group)
                used.Add(member);
        }
    }
}

// Grows the group until a pass adds nothing. Each addition widens groupRect and may bring further
// pieces within reach, hence the repeated search. It ends because a component is added at most
// once.
std::vector<const CRasterComponent*> CCheckmarksClassicDetector::collectComponentGroup(const CRasterComponent& seed,
    const CRasterComponents& candidates, const CComponentsSet& used, int maxSide, CSRect& groupRect) const
{
    std::vector<const CRasterComponent*> group{&seed};
    for (bool hasGrown = true; hasGrown;) {
        hasGrown = false;
        for (const CRasterComponent* candidate : candidates.GetNearbyRectObjects(groupRect)) {
            // The union is limited as well as the piece: with maxSide 150, a group 100 wide
            // refuses a 20 pixel piece that starts 40 pixels to its right, since together they
            // would span 160.
            const CSRect united = groupRect | candidate->Rect();
            if (std::ranges::find(group, candidate) != group.end() || candidate->Rect().LongerSide() > maxSide
                || used.Has(candidate) || united.LongerSide() > maxSide)
                continue;
            group.push_back(candidate);
            groupRect = united;
            hasGrown = true;
        }
    }
    return group;
}

void CCheckmarksClassicDetector::removeCheckmarksGluedToText(
    CCheckmarksList& checkmarks, const CWordFragments& wordFragments, const CWordFragments* words) const
{
    for (CCheckmarkListNode* node = checkmarks.First(); node != nullptr;) {
        // Read before the node may be deleted, after which it can no longer be asked for its
        // successor.
        CCheckmarkListNode* next = node->Next();
        if (isGluedToText(node->Object(), wordFragments, words))
            delete node;
        node = next;
    }
}

bool CCheckmarksClassicDetector::isGluedToText(
    const CCheckmark& checkmark, const CWordFragments& wordFragments, const CWordFragments* words) const
{
    // At 300 dpi this is 4 * 300 / 72 = 16, so below a gap of 11 counts as glued (44 < 48) and one
    // of 12 does not. The minimum of 1 keeps a gap of 0 glued at very low resolutions, where the
    // division gives 0.
    const int glueDistance = std::max(GlueDistance * Resolution() / 72, 1);
    const CSRect& rect = checkmark.Rect();
    for (const CWordFragment* fragment : wordFragments.GetNearbyRectObjects(rect)) {
        Korv::Assert(!fragment->IsVertical());
        if (fragment->RasterInfo() == nullptr)
            continue;
        // A round mark may be a fragment of its own.
        if (checkmark.Type() == TCheckmarkType::Round && fragment->XInfo() == nullptr
            && fragment->Rect().Width() < 2 * fragment->Rect().Height())
            continue;
        for (const CRasterComponent* component : fragment->Components()) {
            const CSRect& ink = component->Rect();
            // Ink that meets the mark's rectangle may be the mark itself, so it is no evidence of
            // neighbouring text.
            if (ink.Intersects(rect))
                continue;
            // The distance is horizontal only; spans that overlap would give a negative gap, which
            // becomes 0.
            const int gap = std::max(std::max(ink.Left, rect.Left) - std::min(ink.Right, rect.Right), 0);
            // Less than about three points away; ink above or below that overlaps the mark is always glued.
            if (4 * gap >= 3 * glueDistance)
                continue;
            if (!allowSeparateWords || !belongsToSeparateWord(ink, rect, words))
                return true;
        }
    }
    return false;
}

// True only if some word lies near the ink and none of the words near it touches the mark. A
// single touching word decides against it, and without words the answer is false, so the ink then
// counts as glue.
bool CCheckmarksClassicDetector::belongsToSeparateWord(
    const CSRect& component, const CSRect& checkmark, const CWordFragments* words)
{
    if (words == nullptr)
        return false;
    bool hasSeparateWord = false;
    for (const CWordFragment* word : words->GetNearbyRectObjects(component)) {
        if (word->Rect().Intersects(checkmark))
            return false;
        hasSeparateWord = true;
    }
    return hasSeparateWord;
}

namespace {

bool AreDuplicates(const CSRect& a, const CSRect& b)
{
    // Measured against the smaller area, so a box wholly inside another is a duplicate whatever
    // their sizes. Two 20 by 20 boxes shifted by 3 pixels share 340 of 400 and are duplicates;
    // shifted by 4 they share 320, exactly 8/10, and are not.
    return (a & b).Area() * 10 > std::min(a.Area(), b.Area()) * 8;
}

// Deletes the later duplicates of the mark that are worse than it, until one is met that is at least as good: the mark
// itself must go then, and the answer is false.
bool SurvivesLaterDuplicates(const CCheckmarkListNode& mark)
{
    for (CCheckmarkListNode* later = mark.Next(); later != nullptr;) {
        CCheckmarkListNode* next = later->Next();
        if (AreDuplicates(mark.Rect(), later->Rect())) {
            if (mark.Object().Quality() <= later->Object().Quality())
                return false;
            delete later;
        }
        later = next;
    }
    return true;
}

} // namespace

void CCheckmarksClassicDetector::RemoveDuplicateCheckmarks(CCheckmarksList& checkmarks)
{
    for (CCheckmarkListNode* mark = checkmarks.First(); mark != nullptr;) {
        // The call may delete nodes after the mark but never the mark itself, so its successor can
        // still be read below.
        const bool isKept = SurvivesLaterDuplicates(*mark);
        // Taken only now: the mark that followed at first may have gone as a duplicate.
        CCheckmarkListNode* next = mark->Next();
        if (!isKept)
            delete mark;
        mark = next;
    }
}

CCheckmarksClassicDetector::CFragmentsSet CCheckmarksClassicDetector::collectFragmentsUnderCheckmarks(
    const CCheckmarksList& checkmarks, const CWordFragments& wordFragments)
{
    // A set, because one fragment may lie near several marks.
    CFragmentsSet fragments;
    for (const CCheckmarkListNode& checkmark : checkmarks) {
        for (const CWordFragment* fragment : wordFragments.GetNearbyRectObjects(checkmark.Rect()))
            AddObjectToRectHashTable(fragments, *fragment);
    }
    return fragments;
}

} // namespace Pagora
