/*
 * Makes components, words, lines, separators and regions straight from rectangles, as if each
 * rectangle were solid ink. The functions build on one another: a line is made of words, and a
 * word holds one component whose statistics are computed from its rectangle.
 */
#include "Tests/Support/TestObjects.h"

namespace Pagora::Testing {

// Each row of a solid rectangle is one horizontal stroke and each column one vertical stroke. A
// rectangle 5 wide and 3 high has 15 black pixels, 3 horizontal strokes of length 5 and 5 vertical
// strokes of length 3.
static CRasterProperties solidProperties(const CSRect& rect)
{
    return {.BlackPixelCount = static_cast<int>(rect.Area()),
        .HorizontalStrokeCount = rect.Height(),
        .VerticalStrokeCount = rect.Width(),
        .MaxHorizontalStroke = ClampToShort(rect.Width()),
        .MaxVerticalStroke = ClampToShort(rect.Height())};
}

Korv::CPtr<CRasterComponent> MakeComponent(const CSRect& rect)
{
    return MakePooled<CRasterComponent>(rect, solidProperties(rect));
}

Korv::CPtr<CWordFragment> MakeWord(const CSRect& rect, CQuality textQuality, TOrientation orientation)
{
    auto word = MakePooled<CWordFragment>(rect, orientation);
    EnsureRasterInfo(*word).AddComponent(*MakeComponent(rect));
    word->SetTextQuality(textQuality);
    // A word gets the worst punctuation quality whatever its text quality is, so the two never
    // compete.
    word->SetPunctuationQuality(WorstQuality);
    return word;
}

Korv::CPtr<CWordFragments> MakeWords(const std::vector<CSRect>& rects, CQuality textQuality, TOrientation orientation)
{
    return ContainerOf([&](const CSRect& rect) { return MakeWord(rect, textQuality, orientation); }, rects);
}

Korv::CPtr<CLineFragment> MakeLine(const std::vector<CSRect>& wordRects, TOrientation orientation)
{
    auto line = MakePooled<CLineFragment>(CSRect(), orientation);
    for (const CSRect& rect : wordRects)
        line->AddWord(*MakeWord(rect, BestQuality, orientation));
    return line;
}

Korv::CPtr<CBlackSeparator> MakeBlackSeparator(const CSRect& rect)
{
    // A square counts as horizontal.
    auto separator = MakePooled<CBlackSeparator>(
        rect, rect.Width() >= rect.Height() ? TOrientation::Horizontal : TOrientation::Vertical);
    separator->SetRasterInfo(MakePooled<CRasterObjectInfo>(solidProperties(rect)));
    separator->SetQuality(BestQuality);
    return separator;
}

Korv::CPtr<Image::IRegion> MakeRegion(const std::vector<CSRect>& rects)
{
    Korv::CPtr<Image::IRegion> region = Image::CreateRegionObject();
    for (const CSRect& rect : rects)
        region->Unite(rect.ToRect());
    return region;
}

} // namespace Pagora::Testing
