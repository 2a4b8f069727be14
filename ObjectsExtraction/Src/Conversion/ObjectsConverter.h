#pragma once

#include "ObjectsExtraction/Src/Conversion/ObjectCopies.h"
#include "ObjectsExtraction/Src/Raster/ExtendedRleImages.h"

namespace Pagora {

// Makes, for the objects of a page, their counterparts on the turned or mirrored page. The sources stay as they are;
// the new objects are made on the current memory manager.
class CObjectsConverter {
public:
    // Only the right and the bottom of the source page count.
    CObjectsConverter(TOrientationConversion conversion, const CSRect& sourcePage);

    const CFrameChange& Change() const { return change; }

    // For every kind but those below. Objects that list raster components get copies of their own.
    template<class T>
    Korv::CPtr<CRectangularObjectsContainer<T>> Convert(const CRectangularObjectsContainer<T>* source) const
    {
        return ConvertEach(source, [this](const T& object) { return convert(object); });
    }

    // Enters each component with its counterpart in the map.
    Korv::CPtr<CRasterComponents> ConvertRasterComponents(
        const CRasterComponents* source, CConvertedComponentsMap& components) const;
    // The words list the converted components of the map. Without one they get neither raster nor born-digital info.
    Korv::CPtr<CWordFragments> ConvertWordFragments(
        const CWordFragments* source, const CConvertedComponentsMap* components) const;
    // Barcodes are in page pixels, which the working frame has halved so many times.
    Korv::CPtr<CBarcodes> ConvertBarcodes(const CBarcodes* source, int reductionLevel) const;

private:
    CFrameChange change;

    // The kinds that have no more than a rectangle to convert.
    template<class T>
    Korv::CPtr<T> convert(const T& source) const
    {
        return CopyToFrame(source, rectOf(source), change);
    }
    Korv::CPtr<CRasterComponent> convert(const CRasterComponent& source) const;
    Korv::CPtr<CWordFragment> convert(const CWordFragment& source, const CConvertedComponentsMap* components) const;
    Korv::CPtr<CWordFragment> convert(const CWordFragment& source) const = delete;
    Korv::CPtr<CBlackSeparator> convert(const CBlackSeparator& source) const;
    Korv::CPtr<CDottedSeparator> convert(const CDottedSeparator& source) const;
    Korv::CPtr<CInvertedZone> convert(const CInvertedZone& source) const;
    Korv::CPtr<CTextureArea> convert(const CTextureArea& source) const;
    Korv::CPtr<CCheckmark> convert(const CCheckmark& source) const;
    Korv::CPtr<CAnchor> convert(const CAnchor& source) const;
    Korv::CPtr<CFace> convert(const CFace& source) const;

    template<class T>
    Korv::CPtr<T> convertMark(const T& source) const;
    CSRect rectOf(const CRectangularObject& source) const { return change.ConvertRectOrientation(source.Rect()); }
    Korv::CPtr<Image::IRegion> convertOwnRegion(const Image::IRegion* source) const;
    Korv::CPtr<CRasterObjectInfo> convertRasterObjectInfo(const CRasterObjectInfo* source) const;
};

} // namespace Pagora
