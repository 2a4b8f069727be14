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
    for (const CRleStroke* next = line.begin(); next != line.end();) {
        // The strokes that end before the next section of either kind begins stay as they are. The terminator ends
        // beyond every column, so the run stops there.
        const int clear =
            std::min(sure.FirstEndingAfter(next->Start).Start, uncertain.FirstEndingAfter(next->Start).Start);
        for (; next->End <= clear; ++next)
            result.Add(next->Start, next->End);
        if (next == line.end())
            break;
        const CRleStroke stroke = *next++;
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

// The part of the line in the columns [left, right), moved by the offset.
void addCrossing(CRleLine line, int left, int right, int offset, CRleLineBuffer& result)
{
    for (const CRleStroke stroke : line.Crossing(left, right))
        result.Add(std::max<int>(stroke.Start, left) + offset, std::min<int>(stroke.End, right) + offset);
}

// The pixels of the line under the strokes of the mask.
void intersect(CRleLine mask, CRleLine line, CRleLineBuffer& result)
{
    result.Clear();
    for (const CRleStroke piece : mask)
        addCrossing(line, piece.Start, piece.End, 0, result);
}

// The last row, going by the step, to which the vertical runs that cross the edge row in the columns [left, right)
// reach down or up.
int followRuns(const Image::CRleImageReader& reader, CInterval columns, int edge, int step)
{
    CRleLineBuffer open;
    CRleLineBuffer next;
    addCrossing(reader.Line(edge), columns.Begin, columns.End, 0, open);
    int y = edge;
    for (; !open.IsEmpty() && 0 <= y + step && y + step < reader.Height(); y += step) {
        intersect(open, reader.Line(y + step), next);
        if (next.IsEmpty())
            break;
        std::swap(open, next);
    }
    return y;
}

// The parts of the page that removing horizontal separators may change: around each piece of their mask, the rows
// over which the vertical runs that reach into it extend. Pieces whose rows overlap share one window, so that every run
// that reaches into a piece lies whole in the piece's window.
std::vector<Korv::CRect> findWindows(const Image::CRleImageReader& reader, const std::vector<Korv::CRect>& pieces)
{
    std::vector<Korv::CRect> windows;
    for (const Korv::CRect& piece : pieces) {
        const CInterval columns{piece.Left, piece.Right};
        windows.push_back({piece.Left, followRuns(reader, columns, piece.Top, -1), piece.Right,
            followRuns(reader, columns, piece.Bottom - 1, +1) + 1});
    }
    std::ranges::stable_sort(windows, {}, &Korv::CRect::Top);
    std::vector<Korv::CRect> merged;
    for (const Korv::CRect& window : windows) {
        if (!merged.empty() && window.Top <= merged.back().Bottom)
            merged.back() = {std::min(merged.back().Left, window.Left), merged.back().Top,
                std::max(merged.back().Right, window.Right), std::max(merged.back().Bottom, window.Bottom)};
        else
            merged.push_back(window);
    }
    return merged;
}

// The window of the image, transposed, with the runs cut as `removeFromLine` cuts the strokes of a line, and turned
// back. `sure` and `uncertain` are in the transposed frame of the whole image.
Korv::CPtr<Image::IImage> removeInWindow(
    const Image::IImage& image, const Korv::CRect& window, const Image::IRegion& sure, const Image::IRegion& uncertain)
{
    const Image::CImageInfo& info = image.GetInfo();
    const Korv::CPtr<Image::IImage> cut =
        CreateBWImageLike({window.Width(), window.Height(), info.HorizontalResolution, info.VerticalResolution});
    const Image::CRleImageReader reader(image);
    Image::CRleImageWriter cutWriter(*cut);
    CRleLineBuffer line;
    for (int y = window.Top; y < window.Bottom; ++y) {
        line.Clear();
        addCrossing(reader.Line(y), window.Left, window.Right, -window.Left, line);
        cutWriter.SetLine(y - window.Top, line);
    }

    const Korv::CPtr<Image::IImage> columns = TransposeBWImage(*cut);
    const Image::CRleImageReader columnReader(*columns);
    Image::CRleImageWriter columnWriter(*columns);
    CRleLineBuffer sureLine, uncertainLine, sureSections, uncertainSections, kept;
    for (int x = 0; x < columnReader.Height(); ++x) {
        sureSections.Clear();
        addCrossing(sure.GetRleLine(window.Left + x, sureLine), window.Top, window.Bottom, -window.Top, sureSections);
        uncertainSections.Clear();
        addCrossing(uncertain.GetRleLine(window.Left + x, uncertainLine), window.Top, window.Bottom, -window.Top,
            uncertainSections);
        if (sureSections.IsEmpty() && uncertainSections.IsEmpty())
            continue;
        removeFromLine(columnReader.Line(x), sureSections, uncertainSections, kept);
        columnWriter.SetLine(x, kept);
    }
    return TransposeBWImage(*columns);
}

// The separators run along the lines of the image, and cut its vertical runs. Only the windows around them are turned
// into columns, which costs far less than turning the whole page there and back. The result has the form that such a
// round trip gives: strokes that touch are joined.
Korv::CPtr<Image::IImage> removeAcrossLines(
    const Image::IImage& image, const Image::IRegion& sure, const Image::IRegion& uncertain)
{
    const Image::CRleImageReader reader(image);
    std::vector<Korv::CRect> pieces;
    for (const Image::IRegion* mask : {&sure, &uncertain}) {
        for (const Korv::CRect& rect : mask->GetRects())
            pieces.push_back(rect.Transposed());
    }

    const Korv::CPtr<Image::IImage> result = CreateBWImageLike(image.GetInfo());
    Image::CRleImageWriter writer(*result);
    CRleLineBuffer joined;
    int y = 0;
    const auto copyLinesUpTo = [&](int end) {
        for (; y < end; ++y) {
            const CRleLine line = reader.Line(y);
            // Most lines have no strokes that touch, and are their own joined form.
            const auto touches = [](CRleStroke left, CRleStroke right) { return left.End == right.Start; };
            if (std::adjacent_find(line.begin(), line.end(), touches) == line.end()) {
                writer.SetLine(y, line);
                continue;
            }
            joined.Clear();
            for (const CRleStroke stroke : line)
                joined.Add(stroke.Start, stroke.End);
            writer.SetLine(y, joined);
        }
    };
    for (const Korv::CRect& window : findWindows(reader, pieces)) {
        copyLinesUpTo(window.Top);
        const Korv::CPtr<Image::IImage> cleaned = removeInWindow(image, window, sure, uncertain);
        const Image::CRleImageReader cleanedReader(*cleaned);
        for (; y < window.Bottom; ++y) {
            const CRleLine line = reader.Line(y);
            joined.Clear();
            addCrossing(line, 0, window.Left, 0, joined);
            addCrossing(cleanedReader.Line(y - window.Top), 0, window.Width(), window.Left, joined);
            addCrossing(line, window.Right, reader.Width(), 0, joined);
            writer.SetLine(y, joined);
        }
    }
    copyLinesUpTo(reader.Height());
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
            result = removeAcrossLines(*result, *sure, *uncertain);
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
