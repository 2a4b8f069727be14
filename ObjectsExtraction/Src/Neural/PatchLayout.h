// How the backbone's working image is cut into overlapping patches, and how those are dealt out to threads.
// Coordinates are pixels of the working image, whose sides are multiples of the patch unit.
#pragma once

#include "Platform/Image/CoordinatesConverter.h"

#include <span>
#include <vector>

namespace Pagora {

// The sides of every patch are multiples of this.
inline constexpr int PatchSideUnit = 128;
// Neighbouring patches share so many pixels, across which their outputs are blended.
inline constexpr int PatchOverlap = 128;

enum class TPatchShape {
    // Low and wide, so that even one page gives every thread some work.
    Stripes,
    LowMemory,
    Normal
};

struct CPatchSize {
    int Width = -1;
    int Height = -1;
    // Edge patches may be joined up to this many pixels.
    int MaxArea = -1;
};

CPatchSize ComputePatchSize(Korv::CSize workingSize, TPatchShape shape, int threadCount);

// Patches that cover exactly the rectangle.
std::vector<Korv::CRect> LayOutPatchGrid(const Korv::CRect& rect, const CPatchSize& patchSize, int threadCount);

// The grid over the whole working image, or patches over the page's regions only when those have less area. The
// regions are in pixels of the page image, which the converter maps to the working image.
std::vector<Korv::CRect> ChoosePatchLayout(std::span<const Korv::CRect> pageRegions,
    const Image::ICoordinatesConverter& converter, const CPatchSize& patchSize, int threadCount);

// A part of the working image that shows all of the page's rectangle.
Korv::CRect MapRectToWorkingImage(const Korv::CRect& pageRect, const Image::ICoordinatesConverter& converter);

// Grows the rectangle, evenly as far as the working image allows, until it can be a patch: its edges become multiples
// of 4, and its sides of the patch unit.
Korv::CRect AlignPatchRect(const Korv::CRect& rect, Korv::CSize workingSize);

// The largest first; equal ones keep their order.
void SortPatchesByArea(std::vector<Korv::CRect>& patches);

// The patches' indices in at most so many groups of about equal area. No group is empty.
std::vector<std::vector<int>> GroupPatchesByArea(std::span<const Korv::CRect> patches, int threadCount);

} // namespace Pagora
