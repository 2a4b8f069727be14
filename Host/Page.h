#pragma once

#include "Platform/Image/Image.h"

namespace Host {

// A page in its own colour type and in each of the poorer ones.
struct CPage {
    Korv::CPtr<const Image::IImage> Color;
    Korv::CPtr<const Image::IImage> Gray;
    Korv::CPtr<const Image::IImage> BlackWhite;

    const Image::IImage& Original() const { return *(Color != nullptr ? Color : Gray != nullptr ? Gray : BlackWhite); }
};

// Marks the image as a photograph if it is one, and derives the other forms from it.
CPage CreatePage(Image::IImage& original, bool isPhoto);

// A new image with the same picture.
Korv::CPtr<Image::IImage> ConvertToColor(const Image::IImage& image);

} // namespace Host
