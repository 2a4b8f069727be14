// The stage of the hypotheses postprocessor that cuts a hypothesis covering several codes into one per code.
#include "ObjectsExtraction/Barcodes/HypothesesPostprocessor.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Statistics/Projections.h"

#include <cmath>

namespace Pagora {

namespace {

// A direction is cut into two to four pieces.
constexpr int MinCutPieces = 2;
constexpr int MaxCutPieces = 4;
// Before either direction is scored, the score to beat.
constexpr float UnscoredCut = 1e10F;
// A piece shorter than this share of the pieces' span is no code of its own.
constexpr int PieceSpanDivisor = 6;
// The opening that trims a strip to the ink of its code, by the scale whose change sets its size.
constexpr double OpeningScale = 0.6;
// Every side of a strip is opened by at least this many pixels.
constexpr int MinOpening = 10;

bool hasCutPieceCount(const CProfilePieces& pieces)
{
    return MinCutPieces <= std::ssize(pieces) && std::ssize(pieces) <= MaxCutPieces;
}

// The span runs from the start of the first piece to the end of the last, gaps included, so there
// must be at least one piece. Pieces [10, 110), [130, 250) and [260, 280) span 270, and the last,
// 20 long, falls short of 45. The quotient stays a fraction: for a span of 100, a piece of 16 is
// too short and one of 17 is not.
Korv::rational getMinPieceLength(const CProfilePieces& pieces)
{
    return {pieces.back().End - pieces.front().Begin, PieceSpanDivisor};
}

} // namespace

Korv::CSize GetOpeningSize(const Korv::rational& scale, const Image::IRegion& region)
{
    const Korv::CPtr<Image::IRegion> scaled = region.Clone();
    scaled->Scale(scale, scale);
    const Korv::CRect scaledBounds = scaled->GetBoundingRect();
    const Korv::CRect bounds = region.GetBoundingRect();
    // Both sizes are negative, ready to be passed to Grow as shrinking. At a scale of 0.6 a side
    // of 100 becomes 60 and gives -20, while a side of 30 becomes 18 and gives -6, which the
    // minimum turns into -10.
    return {std::min((scaledBounds.Width() - bounds.Width()) / 2, -MinOpening),
        std::min((scaledBounds.Height() - bounds.Height()) / 2, -MinOpening)};
}

void CBarcodeDetector::CHypothesesPostprocessor::prepareCuts()
{
    Korv::Assert(cuts.empty());
    // Every hypothesis gets a cut-out, even one that will not be cut, so that the same index
    // serves both lists.
    for (const CBarcodeHypothesis& hypothesis : hypotheses) {
        CHypothesisCut cut;
        cut.Converter = CreateCompoundCoordinatesConverter();
        const Korv::CPtr<Image::IRegion> region = hypothesis.Region->Clone();
        cut.Image = CutImage(*pageImage, *region, Image::WhiteColor, cut.Converter);
        if (std::abs(hypothesis.Angle) >= MinCutAngle) {
            cut.Image = RotateImage(
                *cut.Image, Korv::rational::FromDouble(-hypothesis.Angle), Image::WhiteColor, cut.Converter);
        }
        // This must follow the rotation: the converter is handed to both image steps, and the
        // region has to land on the straightened cut-out.
        cut.Region = cut.Converter->ToTarget(*region);
        CProjections profiles = CalculateProjectionHistograms(*cut.Image);
        cut.ColumnProfile = std::move(profiles.Columns);
        cut.RowProfile = std::move(profiles.Rows);
        // Each profile is split together with the cut-out's other dimension: columns with the
        // height, rows with the width.
        cut.ColumnPieces = SplitProjection(TOrientation::Horizontal, cut.ColumnProfile, cut.Image->GetHeight());
        cut.RowPieces = SplitProjection(TOrientation::Vertical, cut.RowProfile, cut.Image->GetWidth());
        cuts.push_back(std::move(cut));
    }
}

void CBarcodeDetector::CHypothesesPostprocessor::applyCuts()
{
    // The bound is the initial count and not the list's size, because cutHypothesis appends to the
    // list during the loop.
    for (int index = 0; index < initialCount; ++index) {
        if (hypotheses[index].Types == FourBarTypes)
            continue;
        if (const std::optional<TCutDirection> direction = chooseCut(index))
            cutHypothesis(index, *direction);
    }
    // Clips what has been appended so far, frame bars as well as cut pieces, since the rotated
    // rectangles of pieces may reach beyond the page. Merged hypotheses are added only later.
    const Korv::CRect page = getPageRect();
    for (size_t index = initialCount; index < hypotheses.size(); ++index)
        hypotheses[index].Region->Intersect(page);
}

std::optional<CBarcodeDetector::CHypothesesPostprocessor::TCutDirection>
CBarcodeDetector::CHypothesesPostprocessor::chooseCut(int index) const
{
    Korv::Assert(index < initialCount);
    const CHypothesisCut& cut = cuts[index];
    if (!hasCutPieceCount(cut.RowPieces) && !hasCutPieceCount(cut.ColumnPieces))
        return std::nullopt;
    // A direction without two to four pieces keeps this default, which is not usable, so it cannot
    // be chosen whatever its score.
    CCutScore rows{.Score = UnscoredCut};
    CCutScore columns{.Score = UnscoredCut};
    if (hasCutPieceCount(cut.RowPieces))
        rows = evaluateCut(index, TCutDirection::Rows);
    if (hasCutPieceCount(cut.ColumnPieces))
        columns = evaluateCut(index, TCutDirection::Columns);
    if (!rows.IsUsable && !columns.IsUsable)
        return std::nullopt;
    // The lower score wins, and equal scores go to the columns.
    if (rows.IsUsable && (!columns.IsUsable || columns.Score > rows.Score))
        return TCutDirection::Rows;
    return TCutDirection::Columns;
}

CBarcodeDetector::CHypothesesPostprocessor::CCutScore CBarcodeDetector::CHypothesesPostprocessor::evaluateCut(
    int index, TCutDirection direction) const
{
    Korv::Assert(index < initialCount);
    // There must be at least two pieces, which chooseCut has checked, or the divisor below would
    // be zero.
    const CProfilePieces& pieces = getPieces(index, direction);
    const CHistogramObject& profile =
        direction == TCutDirection::Rows ? cuts[index].RowProfile : cuts[index].ColumnProfile;
    const Korv::rational minLength = getMinPieceLength(pieces);
    int longCount = 0;
    int64_t sum = 0;
    // Passes 32 bits on a large code.
    int64_t sumOfSquares = 0;
    for (const CInterval piece : pieces) {
        if (piece.Length() >= minLength)
            ++longCount;
        for (int position = piece.Begin; position < piece.End; ++position) {
            const int64_t value = GetProfileValue(profile, position);
            sum += value;
            sumOfSquares += value * value;
        }
    }
    // Not a true variance: it divides by one less than the number of pieces, as the tuning did.
    const auto divisor = static_cast<float>(std::ssize(pieces) - 1);
    // The score may well be negative. Two pieces of three cells, each cell 10, give a sum of 60,
    // squares of 600 and a divisor of 1, so the score is 600 - 3600 = -3000. Short pieces count in
    // the sums, but at least two long ones are needed for the cut to be usable.
    const float mean = static_cast<float>(sum) / divisor;
    return {.IsUsable = longCount > 1, .Score = static_cast<float>(sumOfSquares) / divisor - mean * mean};
}

void CBarcodeDetector::CHypothesesPostprocessor::cutHypothesis(int index, TCutDirection direction)
{
    Korv::Assert(index < initialCount);
    // This reference stays valid, as only the list of hypotheses grows here and not the list of
    // cuts.
    const CHypothesisCut& cut = cuts[index];
    // The list grows below, so nothing may refer into it.
    const CBarcodeTypeSet types = hypotheses[index].Types;
    const CBarcodeClassRanking ranking = hypotheses[index].ClassRanking;
    const Korv::CRect bounds = cut.Region->GetBoundingRect();
    const CProfilePieces& pieces = getPieces(index, direction);
    const Korv::rational minLength = getMinPieceLength(pieces);
    const Korv::rational openingScale = Korv::rational::FromDouble(OpeningScale);
    for (const CInterval piece : pieces) {
        if (piece.Length() < minLength)
            continue;
        // The strip spans the piece in the cutting direction and the whole region in the other, in
        // pixels of the cut-out.
        const Korv::CRect strip = direction == TCutDirection::Rows
            ? Korv::CRect(bounds.Left, piece.Begin, bounds.Right, piece.End)
            : Korv::CRect(piece.Begin, bounds.Top, piece.End, bounds.Bottom);
        // The strip goes back to the page before the intersection, because the components region
        // is in page pixels.
        const Korv::CPtr<Image::IRegion> region = cut.Converter->ToSource(*CreateRegionFromRect(strip));
        region->Intersect(*componentsRegion);
        const Korv::CSize opening = GetOpeningSize(openingScale, *region);
        // Shrinking comes first, so thin remnants vanish before the rest grows back to about its
        // former size. In the opposite order gaps would be filled instead. A piece with nothing
        // left is dropped.
        region->Grow(opening.Width, opening.Height);
        region->Grow(-opening.Width, -opening.Height);
        if (region->IsEmpty())
            continue;
        // The piece becomes the rotated rectangle around what remains and takes its angle from
        // that, not from the hypothesis it was cut from; types and ranking are inherited.
        const Image::CRotatedRect rotated = region->GetRotatedBoundingRect();
        const CRectCorners& corners = rotated.Corners;
        const Korv::CPtr<Image::IRegion> outline = CreateRegion();
        outline->SetPolygon(std::vector<Korv::CPoint>{corners[0], corners[3], corners[2], corners[1]});
        hypotheses.push_back({.Region = outline, .Angle = rotated.Angle, .Types = types, .ClassRanking = ranking});
    }
}

const CProfilePieces& CBarcodeDetector::CHypothesesPostprocessor::getPieces(int index, TCutDirection direction) const
{
    return direction == TCutDirection::Rows ? cuts[index].RowPieces : cuts[index].ColumnPieces;
}

} // namespace Pagora
