// What the module derives from a page image for the host to keep with it. Both objects follow the page through its
// transforms and can be stored; they are created by name to be loaded.
#pragma once

#include "Platform/Image/AuxiliaryData.h"
#include "Platform/Image/Image.h"

namespace Pagora {

class CGradientRleImage;

// Where the brightness of the page changes sharply. Registered as "Pagora.GradientImages".
class IGradientImages : public Image::IAuxiliaryData, public ImageDocument::IAccessoryDataItem {
public:
    // Of the calculation that made the images; -1 for an empty object, which has none.
    virtual int GetVersion() const = 0;
    // The change along the rows, which marks vertical edges.
    virtual const CGradientRleImage* GetHorizontalGradientImage() const = 0;
    // The change along the columns, which marks horizontal edges.
    virtual const CGradientRleImage* GetVerticalGradientImage() const = 0;
    // Images of the same size with only what lies in the region, which must not reach outside them. An empty region
    // restricts nothing. Null for an empty object.
    virtual Korv::CPtr<const IGradientImages> CreateRestrictedCopy(const Image::IRegion& region) const = 0;
    // The brightness steps of a barely visible and of an ordinary edge, in gray levels; -1 when unknown.
    virtual int GetLowStrength() const = 0;
    virtual int GetTypicalStrength() const = 0;
};

// A small gray copy of the page. Registered as "Pagora.LowResGrayImage".
class ILowResGrayImage : public Image::IAuxiliaryData, public ImageDocument::IAccessoryDataItem {
public:
    // -1 for an empty object, which has neither image nor converter.
    virtual int GetVersion() const = 0;
    virtual Korv::CPtr<const Image::IImage> GetImage() const = 0;
    // From the page to the image.
    virtual Korv::CPtr<const Image::ICoordinatesConverter> GetCoordinatesConverter() const = 0;
};

} // namespace Pagora
