#include "ObjectsExtraction/Src/Separators/BlackSeparatorsRemover.h"

#include "ObjectsExtraction/Src/Separators/BlackSeparatorsExtractor.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {
namespace {

// Follows the cross-sections of separators on one line for strokes that come from left to right.
class CSectionsCursor {
public:
    explicit CSectionsCursor(CRleLine sections) : section(sections.begin()) {}

    // The terminator when there is none.
    CRleStroke FirstEndingAfter(int x)
    {
        while (section->End <= x)
            ++section;
        return *section;
    }

private:
    const CRleStroke* section;
};

bool covers(CRleStroke section, CRleStroke stroke)
{
    return section.Start <= stroke.Start && stroke.End <= section.End;
}

// A stroke that ends inside a sure separator is cut back to the separator's edge. One that spans the separator belongs
// to a letter or a rule that crosses it, and stays whole.
void removeFromLine(CRleLine line, CRleLine sureSections, CRleLine uncertainSections, CRleLineBuffer& result)
{
    result.Clear();
    CSectionsCursor sure(sureSections);
    CSectionsCursor uncertain(uncertainSections);
    for (const CRleStroke stroke : line) {
        const CRleStroke first = sure.FirstEndingAfter(stroke.Start);
        if (covers(first, stroke) || covers(uncertain.FirstEndingAfter(stroke.Start), stroke))
            continue;
        const int start = first.Start < stroke.Start ? int{first.End} : int{stroke.Start};
        result.Add(start, std::min<int>(stroke.End, sure.FirstEndingAfter(stroke.End).Start));
    }
}

// The separators run across the lines of the image.
Korv::CPtr<Image::IImage> removeFromLines(
    const Image::IImage& image, const Image::IRegion& sure, const Image::IRegion& uncertain)
{
    const Korv::CPtr<Image::IImage> result = CreateBWImageLike(image.GetInfo());
    const Image::CRleImageReader reader(image);
    Image::CRleImageWriter writer(*result);
    CRleLineBuffer sureLine, uncertainLine, kept;
    for (int y = 0; y < reader.Height(); ++y) {
        const CRleLine sureSections = sure.GetRleLine(y, sureLine);
        const CRleLine uncertainSections = uncertain.GetRleLine(y, uncertainLine);
        if (sureSections.IsEmpty() && uncertainSections.IsEmpty()) {
            writer.SetLine(y, reader.Line(y));
        } else {
            removeFromLine(reader.Line(y), sureSections, uncertainSections, kept);
            writer.SetLine(y, kept);
        }
    }
    return result;
}

} // namespace

CBlackSeparatorsRemover::CBlackSeparatorsRemover(const COptions& options) : options(options)
{
    Korv::Assert(options.RemoveOutsideZones || options.RemoveInsideZones);
}

void CBlackSeparatorsRemover::Collect(const CBlackSeparatorsLists& separators)
{
    for (const TOrientation orientation : BothOrientations) {
        for (const CBlackSeparatorListNode& separator : separators[orientation])
            collectSeparator(separator.Object(), collected[orientation]);
    }
}

void CBlackSeparatorsRemover::CollectLists(const CBlackSeparators& horizontal, const CBlackSeparators& vertical)
{
    for (const CBlackSeparator* separator : horizontal)
        collectSeparator(*separator, collected.Horizontal);
    for (const CBlackSeparator* separator : vertical)
        collectSeparator(*separator, collected.Vertical);
}

Korv::CPtr<const Image::IImage> CBlackSeparatorsRemover::Apply(const Image::IImage& image) const
{
    const Korv::CRect imageRect = Image::GetImageRect(image);
    Korv::CPtr<const Image::IImage> result = &image;
    for (const TOrientation orientation : {TOrientation::Vertical, TOrientation::Horizontal}) {
        const auto sure = createMask(collected[orientation].Sure, orientation, imageRect);
        const auto uncertain = createMask(collected[orientation].Uncertain, orientation, imageRect);
        if (sure->IsEmpty() && uncertain->IsEmpty())
            continue;
        if (orientation == TOrientation::Vertical)
            result = removeFromLines(*result, *sure, *uncertain);
        else
            result = TransposeBWImage(*removeFromLines(*TransposeBWImage(*result), *sure, *uncertain));
    }
    return result;
}

void CBlackSeparatorsRemover::collectSeparator(const CBlackSeparator& separator, CCollected& target) const
{
    if (!(separator.IsInverted() ? options.RemoveInsideZones : options.RemoveOutsideZones))
        return;
    const int64_t pieceCount = std::ssize(separator.Components());
    if (!separator.IsVertical() && separator.Rect().LongerSide() < pieceCount * options.MinPieceLength)
        return;

    std::vector<Korv::CRect>& rects = separator.Quality() >= SureSeparatorQuality ? target.Sure : target.Uncertain;
    if (options.UseRegions && !separator.IsRectangular())
        std::ranges::copy(separator.OwnRegion()->GetRects(), std::back_inserter(rects));
    else
        rects.push_back(separator.Rect().ToRect());
}

// In the frame in which the separators are vertical.
Korv::CPtr<Image::IRegion> CBlackSeparatorsRemover::createMask(
    std::vector<Korv::CRect> rects, TOrientation orientation, const Korv::CRect& imageRect) const
{
    const auto upright = [=](const Korv::CRect& rect) {
        return orientation == TOrientation::Vertical ? rect : rect.Transposed();
    };
    for (Korv::CRect& rect : rects)
        rect = upright(rect).Inflated(options.Widen ? 1 : 0, 0) & upright(imageRect);
    return CreateRegionFromRects(rects);
}

Korv::CPtr<const Image::IImage> RemoveBlackSeparatorsFromImage(
    const Image::IImage& image, TTextGraphicsType script, bool isFastMode)
{
    const CBlackSeparatorsExtractor extractor(
        image, TransposeBWImage(image), {.Script = script, .IsFastMode = isFastMode, .AreJointsEnabled = false});
    CBlackSeparatorsLists separators = extractor.Extract(CInvertedZones());
    // A doubtful horizontal band in Arabic is more likely the base line of a word.
    if (script == TTextGraphicsType::Arabic)
        DropLowQualitySeparators(separators.Horizontal, LikelySeparatorQuality);

    CBlackSeparatorsRemover remover({.Widen = true});
    remover.Collect(separators);
    return remover.Apply(image);
}

} // namespace Pagora
