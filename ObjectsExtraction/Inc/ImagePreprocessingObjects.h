#pragma once

#include "ObjectsExtraction/Inc/PageImage.h"
#include "Platform/Korv/Rational.h"

namespace Pagora {

// The regions of one page that cleaning treats apart, and the page with them reworked: textures and garbage removed,
// porous and dot-matrix text made solid. It serves as the page of ExtractObjects.
//
// Each item is made when it is first asked for, and then kept; a getter that fails may be called again. Pointers belong
// to this object, and everything is in page pixels. Storing keeps the regions; after loading them into a result of the
// same page, its images are reworked anew without a search.
//
// GetColorImage, GetGrayImage and GetGradientImages of the base give the reworked forms. They are null when the source
// lacks them, and in the fast, the colour-prohibited and the born-digital-only mode.
class IImagePreprocessingObjects : public IPageImage {
public:
    // Reworked; blank in the born-digital-only mode.
    virtual const Image::IImage* GetBlackWhiteImage() = 0;
    // The colour, else the gray, else the black-and-white image as it is now, without any work being done.
    virtual const Image::IImage* GetFirstImage() = 0;

    // Like GetTextureRegions of the base, never null: the regions found and those known in advance. Garbage is not
    // searched for, so it has only the known ones.
    virtual const IGarbageRegions* GetGarbageRegions() = 0;
    virtual const IPorousTextRegions* GetPorousTextRegions() = 0;
    virtual const IMatrixPrinterRegions* GetMatrixPrinterRegions() = 0;

    // The source's photo flag, auxiliary flag, PageCodeA and PageCodeB.
    bool GetSourceProperty6() { return GetSourceImage()->IsPhoto(); }
    bool GetSourceProperty7() { return GetSourceImage()->GetAuxiliaryFlag(); }
    int GetSourceProperty9() { return GetSourceImage()->GetPageCodeA(); }
    int GetSourceProperty8() { return GetSourceImage()->GetPageCodeB(); }
    virtual const IPreprocessingImage* GetSourceImage() = 0;

    // Any object of the host, or null. If it is an IMessageSink, it hears of born-digital content that is unreadable.
    virtual Korv::IObject* GetSharedObject() = 0;
    virtual void SetSharedObject(Korv::IObject* object) = 0;

    // The degrees by which the reworked images are turned: 0, unless a stored form says otherwise.
    virtual Korv::rational GetSkewAngle() = 0;

    // The names by which ExtractObjects knows some of the above.
    const Image::IImage* GetBWImage() final { return GetBlackWhiteImage(); }
    const Image::IImage* GetPageImage() final { return GetFirstImage(); }
    int GetPageCodeA() final { return GetSourceProperty9(); }
    int GetPageCodeB() final { return GetSourceProperty8(); }
    const IPreprocessingImage* GetImageSet() final { return GetSourceImage(); }
};

} // namespace Pagora
