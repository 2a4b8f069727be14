// Counts over the black pixels of a black-and-white image. Another colour type is an internal error, and so is a
// rectangle or a region that reaches outside the image.
#pragma once

#include "Inc/SRect.h"
#include "Platform/Image/ImageLines.h"

#include <vector>

namespace Image {
class IRegion;
}

namespace Pagora {

int CountBlackPixelsInShortRect(const Image::IImage& image, const CSRect& rect);
int CountBlackPixelsInRegion(const Image::IImage& image, const Image::IRegion& region);
// The black runs of all rows.
int64_t CountBlackRuns(const Image::IImage& image);
// The null rectangle for a blank image.
Korv::CRect GetBlackPixelsBoundingRect(const Image::IImage& image);
// For each column, the number of its vertical black runs.
std::vector<int> CountColumnRuns(const Image::CRleImageReader& reader);

} // namespace Pagora
