// The coordinates converters that most callers need; the creator makes the others.
#pragma once

#include "Platform/Image/CoordinatesConverter.h"

namespace Pagora {

Korv::CPtr<Image::ICoordinatesConvertersCreator> CreateCoordinatesConvertersCreator();

// The identity, for a step that leaves an image of this size unchanged.
Korv::CPtr<Image::ICoordinatesConverter> CreateCoordinatesConverter(Korv::CSize size);
Korv::CPtr<Image::ICoordinatesConverter> CreateSizeScalingCoordinatesConverter(Korv::CSize source, Korv::CSize target);

// A chain without steps. Transforms that are given the same one record the way from the first image to the last.
Korv::CPtr<Image::ICompoundCoordinatesConverter> CreateCompoundCoordinatesConverter();
// A chain that starts with the identity of this size.
Korv::CPtr<Image::ICompoundCoordinatesConverter> CreateCompoundConverter(Korv::CSize size);

} // namespace Pagora
