// The page as a host hands it over. PlainPageImage.h has ready-made implementations of both interfaces.
// Pointers are borrowed from the object that returns them. All images of a page have one size and one resolution.
#pragma once

#include "ObjectsExtraction/Inc/PageRegions.h"
#include "Platform/Image/CoordinatesConverter.h"
#include "Platform/Image/Image.h"

namespace Pagora {

class IGradientImages;
class ILowResGrayImage;

// The host's own classification of the document; normally 0.
struct PageCodeA {
    static constexpr int Default = 0;
    // Horizontal and vertical CJK words are built apart.
    static constexpr int SeparateCjkOrientations = 5;
    // Barcodes are also searched for tile by tile.
    static constexpr int TiledBarcodes = 8;

    // Whether Latin and Cyrillic text lines come from the seg-links model.
    static constexpr bool SelectsSegLinksText(int code) { return code == 3 || code == 4 || code == 10; }
};

// Where the page comes from.
struct PageCodeB {
    // Words are joined across separators.
    static constexpr int Photo = 0;
    static constexpr int BornDigital = 3;
    static constexpr int Scan = 5;

    static constexpr bool LowersMergeThreshold(int code) { return code == 1 || code == 6; }
    // Whether checkmarks can be expected to be drawn exactly.
    static constexpr bool HasCleanCheckmarks(int code) { return code == BornDigital || code == 6; }
};

// The image set: the forms in which the host has the page.
class IPreprocessingImage : public virtual Korv::IObject {
public:
    // Either may be null.
    virtual const Image::IImage* GetColorImage() const = 0;
    virtual const Image::IImage* GetGrayImage() const = 0;
    virtual const Image::IImage* GetBWImage() const = 0;
    // What the session's ExtractGradientImages and ExtractLowResGrayImage gave for the page, or null.
    virtual const IGradientImages* GetGradientImages() const = 0;
    virtual const ILowResGrayImage* GetLowResGrayImage() const = 0;
    virtual bool IsPhoto() const = 0;
    // The host's own; the module only passes it on.
    virtual bool GetAuxiliaryFlag() const = 0;
    virtual int GetPageCodeB() const = 0;
    virtual int GetPageCodeA() const = 0;
    // Takes born-digital content to page pixels; null only for a page without content. Text sizes, line offsets and
    // line widths bypass it, so content is best given in page pixels.
    virtual const Image::ICoordinatesConverter* GetContentConverter() const = 0;
};

// The page that objects are extracted from: the result of image preprocessing, or the host's images as they are.
class IPageImage : public virtual Korv::IObject {
public:
    // Either may be null.
    virtual const Image::IImage* GetColorImage() = 0;
    virtual const Image::IImage* GetGrayImage() = 0;
    virtual const Image::IImage* GetBWImage() = 0;
    // The image whose size and resolution are the page's.
    virtual const Image::IImage* GetPageImage() = 0;
    // Without them no gradient separators are found in the raster.
    virtual const IGradientImages* GetGradientImages() = 0;
    // May be empty, but is never null.
    virtual const ITextureRegions* GetTextureRegions() = 0;
    virtual int GetPageCodeA() = 0;
    virtual int GetPageCodeB() = 0;
    virtual const IPreprocessingImage* GetImageSet() = 0;
    virtual Image::CImageInfo GetImageInfo() = 0;
};

} // namespace Pagora
