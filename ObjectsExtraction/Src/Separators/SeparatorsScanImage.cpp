#include "ObjectsExtraction/Src/Separators/SeparatorsScanImage.h"

#include "Inc/Points.h"
#include "Inc/RleLines.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"

namespace Pagora {
namespace {

constexpr CPoints MaxSpeckLength{1};
constexpr CPoints MaxBridgedGap{1, 2};
constexpr CPoints MaxShortRunLength{3, 2};
constexpr CPoints MaxShortStructureLength{29, 4};

// Bridges the narrow gaps, then drops the strokes that are still short.
void keepLongRuns(CRleLine line, int maxGap, int maxDroppedLength, CRleLineBuffer& result)
{
    result.Clear();
    for (const CRleStroke* stroke = line.begin(); stroke != line.end();) {
        const int start = stroke->Start;
        int end = stroke->End;
        for (++stroke; stroke != line.end() && stroke->Start - end <= maxGap; ++stroke)
            end = stroke->End;
        if (end - start > maxDroppedLength)
            result.Add(start, end);
    }
}

// The first stroke of a line that ends after column x, or the terminator; the strokes from `stroke` on are searched.
// It is mostly one of the next few, which are therefore looked at one by one before the rest is searched.
const CRleStroke* firstEndingAfter(const CRleStroke* stroke, CRleLine line, int x)
{
    constexpr int NearStrokes = 8;
    // The terminator ends beyond every column.
    for (int i = 0; i < NearStrokes; ++i, ++stroke) {
        if (stroke->End > x)
            return stroke;
    }
    return std::partition_point(stroke, line.end(), [x](CRleStroke s) { return s.End <= x; });
}

// Keeps the runs that lie in a long stroke of the union of the three lines.
//
// Only the strokes of the union that hold a run matter, so the strokes of the lines above and below are neither walked
// between them nor under a run: each stroke of the union is found from its first run, going left along the strokes
// above and below that reach it, and strokes that a run covers are passed over at once.
void keepLongStructures(CRleLine runs, CRleLine above, CRleLine below, int maxDroppedLength, CRleLineBuffer& result)
{
    result.Clear();
    const CRleStroke* run = runs.begin();
    const CRleStroke* upper = above.begin();
    const CRleStroke* lower = below.begin();
    while (run != runs.end()) {
        const CRleStroke* firstRun = run;
        // The strokes before `upper` and `lower` belong to earlier strokes of the union, so the walk stops there.
        const CRleStroke* reachingUpper = firstEndingAfter(upper, above, run->Start - 1);
        const CRleStroke* reachingLower = firstEndingAfter(lower, below, run->Start - 1);
        int start = std::min({run->Start, reachingUpper->Start, reachingLower->Start});
        for (;;) {
            if (reachingUpper != upper && reachingUpper[-1].End >= start)
                start = std::min<int>(start, (--reachingUpper)->Start);
            else if (reachingLower != lower && reachingLower[-1].End >= start)
                start = std::min<int>(start, (--reachingLower)->Start);
            else
                break;
        }
        upper = reachingUpper;
        lower = reachingLower;

        int end = start;
        const auto absorb = [&end](const CRleStroke*& stroke) {
            if (stroke->Start > end)
                return false;
            end = std::max<int>(end, (stroke++)->End);
            return true;
        };
        for (;;) {
            if (absorb(run)) {
                upper = firstEndingAfter(upper, above, end);
                lower = firstEndingAfter(lower, below, end);
            } else if (!absorb(upper) && !absorb(lower)) {
                break;
            }
        }
        if (end - start > maxDroppedLength) {
            for (const CRleStroke kept : std::span(firstRun, run))
                result.Add(kept.Start, kept.End);
        }
    }
}

// The union of a line with one of few strokes: the strokes of the line that the other covers are passed over at once.
void uniteWithFewStrokes(CRleLine line, CRleLine few, CRleLineBuffer& result)
{
    result.Clear();
    const CRleStroke* stroke = line.begin();
    for (const CRleStroke part : few) {
        // The terminator starts beyond every column.
        for (; stroke->Start < part.Start; ++stroke)
            result.Add(stroke->Start, stroke->End);
        result.Add(part.Start, part.End);
        stroke = firstEndingAfter(stroke, line, part.End);
    }
    for (; stroke != line.end(); ++stroke)
        result.Add(stroke->Start, stroke->End);
}

} // namespace

Korv::CPtr<Image::IImage> PrepareLineImage(
    const Image::IImage& lineImage, const Image::IRegion& excluded, TExclusionMode mode)
{
    const int resolution = Image::GetImageResolution(lineImage);
    const int maxSpeckLength = MaxSpeckLength.ToPositivePixels(resolution);
    const int maxBridgedGap = MaxBridgedGap.ToPixels(resolution);
    const int maxShortRunLength = MaxShortRunLength.ToPixels(resolution);
    const int maxShortStructureLength = MaxShortStructureLength.ToPixels(resolution);
    const bool clips = mode == TExclusionMode::Clip;

    const Korv::CPtr<Image::IImage> prepared = CreateBWImageLike(lineImage.GetInfo());
    const Image::CRleImageReader reader(lineImage);
    Image::CRleImageWriter writer(*prepared);
    CRleLineBuffer excludedLine, masked, despeckled, runs, kept;
    for (int y = 0; y < reader.Height(); ++y) {
        CRleLine line = reader.Line(y);
        if (const CRleLine mask = excluded.GetRleLine(y, excludedLine); !mask.IsEmpty()) {
            if (clips)
                CombineRleLines(line, mask, TRleOperation::Difference, masked);
            else
                uniteWithFewStrokes(line, mask, masked);
            line = masked;
        }
        if (clips) {
            keepLongRuns(line, 0, maxSpeckLength, despeckled);
            line = despeckled;
        }
        keepLongRuns(line, maxBridgedGap, maxShortRunLength, runs);
        keepLongStructures(runs, reader.LineOrEmpty(y - 1), reader.LineOrEmpty(y + 1), maxShortStructureLength, kept);
        writer.SetLine(y, kept);
    }
    return prepared;
}

Korv::CPtr<Image::IImage> CreateScanImage(
    const Image::IImage& lineImage, const Image::IRegion& excluded, TExclusionMode mode)
{
    return TransposeBWImage(*PrepareLineImage(lineImage, excluded, mode));
}

} // namespace Pagora
