// The picture of a page that the backbone sees.
#pragma once

#include "Platform/Image/CoordinatesConverter.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/Transformers.h"
#include "Toolset/Structures/Views.h"

namespace Pagora {

// What the networks were trained at, in dots per inch.
inline constexpr int BackboneResolution = 150;

// The page, taken to have the given resolution, in colour at the backbone's, padded white to whole patch units. Each
// change of its geometry is appended to the converter. The pixels are made in bands of rows through the runner, when
// there is one, and are the same without it.
Korv::CPtr<const Image::IImage> CreateBackboneImage(const Image::IImage& page, int resolution,
    Image::ICompoundCoordinatesConverter& converter, const Image::CRowBandsRunner& rowBands = {});

// The image itself when it has the backbone's resolution already, or when enlarging would make it too large; shrunk
// when even that is too long to be padded to whole patch units.
Korv::CPtr<const Image::IImage> ScaleImageForBackbone(const Image::IImage& image, int resolution,
    Image::ICompoundCoordinatesConverter& converter, const Image::CRowBandsRunner& rowBands = {});

// The red, green and blue planes of a rectangle of a colour image, the volume's size, with 1 for white; in bands of
// rows through the runner, when there is one.
void FillInputBlobFromImage(const Image::IImage& image, const Korv::CRect& rect, const CVolumeView<float>& planes,
    const Image::CRowBandsRunner& rowBands = {});

} // namespace Pagora
