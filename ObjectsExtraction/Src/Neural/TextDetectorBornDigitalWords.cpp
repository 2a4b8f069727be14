// How the page's born-digital words take part in the text detection: they seed text where the page states it, keep
// the components on them printed, and are handed on outside the part of the page that the detection looked at.
#include "ObjectsExtraction/Src/Neural/PixelLinkTools.h"
#include "ObjectsExtraction/Src/Neural/TextDetector.h"
#include "Platform/Lexora/LetterSets.h"

namespace Pagora {

namespace {

using THead = TObjectDetectionHeadType;

// Whether the character says nothing of the text: a blank, another symbol or a checkbox.
bool isMeaninglessCharacter(char16_t code)
{
    if (IsControlOrSpaceChar(code))
        return true;
    const Korv::CUnicodeSet& otherSymbols = Lexora::LettersSets::OtherSymbols();
    if (Korv::CUtfConvertor::IsUtf16Compatible(code)) {
        if (otherSymbols.Has(code))
            return true;
    } else {
        const Korv::CUnicodeString units = Korv::CUtfConvertor::ToUtf16(code);
        if (std::ranges::all_of(units, [&](char16_t unit) { return otherSymbols.Has(unit); }))
            return true;
    }
    return IsCheckboxCharacter(code);
}

// False as soon as a character is unknown: the words of such text cannot be trusted to be where text is.
bool hasMeaningfulXText(const CWordFragment& word)
{
    const CXObjectInfo& info = Korv::NotNull(word.XInfo());
    int count = 0;
    for (const CXTextRunObjectInfo* runInfo : info.ObjectsOf<CXTextRunObjectInfo>()) {
        for (int index = runInfo->First(); index < runInfo->End(); ++index) {
            const char16_t code = runInfo->Run().GetCharInfo(index).Code;
            if (code == CXCharInfo::UnknownCode)
                return false;
            count += !isMeaninglessCharacter(code);
        }
    }
    return count > 0;
}

// Whether one of the word's runs is turned by an angle other than a quarter turn.
bool hasOtherRotationTextRun(const CWordFragment& word)
{
    const CXObjectInfo& info = Korv::NotNull(word.XInfo());
    return std::ranges::any_of(info.ObjectsOf<CXTextRunObjectInfo>(),
        [](const CXTextRunObjectInfo* runInfo) { return runInfo->Run().GetTextState().Rotation == TXRotation::Other; });
}

bool hasObjectIntersectingRect(const CWordFragments& words, const CSRect& rect)
{
    return !words.GetNearbyRectObjects(rect).empty();
}

} // namespace

void CTextDetector::addXWordCellsToSeeds(std::vector<Korv::CPoint>& seeds) const
{
    if (!isBornDigitalMode)
        return;
    CRowBitSets cells(gridConverter().GetTargetSize().Height);
    for (const Korv::CPoint seed : seeds)
        cells.Set(seed);
    markXWordCells(horizontalXWords, cells);
    markXWordCells(verticalXWords, cells);
    seeds = cells.GetPoints();
}

void CTextDetector::markXWordCells(const CWordFragments& words, CRowBitSets& cells) const
{
    const CHeadOutput& classes = head(THead::MultiClassObjects);
    for (const CWordFragment* word : words) {
        Korv::NotNull(word->XInfo());
        if (!hasMeaningfulXText(*word))
            continue;
        // Among rotated words, one that meets another is no sure sign of text. A word always meets itself.
        if (hasOtherRotationTextRun(*word) && hasObjectIntersectingRect(words, word->Rect()))
            continue;
        const Korv::CRect gridRect =
            gridConverter().ToTarget(converter->ToTarget(word->Rect().ToRect()), Image::TRounding::Outward);
        if (!classes.Region->Contains(gridRect))
            continue;
        for (int row = gridRect.Top; row < gridRect.Bottom; ++row) {
            for (int column = gridRect.Left; column < gridRect.Right; ++column)
                cells.Set({column, row});
        }
    }
}

bool CTextDetector::isCoveredByXWords(
    const Image::IRegion* component, bool vertical, bool horizontal, float fraction) const
{
    Korv::NotNull(component);
    if (!isBornDigitalMode)
        return false;
    const Korv::CPtr<Image::IRegion> onPage = mapToWorkingPage(*component);
    const Korv::CRect rect = onPage->GetBoundingRect();
    if (rect.IsEmpty())
        return false;

    std::vector<Korv::CRect> wordRects;
    const auto collect = [&](const CWordFragments& words) {
        for (const CWordFragment* word : words.GetNearbyRectObjects(CSRect(rect)))
            wordRects.push_back(word->Rect().ToRect());
    };
    if (horizontal)
        collect(horizontalXWords);
    if (vertical)
        collect(verticalXWords);
    if (wordRects.empty())
        return false;
    const Korv::CPtr<Image::IRegion> cover = CreateRegionFromRects(wordRects);
    return static_cast<float>(cover->GetAreaInside(*onPage)) > fraction * static_cast<float>(onPage->GetArea());
}

void CTextDetector::copyXWordFragmentsOutsideRegion(const CWordFragments& words, CWordFragmentsList& output) const
{
    const Korv::CRect regionRect = detectionRegion != nullptr ? detectionRegion->GetBoundingRect() : Korv::CRect();
    for (const CWordFragment* word : words) {
        const Image::IRegion* ownRegion = word->OwnRegion();
        const bool hasShape = ownRegion != nullptr && !ownRegion->IsEmpty();
        const Korv::CRect rect = word->Rect().ToRect();
        const bool meets = detectionRegion != nullptr && rect.Intersects(regionRect)
            && (hasShape ? detectionRegion->Intersects(*ownRegion) : detectionRegion->Intersects(rect));
        if (!meets) {
            output.AddLast(CopyWordFragmentNode(*word));
            continue;
        }
        const bool isInside = regionRect.Contains(rect)
            && (hasShape ? detectionRegion->Contains(*ownRegion) : detectionRegion->Contains(rect));
        if (isInside)
            continue;
        const Korv::CPtr<Image::IRegion> outside = word->GetRegion()->Clone();
        outside->Subtract(*detectionRegion);
        if (const Korv::CRect outsideRect = outside->GetBoundingRect(); !outsideRect.IsEmpty()) {
            output.AddLast(
                CreateWordFragmentNodeFromRect(CSRect(outsideRect), word->Orientation(), word->IsInverted()));
        }
    }
}

} // namespace Pagora
