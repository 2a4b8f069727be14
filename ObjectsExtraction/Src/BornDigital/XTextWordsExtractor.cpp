#include "ObjectsExtraction/Src/BornDigital/XTextWordsExtractor.h"

#include "ObjectsExtraction/Src/BornDigital/XTextBackgrounds.h"
#include "Platform/Lexora/LetterSets.h"
#include "Toolset/Structures/PositionSort.h"

#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace Pagora {

namespace {

// In pixels: the widest gap inside a word, and how far the edges of the pieces of one line may differ.
constexpr int MaxGap = 1;
constexpr int MaxEdgeShift = 1;

// What the pieces of one word have in common.
struct CTextLook {
    TXRotation Rotation;
    TXWritingDirection Direction;
    int TextSize;
    int LineOffset;
    bool IsLightOnDark = false;

    bool operator==(const CTextLook&) const = default;
};

// Consecutive characters of one run, or several such that were joined. Its rectangle is that of the characters' boxes.
struct CPiece : CRectangularArea {
    CSRect GlyphRect;
    CXTextRunInfos Runs;
    CTextLook Look;
    bool IsAlphabetic;
    bool IsReplaced = false;
};

using CExcludedCharacters = std::unordered_map<const IXTextRun*, Korv::CDynamicBitSet>;

template<class Separators>
void excludeCharactersOf(const Separators& separators, CExcludedCharacters& excluded)
{
    for (const auto& separator : separators) {
        for (const CXTextRunObjectInfo* info : separator->TextRunInfos) {
            Korv::CDynamicBitSet& indices = excluded[&info->Run()];
            for (int i = info->First(); i < info->End(); ++i)
                indices.Set(i);
        }
    }
}

// On a CJK page a short run may be hieroglyphs, or digits that stand as one, and so belong to a line of either way.
bool isAlphabetic(std::span<const CXCharInfo> run, CXTextOptions options)
{
    const size_t maxHieroglyphLength = options.HasFourDigitHieroglyphs ? 4 : 3;
    if (!IsCjkTextGraphicsType(options.Script) || run.size() > maxHieroglyphLength)
        return true;
    const auto isLetter = [](const CXCharInfo& character) { return Lexora::Unicode::GetLetters().Has(character.Code); };
    return std::count_if(run.begin(), run.end(), isLetter) >= 2;
}

// The maximal ranges of characters that are neither blank nor excluded.
std::vector<CInterval> findWordRanges(std::span<const CXCharInfo> characters, const Korv::CDynamicBitSet& excluded)
{
    std::vector<CInterval> ranges;
    for (int i = 0; i < std::ssize(characters); ++i) {
        if (IsBlankXChar(characters[i]) || excluded.Has(i))
            continue;
        if (ranges.empty() || ranges.back().End != i)
            ranges.push_back({i, i});
        ++ranges.back().End;
    }
    return ranges;
}

// The measure in whole pixels, rounded as every fraction that becomes pixels, or nothing when no int holds that: a
// damaged content may give any fraction. The rounding takes a whole number beyond an int for a fault of the program, so
// the range it rounds into is checked first: halves go up, so k is the rounding of [k - 1/2, k + 1/2).
std::optional<int> roundToPixels(Korv::rational measure)
{
    const Korv::rational half(1, 2);
    if (measure < std::numeric_limits<int>::min() - half || measure >= std::numeric_limits<int>::max() + half)
        return std::nullopt;
    return Korv::RoundRational(measure);
}

Korv::CCheckException measureError(Korv::rational measure)
{
    return Korv::CCheckException(
        ERR_X_TEXT_MEASURE, {std::to_string(measure.Numerator()) + "/" + std::to_string(measure.Denominator())});
}

// Nothing for a run that gives no words. A run whose own rectangle covers nothing of the region gives none, whatever
// its characters say, and that is no error of the content: an upside-down rectangle covers nothing. A run whose
// measures no int holds, or whose rotation code names none, is damaged: it is told and gives none either, so that it
// costs no more than its own words. Any angle that is no quarter turn has a code of its own, the last.
std::optional<CTextLook> lookOf(
    const IXTextRun& run, const CXExtractionContext& context, const CXDamagedRunHandler& onDamagedRun)
{
    if (context.MapRect(run.GetRect()).IsEmpty() || run.GetAttributes() == nullptr)
        return std::nullopt;
    const TXWritingDirection direction = run.GetAttributes()->GetWritingDirection();
    const CXTextState state = run.GetTextState();
    if (state.RenderKind == TXRenderKind::Invisible && !context.IsOnlyX)
        return std::nullopt;
    const std::optional<int> textSize = roundToPixels(state.TextSize);
    const std::optional<int> lineOffset = roundToPixels(state.LineOffset);
    std::optional<Korv::CCheckException> damage;
    if (state.Rotation < TXRotation::None || state.Rotation > TXRotation::Other)
        damage = Korv::CCheckException(ERR_X_TEXT_ROTATION, {std::to_string(static_cast<int>(state.Rotation))});
    else if (!textSize)
        damage = measureError(state.TextSize);
    else if (!lineOffset)
        damage = measureError(state.LineOffset);
    if (damage) {
        if (onDamagedRun)
            onDamagedRun(*damage);
        return std::nullopt;
    }
    return CTextLook{state.Rotation, direction, *textSize, *lineOffset};
}

std::vector<CPiece> cutRunsIntoPieces(const CXExtractionContext& context, CXTextOptions options,
    CExcludedCharacters excluded, const CXDamagedRunHandler& onDamagedRun)
{
    CXTextBackgrounds backgrounds(context);
    std::vector<CPiece> pieces;
    for (const IXTextRun* run : CollectTextRuns(context.Content)) {
        std::optional<CTextLook> look = lookOf(*run, context, onDamagedRun);
        if (!look)
            continue;
        std::vector<CXCharInfo> characters;
        for (int i = 0, count = run->GetCharCount(); i < count; ++i)
            characters.push_back(run->GetCharInfo(i));

        for (const CInterval range : findWordRanges(characters, excluded[run])) {
            Korv::CRect boxes;
            Korv::CRect glyphs;
            for (int i = range.Begin; i < range.End; ++i) {
                boxes |= characters[i].BoundingRect;
                glyphs |= GetCharInfoRect(characters[i]);
            }
            const CSRect textRect = context.MapRect(boxes);
            const CSRect glyphRect = context.MapRect(glyphs);
            if (textRect.IsEmpty() || glyphRect.IsEmpty())
                continue;
            look->IsLightOnDark = backgrounds.IsLightOnDark(*run, glyphRect);
            pieces.push_back(
                {CRectangularArea(textRect), glyphRect, {MakePooled<CXTextRunObjectInfo>(*run, range.Begin, range.End)},
                    *look, isAlphabetic(characters, options)});
        }
    }
    return pieces;
}

// The pieces that run this way, in groups that have the same two edges across it.
std::vector<std::vector<CPiece*>> groupIntoLines(std::vector<CPiece>& pieces, TOrientation orientation)
{
    std::vector<CPiece*> rest;
    for (CPiece& piece : pieces) {
        if (CXTextWord::OrientationOf(piece.Look.Rotation, piece.Look.Direction) == orientation)
            rest.push_back(&piece);
    }
    SortByPosition(rest, StartEdge(Across(orientation)));

    std::vector<std::vector<CPiece*>> lines;
    for (auto first = rest.begin(); first != rest.end(); ++first) {
        if (*first == nullptr)
            continue;
        const CInterval edges = (*first)->Rect().Across(orientation);
        std::vector<CPiece*>& line = lines.emplace_back();
        for (auto other = first; other != rest.end(); ++other) {
            if (*other == nullptr)
                continue;
            const CInterval otherEdges = (*other)->Rect().Across(orientation);
            if (otherEdges.Begin - edges.Begin > MaxEdgeShift)
                break;
            if (std::abs(otherEdges.End - edges.End) <= MaxEdgeShift)
                line.push_back(std::exchange(*other, nullptr));
        }
    }
    return lines;
}

// Adds a new piece for each chain of the line's pieces that touch and look alike, and marks them as replaced.
void joinChains(std::vector<CPiece*>& line, TOrientation orientation, std::vector<CPiece>& joined)
{
    SortByPosition(line, StartEdge(orientation));
    for (auto next = line.begin(); next != line.end();) {
        CPiece& first = **next++;
        CPiece chain = first;
        for (; next != line.end(); ++next) {
            CPiece& piece = **next;
            if (piece.Look != chain.Look
                || Gap(chain.Rect().Along(orientation), piece.Rect().Along(orientation)) > MaxGap)
                break;
            chain.UniteRect(piece.Rect());
            chain.GlyphRect |= piece.GlyphRect;
            chain.Runs.insert(chain.Runs.end(), piece.Runs.begin(), piece.Runs.end());
            first.IsReplaced = piece.IsReplaced = true;
        }
        if (first.IsReplaced)
            joined.push_back(std::move(chain));
    }
}

void joinPieces(std::vector<CPiece>& pieces)
{
    std::vector<CPiece> joined;
    for (const TOrientation orientation : BothOrientations) {
        for (std::vector<CPiece*>& line : groupIntoLines(pieces, orientation))
            joinChains(line, orientation, joined);
    }
    std::erase_if(pieces, [](const CPiece& piece) { return piece.IsReplaced; });
    std::move(joined.begin(), joined.end(), std::back_inserter(pieces));
}

// Small letters are between a third and seven eighths of the text size; any other offset is not about them.
bool hasPlausibleLineOffset(const CTextLook& look)
{
    const int64_t size = look.TextSize;
    const int64_t offset = look.LineOffset;
    return size < 3 * offset && 8 * offset < 7 * size;
}

// The base line passes through the origin that is furthest from the tops of the letters. A line that misses the glyphs
// is not set.
void setLines(CXTextWord& word, const CTextLook& look, const Image::ICoordinatesConverter& converter)
{
    if (word.Direction == TXWritingDirection::Vertical || !word.Orientation())
        return;
    const bool areTopsFirst = word.Rotation == TXRotation::None || word.Rotation == TXRotation::Counterclockwise;
    const CInterval extent = word.Rect().Across(*word.Orientation());
    int base = areTopsFirst ? extent.Begin : extent.End;
    for (const CXTextRunObjectInfo* info : word.Runs) {
        for (int i = info->First(); i < info->End(); ++i) {
            const Korv::CPoint origin = converter.ToTarget(info->Run().GetCharInfo(i).Origin);
            const int position = word.IsHorizontal() ? origin.Y : origin.X;
            base = areTopsFirst ? std::max(base, position) : std::min(base, position);
        }
    }
    const auto ifOnGlyphs = [&](int64_t line) {
        return extent.Begin <= line && line <= extent.End ? static_cast<int>(line) : NoTextLine;
    };
    word.BaseLine = ifOnGlyphs(base);
    if (hasPlausibleLineOffset(look))
        word.SecondLine = ifOnGlyphs(int64_t{base} + (areTopsFirst ? -look.LineOffset : look.LineOffset));
}

Korv::CPtr<CXTextWord> createWord(CPiece& piece, const Image::ICoordinatesConverter& converter)
{
    Korv::CPtr<CXTextWord> word = Korv::MakeObject<CXTextWord>(piece.GlyphRect);
    word->Runs = std::move(piece.Runs);
    word->Rotation = piece.Look.Rotation;
    word->Direction = piece.Look.Direction;
    word->IsAlphabetic = piece.IsAlphabetic;
    word->IsLightOnDark = piece.Look.IsLightOnDark;
    setLines(*word, piece.Look, converter);
    return word;
}

} // namespace

CXArray<CXTextWord> CXTextWordsExtractor::Extract(
    const CXBlackSeparators& black, const CXDottedSeparators& dotted, const CXDamagedRunHandler& onDamagedRun) const
{
    CExcludedCharacters excluded;
    excludeCharactersOf(black, excluded);
    excludeCharactersOf(dotted, excluded);
    std::vector<CPiece> pieces = cutRunsIntoPieces(context, options, std::move(excluded), onDamagedRun);
    joinPieces(pieces);

    CXArray<CXTextWord> words;
    for (CPiece& piece : pieces)
        words.push_back(createWord(piece, context.Converter));
    return words;
}

} // namespace Pagora
