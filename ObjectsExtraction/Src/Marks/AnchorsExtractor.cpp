/*
 * Turns the raster components of a page into anchor nodes. Extract first estimates the text
 * height, which sets the size limits, then lets the shape tests fill four candidates for each
 * component and keeps one at most. Corners and crosses go to the list at once, while filled and
 * timing marks are collected and sifted as groups after the loop. The place of a candidate in the
 * array equals the value of its type, and both Extract and chooseCandidate depend on that.
 */
#include "ObjectsExtraction/Src/Marks/AnchorsExtractor.h"

#include <cmath>

namespace Pagora {

CAnchorsExtractor::CAnchorsExtractor(const Image::IImage& image, const CExtendedRleImage& pageRaster) :
    CDebugInfoLogger(image), image(&image), pageRaster(&pageRaster)
{}

int CAnchorsExtractor::InchesToPixels(Korv::rational length) const
{
    // At a resolution of 300, MaxSmallestCoreSide gives 45 pixels and FilledWidthTolerance, 16.67
    // before rounding, gives 16.
    return (length * Resolution()).Floor();
}

CSRect CAnchorsExtractor::pageRect() const
{
    return CSRect(Korv::CSize{image->GetInfo().Width, image->GetInfo().Height});
}

void CAnchorsExtractor::Extract(
    const CRasterComponents& components, const CWordFragments& wordFragments, CAnchorsList& anchors) const
{
    const int resolution = Resolution();
    const int textHeight = EstimateTextHeight(wordFragments);
    // The text height, held between 1/32 and 1/8 of an inch. At 300 pixels per inch the limits are
    // 9 and 37, so text of 25 gives 25, text of 60 gives 37, and a page without text gives 9.
    const int smallestSide = std::min(resolution / 8, std::max(textHeight, resolution / 32));
    const int largestSide = resolution;
    const int smallestCoreSide =
        std::min(static_cast<int>(std::round(CoreSideToTextHeight * textHeight)), InchesToPixels(MaxSmallestCoreSide));

    std::vector<CAnchorCandidate> filledMarks;
    std::vector<CAnchorCandidate> timingMarks;
    for (const CRasterComponent* component : components) {
        const CSRect& rect = component->Rect();
        // The shape tests divide by the width, the height and the area.
        if (rect.Width() == 0 || rect.Height() == 0)
            continue;
        std::array<CAnchorCandidate, 4> candidates;
        for (int type = 0; type < std::ssize(candidates); ++type) {
            candidates[type] = {.Type = static_cast<TAnchorType>(type),
                .Orientation = TAnchorOrientation::None,
                .Quality = WorstQuality,
                .Component = component};
        }
        // The size limits hold for the first three shapes only. Outside them those candidates keep
        // the worst quality set above, and the timing mark test still runs. The three tests share
        // one pair of projections.
        if (rect.ShorterSide() >= smallestSide && rect.LongerSide() <= largestSide) {
            CHistogramObject rows(rect.Rows());
            CHistogramObject columns(rect.Columns());
            CalculateComponentProjections(*pageRaster, *component, rect, rows, columns);
            EstimateCornerMark(*component, rows, columns, wordFragments, textHeight, candidates[0]);
            EstimateCrossMark(*component, rows, columns, candidates[1]);
            EstimateFilledMark(*component, rows, columns, smallestCoreSide, candidates[2]);
        }
        EstimateTimingMark(*component, candidates[3]);

        const CAnchorCandidate* chosen = chooseCandidate(candidates);
        if (chosen == nullptr)
            continue;
        switch (chosen->Type) {
        case TAnchorType::Corner:
        case TAnchorType::Cross:
            anchors.AddLast(CreateAnchorNode(*chosen));
            break;
        case TAnchorType::Filled:
            filledMarks.push_back(*chosen);
            break;
        case TAnchorType::TimingMark:
            timingMarks.push_back(*chosen);
            break;
        default:
            Korv::GenerateInternalError();
        }
    }

    for (const CAnchorCandidate& candidate : SelectFilledMarks(filledMarks))
        anchors.AddLast(CreateAnchorNode(candidate));
    std::vector<CAnchorCandidate> series;
    FindTimingMarks(wordFragments, timingMarks, series);
    for (const CAnchorCandidate& candidate : series)
        anchors.AddLast(CreateAnchorNode(candidate));
}

// The result points into the caller's array and is valid only as long as that is.
const CAnchorCandidate* CAnchorsExtractor::chooseCandidate(std::span<const CAnchorCandidate, 4> candidates)
{
    // The shapes come before the timing mark whatever their qualities; of equal ones the lower type wins.
    const CAnchorCandidate* chosen = nullptr;
    for (const CAnchorCandidate& candidate : candidates.first<3>()) {
        if (candidate.Quality >= MinAnchorQuality && (chosen == nullptr || candidate.Quality > chosen->Quality))
            chosen = &candidate;
    }
    if (chosen == nullptr && candidates[3].Quality >= MinAnchorQuality)
        chosen = &candidates[3];
    return chosen;
}

int CAnchorsExtractor::averageWordFragmentHeight(const CWordFragments& wordFragments, int minHeight) const
{
    int64_t sum = 0;
    int count = 0;
    for (const CWordFragment* fragment : wordFragments) {
        const int height = fragment->Rect().Height();
        if (fragment->TextQuality() > HalfQuality && height >= minHeight) {
            sum += height;
            ++count;
        }
    }
    return count == 0 ? 0 : static_cast<int>(sum / count);
}

int CAnchorsExtractor::EstimateTextHeight(const CWordFragments& wordFragments) const
{
    // Without the specks and the punctuation, which are below half the height of all.
    const int halfHeight = averageWordFragmentHeight(wordFragments, 0) / 2;
    const int height = averageWordFragmentHeight(wordFragments, halfHeight);
    return height != 0 ? height : 2 * halfHeight;
}

std::vector<CAnchorCandidate> CAnchorsExtractor::SelectFilledMarks(
    const std::vector<CAnchorCandidate>& candidates) const
{
    if (candidates.size() <= 2)
        return candidates;
    std::vector<CAnchorCandidate> sorted = candidates;
    std::ranges::stable_sort(sorted, {}, [](const CAnchorCandidate& candidate) { return candidate.Rect.Width(); });

    const int tolerance = InchesToPixels(FilledWidthTolerance);
    std::vector<int> classOf(sorted.size(), 0);
    std::vector<int> classSizes{1};
    for (size_t i = 1; i < sorted.size(); ++i) {
        // Compares neighbours in width order, not the ends of a class. With a tolerance of 16,
        // widths 20, 35 and 50 form one class although the outer two differ by 30.
        if (sorted[i].Rect.Width() - sorted[i - 1].Rect.Width() > tolerance)
            classSizes.push_back(0);
        classOf[i] = static_cast<int>(classSizes.size()) - 1;
        ++classSizes.back();
    }
    Korv::Assert(classOf.size() == candidates.size());
    if (classSizes.size() == 1) {
        Korv::Assert(classOf.back() == 0);
        return candidates;
    }

    int largest = -1;
    int runnerUp = -1;
    for (int i = 0; i < std::ssize(classSizes); ++i) {
        // Of equally large classes the later one, with the wider marks, becomes the largest. There
        // are at least two classes here, so runnerUp is set when the loop ends.
        if (largest < 0 || classSizes[i] >= classSizes[largest]) {
            runnerUp = largest;
            largest = i;
        } else if (runnerUp < 0 || classSizes[i] > classSizes[runnerUp]) {
            runnerUp = i;
        }
    }
    // Marks are dropped only when the largest class is at least twice the next and the next has
    // fewer than three. Sizes 8 and 2 leave the 8, while 9 and 3, or 3 and 2, leave all.
    if (classSizes[largest] < 2 * classSizes[runnerUp] || classSizes[runnerUp] >= 3)
        return candidates;
    // These come out in order of width, whereas the earlier returns keep the order of the input.
    std::vector<CAnchorCandidate> kept;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (classOf[i] == largest)
            kept.push_back(sorted[i]);
    }
    return kept;
}

// Dereferences the candidate's component, so it must be set. Extract does this before the shape
// tests run.
CAnchorListNode::CPtr CAnchorsExtractor::CreateAnchorNode(const CAnchorCandidate& candidate)
{
    CAnchorListNode::CPtr node = CAnchorListNode::Create();
    CAnchor& anchor = node->Object();
    anchor.SetRect(candidate.Rect);
    anchor.SetType(candidate.Type);
    anchor.SetOrientation(candidate.Orientation);
    Korv::CPtr<CRasterObjectInfo> info = MakePooled<CRasterObjectInfo>();
    info->AddComponent(*candidate.Component);
    anchor.SetRasterInfo(std::move(info));
    anchor.SetQuality(candidate.Quality);
    return node;
}

} // namespace Pagora
