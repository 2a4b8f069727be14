// A separator followed row by row through a probability image: the run of bright pixels that it crosses in each row,
// grown from a seed towards both ends. Rows are those of the image that is traced; a horizontal separator is traced
// in the transposed image.
#pragma once

#include "Platform/Image/Image.h"
#include "Platform/Image/Region.h"
#include "Platform/Korv/Rational.h"

#include <vector>

namespace Pagora::SeparatorsVectorizer {

// How the separators of a probability image are told apart from what is merely bright.
struct VectorizationParams {
    // The height of the bands of rows in which seeds are looked for, the height of the structuring element that wipes
    // out short bright marks, and the length that a trace must exceed, all in rows.
    int BandWidth = 12;
    // Of the brightest value: a seed must be brighter.
    Korv::rational SeedThreshold{3, 10};
    // Of the brightest value: the pixels of a cross-section reach it, and so does their mean.
    Korv::rational TraceThreshold{1, 5};
    // How many rows in a row may fail to touch the one before, as where the probability fades for a moment.
    int MaxGaps = 1;
};

// The largest value of a gray pixel, which stands for a probability of 1.
inline constexpr int MaxGrayValue = 255;

// The part of a threshold below which a gray value falls short of it.
constexpr int GetThresholdByte(Korv::rational threshold)
{
    return (threshold * MaxGrayValue).Trunc();
}

// One row's run of bright pixels, both ends included.
struct CCrossSection {
    int Row = 0;
    int First = 0;
    int Last = 0;
    // Of the gray values of the run.
    int Sum = 0;

    // From 0 to 1.
    Korv::rational Mean() const;
    // Overlapping, or diagonally adjacent.
    bool Touches(const CCrossSection& other) const;
    int Middle() const { return (First + Last) / 2; }
};

// The run through the point, in a gray image that holds it: it starts at the brightest of the point and its two
// neighbours in the row, and takes in the pixels beside it that reach the threshold byte. The start belongs to the
// run however dark it is.
CCrossSection ScanCrossSection(const Image::IImage& image, Korv::CPoint point, int thresholdByte);

class CSeparatorTrace {
public:
    enum class TDirection { Forward = 1, Backward = -1 };

    explicit CSeparatorTrace(int maxGaps) : maxGaps(maxGaps) {}

    bool IsEmpty() const { return forward.empty(); }
    // The number of rows from one end to the other.
    int Length() const;
    // From the far backward end through the seed to the far forward end.
    const CCrossSection& GetCrossSection(int index) const;

    // The first goes to both ends and is the seed. Later ones lie one row beyond the end towards which they go:
    // below the seed for the forward end. One that does not touch its end is a gap, and is refused when that end has
    // had as many gaps in a row as are allowed.
    bool AddCrossSection(const CCrossSection& section);

    // The row beyond the end in that direction, under the middle of the end's run.
    Korv::CPoint GetProbePoint(TDirection direction) const;

    // One pixel high rectangles of the rows, without the gaps that end the trace. Null for a trace shorter than two
    // rows.
    Korv::CPtr<Image::IRegion> CreateRegion() const;

private:
    // Each starts with the seed, and goes on towards its end.
    std::vector<CCrossSection> forward;
    std::vector<CCrossSection> backward;
    const int maxGaps;
    // The gaps in a row at the end of each array.
    int forwardGaps = 0;
    int backwardGaps = 0;
};

} // namespace Pagora::SeparatorsVectorizer
