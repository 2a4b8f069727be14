#pragma once

#include "ObjectsExtraction/Inc/PageImage.h"
#include "Platform/Image/CoordinatesConverter.h"

#include <vector>

namespace Pagora {

// Where on a page the networks are worth running, and what the steps that read their outputs need to know of the page.
// It is made once for a result and only read afterwards.
struct CObjectsDetectionContext {
    // In pixels of the page image. Without any, the networks are not run.
    std::vector<Korv::CRect> RegionRects{};
    // The script is Latin, Cyrillic, Japanese, Chinese or Korean.
    bool IsScriptSupported = false;
    // The born-digital content has a raster image that is small or dense beside its characters, and may stand for text.
    bool HasTextLikeRasterImages = false;
    // The rectangles follow from born-digital content, which therefore speaks for the page outside them.
    bool AreRegionsFromContent = false;
    // What the networks see: the first image that the image set offers.
    Korv::CPtr<const Image::IImage> PageImage{};
    // From the working frame to pixels of the page image.
    Korv::CPtr<Image::ICoordinatesConverter> Converter{};
    Korv::CPtr<const IPreprocessingImage> ImageSet{};
    bool IsBornDigitalPage = false;
    bool IsLowMemory = false;

    // The target shares the images, and gets a converter of its own on the current memory manager.
    void CopyTo(CObjectsDetectionContext& target) const
    {
        target = *this;
        target.Converter = Converter->Clone();
    }
};

// Whether neural detection has nothing to say about the page.
inline bool IsContextEmpty(const CObjectsDetectionContext& context)
{
    return context.RegionRects.empty() && !context.AreRegionsFromContent;
}

inline bool IsWholeImage(const CObjectsDetectionContext& context)
{
    return context.RegionRects.size() == 1 && context.RegionRects[0] == GetImageRect(*context.PageImage);
}

} // namespace Pagora
