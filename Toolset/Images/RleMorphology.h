// Morphology of black-and-white images, done on their strokes. Any other colour type is an internal error.
//
// Dilation and erosion are one-sided: they move the right or the bottom edge of the black. A dilation followed by an
// erosion of the same length fills the gaps of up to that length. A length of 0 gives the source itself.
#pragma once

#include "Inc/RleLines.h"
#include "Platform/Image/Image.h"

namespace Pagora {

// The result is replaced, and is neither of the lines.
inline void UniteRleLines(CRleLine a, CRleLine b, CRleLineBuffer& result)
{
    CombineRleLines(a, b, TRleOperation::Union, result);
}

inline void IntersectRleLines(CRleLine a, CRleLine b, CRleLineBuffer& result)
{
    CombineRleLines(a, b, TRleOperation::Intersection, result);
}

// The two must agree in size and resolution.
Korv::CPtr<Image::IImage> UniteRleImages(const Image::IImage& a, const Image::IImage& b);
Korv::CPtr<Image::IImage> IntersectRleImages(const Image::IImage& a, const Image::IImage& b);
// The pixels that are black in exactly one of the two.
Korv::CPtr<Image::IImage> XorRleImages(const Image::IImage& a, const Image::IImage& b);

// Keeps the strokes that are longer than the length.
Korv::CPtr<const Image::IImage> RemoveShortStrokes(const Image::IImage& image, int length);
// Keeps the pixels that have a black one directly above or below.
Korv::CPtr<Image::IImage> RemoveVerticallyIsolatedPixels(const Image::IImage& image);

// Fills the gaps of up to the length between the strokes of a line.
Korv::CPtr<const Image::IImage> CloseHorizontalGaps(const Image::IImage& image, int length);
void CloseHorizontalGapsInPlace(Image::IImage& image, int length);
// Returns the word after the terminator. The target may be the line itself.
CRleStroke* CloseHorizontalGapsInLine(CRleLine line, CRleStroke* target, int length);

Korv::CPtr<const Image::IImage> DilateHorizontally(const Image::IImage& image, int length);
Korv::CPtr<const Image::IImage> ErodeHorizontally(const Image::IImage& image, int length);
// Unlike CloseHorizontalGaps, it shortens the strokes that end within the length of the right edge.
Korv::CPtr<const Image::IImage> CloseHorizontally(const Image::IImage& image, int length);

// The distance is not negative. Only the lines [first, last) change, and only they are looked at; so erosion takes
// nothing from black that reaches the last of them.
Korv::CPtr<const Image::IImage> DilateVerticallyInRange(const Image::IImage& image, int first, int last, int distance);
Korv::CPtr<const Image::IImage> ErodeVerticallyInRange(const Image::IImage& image, int first, int last, int distance);
Korv::CPtr<const Image::IImage> DilateVertically(const Image::IImage& image, int distance);
Korv::CPtr<const Image::IImage> ErodeVertically(const Image::IImage& image, int distance);

// Horizontally first.
Korv::CPtr<const Image::IImage> DilateInBothDirections(const Image::IImage& image, int length);
Korv::CPtr<const Image::IImage> CloseInBothDirections(const Image::IImage& image, int length);

} // namespace Pagora
