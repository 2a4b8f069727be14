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

// Keeps the runs that lie in a long stroke of the union of the three lines.
void keepLongStructures(CRleLine runs, CRleLine above, CRleLine below, int maxDroppedLength, CRleLineBuffer& result)
{
    result.Clear();
    const CRleStroke* run = runs.begin();
    const CRleStroke* upper = above.begin();
    const CRleStroke* lower = below.begin();
    while (run != runs.end()) {
        const CRleStroke* firstRun = run;
        const int start = std::min({run->Start, upper->Start, lower->Start});
        int end = start;
        const auto absorb = [&end](const CRleStroke*& stroke) {
            if (stroke->Start > end)
                return false;
            end = std::max<int>(end, (stroke++)->End);
            return true;
        };
        while (absorb(run) || absorb(upper) || absorb(lower)) {
        }
        if (end - start > maxDroppedLength) {
            for (const CRleStroke kept : std::span(firstRun, run))
                result.Add(kept.Start, kept.End);
        }
    }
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
            CombineRleLines(line, mask, clips ? TRleOperation::Difference : TRleOperation::Union, masked);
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
