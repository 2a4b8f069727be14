/*
 * Finds square boxes in two ways: from a component whose stroke statistics resemble an outline,
 * and from short black separators that are joined into frames. Both end in the same measurement,
 * which reads the page image, looks for four borders in its projections and tightens the rectangle
 * to them. When frames are built, the horizontal and vertical pieces must be sorted first, and a
 * flag on each piece keeps it from serving in two frames. Frames that mostly overlap a square
 * already in the list are dropped, so the list passed in also decides what is added.
 */
#include "ObjectsExtraction/Src/Marks/SquareCheckmarksLowLevelExtractor.h"

#include "Toolset/Structures/PositionSort.h"

namespace Pagora {

CSquareCheckmarksLowLevelExtractor::CSquareCheckmarksLowLevelExtractor(const Image::IImage& image) :
    CCheckmarksLowLevelExtractorBase(image, MinSideRatio), CDebugInfoLogger(image)
{}

// The rectangle is emptied at once, so it is empty after any failure. Quality is written only on
// success and the type not at all, so callers set the type beforehand.
bool CSquareCheckmarksLowLevelExtractor::EstimateSquareCheckmarkQuality(
    const CSRect& rect, CCheckmarkCandidate& candidate) const
{
    candidate.Rect = {};
    if (rect.IsEmpty())
        return false;
    // The projections are indexed by page coordinates, so the borders found need no shift
    // afterwards.
    CHistogramObject rows(rect.Top, rect.Bottom);
    CHistogramObject columns(rect.Left, rect.Right);
    CalculateRunProjections(PageImage(), rect, rows, columns);

    const CSPoint center = rect.Center();
    // The start ranges reach one past the centre, where the end ranges begin, so the searches for
    // opposite borders overlap there.
    const auto left = FindProjectionPeak(columns, rect.Left, center.X + 1, TBorderSide::Start);
    const auto top = FindProjectionPeak(rows, rect.Top, center.Y + 1, TBorderSide::Start);
    const auto right = FindProjectionPeak(columns, center.X, rect.Right, TBorderSide::End);
    const auto bottom = FindProjectionPeak(rows, center.Y, rect.Bottom, TBorderSide::End);
    if (!left || !top || !right || !bottom)
        return false;

    // A box is empty inside: no column or row between the borders is as dark as they are.
    const int columnLimit = (left->Peak + right->Peak) / 2;
    // The limit is the mean of the two peaks, rounded down: peaks of 18 and 15 give 16, so a
    // column of 16 rejects the box and one of 15 does not. A tick inside is therefore allowed as
    // long as it stays below the limit in every column, and likewise in every row.
    for (int x = left->SpanEnd + 1; x < right->SpanStart; ++x) {
        if (columns[x] >= columnLimit)
            return false;
    }
    const int rowLimit = (top->Peak + bottom->Peak) / 2;
    for (int y = top->SpanEnd + 1; y < bottom->SpanStart; ++y) {
        if (rows[y] >= rowLimit)
            return false;
    }

    const int width = right->SpanEnd - left->SpanStart;
    const int height = bottom->SpanEnd - top->SpanStart;
    Korv::Assert(width >= 1 && height >= 1);
    const auto ratio = [](int part, int whole) { return Korv::rational(part, whole); };
    // Each peak is compared with the full side it runs along, so a border with large breaks lowers
    // the quality. Left and right go with the height, top and bottom with the width.
    const CQuality quality = MultiplyQualities(CalculateFallingQuality(ratio(width, height), WidthToHeightRange),
        CalculateFallingQuality(ratio(height, width), HeightToWidthRange),
        CalculateFallingQuality(RelativeDifference(left->Peak, height), BorderLengthRange),
        CalculateFallingQuality(RelativeDifference(top->Peak, width), BorderLengthRange),
        CalculateFallingQuality(RelativeDifference(right->Peak, height), BorderLengthRange),
        CalculateFallingQuality(RelativeDifference(bottom->Peak, width), BorderLengthRange),
        CalculateFallingQuality(ratio(left->Span(), width), BorderThicknessRange),
        CalculateFallingQuality(ratio(top->Span(), height), BorderThicknessRange),
        CalculateFallingQuality(ratio(right->Span(), width), BorderThicknessRange),
        CalculateFallingQuality(ratio(bottom->Span(), height), BorderThicknessRange));
    // A box that scores exactly half is refused.
    if (quality <= HalfQuality)
        return false;
    candidate.Rect = {left->SpanStart, top->SpanStart, right->SpanEnd, bottom->SpanEnd};
    candidate.Quality = quality;
    return true;
}

// The statistics of the component are checked first, and the projections are computed only for
// what passes. A null info is a plain refusal.
bool CSquareCheckmarksLowLevelExtractor::TestComponentCandidate(
    const CSRect& rect, const CRasterObjectInfo* info, CCheckmarksList& squares) const
{
    if (!IsCandidateShape(rect) || info == nullptr)
        return false;
    const CRasterProperties& properties = info->Properties();
    const int width = rect.Width();
    const int height = rect.Height();
    // An outline leaves most of its rectangle white, hence the upper limit on density. The longest
    // horizontal run has to cover a good share of the width, as the top or bottom side of a box
    // does.
    if (Korv::rational(properties.BlackPixelCount, rect.Area()) > MaxBlackDensity
        || !RunRatioRange.Contains({properties.HorizontalStrokeCount, height})
        || !RunRatioRange.Contains({properties.VerticalStrokeCount, width})
        || Korv::rational(properties.MaxHorizontalStroke, width) < MinLongestRun)
        return false;

    CCheckmarkCandidate candidate{.Type = TCheckmarkType::Square};
    if (!EstimateSquareCheckmarkQuality(rect, candidate))
        return false;
    candidate.SetComponents(*info);
    squares.AddLast(CreateCheckmarkNode(candidate));
    return true;
}

// The shape is judged on the frame as given, before the margin is added. The candidate is reset
// here, so its components are empty on return and the caller fills them in.
bool CSquareCheckmarksLowLevelExtractor::TestFrameCandidate(const CSRect& rect, CCheckmarkCandidate& candidate) const
{
    if (!IsCandidateShape(rect))
        return false;
    const int dx = (FrameMarginRatio * rect.Width()).Floor();
    const int dy = (FrameMarginRatio * rect.Height()).Floor();
    // The margin lets in border pixels that lie just outside the separators, and the cut with the
    // page keeps the projections within the image.
    const CSRect grown = InflateShortRect(rect, dx, dy) & PageRect();
    candidate = {.Type = TCheckmarkType::Square};
    return EstimateSquareCheckmarkQuality(grown, candidate);
}

void CSquareCheckmarksLowLevelExtractor::Extract(const CBlackSeparators& horizontal, const CBlackSeparators& vertical,
    const CRasterComponents& frameComponents, CCheckmarksList& squares) const
{
    CPieces horizontalPieces = collectPieces(horizontal, TOrientation::Horizontal);
    CPieces verticalPieces = collectPieces(vertical, TOrientation::Vertical);
    if (horizontalPieces.empty() || verticalPieces.empty())
        return;
    // Sorted so that the scans for a corner and for an opposite side stop early.
    std::ranges::stable_sort(horizontalPieces, {}, [](const CPiece& piece) { return piece.Rect.Top; });
    // The forward scans stop at the first piece that starts too far away, which is valid only
    // while verticals are ordered by their left edge and horizontals by their top.
    std::ranges::stable_sort(verticalPieces, {}, [](const CPiece& piece) { return piece.Rect.Left; });
    appendTestedFrames(pairPieces(horizontalPieces, verticalPieces), frameComponents, squares);
}

// Tries each free horizontal piece with the verticals near it until one pair grows into a frame. A
// failed attempt flags nothing, so its pieces stay available for other pairs.
std::vector<CSRect> CSquareCheckmarksLowLevelExtractor::pairPieces(CPieces& horizontal, CPieces& vertical) const
{
    std::vector<CSRect> frames;
    for (int h = 0; h < std::ssize(horizontal); ++h) {
        if (horizontal[h].IsUsed)
            continue;
        const CSRect piece = horizontal[h].Rect;
        const int dx = (PairingWindowRatio * piece.Width()).Floor();
        const int dy = (PairingWindowRatio * piece.Height()).Floor();
        for (int v = 0; v < std::ssize(vertical); ++v) {
            // Pieces that a frame took are out of the list, and so cannot end the scan.
            if (vertical[v].IsUsed)
                continue;
            const CSRect side = vertical[v].Rect;
            // With a piece ending at 50 and a dx of 2, a side starting at 53 ends the scan, while
            // one at 52 is still tried.
            if (side.Left > piece.Right + dx)
                break;
            // These tests only skip, because the order by left edge says nothing about where later
            // sides end or how high they lie.
            if (side.Right < piece.Left - dx || side.Top > piece.Bottom + dy || side.Bottom < piece.Top - dy)
                continue;
            if (buildFrame(horizontal, h, vertical, v, frames)) {
                // Only the two pieces of the corner are flagged here; findOppositeSide has already
                // flagged the others.
                horizontal[h].IsUsed = vertical[v].IsUsed = true;
                break;
            }
        }
    }
    return frames;
}

void CSquareCheckmarksLowLevelExtractor::appendTestedFrames(
    const std::vector<CSRect>& frames, const CRasterComponents& frameComponents, CCheckmarksList& squares) const
{
    for (const CSRect& frame : frames) {
        // Squares added in earlier rounds of this loop are in the list too, so two similar frames
        // do not both get in.
        const bool isKnown = std::ranges::any_of(
            squares, [&](const CCheckmarkListNode& square) { return AreMostlyOverlapping(frame, square.Rect()); });
        CCheckmarkCandidate candidate;
        if (isKnown || !TestFrameCandidate(frame, candidate))
            continue;
        // The components are looked up around the measured borders and not around the frame put
        // together from the separators.
        for (const CRasterComponent* component : frameComponents.GetNearbyRectObjects(candidate.Rect))
            candidate.Components.emplace_back(component);
        squares.AddLast(CreateCheckmarkNode(candidate));
    }
}

CSquareCheckmarksLowLevelExtractor::CPieces CSquareCheckmarksLowLevelExtractor::collectPieces(
    const CBlackSeparators& separators, TOrientation orientation) const
{
    // A piece is as long as a side of a box may be.
    CPieces pieces;
    for (const CBlackSeparator* separator : separators) {
        const int length = separator->Rect().Length(orientation);
        // Both limits are included. Longer lines, such as the rules of a table, never reach the
        // pairing.
        if (MinSide() <= length && length <= MaxSide())
            pieces.push_back({separator->Rect()});
    }
    return pieces;
}

// Joins two pieces at a corner into a frame and asks for at least one more side, so a box with one
// side missing still counts.
bool CSquareCheckmarksLowLevelExtractor::buildFrame(
    CPieces& horizontal, int h, CPieces& vertical, int v, std::vector<CSRect>& frames) const
{
    const CSRect piece = horizontal[h].Rect;
    const CSRect side = vertical[v].Rect;
    // The middle of each piece tells on which side of the corner it lies; doubling avoids halves.
    // A piece with x from 10 to 30 and y from 5 to 7 and a side with x from 9 to 11 and y from 5
    // to 25 give 40 > 18 and 30 > 14, so they are top and left, and the frame is 9, 5, 30, 25.
    const bool isLeft = piece.Left + piece.Right > 2 * side.Left;
    const bool isTop = side.Top + side.Bottom > 2 * piece.Bottom;
    CSRect frame = {isLeft ? side.Left : piece.Left, isTop ? piece.Top : side.Top, isLeft ? piece.Right : side.Right,
        isTop ? side.Bottom : piece.Bottom};
    // This has to come before the search for opposite sides, which flags the pieces it finds; a
    // later refusal would use them up for nothing.
    if (std::ranges::any_of(frames, [&](const CSRect& found) { return AreMostlyOverlapping(frame, found); }))
        return false;
    // Both opposite sides are looked for, even when the first is found.
    const bool hasOppositeHorizontal = findOppositeSide(horizontal, h, isTop, TOrientation::Horizontal, frame);
    // The frame may already have been adjusted by the first search, so the overlap of the vertical
    // side is measured against the new height.
    const bool hasOppositeVertical = findOppositeSide(vertical, v, isLeft, TOrientation::Vertical, frame);
    if (!hasOppositeHorizontal && !hasOppositeVertical)
        return false;
    frames.push_back(frame);
    return true;
}

// Walks through the sorted pieces away from the given one and takes the piece whose outer edge is
// nearest the far edge of the frame. If none fits, frame and flags stay unchanged.
bool CSquareCheckmarksLowLevelExtractor::findOppositeSide(
    CPieces& pieces, int index, bool isAtStart, TOrientation orientation, CSRect& frame)
{
    // Pieces run along the orientation; the opposite side lies across it, beyond the far edge of the frame when the
    // given piece is at its near edge.
    const CInterval frameAlong = frame.Along(orientation);
    CInterval frameAcross = frame.Across(orientation);
    const int minOverlap = (OppositeSideOverlap * frameAlong.Length()).Floor();
    // A piece must be nearer to the far edge than the frame is deep. With rows 5 to 25, one ending
    // at 24 has a distance of 1, while one ending at 5 has 20 and is refused.
    int bestDistance = frameAcross.Length();
    int nearest = -1;
    const int step = isAtStart ? 1 : -1;
    for (int i = index + step; 0 <= i && i < std::ssize(pieces); i += step) {
        // Pieces that a frame took are out of the list, and so cannot end the scan.
        if (pieces[i].IsUsed)
            continue;
        const CInterval across = pieces[i].Rect.Across(orientation);
        if (isAtStart ? across.Begin > frameAcross.End : across.End < frameAcross.Begin)
            break;
        const int overlap = Overlap(pieces[i].Rect.Along(orientation), frameAlong);
        const int distance =
            isAtStart ? std::abs(across.End - frameAcross.End) : std::abs(across.Begin - frameAcross.Begin);
        // The minimum is rounded down and can be zero for a short frame, so a real overlap is
        // asked for separately. At equal distance the piece met first stays.
        if (overlap > 0 && overlap >= minOverlap && distance < bestDistance) {
            bestDistance = distance;
            nearest = i;
        }
    }
    if (nearest < 0)
        return false;
    const CInterval opposite = pieces[nearest].Rect.Across(orientation);
    (isAtStart ? frameAcross.End : frameAcross.Begin) = isAtStart ? opposite.End : opposite.Begin;
    // Only the far edge moves, to the outer edge of the piece found: in the example above from 25
    // to 24.
    frame = CSRect::FromRanges(orientation, frameAlong, frameAcross);
    pieces[nearest].IsUsed = true;
    return true;
}

} // namespace Pagora
