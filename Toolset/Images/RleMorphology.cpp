/*
 * Runs morphology on black-and-white images by moving stroke ends and combining whole lines
 * instead of touching pixels. Horizontal operations treat each line by itself; vertical ones merge
 * it with its neighbours in doubling steps. Dilation extends black to the right and down, and
 * erosion takes it back from the same sides, so a closing is the one followed by the other with
 * the same length. Functions that return a constant image hand back their argument itself when the
 * length or distance is zero.
 */
#include "Toolset/Images/RleMorphology.h"

#include "Toolset/Images/ImageFunctions.h"

#include <algorithm>
#include <vector>

namespace Pagora {

using Image::CRleImageReader;
using Image::CRleImageWriter;
using Image::IImage;
using Korv::CPtr;

namespace {

// A new image like the given one, with the lines that `makeLine(y, emptyBuffer)` builds.
template<class LineMaker>
CPtr<IImage> buildImageLike(const IImage& image, LineMaker makeLine)
{
    CPtr<IImage> result = CreateBWImageLike(image.GetInfo());
    CRleImageWriter writer(*result);
    CRleLineBuffer line;
    for (int y = 0; y < writer.Height(); ++y) {
        line.Clear();
        makeLine(y, line);
        writer.SetLine(y, line);
    }
    return result;
}

// Replaces each stroke by one with the same start and the end that `getEnd(stroke)` gives. Strokes that
// become empty vanish, and those that meet are joined.
template<class EndGetter>
CPtr<const IImage> moveStrokeEnds(const IImage& image, int length, EndGetter getEnd)
{
    const CRleImageReader reader(image);
    if (length == 0)
        return &image;
    const int width = reader.Width();
    return buildImageLike(image, [&](int y, CRleLineBuffer& line) {
        const CRleLine source = reader.Line(y);
        // Each source stroke yields at most one target stroke, so the source's count is enough
        // room.
        line.Rewrite(source.StrokeCount(), [&](CRleStroke* target) {
            CRleStrokesAppender appender(target);
            for (const CRleStroke stroke : source) {
                const int64_t end = getEnd(stroke);
                // The end is clamped while still 64 bits wide, so narrowing cannot overflow. In an
                // image 100 wide, the stroke 90 to 95 moved by 10 would end at 105 and is cut to
                // 100; moved by -10 it would end at 85, before its start, and vanishes.
                appender.Add(stroke.Start, end < 0 ? 0 : static_cast<int>(end < width ? end : width));
            }
            return appender.End();
        });
    });
}

CPtr<IImage> combineImages(const IImage& a, const IImage& b, TRleOperation operation)
{
    // The result is made like the first image and one row index serves both readers, so the two
    // must match.
    Korv::Assert(a.GetInfo() == b.GetInfo());
    const CRleImageReader readerA(a);
    const CRleImageReader readerB(b);
    return buildImageLike(
        a, [&](int y, CRleLineBuffer& line) { CombineRleLines(readerA.Line(y), readerB.Line(y), operation, line); });
}

// Combines each line with the `distance` lines that follow it, as far as they exist. Every pass doubles the number of
// original lines that a line stands for, so the cost grows with the logarithm of the distance.
template<class Iterator>
void combineWithFollowing(Iterator begin, Iterator end, int distance, TRleOperation operation)
{
    const auto count = end - begin;
    // A line has at most count - 1 followers, so a greater distance changes nothing.
    const auto window = std::min<int64_t>(count, int64_t{distance} + 1);
    CRleLineBuffer combined;
    for (int64_t covered = 1; covered < window; covered *= 2) {
        // The last step is shortened to end exactly at the window. Distance 4 makes a window of 5,
        // reached by steps of 1, 2 and 1. The final step combines some lines twice, which does no
        // harm to a union or an intersection but would spoil a symmetric difference.
        const int64_t step = std::min(covered, window - covered);
        // Going forward, line[step] still holds its value from before this pass. The last `step`
        // lines stay as they are, since they already include everything up to the end.
        for (Iterator line = begin; line != end - step; ++line) {
            CombineRleLines(*line, line[step], operation, combined);
            std::swap(*line, combined);
        }
    }
}

// A union looks upward and so spreads the black down; an intersection looks downward.
CPtr<const IImage> combineVertically(const IImage& image, int first, int last, int distance, TRleOperation operation)
{
    const CRleImageReader reader(image);
    Korv::Assert(distance >= 0);
    if (distance == 0)
        return &image;

    first = std::max(first, 0);
    last = std::min(last, reader.Height());
    std::vector<CRleLineBuffer> lines;
    for (int y = first; y < last; ++y)
        lines.emplace_back(reader.Line(y));
    // In reverse order the lines that follow are those above. With distance 2, a black row 5
    // blackens rows 5 to 7, as far as they are in the range.
    if (operation == TRleOperation::Union)
        combineWithFollowing(lines.rbegin(), lines.rend(), distance, operation);
    else
        combineWithFollowing(lines.begin(), lines.end(), distance, operation);

    return buildImageLike(image, [&](int y, CRleLineBuffer& line) {
        // Rows outside the range are copied unchanged, and their black does not spread into it.
        line.Assign(first <= y && y < last ? lines[y - first].Line() : reader.Line(y));
    });
}

} // namespace

CPtr<IImage> UniteRleImages(const IImage& a, const IImage& b)
{
    return combineImages(a, b, TRleOperation::Union);
}

CPtr<IImage> IntersectRleImages(const IImage& a, const IImage& b)
{
    return combineImages(a, b, TRleOperation::Intersection);
}

CPtr<IImage> XorRleImages(const IImage& a, const IImage& b)
{
    return combineImages(a, b, TRleOperation::SymmetricDifference);
}

CPtr<const IImage> RemoveShortStrokes(const IImage& image, int length)
{
    // An end equal to the start empties the stroke. With length 3, a stroke of 3 pixels goes and
    // one of 4 stays.
    return moveStrokeEnds(
        image, length, [=](CRleStroke stroke) -> int { return stroke.Length() > length ? stroke.End : stroke.Start; });
}

CPtr<IImage> RemoveVerticallyIsolatedPixels(const IImage& image)
{
    const CRleImageReader reader(image);
    CRleLineBuffer neighbours;
    return buildImageLike(image, [&](int y, CRleLineBuffer& line) {
        // A pixel stays if the one directly above or below it is black. Both neighbours come from
        // the source, so removing one pixel never causes the removal of another.
        UniteRleLines(reader.LineOrEmpty(y - 1), reader.LineOrEmpty(y + 1), neighbours);
        IntersectRleLines(reader.Line(y), neighbours, line);
    });
}

CPtr<const IImage> CloseHorizontalGaps(const IImage& image, int length)
{
    const CRleImageReader reader(image);
    if (length == 0)
        return &image;
    CPtr<IImage> result = CreateBWImageLike(image.GetInfo());
    CRleImageWriter writer(*result);
    for (int y = 0; y < reader.Height(); ++y) {
        const CRleLine line = reader.Line(y);
        // Closing only joins strokes, so the line never needs more words than its source.
        CommitRleLine(writer, y, CloseHorizontalGapsInLine(line, writer.OpenLine(y, line.WordCount()), length));
    }
    return result;
}

void CloseHorizontalGapsInPlace(IImage& image, int length)
{
    CRleImageWriter writer(image);
    if (length == 0)
        return;
    for (int y = 0; y < writer.Height(); ++y) {
        CRleStroke* line = writer.OpenLineInPlace(y);
        CloseHorizontalGapsInLine(CRleLine(line), line, length);
        writer.ReleaseLine(y);
    }
}

// Target may be the source line itself: each stroke read writes at most one, so writing never
// overtakes reading. The result points past the terminator, which even an empty line gets.
CRleStroke* CloseHorizontalGapsInLine(CRleLine line, CRleStroke* target, int length)
{
    CRleStroke* next = target;
    for (const CRleStroke stroke : line) {
        // The first stroke has nothing to its left, so the margin is not closed. With length 2,
        // the strokes 2 to 5, 7 to 9 and 13 to 15 become 2 to 9 and 13 to 15.
        if (next != target && stroke.Start - next[-1].End <= length)
            next[-1].End = stroke.End;
        else
            *next++ = stroke;
    }
    *next = RleTerminator;
    return next + 1;
}

CPtr<const IImage> DilateHorizontally(const IImage& image, int length)
{
    return moveStrokeEnds(image, length, [=](CRleStroke stroke) { return int64_t{stroke.End} + length; });
}

CPtr<const IImage> ErodeHorizontally(const IImage& image, int length)
{
    return moveStrokeEnds(image, length, [=](CRleStroke stroke) { return int64_t{stroke.End} - length; });
}

CPtr<const IImage> CloseHorizontally(const IImage& image, int length)
{
    // The temporary pointer keeps the dilated image alive until the erosion has returned.
    return ErodeHorizontally(*DilateHorizontally(image, length), length);
}

CPtr<const IImage> DilateVerticallyInRange(const IImage& image, int first, int last, int distance)
{
    return combineVertically(image, first, last, distance, TRleOperation::Union);
}

CPtr<const IImage> ErodeVerticallyInRange(const IImage& image, int first, int last, int distance)
{
    return combineVertically(image, first, last, distance, TRleOperation::Intersection);
}

CPtr<const IImage> DilateVertically(const IImage& image, int distance)
{
    return DilateVerticallyInRange(image, 0, image.GetHeight(), distance);
}

CPtr<const IImage> ErodeVertically(const IImage& image, int distance)
{
    return ErodeVerticallyInRange(image, 0, image.GetHeight(), distance);
}

CPtr<const IImage> DilateInBothDirections(const IImage& image, int length)
{
    // A single pixel grows into a square of side length + 1, with the pixel at its top left
    // corner, as far as the image reaches.
    return DilateVertically(*DilateHorizontally(image, length), length);
}

CPtr<const IImage> CloseInBothDirections(const IImage& image, int length)
{
    // The vertical closing works on the finished horizontal one. With length 2, black rows 3 and 6
    // of a taller image dilate to rows 3 to 8 and erode to rows 3 to 6, which fills the gap
    // between them.
    return ErodeVertically(*DilateVertically(*CloseHorizontally(image, length), length), length);
}

} // namespace Pagora
