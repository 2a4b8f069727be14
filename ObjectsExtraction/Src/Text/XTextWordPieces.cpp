#include "ObjectsExtraction/Src/Text/XTextWordPieces.h"

#include "ObjectsExtraction/Src/Model/BlockAllocation.h"
#include "Platform/Image/CoordinatesConverter.h"
#include "Toolset/Structures/PositionSort.h"

namespace Pagora {

namespace {

// How many pixels a character may reach beyond either end of the fragment that shows it.
constexpr int MaxOverhang = 2;

bool isWithinEnds(const CWordFragment& fragment, const CSRect& character)
{
    return fragment.Along().Inflated(MaxOverhang).Contains(character.Along(fragment.Orientation()));
}

bool isCharInFragment(const CWordFragment& fragment, const CSRect& character)
{
    return IsInsideWithinPixel(fragment.Rect(), character)
        || (character.Intersects(fragment.Rect()) && isWithinEnds(fragment, character));
}

// Whether the fragment shows only a part of the character.
bool isCharCuttingFragment(const CWordFragment& fragment, const CSRect& character)
{
    if (IsInsideWithinPixel(fragment.Rect(), character) || !character.Intersects(fragment.Rect()))
        return false;
    const CInterval across = character.Across(fragment.Orientation());
    const int thinner = std::min(across.Length(), fragment.Thickness());
    return Overlap(across, fragment.Across()) < 2 * thinner / 3 || !isWithinEnds(fragment, character);
}

// The indices of the characters that the fragment shows, which may be none. Nothing when it cuts one or skips one.
std::optional<CInterval> getCharRangeOfFragment(
    const CWordFragment& fragment, std::span<const CXWordCharacter> characters)
{
    CInterval range;
    for (int i = 0; i < std::ssize(characters); ++i) {
        if (isCharCuttingFragment(fragment, characters[i].Rect))
            return std::nullopt;
        if (!isCharInFragment(fragment, characters[i].Rect))
            continue;
        if (range.IsEmpty())
            range.Begin = i;
        else if (range.End != i)
            return std::nullopt;
        range.End = i + 1;
    }
    return range;
}

// The ranges that are not empty; none when the fragments, which are in order, do not share the characters out.
std::vector<CInterval> shareCharactersOut(
    std::span<const CXWordCharacter> characters, std::span<CWordFragment* const> fragments)
{
    std::vector<CInterval> ranges;
    int total = 0;
    for (const CWordFragment* fragment : fragments) {
        const std::optional<CInterval> range = getCharRangeOfFragment(*fragment, characters);
        if (!range || (!ranges.empty() && Overlap(*range, ranges.back()) > 0))
            return {};
        if (!range->IsEmpty())
            ranges.push_back(*range);
        total += range->Length();
    }
    Korv::Assert(total <= std::ssize(characters));
    return ranges;
}

// Whether the next character of a piece goes on the link of this one.
bool isSameLink(const CXWordCharacter& character, const CXWordCharacter& next)
{
    // A host may draw the parts of a run out of their order, and a link to the characters from a later index back to
    // an earlier one would name characters that the piece does not show, and leave out some that it does.
    return &next.Info->Run() == &character.Info->Run() && next.Index > character.Index;
}

// Each stretch of the characters that come from one host run, in the run's order, becomes one link from its first
// character to its last: two links of the word to one run are joined, with the characters between them.
Korv::CPtr<const CXTextWord> makeXWordPiece(const CXTextWord& word, std::span<const CXWordCharacter> characters)
{
    const auto piece = Korv::MakeObject<CXTextWord>(word);
    piece->SetRect({});
    piece->Runs.clear();
    const CXWordCharacter* first = characters.data();
    for (const CXWordCharacter& character : characters) {
        piece->UniteRect(character.Rect);
        const CXWordCharacter* next = &character + 1;
        if (&character == &characters.back() || !isSameLink(character, *next)) {
            CreateXTextRunObjectInfo(piece->Runs, character.Info->Run(), first->Index, character.Index);
            first = next;
        }
    }
    return piece;
}

} // namespace

std::vector<CXWordCharacter> GetXWordCharacters(
    const CXTextWord& word, const Image::ICoordinatesConverter& converter, Korv::rational scale)
{
    std::vector<CXWordCharacter> characters;
    for (const CXTextRunObjectInfo* info : word.Runs) {
        for (int i = info->First(); i < info->End(); ++i) {
            const CSRect rect(converter.ToTarget(GetCharInfoRect(info->Run().GetCharInfo(i))));
            characters.push_back({rect.IsEmpty() ? rect : ScaleRectByRational(rect, scale), info, i});
        }
    }
    return characters;
}

std::vector<Korv::CPtr<const CXTextWord>> SplitXWordByFragments(
    const CXTextWord& word, std::span<const CXWordCharacter> characters, std::vector<CWordFragment*> fragments)
{
    const TOrientation orientation = fragments.at(0)->Orientation();
    SortByPosition(fragments, StartEdge(orientation));
    const auto overlap = [](const CWordFragment* a, const CWordFragment* b) {
        return Overlap(a->Along(), b->Along()) > 0;
    };
    const auto startsEarlier = [=](const CXWordCharacter& a, const CXWordCharacter& b) {
        return a.Rect.Along(orientation).Begin < b.Rect.Along(orientation).Begin;
    };
    if (std::adjacent_find(fragments.begin(), fragments.end(), overlap) != fragments.end()
        || !std::is_sorted(characters.begin(), characters.end(), startsEarlier))
        return {};

    const std::vector<CInterval> ranges = shareCharactersOut(characters, fragments);
    if (ranges.size() < 2)
        return {};
    std::vector<Korv::CPtr<const CXTextWord>> pieces;
    for (const CInterval range : ranges)
        pieces.push_back(makeXWordPiece(word, characters.subspan(range.Begin, range.Length())));
    return pieces;
}

} // namespace Pagora
