// The four-bar code: exactly four bars, two wide and two narrow. It is told by its profile, and a mask that frames
// the whole patch is read as its bars along the page's borders.
#pragma once

#include "Platform/Image/Image.h"
#include "Toolset/Statistics/HistogramObject.h"

#include <optional>
#include <vector>

namespace Pagora {

// Whether the black-and-white image shows four bars, turned either way.
bool IsFourBarImage(const Image::IImage& image);

// Whether the profile from the first position to the last, both included, rises above a fifth of its mean in exactly
// four runs, the two longest 1.6 to 3.6 times as long as the other two.
bool HasFourBarProfile(const CHistogramObject& profile, int first, int last);

// The bars at both ends of a profile, each found or not; the margin ratio widens them as the network's components
// were widened.
struct CBorderBars {
    std::optional<CInterval> Low;
    std::optional<CInterval> High;
};
// The low bar lies below the half, the high one above it. The margin ratio is in [0, 0.5).
CBorderBars FindBorderBars(const CHistogramObject& profile, int half, float marginRatio);

// Up to four rectangles, left, top, right and bottom, of the bars that a black-and-white mask has along its borders.
std::vector<Korv::CRect> FindFrameBars(const Image::IImage& mask, float marginRatio);

} // namespace Pagora
