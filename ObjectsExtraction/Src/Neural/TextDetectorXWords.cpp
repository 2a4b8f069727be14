/*
 * Lets words known from the page content steer a detection that otherwise rests on network scores.
 * Words are mapped from the working page to the page of the heads and on to the score grid to
 * become seeds, and components go the opposite way to be measured against word rectangles. Both of
 * these steps do nothing unless the constructor found the right page mode and at least one word.
 * The two copying steps do not look at that mode: they fill the output with fragments for places
 * outside the detection region. The one for pictures compares with what the output already holds,
 * so it depends on being called after the other results are in.
 */
#include "ObjectsExtraction/Src/Neural/TextDetectorXWords.h"

#include "Platform/Lexora/LetterSets.h"
#include "Toolset/Images/Regions.h"

#include <algorithm>

namespace Pagora {
namespace {

using enum TObjectDetectionHeadType;
using CRowBitSets = std::vector<Korv::CDynamicBitSet>;

bool isOtherSymbol(char16_t code)
{
    const Korv::CUnicodeSet& symbols = Lexora::LettersSets::OtherSymbols();
    if (Korv::CUtfConvertor::IsUtf16Compatible(code))
        return symbols.Has(code);
    const Korv::CUnicodeString units = Korv::CUtfConvertor::ToUtf16(code);
    return units.size() == 2 && std::ranges::all_of(units, [&](char16_t unit) { return symbols.Has(unit); });
}

// The row of a cell, which must lie in the grid.
Korv::CDynamicBitSet& rowOf(CRowBitSets& rows, int row)
{
    Korv::Assert(0 <= row && row < std::ssize(rows));
    return rows[row];
}

// Whether some object of the index overlaps the rectangle; touching is not enough.
bool HasObjectIntersectingRect(const CWordFragments& words, const CSRect& rect)
{
    return !words.GetNearbyRectObjects(rect).empty();
}

// The fragment's own shape, or its rectangle when it has none.
Korv::CPtr<const Image::IRegion> getShape(const CWordFragment& word)
{
    // The word's own region is handed out without copying, hence the pointer to const; only the
    // fallback is a new object.
    const Image::IRegion* own = word.OwnRegion();
    if (own == nullptr || own->IsEmpty())
        return CreateRegionFromShortRect(word.Rect());
    return own;
}

} // namespace

// The mode is settled once, here: words added to the collections later do not switch it on. The
// collections are kept by address and must outlive this object.
CTextDetectorXWords::CTextDetectorXWords(int modeCode, const CWordFragments& horizontalXWords,
    const CWordFragments& verticalXWords, const Image::ICoordinatesConverter* converter,
    const CObjectDetectionHeadsResults* heads, const Image::IRegion* detectionRegion) :
    xWords{&horizontalXWords, &verticalXWords},
    converter(converter), heads(heads), detectionRegion(detectionRegion),
    isBornDigitalMode(modeCode == BornDigitalModeCode && !(horizontalXWords.IsEmpty() && verticalXWords.IsEmpty()))
{}

void CTextDetectorXWords::AddXWordCellsToSeeds(std::vector<Korv::CPoint>& seeds) const
{
    // Outside the mode the seeds are left exactly as they came, with their order and any repeats.
    if (!isBornDigitalMode)
        return;
    const CHeadOutput& scores = Korv::NotNull(heads).Get(MultiClassObjects);
    // One bit per cell removes repeats, and reading the rows back gives raster order: seeds (5,
    // 2), (1, 2), (5, 2) come out as (1, 2), (5, 2).
    CRowBitSets rows(scores.Tensor.Height());
    for (const Korv::CPoint seed : seeds)
        rowOf(rows, seed.Y).Set(seed.X);
    for (const TOrientation orientation : BothOrientations)
        markXWordCells(*xWords[orientation], rows);

    seeds.clear();
    for (int row = 0; row < std::ssize(rows); ++row) {
        for (const int column : rows[row])
            seeds.push_back({column, row});
    }
}

// Relies on AddXWordCellsToSeeds having checked that the heads are present and having made one bit
// set for each row of the grid.
void CTextDetectorXWords::markXWordCells(const CWordFragments& words, CRowBitSets& rows) const
{
    const CHeadOutput& scores = heads->Get(MultiClassObjects);
    const Image::ICoordinatesConverter& pageConverter = Korv::NotNull(converter);
    for (const CWordFragment* word : words) {
        Korv::Assert(word->XInfo() != nullptr);
        if (!HasMeaningfulXText(*word))
            continue;
        // A word counts as overlapping itself, so a turned one never seeds.
        if (!HasNoKind4TextRun(*word) && HasObjectIntersectingRect(words, word->Rect()))
            continue;
        const Korv::CRect pageRect = pageConverter.ToTarget(word->Rect().ToRect(), Image::TRounding::Nearest);
        // Rounding outward takes in cells that the word covers only in part, so a thin word still
        // gets cells: columns 3.2 to 5.1 become 3, 4 and 5.
        const Korv::CRect cells = scores.Converter->ToTarget(pageRect, Image::TRounding::Outward);
        // A word that reaches past the region of the scores is dropped whole, not clipped to it.
        if (!scores.Region->Contains(cells))
            continue;
        // Bottom and Right are exclusive.
        for (int row = cells.Top; row < cells.Bottom; ++row) {
            Korv::CDynamicBitSet& bits = rowOf(rows, row);
            for (int column = cells.Left; column < cells.Right; ++column)
                bits.Set(column);
        }
    }
}

// Looks only at the stretch of each run that belongs to the word. A checkbox followed by a letter
// counts 1 and passes; a checkbox alone, or a word without text runs, counts 0 and fails.
bool CTextDetectorXWords::HasMeaningfulXText(const CWordFragment& word)
{
    const CXObjectInfo& info = Korv::NotNull(word.XInfo());
    int count = 0;
    for (const CXTextRunObjectInfo* run : info.ObjectsOf<CXTextRunObjectInfo>()) {
        for (int index = run->First(); index < run->End(); ++index) {
            const char16_t code = run->Run().GetCharInfo(index).Code;
            // One unknown character rejects the word at once, however many good ones came before,
            // whereas blanks and symbols are merely not counted.
            if (code == CXCharInfo::UnknownCode)
                return false;
            if (IsControlOrSpaceChar(code) || isOtherSymbol(code) || IsCheckboxCharacter(code))
                continue;
            ++count;
        }
    }
    return count > 0;
}

// A word without text runs passes, since there is no run to object to.
bool CTextDetectorXWords::HasNoKind4TextRun(const CWordFragment& word)
{
    const CXObjectInfo& info = Korv::NotNull(word.XInfo());
    return std::ranges::none_of(info.ObjectsOf<CXTextRunObjectInfo>(),
        [](const CXTextRunObjectInfo* run) { return run->Run().GetTextState().Rotation == TXRotation::Other; });
}

bool CTextDetectorXWords::IsCoveredByXWords(
    const Image::IRegion* component, const CByOrientation<bool>& orientations, float fraction) const
{
    Korv::Assert(component != nullptr);
    if (!isBornDigitalMode)
        return false;
    const CHeadOutput& scores = Korv::NotNull(heads).Get(MultiClassObjects);
    // Undoes the mapping of markXWordCells in reverse order: from the grid to the page of the
    // heads, then to the working page, where the word rectangles lie.
    const Korv::CPtr<Image::IRegion> onPage = scores.Converter->ToSource(*component, Image::TRounding::Nearest);
    const Korv::CPtr<Image::IRegion> mapped = Korv::NotNull(converter).ToSource(*onPage, Image::TRounding::Nearest);
    const CSRect bounds(mapped->GetBoundingRect());
    // A small component can vanish in the rounding; it then counts as not covered.
    if (bounds.IsEmpty())
        return false;

    std::vector<Korv::CRect> wordRects;
    for (const TOrientation orientation : BothOrientations) {
        if (!orientations[orientation])
            continue;
        for (const CWordFragment* word : xWords[orientation]->GetNearbyRectObjects(bounds))
            wordRects.push_back(word->Rect().ToRect());
    }
    if (wordRects.empty())
        return false;
    // The rectangles are united first, so overlapping words count once: two words over the same 60
    // of 100 pixels cover 60, not 120.
    const int64_t coveredArea = CreateRegionFromRects(wordRects)->GetAreaInside(*mapped);
    // Exactly the fraction is not enough: with 0.5 and an area of 100, 50 covered pixels fail and
    // 51 pass.
    return static_cast<float>(coveredArea) > fraction * static_cast<float>(mapped->GetArea());
}

void CTextDetectorXWords::CopyXWordFragmentsOutsideRegion(const CWordFragments& words, CWordFragmentsList& output) const
{
    // Without a region the bounds stay empty and every word is copied whole.
    const CSRect regionBounds = detectionRegion != nullptr ? CSRect(detectionRegion->GetBoundingRect()) : CSRect();
    for (const CWordFragment* word : words) {
        const Korv::CPtr<const Image::IRegion> shape = getShape(*word);
        // The null test must stay first, as the last operand dereferences the region. The
        // rectangles are compared before the shapes to settle distant words early.
        const bool meetsRegion =
            detectionRegion != nullptr && word->Rect().Intersects(regionBounds) && detectionRegion->Intersects(*shape);
        if (!meetsRegion) {
            output.AddLast(CopyWordFragmentNode(*word));
            continue;
        }
        // The networks have spoken there.
        if (regionBounds.Contains(word->Rect()) && detectionRegion->Contains(*shape))
            continue;
        // Subtract changes the region in place, so it works on a clone and the word keeps its
        // shape.
        const Korv::CPtr<Image::IRegion> outside = word->GetRegion()->Clone();
        outside->Subtract(*detectionRegion);
        // One rectangle spans all that is left. If a word runs from 0 to 100 and the region covers
        // it from 60 on, the new fragment runs from 0 to 60. Nothing is added when nothing is
        // left.
        const CSRect rect(outside->GetBoundingRect());
        if (!rect.IsEmpty())
            output.AddLast(CreateWordFragmentNodeFromRect(rect, word->Orientation(), word->IsInverted()));
    }
}

void CTextDetectorXWords::AddUncoveredClassicWordFragments(const IXPageContent* content,
    const Image::ICoordinatesConverter* firstConverter, const Image::ICoordinatesConverter* secondConverter,
    const Image::IRegion* detectionRegion, const CWordFragments& classicFragments, CWordFragmentsList& output)
{
    if (content == nullptr)
        return;
    // Checked only after the return for null content, so callers without content may pass null
    // converters and a null region.
    Korv::Assert(firstConverter != nullptr && secondConverter != nullptr && detectionRegion != nullptr);
    const IXCollection<IXImageObject>* items = content->GetImageObjects();
    if (items == nullptr || items->GetCount() == 0)
        return;

    // What the detection found already; fragments added below do not count as cover.
    CRectangularAreasMap<const CWordFragment> found;
    for (const CWordFragmentListNode& node : output)
        found.AddObject(&node.Object());

    std::vector<CSRect> uncoveredRects;
    for (const IXImageObject& item : CXItems(items)) {
        Korv::CRect rect = item.GetRect();
        if (!item.GetClipRect().IsEmpty())
            rect = rect | item.GetClipRect();
        if (rect.IsEmpty())
            continue;
        // The content and the working page meet in the page image: the second converter leads into
        // it, the first is followed backwards out of it.
        const Korv::CRect onPage = secondConverter->ToTarget(rect, Image::TRounding::Nearest);
        const CSRect working(firstConverter->ToSource(onPage, Image::TRounding::Nearest));
        // Only pictures wholly inside the region are dropped; one that sticks out in part still
        // counts with its full rectangle.
        if (!working.IsEmpty() && !detectionRegion->Contains(working.ToRect()))
            uncoveredRects.push_back(working);
    }

    CObjectsSet<CWordFragment> handled;
    for (const CSRect& rect : uncoveredRects) {
        for (const CWordFragment* fragment : classicFragments.GetNearbyRectObjects(rect)) {
            // A fragment near two pictures comes up twice, and the set lets it through only the
            // first time. The quality must lie above the minimum; equal is too low.
            if (!AddObjectToRectHashTable(handled, *fragment) || fragment->TextQuality() <= MinTextQuality)
                continue;
            int64_t coveredArea = 0;
            for (const CWordFragment* cover : found.GetNearbyRectObjects(fragment->Rect()))
                coveredArea += (cover->Rect() & fragment->Rect()).Area();
            // Areas are summed over the covering fragments: for a fragment of 100, covers of 40
            // and 25 give 65, below 70, so it is copied. At 70 it is left out.
            if (coveredArea < MaxCoverage * fragment->Rect().Area())
                output.AddLast(CopyWordFragmentNode(*fragment));
        }
    }
}

} // namespace Pagora
